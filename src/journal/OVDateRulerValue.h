#pragma once

#include <QDateTime>

// The date ruler's values: a year and a month as the year plus the months gone by in twelfths (March 2010 is
// 2010 + 2/12), the ruler's range, and back.
class OVDateRulerValue
{
public:
    // The ruler's shape: 12 subsegments (one tick a month), step 1 (a year between labels), 2 segments.
    static constexpr int intermediateSubsegments = 12;
    static constexpr int step = 1;
    static constexpr int numberOfSegments = 2;
    static constexpr float minimumValue = 1990.0f;
    // How far below a month's value a ruler value may lie and still count as that month: a month value in single
    // precision lies up to 12 * 2^-13 (about 0.0015) of a month off; a month is about 30 days, so this is 1/4 day.
    static constexpr double monthTolerance = 1.0 / 120;

    struct YearAndMonth
    {
        int year = 0;
        int month = 1; // 1 to 12

        friend bool operator==(const YearAndMonth&, const YearAndMonth&) = default;
    };

    // year + (month - 1) / 12, in the ruler's single precision.
    static float valueForYearAndMonth(int year, int month);
    // The value of a date's year and month in the shared calendar (local time).
    static float valueForDate(const QDateTime& date);
    // The largest value: the date's year + 100.
    static float maximumValueForDate(const QDateTime& date);

    // The year and month of a ruler value: the whole months in v * 12, counted with the tolerance before the
    // floor, so an exact month's value never gives the month before (the floor alone does for a third of all
    // months, in single and in double precision).
    static YearAndMonth yearAndMonthForValue(double value);
};
