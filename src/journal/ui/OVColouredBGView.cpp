/*
 * Keeps an optional colour and fills the whole widget with it before its children paint,
 * repainting whenever the colour is set.
 */
#include "journal/ui/OVColouredBGView.h"

#include <QPainter>

OVColouredBGView::OVColouredBGView(QWidget* parent)
    : QWidget(parent)
{}

void OVColouredBGView::setBgColor(std::optional<QColor> color)
{
    m_bgColor = std::move(color);
    update();
}

void OVColouredBGView::paintEvent(QPaintEvent* event)
{
    if (m_bgColor) {
        QPainter painter(this);
        painter.fillRect(rect(), *m_bgColor);
    }
    QWidget::paintEvent(event);
}
