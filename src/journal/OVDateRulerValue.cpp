/*
 * Converts between dates and positions on a ruler where a year is 1 and a month 1/12, taking dates
 * in local time.
 */
#include "journal/OVDateRulerValue.h"

#include <cmath>

float OVDateRulerValue::valueForYearAndMonth(int year, int month)
{
    return float(year) + float(month - 1) / 12.0f;
}

float OVDateRulerValue::valueForDate(const QDateTime& date)
{
    const QDate day = date.toLocalTime().date();
    return valueForYearAndMonth(day.year(), day.month());
}

float OVDateRulerValue::maximumValueForDate(const QDateTime& date)
{
    return float(date.toLocalTime().date().year() + 100);
}

OVDateRulerValue::YearAndMonth OVDateRulerValue::yearAndMonthForValue(double value)
{
    if (!std::isfinite(value))
        return {};
    // A March 2010 value slightly low, at 24121.999 months, becomes 24122.007 with the tolerance
    // and floors to 24122; that is year 2010 with remainder 2, so month 3.
    const double months = std::floor(value * 12 + monthTolerance);
    const double year = std::floor(months / 12);
    return {int(year), int(months - year * 12) + 1};
}
