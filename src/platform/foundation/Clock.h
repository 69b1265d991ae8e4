#pragma once

#include <QDate>
#include <QDateTime>

// The one source of "now" for every date-dependent computation, so tests can fix the date (tests/support/ManualClock).
class Clock
{
public:
    // Local time.
    static QDateTime now();
    static QDate today();

    // What stands in for the system clock, e.g. a test's clock.
    class Source
    {
    public:
        virtual ~Source() = default;
        virtual QDateTime now() const = 0;
    };
    // Makes `source` the one now() asks (nullptr: the system clock again) and returns the one it replaces.
    static const Source* install(const Source* source);
};
