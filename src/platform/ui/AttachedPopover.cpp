#include "platform/ui/AttachedPopover.h"

#include <QEvent>
#include <QPainter>
#include <QPainterPath>
#include <QVBoxLayout>

#include <algorithm>

namespace {

constexpr int arrowLength = 10;
constexpr int arrowHalfWidth = 8;
constexpr int cornerRadius = 6;
constexpr int padding = 10;

// Where a bubble of `extent` starts along an edge of `bound` when it should be centred on `centre`.
int startInside(int centre, int extent, int bound)
{
    return std::clamp(centre - extent / 2, 0, std::max(0, bound - extent));
}

} // namespace

AttachedPopover::AttachedPopover(QWidget* content, QWidget* parent, Anchor anchor, Side side, int distance)
    : QWidget(parent)
    , m_content(content)
    , m_anchor(std::move(anchor))
    , m_side(side)
    , m_distance(distance)
{
    auto* layout = new QVBoxLayout(this);
    // The arrow takes the margin of the edge that faces the location.
    layout->setContentsMargins(
        padding + (side == Side::Right ? arrowLength : 0), padding + (side == Side::Bottom ? arrowLength : 0),
        padding + (side == Side::Left ? arrowLength : 0), padding + (side == Side::Top ? arrowLength : 0));
    layout->addWidget(content);
    parent->installEventFilter(this);
    reposition();
}

QPoint AttachedPopover::arrowTip() const
{
    return pos() + m_tip;
}

void AttachedPopover::reposition()
{
    adjustSize();
    const QPoint location = m_anchor();
    const QSize bounds = parentWidget()->size();
    QPoint tip;
    QPoint topLeft;
    switch (m_side) {
    case Side::Left:
        tip = location - QPoint(m_distance, 0);
        topLeft = QPoint(tip.x() - width(), startInside(tip.y(), height(), bounds.height()));
        break;
    case Side::Right:
        tip = location + QPoint(m_distance, 0);
        topLeft = QPoint(tip.x(), startInside(tip.y(), height(), bounds.height()));
        break;
    case Side::Top:
        tip = location - QPoint(0, m_distance);
        topLeft = QPoint(startInside(tip.x(), width(), bounds.width()), tip.y() - height());
        break;
    case Side::Bottom:
        tip = location + QPoint(0, m_distance);
        topLeft = QPoint(startInside(tip.x(), width(), bounds.width()), tip.y());
        break;
    }
    move(topLeft);
    m_tip = tip - topLeft;
    raise();
    update();
}

bool AttachedPopover::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == parentWidget() && event->type() == QEvent::Resize)
        reposition();
    return QWidget::eventFilter(watched, event);
}

void AttachedPopover::paintEvent(QPaintEvent*)
{
    const QRect body = bodyRect();
    // The arrow's base stays on the body's straight edge, however far the body was pushed to stay inside.
    const bool horizontalEdge = m_side == Side::Top || m_side == Side::Bottom;
    const int first = (horizontalEdge ? body.left() : body.top()) + cornerRadius + arrowHalfWidth;
    const int last = std::max(first, (horizontalEdge ? body.right() : body.bottom()) - cornerRadius - arrowHalfWidth);
    const int along = std::clamp(horizontalEdge ? m_tip.x() : m_tip.y(), first, last);
    QPolygonF arrow;
    switch (m_side) {
    case Side::Left:
        arrow << QPointF(body.right(), along - arrowHalfWidth) << m_tip
              << QPointF(body.right(), along + arrowHalfWidth);
        break;
    case Side::Right:
        arrow << QPointF(body.left(), along - arrowHalfWidth) << m_tip << QPointF(body.left(), along + arrowHalfWidth);
        break;
    case Side::Top:
        arrow << QPointF(along - arrowHalfWidth, body.bottom()) << m_tip
              << QPointF(along + arrowHalfWidth, body.bottom());
        break;
    case Side::Bottom:
        arrow << QPointF(along - arrowHalfWidth, body.top()) << m_tip << QPointF(along + arrowHalfWidth, body.top());
        break;
    }
    QPainterPath outline;
    outline.addRoundedRect(body, cornerRadius, cornerRadius);
    QPainterPath pointer;
    pointer.addPolygon(arrow);
    pointer.closeSubpath();
    outline = outline.united(pointer);

    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(QPen(palette().color(QPalette::Mid), 1));
    painter.setBrush(palette().color(QPalette::ToolTipBase));
    painter.drawPath(outline);
}

QRect AttachedPopover::bodyRect() const
{
    QRect body = rect().adjusted(0, 0, -1, -1);
    switch (m_side) {
    case Side::Left:
        return body.adjusted(0, 0, -arrowLength, 0);
    case Side::Right:
        return body.adjusted(arrowLength, 0, 0, 0);
    case Side::Top:
        return body.adjusted(0, 0, 0, -arrowLength);
    case Side::Bottom:
        return body.adjusted(0, arrowLength, 0, 0);
    }
    return body;
}
