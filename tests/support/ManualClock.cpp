/*
 * Holds one local time under a mutex and installs itself as the clock's source from construction
 * to destruction.
 */
#include "support/ManualClock.h"

ManualClock::ManualClock(const QDateTime& start)
    : m_now(start.toLocalTime())
    , m_previous(Clock::install(this))
{}

ManualClock::~ManualClock()
{
    Clock::install(m_previous);
}

QDateTime ManualClock::now() const
{
    QMutexLocker locker(&m_mutex);
    return m_now;
}

void ManualClock::set(const QDateTime& time)
{
    QMutexLocker locker(&m_mutex);
    m_now = time.toLocalTime();
}

void ManualClock::advanceSeconds(qint64 seconds)
{
    QMutexLocker locker(&m_mutex);
    m_now = m_now.addSecs(seconds);
}

void ManualClock::advanceDays(qint64 days)
{
    QMutexLocker locker(&m_mutex);
    m_now = m_now.addDays(days);
}

void ManualClock::advanceMonths(int months)
{
    QMutexLocker locker(&m_mutex);
    // Clamping is not undone by later steps: 31 January 2024 becomes 29 February, and one more
    // month gives 29 March.
    m_now = m_now.addMonths(months);
}
