#include "platform/foundation/Clock.h"

#include "platform/foundation/ManualClock.h"

QDateTime Clock::now()
{
    if (const ManualClock* manual = ManualClock::installed())
        return manual->now();
    return QDateTime::currentDateTime();
}

QDate Clock::today()
{
    return now().date();
}
