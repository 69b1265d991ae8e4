#pragma once

#include <QColor>
#include <QPointF>
#include <QStyledItemDelegate>

class QPainter;

// The Color cell of a meal row: a small circle in the meal's colour (the model's ColorRole), shaded from the
// colour in its lower half to a darker tone above and outlined darker still. A row without a colour shows nothing.
class OVMealIconCell : public QStyledItemDelegate
{
    Q_OBJECT

public:
    static constexpr qreal circleRadius = 5.0;

    explicit OVMealIconCell(QObject* parent = nullptr);

    // The colour's red, green and blue each reduced by 0.09 (lighter) or 0.23 (darker), never below 0, opaque.
    static QColor lighterColor(const QColor& color);
    static QColor darkerColor(const QColor& color);
    // The shaded and outlined circle of a meal colour around `centre`.
    static void drawMealCircle(QPainter* painter, const QPointF& centre, const QColor& color);

    void paint(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const override;
};
