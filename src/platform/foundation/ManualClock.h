#pragma once

#include <QDateTime>
#include <QMutex>

#include <atomic>

// A clock for tests: while it exists, Clock::now() gives its time, which moves only when it is set or advanced.
// Clocks may nest; destroying one brings back the one installed before it.
class ManualClock
{
public:
    explicit ManualClock(const QDateTime& start);
    ~ManualClock();
    ManualClock(const ManualClock&) = delete;
    ManualClock& operator=(const ManualClock&) = delete;

    // Local time.
    QDateTime now() const;
    void set(const QDateTime& time);
    void advanceSeconds(qint64 seconds);
    void advanceDays(qint64 days);
    // As QDateTime::addMonths: the day is clamped to the length of the target month.
    void advanceMonths(int months);

    static const ManualClock* installed();

private:
    mutable QMutex m_mutex;
    QDateTime m_now;
    ManualClock* m_previous;

    static std::atomic<ManualClock*> s_installed;
};
