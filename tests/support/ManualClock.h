#pragma once

#include "platform/foundation/Clock.h"

#include <QDateTime>
#include <QMutex>

// A clock for tests: while it exists, Clock::now() gives its time, which moves only when it is set or advanced.
// Clocks may nest; destroying one brings back the one installed before it.
class ManualClock : public Clock::Source
{
public:
    explicit ManualClock(const QDateTime& start);
    ~ManualClock() override;
    ManualClock(const ManualClock&) = delete;
    ManualClock& operator=(const ManualClock&) = delete;

    // Local time.
    QDateTime now() const override;
    void set(const QDateTime& time);
    void advanceSeconds(qint64 seconds);
    void advanceDays(qint64 days);
    // As QDateTime::addMonths: the day is clamped to the length of the target month.
    void advanceMonths(int months);

private:
    mutable QMutex m_mutex;
    QDateTime m_now;
    const Clock::Source* m_previous;
};
