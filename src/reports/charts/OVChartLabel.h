#pragma once

#include "platform/drawing/Shadow.h"

#include <QColor>
#include <QFont>
#include <QSizeF>
#include <QString>

#include <optional>

class QPainter;

// A text of a chart with its font, colour and optional shadow, measured and drawn upright at a position given from
// the bottom-left of the view.
class OVChartLabel
{
public:
    OVChartLabel(QString text, QFont font, QColor color, std::optional<Shadow> shadow = std::nullopt);

    const QString& text() const { return m_text; }
    const QFont& font() const { return m_font; }
    const QColor& color() const { return m_color; }
    // The advance of the text and the height of its line.
    QSizeF size() const { return m_size; }
    // The text's line with its lower-left corner at `bottomLeft`.
    void drawAt(QPainter& painter, const QPointF& bottomLeft, qreal viewHeight) const;

private:
    void drawText(QPainter& painter, const QPointF& baseline) const;

    QString m_text;
    QFont m_font;
    QColor m_color;
    std::optional<Shadow> m_shadow;
    QSizeF m_size;
    qreal m_descent;
};
