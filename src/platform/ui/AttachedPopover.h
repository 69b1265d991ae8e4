#pragma once

#include <QPoint>
#include <QWidget>

#include <functional>

// A bubble with an arrow that holds a content widget and points at a location of its parent widget, from one
// side of it and at a distance. It is laid over the parent rather than opened as a window of its own, since
// top-level windows cannot be placed on every desktop; it follows the location when the parent is resized and
// stays inside the parent, its arrow still on the location.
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

    AttachedPopover(QWidget* content, QWidget* parent, Anchor anchor, Side side, int distance);

    QWidget* content() const { return m_content; }
    // Where the arrow ends, in the parent's coordinates.
    QPoint arrowTip() const;

    void reposition();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    void paintEvent(QPaintEvent* event) override;

private:
    QRect bodyRect() const;

    QWidget* m_content;
    Anchor m_anchor;
    Side m_side;
    int m_distance;
    QPoint m_tip; // in own coordinates
};
