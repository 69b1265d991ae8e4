/*
 * Converts between values and positions on the scale, and lays out the ticks. valueAtX() and
 * xForValue() both start from startValue(), the value at the left edge, and undo each other;
 * hasExtent() has to hold before anything is divided by step or stepWidth. ticks() finds the first
 * tick at the left edge, walks right at even spacing and takes the labels from valueAtX(). Nothing
 * is cached, so each call uses the fields as they are.
 */
#include "journal/OVRulerGeometry.h"

#include <algorithm>
#include <cmath>

double OVRulerGeometry::stepWidthForSegments(int numberOfSegments)
{
    return numberOfSegments > 0 ? normalWidth / numberOfSegments : 0;
}

bool OVRulerGeometry::hasExtent() const
{
    // A negative step passes: values can still be placed, falling from left to right. Only ticks()
    // turns it away.
    return step != 0 && std::isfinite(stepWidth) && stepWidth > 0;
}

double OVRulerGeometry::startValue() const
{
    if (!hasExtent())
        return value;
    // With the default sizes 203.5 points lie left of the middle, at 101.75 points a step: value
    // 10 gives 10 - 2 = 8.
    return value - (width / 2) * step / stepWidth;
}

double OVRulerGeometry::valueAtX(double x) const
{
    if (!hasExtent())
        return value;
    return step * x / stepWidth + startValue();
}

double OVRulerGeometry::xForValue(double v) const
{
    if (!hasExtent())
        return width / 2;
    return (v - startValue()) * stepWidth / step;
}

double OVRulerGeometry::valueAfterDelta(double delta) const
{
    if (!hasExtent())
        return value;
    return value - step * delta / stepWidth;
}

double OVRulerGeometry::smallTickWidth() const
{
    return std::round(height / 50);
}

double OVRulerGeometry::mediumTickWidth() const
{
    return std::round(2 * height / 50);
}

double OVRulerGeometry::largeTickWidth() const
{
    return std::round(3 * height / 50);
}

double OVRulerGeometry::tickWidth(TickKind kind) const
{
    switch (kind) {
    case TickKind::Small:
        return smallTickWidth();
    case TickKind::Medium:
        return mediumTickWidth();
    case TickKind::Large:
        return largeTickWidth();
    }
    return smallTickWidth();
}

double OVRulerGeometry::largeTickLength() const
{
    return height * 0.9 * 0.5;
}

double OVRulerGeometry::tickLength(TickKind kind) const
{
    switch (kind) {
    case TickKind::Small:
        return largeTickLength() / 2;
    case TickKind::Medium:
        return largeTickLength() / 2 * 1.33;
    case TickKind::Large:
        return largeTickLength();
    }
    return largeTickLength() / 2;
}

double OVRulerGeometry::fontSize() const
{
    return 15 * height / 50;
}

QList<OVRulerGeometry::Tick> OVRulerGeometry::ticks() const
{
    QList<Tick> ticks;
    const int subsegments = intermediateSubsegments;
    if (!hasExtent() || step < 0 || subsegments <= 0 || !std::isfinite(value) || !std::isfinite(width))
        return ticks;
    const double start = startValue();
    const double increment = double(step) / subsegments;
    const double spacing = stepWidth / subsegments;
    // The first tick: the whole step at or below the left edge (towards 0), then a subsegment further while it
    // lies left of the edge. Each value is reckoned from the step, not summed up, so that no error accumulates,
    // and the count of subsegments is worked out rather than walked (there may be many).
    const double base = step * std::trunc(start / step);
    // With the default sizes and value 10.25 the left edge is 8.25 and base 8; 0.25 / 0.1 rounds
    // up to 3, so the first tick is 8.3. Index 5 is then medium, and index 10 is large with the
    // label 9.
    int first = int(std::clamp(std::ceil((start - base) / increment), 0.0, double(subsegments)));
    // The division above can land one off through rounding; these two loops settle it with the
    // same comparison against the left edge.
    while (first > 0 && !(base + (first - 1) * increment < start))
        --first;
    while (first < subsegments && base + first * increment < start)
        ++first;
    const double firstX = xForValue(base + first * increment);
    // 0 for a single subsegment, which must not reach the modulo below.
    const int half = subsegments / 2;
    for (int index = first; ticks.size() < maximumTickCount; ++index) {
        const double x = firstX + (index - first) * spacing;
        // Written as a negation so that a NaN position ends the loop too.
        if (!(x < width))
            break;
        Tick tick;
        tick.x = x;
        tick.index = index;
        if (index % subsegments == 0) {
            tick.kind = TickKind::Large;
            tick.label = labelForValue(valueAtX(x));
        } else if (half > 0 && index % half == 0) {
            tick.kind = TickKind::Medium;
        }
        ticks.append(tick);
    }
    return ticks;
}

QString OVRulerGeometry::labelForValue(double value)
{
    // NaN and infinity have no whole number to be cast to.
    if (!std::isfinite(value))
        return {};
    // Halves go to the even neighbour, as the original's number formatter rounds; -0 reads 0.
    return QString::number(static_cast<qint64>(std::nearbyint(value)));
}
