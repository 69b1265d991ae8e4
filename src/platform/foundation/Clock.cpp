/*
 * Tells the time from the installed source, or from the system clock without one.
 */
#include "platform/foundation/Clock.h"

#include <atomic>

namespace {
std::atomic<const Clock::Source*> installedSource = nullptr;
}

QDateTime Clock::now()
{
    if (const Source* source = installedSource.load())
        return source->now();
    return QDateTime::currentDateTime();
}

QDate Clock::today()
{
    return now().date();
}

const Clock::Source* Clock::install(const Source* source)
{
    // The source is not owned: it must stay alive until another replaces it.
    return installedSource.exchange(source);
}
