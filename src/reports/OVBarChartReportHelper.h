#pragma once

// The drill-down from one report period to the next finer one.
class OVBarChartReportHelper
{
public:
    // Year (3) to four weeks (2) to week (1) to day (0); the day gives -1 (nothing finer), any other index 0.
    int getNextReportModeIndexForCurrentIndex(int index) const;
};
