/*
 * Computes divider ranges as fixed fractions of the height and applies them to drags.
 */
#include "reports/OVWeightReportSplitLimits.h"

#include <algorithm>

namespace {

constexpr qreal lowest = 0.2;
constexpr qreal highest = 0.8;

} // namespace

OVWeightReportSplitLimits::Range OVWeightReportSplitLimits::outerLimits(qreal height)
{
    return {lowest * height, highest * height};
}

OVWeightReportSplitLimits::Range OVWeightReportSplitLimits::innerLimits(qreal height, qreal dividerThickness,
                                                                        bool collapsed)
{
    // Equal ends pin the divider: whatever is clamped to this range lands on the same position.
    if (collapsed)
        return {height - dividerThickness, height - dividerThickness};
    return outerLimits(height);
}

// The maximum comes before the minimum here, the reverse of std::clamp, and min must not exceed
// max.
qreal OVWeightReportSplitLimits::newVal(qreal value, qreal max, qreal min)
{
    return std::clamp(value, min, max);
}

std::optional<qreal> OVWeightReportSplitLimits::dividerForDrag(qreal current, qreal dy, qreal pointer, qreal height)
{
    const Range range = outerLimits(height);
    const qreal wanted = current + dy;
    const qreal clamped = newVal(wanted, range.max, range.min);
    // At height 100, moving 50 by 40 stops at 80 wherever the pointer is, while moving it by 5
    // with the pointer at 85 does nothing.
    if (clamped == wanted && (pointer < range.min || pointer > range.max))
        return std::nullopt;
    return clamped;
}
