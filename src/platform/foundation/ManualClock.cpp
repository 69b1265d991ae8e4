/*
 * Keeps a settable local time behind a mutex and the clock in force in an atomic pointer. The
 * constructor swaps itself in and remembers its predecessor, which the destructor puts back, so
 * nested clocks must be destroyed in reverse order of creation.
 */
#include "platform/foundation/ManualClock.h"

std::atomic<ManualClock*> ManualClock::s_installed = nullptr;

ManualClock::ManualClock(const QDateTime& start)
    : m_now(start.toLocalTime())
    , m_previous(s_installed.exchange(this))
{}

ManualClock::~ManualClock()
{
    s_installed.store(m_previous);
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
    m_now = m_now.addMonths(months);
}

const ManualClock* ManualClock::installed()
{
    return s_installed.load();
}
