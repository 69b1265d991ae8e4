#pragma once

#include <QList>
#include <QString>

// The geometry of the sliding scale of OVRulerView, without a window: which value lies at which x, where the ticks
// stand, how long and wide they are and what the labels say. Positions are in points in the view, x from the left
// edge; the view's own value always stands under its middle (the glass cursor).
//
// A ruler without extent (no segments, so no step width, or a step of 0) shows its value everywhere and has no
// ticks; a ruler without subsegments, or with a negative step, has no ticks either. None of them divides by zero
// or draws for ever.
class OVRulerGeometry
{
public:
    // The width the step widths are reckoned from, and the view's normal size (407 x 50 points).
    static constexpr double normalWidth = 407;
    static constexpr double normalHeight = 50;
    // A guard for absurd subsegment counts: no scale draws more ticks than this.
    static constexpr int maximumTickCount = 10000;

    enum class TickKind
    {
        Small,
        Medium,
        Large, // with a label
    };

    struct Tick
    {
        double x = 0;
        TickKind kind = TickKind::Small;
        // The tick's index counted from the first whole step at or below the left edge.
        int index = 0;
        // Large ticks only: the label, the value at x without fraction digits.
        QString label;

        friend bool operator==(const Tick&, const Tick&) = default;
    };

    // The width in points of one step for a number of segments: 407 / number; 0 when there are no segments.
    static double stepWidthForSegments(int numberOfSegments);

    double width = normalWidth;
    double height = normalHeight;
    double value = 0;
    int step = 1;
    double stepWidth = normalWidth / 4;
    int intermediateSubsegments = 10;

    // False when a value cannot be placed: no step width, or a step of 0.
    bool hasExtent() const;
    // The value at the left edge: value - (width / 2) * step / stepWidth; the value itself without extent.
    double startValue() const;
    // step * x / stepWidth + startValue; the value itself without extent.
    double valueAtX(double x) const;
    // (v - startValue) * stepWidth / step; the middle of the view without extent.
    double xForValue(double v) const;
    // The value after a drag by a horizontal distance: value - step * delta / stepWidth (dragging to the right
    // lowers the value, the scale follows the mouse); the value itself without extent.
    double valueAfterDelta(double delta) const;

    // Each rounded to a whole number: height / 50, 2 * height / 50, 3 * height / 50.
    double smallTickWidth() const;
    double mediumTickWidth() const;
    double largeTickWidth() const;
    double tickWidth(TickKind kind) const;
    // Large ticks are height * 0.9 * 0.5 long, small ones half of that, medium ones half of that times 1.33.
    double largeTickLength() const;
    double tickLength(TickKind kind) const;
    // The labels' font size: 15 * height / 50.
    double fontSize() const;

    // The ticks from the left edge to the right one, left to right: every intermediateSubsegments-th one large
    // with a label, every half of that medium (when a half is at least one subsegment), the others small.
    QList<Tick> ticks() const;

    // A value as the labels show it: rounded to a whole number, without group separators.
    static QString labelForValue(double value);
};
