/*
 * Adds a draggable grip to a line chart and reports drags and double-clicks as signals, moving
 * nothing itself. Painting sets the grip's rectangle, a press records whether it fell inside, and
 * later moves emit deltas only if it did. Labels are left to the subclass.
 */
#include "reports/ui/OVHandleLineChartView.h"

#include "platform/drawing/BottomLeftGeometry.h"
#include "platform/foundation/StringTable.h"
#include "platform/foundation/UserDefaults.h"
#include "reports/OVLineChartContentProvider.h"

#include <QMouseEvent>
#include <QPainter>

namespace {

// Compared exactly in mouseMoveEvent(), so it must stay equal to the initial value of
// m_clickedYValue in the header; otherwise a move before any noted press would count as a drag.
constexpr qreal notOnHandle = -10000;

} // namespace

OVHandleLineChartView::OVHandleLineChartView(OVChartDoubleClick::Rule rule, QWidget* parent)
    : OVLineChartView(parent)
    , m_rule(rule)
{}

QString OVHandleLineChartView::weightUnitString()
{
    const bool pounds = UserDefaults::standardUserDefaults().integerForKey(QStringLiteral("OVWeightUnitKey")) != 0;
    return pounds ? StringTable::localizedString(QStringLiteral("lbs"))
                  : StringTable::localizedString(QStringLiteral("kg"));
}

void OVHandleLineChartView::drawAdditions(QPainter& painter)
{
    // Set at each painting to follow the width; before the first one it is empty and no press hits
    // it.
    m_resizeHandleRect = QRectF(width() - 13, 1, 13, 9);
    if (m_handleImage.isNull())
        m_handleImage = SvgImage::named(QStringLiteral("handle"));
    m_handleImage.draw(painter, BottomLeftGeometry::toQt(m_resizeHandleRect, height()));
    drawLabels(painter);
}

void OVHandleLineChartView::notePress(const QMouseEvent& event)
{
    const QPointF point = BottomLeftGeometry::fromQt(event.position(), height());
    m_clickedYValue = m_resizeHandleRect.contains(point) ? point.y() : notOnHandle;
    // Kept in Qt's downward coordinates, unlike m_clickedYValue, so that the deltas come out
    // positive downwards.
    m_lastDragY = event.position().y();
}

void OVHandleLineChartView::mousePressEvent(QMouseEvent* event)
{
    notePress(*event);
}

void OVHandleLineChartView::mouseDoubleClickEvent(QMouseEvent* event)
{
    if (contentProvider()) {
        const QList<QDateTime>& dates = contentProvider()->chartDates();
        const auto index = OVChartDoubleClick::dateIndexAtPoint(
            clickablePaths(), BottomLeftGeometry::fromQt(event->position(), height()), dates.size(), m_rule);
        if (index)
            emit dayDoubleClicked(dates[*index]);
    }
    // Qt delivers a double-click in place of the second press, so a drag that begins with it must
    // be noted here.
    notePress(*event);
}

void OVHandleLineChartView::mouseMoveEvent(QMouseEvent* event)
{
    if (!(event->buttons() & Qt::LeftButton) || m_clickedYValue == notOnHandle)
        return;
    // Measured from the previous move, not from the press: going from 50 to 53 to 58 emits 3, then
    // 5.
    const qreal dy = event->position().y() - m_lastDragY;
    m_lastDragY = event->position().y();
    emit handleDragged(dy, event->scenePosition());
}
