/*
 * Steps a report mode down by one; passing the resulting -1 back in gives 0.
 */
#include "reports/OVBarChartReportHelper.h"

int OVBarChartReportHelper::getNextReportModeIndexForCurrentIndex(int index) const
{
    switch (index) {
    case 3:
    case 2:
    case 1:
    case 0:
        return index - 1;
    default:
        return 0;
    }
}
