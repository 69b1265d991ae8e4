#pragma once

#include <QString>

// The system log: every line goes to the Qt logging category "orvella" (stderr or the journal). Callers never
// write personal data (names, e-mail addresses, journal contents, passwords, service answers) here.
class Log
{
public:
    // Safe to call from any thread.
    static void write(const QString& line);
};
