/*
 * Paints a scroll bar in two passes: the style draws the control without its slider, then a
 * rounded, gradient-filled knob goes on top. Measuring and painting share one method, so the knob
 * reported to callers is the one drawn.
 */
#include "journal/ui/OVScroller.h"

#include <QLinearGradient>
#include <QPainter>
#include <QStyle>
#include <QStyleOptionSlider>

OVScroller::OVScroller(Qt::Orientation orientation, QWidget* parent)
    : QScrollBar(orientation, parent)
{}

QRectF OVScroller::knobRect() const
{
    // The empty rectangle returned here makes paintEvent stop after the style's pass.
    if (minimum() == maximum())
        return {};
    QStyleOptionSlider option;
    initStyleOption(&option);
    const QRect knob = style()->subControlRect(QStyle::CC_ScrollBar, &option, QStyle::SC_ScrollBarSlider, this);
    return QRectF(knob).adjusted(1, 0, -1, 0);
}

void OVScroller::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    QStyleOptionSlider option;
    initStyleOption(&option);
    // Without this the style would draw its own slider too, and its edges would show beside the
    // narrower knob.
    option.subControls &= ~QStyle::SC_ScrollBarSlider;
    style()->drawComplexControl(QStyle::CC_ScrollBar, &option, &painter, this);

    const QRectF knob = knobRect();
    if (knob.isEmpty())
        return;
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing);
    QLinearGradient gradient(knob.topLeft(), knob.topRight());
    gradient.setColorAt(0.0, knobLeftColor);
    gradient.setColorAt(1.0, knobRightColor);
    painter.setBrush(gradient);
    painter.setPen(Qt::gray);
    painter.drawRoundedRect(knob, knobRadius, knobRadius);
    painter.restore();
}
