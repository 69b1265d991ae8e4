#pragma once

#include <QDateTime>

// Marks the days of a week strip (OVCalendarView): the weight sheet's controller reports which days have a weight
// record. The states are those of OVCalendarWeek::DayState.
class OVDateStateProvider
{
public:
    virtual ~OVDateStateProvider() = default;
    virtual int getStateForDate(const QDateTime& date) = 0;
};
