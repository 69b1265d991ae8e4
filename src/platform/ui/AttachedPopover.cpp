#include "platform/ui/AttachedPopover.h"

#include "platform/foundation/StringTable.h"
#include "platform/ui/Icons.h"

#include <QApplication>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QPainter>
#include <QPainterPath>
#include <QToolButton>

#include <algorithm>

namespace {

constexpr int arrowLength = 10;
constexpr int arrowHalfWidth = 8;
constexpr int cornerRadius = 6;
constexpr int padding = 10;
// Between the body and an area it keeps clear of.
constexpr int clearance = 6;

// Where a bubble of `extent` starts along an edge of `bound` when it should be centred on `centre`.
int startInside(int centre, int extent, int bound)
{
    return std::clamp(centre - extent / 2, 0, std::max(0, bound - extent));
}

QToolButton* newCloseButton(QWidget* parent)
{
    auto* button = new QToolButton(parent);
    button->setIcon(Icons::named(QStringLiteral("window-close")));
    button->setAutoRaise(true);
    button->setFocusPolicy(Qt::NoFocus);
    button->setToolTip(StringTable::localizedString(QStringLiteral("Close")));
    button->setAccessibleName(button->toolTip());
    return button;
}

} // namespace

AttachedPopover::AttachedPopover(QWidget* content, QWidget* parent, Anchor anchor, Side side, int distance,
                                 KeepClear keepClear)
    : QWidget(parent)
    , m_frame(new QWidget(this))
    , m_content(content)
    , m_closeButton(newCloseButton(m_frame))
    , m_anchor(std::move(anchor))
    , m_side(side)
    , m_distance(distance)
    , m_keepClear(std::move(keepClear))
{
    connect(m_closeButton, &QAbstractButton::clicked, this, &AttachedPopover::dismiss);

    auto* layout = new QHBoxLayout(m_frame);
    layout->setContentsMargins(padding, padding, padding / 2, padding);
    layout->addWidget(content);
    layout->addWidget(m_closeButton, 0, Qt::AlignTop);
    // Its own filter sees the parent's resize once the parent's layout has placed the anchors anew.
    parent->installEventFilter(this);
    reposition();
}

QPoint AttachedPopover::arrowTip() const
{
    return pos() + m_tip;
}

QRegion AttachedPopover::coveredArea() const
{
    return coveredBy(m_frame->geometry(), m_tip).translated(pos());
}

void AttachedPopover::reposition()
{
    m_frame->adjustSize();
    QPoint tip = m_anchor();
    switch (m_side) {
    case Side::Left:
        tip.rx() -= m_distance;
        break;
    case Side::Right:
        tip.rx() += m_distance;
        break;
    case Side::Top:
        tip.ry() -= m_distance;
        break;
    case Side::Bottom:
        tip.ry() += m_distance;
        break;
    }
    const QRect body = keptClear(tip, bodyForTip(tip, m_frame->size()));
    const QRect whole = body.united(QRect(tip, QSize(1, 1)));
    setGeometry(whole);
    m_frame->move(body.topLeft() - whole.topLeft());
    m_tip = tip - whole.topLeft();
    // The rest of the rectangle between the body and a long arrow is not ours: clicks there go through.
    setMask(coveredArea().translated(-pos()));
    raise();
    update();
    emit placed();
}

QRect AttachedPopover::bodyForTip(const QPoint& tip, const QSize& size) const
{
    const QSize bounds = parentWidget()->size();
    switch (m_side) {
    case Side::Left:
        return {QPoint(tip.x() - arrowLength - size.width(), startInside(tip.y(), size.height(), bounds.height())),
                size};
    case Side::Right:
        return {QPoint(tip.x() + arrowLength, startInside(tip.y(), size.height(), bounds.height())), size};
    case Side::Top:
        return {QPoint(startInside(tip.x(), size.width(), bounds.width()), tip.y() - arrowLength - size.height()),
                size};
    case Side::Bottom:
        break;
    }
    return {QPoint(startInside(tip.x(), size.width(), bounds.width()), tip.y() + arrowLength), size};
}

// With no room to keep clear of every area, the later ones give way first; with no room at all the body stays
// where it is wanted.
QRect AttachedPopover::keptClear(const QPoint& tip, const QRect& wanted) const
{
    if (!m_keepClear)
        return wanted;
    QList<QRect> areas = m_keepClear();
    areas.removeIf([](const QRect& area) { return area.isEmpty(); });
    for (; !areas.isEmpty(); areas.removeLast()) {
        if (const std::optional<QRect> place = nearestClearPlace(tip, wanted, areas))
            return *place;
    }
    return wanted;
}

// Among the places reached by moving the body just past an area, and from there past another, the one nearest
// to `wanted` where the body, inside the parent and on its side of the tip, and its arrow cover none of the areas.
std::optional<QRect> AttachedPopover::nearestClearPlace(const QPoint& tip, const QRect& wanted,
                                                        const QList<QRect>& areas) const
{
    QList<QRect> places{wanted};
    for (int move = 0; move < 2; ++move) {
        const QList<QRect> reached = places;
        for (const QRect& place : reached) {
            for (const QRect& area : areas)
                places.append(placesPast(place, area));
        }
    }
    const auto distance = [&wanted](const QRect& place) {
        return (place.topLeft() - wanted.topLeft()).manhattanLength();
    };
    std::optional<QRect> nearest;
    for (const QRect& place : std::as_const(places)) {
        if (isClear(tip, place, areas) && (!nearest || distance(place) < distance(*nearest)))
            nearest = place;
    }
    return nearest;
}

