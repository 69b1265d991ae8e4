#pragma once

#include <QList>
#include <QPoint>
#include <QRect>
#include <QRegion>
#include <QWidget>

#include <functional>
#include <optional>

class QAbstractButton;

// A bubble with an arrow that holds a content widget and points at a location of its parent widget, from one
// side of it and at a distance. It is laid over the parent rather than opened as a window of its own, since
// top-level windows cannot be placed on every desktop; it follows the location when the parent is resized and
// stays inside the parent, its arrow still on the location. It keeps clear of the areas it is given, so that what
// the user works with stays in sight: its body moves to the nearest place that covers none of them, its arrow
// growing longer; where there is no such place, the last areas give way first.
//
// Its close button, Escape and a click elsewhere in its window put it away.
class AttachedPopover : public QWidget
{
    Q_OBJECT

public:
    // Where the bubble lies as seen from the location.
    enum class Side
    {
        Left,
        Right,
        Top,
        Bottom
    };
    // The location in the parent's coordinates, asked anew at every placement.
    using Anchor = std::function<QPoint()>;
    // Areas of the parent, in its coordinates, that the body and its arrow must not cover, the most important
    // first; asked anew at every placement.
    using KeepClear = std::function<QList<QRect>()>;

    AttachedPopover(QWidget* content, QWidget* parent, Anchor anchor, Side side, int distance,
                    KeepClear keepClear = {});

    QWidget* content() const { return m_content; }
    QAbstractButton* closeButton() const { return m_closeButton; }
    // Where the arrow ends, in the parent's coordinates.
    QPoint arrowTip() const;
    // What the bubble covers of its parent, in the parent's coordinates: its body and the strip of its arrow.
    QRegion coveredArea() const;

    void reposition();

signals:
    // The bubble found its place anew (what keeps clear of it may have to move too).
    void placed();
    // The user put the bubble away; it is hidden.
    void dismissed();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    void showEvent(QShowEvent* event) override;
    void hideEvent(QHideEvent* event) override;
    void paintEvent(QPaintEvent* event) override;

private:
    QRect bodyForTip(const QPoint& tip, const QSize& size) const;
    QRect keptClear(const QPoint& tip, const QRect& wanted) const;
    std::optional<QRect> nearestClearPlace(const QPoint& tip, const QRect& wanted, const QList<QRect>& areas) const;
    bool isClear(const QPoint& tip, const QRect& body, const QList<QRect>& areas) const;
    static QList<QRect> placesPast(const QRect& body, const QRect& area);
    QRegion coveredBy(const QRect& body, const QPoint& tip) const;
    QPolygon arrowFor(const QRect& body, const QPoint& tip) const;
    bool isInMyWindow(QObject* object) const;
    void dismiss();

    QWidget* m_frame;
    QWidget* m_content;
    QAbstractButton* m_closeButton;
    Anchor m_anchor;
    Side m_side;
    int m_distance;
    KeepClear m_keepClear;
    QPoint m_tip; // in own coordinates
};
