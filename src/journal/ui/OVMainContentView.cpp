/*
 * Paints the page's two gradient bands and a hairline under the upper one, and turns mouse presses
 * into a signal. Rectangles are given from the bottom left corner and converted for Qt just before
 * drawing.
 */
#include "journal/ui/OVMainContentView.h"

#include "platform/drawing/AngledGradient.h"
#include "platform/drawing/BottomLeftGeometry.h"
#include "platform/drawing/NamedColors.h"

#include <QMouseEvent>
#include <QPainter>

OVMainContentView::OVMainContentView(QWidget* parent)
    : QWidget(parent)
{}

void OVMainContentView::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    const qreal w = width();
    const qreal h = height();
    // At a height of 700 the top band starts at 666 from the bottom, which is Qt's 0 to 34.
    const auto toQt = [h](const QRectF& rect) { return BottomLeftGeometry::toQt(rect, h); };

    AngledGradient({{0.0, NamedColors::white(0.9)}, {1.0, NamedColors::white(0.78)}}, -90)
        .fill(painter, toQt(QRectF(0, h - topBandHeight, w, topBandHeight)));

    // A hairline on whole pixels, without antialiasing.
    painter.setRenderHint(QPainter::Antialiasing, false);
    // Width 0 makes a cosmetic pen, one pixel wide at any scale.
    painter.setPen(QPen(NamedColors::white(0.49), 0));
    const QPointF lineStart = BottomLeftGeometry::toQt(QPointF(0, h - topBandHeight), h);
    const QPointF lineEnd = BottomLeftGeometry::toQt(QPointF(w, h - topBandHeight), h);
    painter.drawLine(lineStart, lineEnd);
    painter.setRenderHint(QPainter::Antialiasing, true);

    AngledGradient({{0.0, NamedColors::rgb(0.28, 0.30, 0.35)},
                    {0.04, NamedColors::rgb(0.42, 0.47, 0.54)},
                    {1.0, NamedColors::rgb(0.54, 0.59, 0.65)}},
                   -90)
        .fill(painter, toQt(QRectF(0, 0, w, bottomBandHeight)));
}

// A press accepted by a child widget never gets here.
void OVMainContentView::mousePressEvent(QMouseEvent* event)
{
    emit emptyAreaClicked();
    QWidget::mousePressEvent(event);
}