bool AttachedPopover::isClear(const QPoint& tip, const QRect& body, const QList<QRect>& areas) const
{
    if (!parentWidget()->rect().contains(body))
        return false;
    const bool onItsSide = m_side == Side::Left    ? body.right() < tip.x() - arrowLength
                           : m_side == Side::Right ? body.left() >= tip.x() + arrowLength
                           : m_side == Side::Top   ? body.bottom() < tip.y() - arrowLength
                                                   : body.top() >= tip.y() + arrowLength;
    if (!onItsSide)
        return false;
    const QRegion covered = coveredBy(body, tip);
    const QMargins around(clearance, clearance, clearance, clearance);
    return std::none_of(areas.cbegin(), areas.cend(),
                        [&covered, &around](const QRect& area) { return covered.intersects(area + around); });
}

// Just left of, right of, above and below the area.
QList<QRect> AttachedPopover::placesPast(const QRect& body, const QRect& area)
{
    QList<QRect> places(4, body);
    places[0].moveRight(area.left() - clearance - 1);
    places[1].moveLeft(area.right() + clearance + 1);
    places[2].moveBottom(area.top() - clearance - 1);
    places[3].moveTop(area.bottom() + clearance + 1);
    return places;
}

QRegion AttachedPopover::coveredBy(const QRect& body, const QPoint& tip) const
{
    return QRegion(body) + QRegion(arrowFor(body, tip).boundingRect());
}

// From the body's edge that faces the tip to the tip, in the coordinates of both. The base stays on the straight
// part of that edge, however far the body lies from the tip.
QPolygon AttachedPopover::arrowFor(const QRect& body, const QPoint& tip) const
{
    const QRect edges = body.adjusted(0, 0, -1, -1);
    const bool horizontalEdge = m_side == Side::Top || m_side == Side::Bottom;
    const int first = (horizontalEdge ? edges.left() : edges.top()) + cornerRadius + arrowHalfWidth;
    const int last = std::max(first, (horizontalEdge ? edges.right() : edges.bottom()) - cornerRadius - arrowHalfWidth);
    const int along = std::clamp(horizontalEdge ? tip.x() : tip.y(), first, last);
    switch (m_side) {
    case Side::Left:
        return {{QPoint(edges.right(), along - arrowHalfWidth), tip, QPoint(edges.right(), along + arrowHalfWidth)}};
    case Side::Right:
        return {{QPoint(edges.left(), along - arrowHalfWidth), tip, QPoint(edges.left(), along + arrowHalfWidth)}};
    case Side::Top:
        return {{QPoint(along - arrowHalfWidth, edges.bottom()), tip, QPoint(along + arrowHalfWidth, edges.bottom())}};
    case Side::Bottom:
        break;
    }
    return {{QPoint(along - arrowHalfWidth, edges.top()), tip, QPoint(along + arrowHalfWidth, edges.top())}};
}

bool AttachedPopover::eventFilter(QObject* watched, QEvent* event)
{
    switch (event->type()) {
    case QEvent::Resize:
        if (watched == parentWidget())
            reposition();
        break;
    case QEvent::KeyPress:
        if (static_cast<QKeyEvent*>(event)->key() == Qt::Key_Escape && isInMyWindow(watched)) {
            dismiss();
            return true;
        }
        break;
    case QEvent::MouseButtonPress:
        // The click itself still goes where it was aimed.
        if (isInMyWindow(watched) && watched != this && !isAncestorOf(static_cast<QWidget*>(watched)))
            dismiss();
        break;
    default:
        break;
    }
    return QWidget::eventFilter(watched, event);
}

// While shown, the bubble watches every event of the application for Escape and clicks. It sees the parent's
// resize there too, before the parent's layout moved the anchors: the parent's own filter places it again after.
void AttachedPopover::showEvent(QShowEvent* event)
{
    qApp->installEventFilter(this);
    reposition();
    QWidget::showEvent(event);
}

void AttachedPopover::hideEvent(QHideEvent* event)
{
    qApp->removeEventFilter(this);
    QWidget::hideEvent(event);
}

void AttachedPopover::paintEvent(QPaintEvent*)
{
    QPainterPath outline;
    outline.addRoundedRect(m_frame->geometry().adjusted(0, 0, -1, -1), cornerRadius, cornerRadius);
    QPainterPath pointer;
    pointer.addPolygon(QPolygonF(arrowFor(m_frame->geometry(), m_tip)));
    pointer.closeSubpath();
    outline = outline.united(pointer);

    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(QPen(palette().color(QPalette::Mid), 1));
    painter.setBrush(palette().color(QPalette::ToolTipBase));
    painter.drawPath(outline);
}

bool AttachedPopover::isInMyWindow(QObject* object) const
{
    return object->isWidgetType() && static_cast<QWidget*>(object)->window() == window();
}

void AttachedPopover::dismiss()
{
    if (!isVisible())
        return;
    hide();
    emit dismissed();
}
