#pragma once

#include <QColor>
#include <QScrollBar>

// The journal's scroll bar: the style draws it, but for its knob, which is a bar with rounded ends, one point
// narrower on each side than the style's knob, shaded from a light to a darker blue grey from left to right and
// outlined in grey.
class OVScroller : public QScrollBar
{
    Q_OBJECT

public:
    static constexpr qreal knobRadius = 5.0;
    static inline const QColor knobLeftColor = QColor(173, 185, 203);
    static inline const QColor knobRightColor = QColor(117, 135, 164);

    explicit OVScroller(Qt::Orientation orientation, QWidget* parent = nullptr);

    // Where the knob is drawn; empty when there is nothing to scroll.
    QRectF knobRect() const;

protected:
    void paintEvent(QPaintEvent* event) override;
};
