#pragma once

#include <QDate>
#include <QDateTime>

// The one source of "now" for every date-dependent computation, so tests can fix the date (see ManualClock).
class Clock
{
public:
    // Local time.
    static QDateTime now();
    static QDate today();
};
