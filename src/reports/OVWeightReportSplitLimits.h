#pragma once

#include <QtGlobal>

#include <optional>

// Where the weight report's dividers may stand. A divider's position is the height of the view above it. Both
// split views keep it between 0.2 and 0.8 of their height; while the body-composition chart is collapsed, the
// inner divider stays at the bottom.
class OVWeightReportSplitLimits
{
public:
    struct Range
    {
        qreal min;
        qreal max;
    };

    static Range outerLimits(qreal height);
    static Range innerLimits(qreal height, qreal dividerThickness, bool collapsed);
    // The value clamped to [min, max].
    static qreal newVal(qreal value, qreal max, qreal min);
    // The divider after a drag of a chart's grip by dy (positive downwards) with the pointer at `pointer` (from
    // the split view's bottom): a drag past a limit stops at it; within the limits the divider follows only while
    // the pointer is within them too. None when it does not move.
    static std::optional<qreal> dividerForDrag(qreal current, qreal dy, qreal pointer, qreal height);
};
