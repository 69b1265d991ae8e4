#pragma once

#include <QStringList>

// Collects every line written to the log while it exists, on any thread, so a test can check the exact lines.
// Captures may nest; each one sees the lines written during its own lifetime.
class LogCapture
{
public:
    LogCapture();
    ~LogCapture();
    LogCapture(const LogCapture&) = delete;
    LogCapture& operator=(const LogCapture&) = delete;

    QStringList lines() const;

    // Called by Log::write for every line.
    static void collect(const QString& line);

private:
    QStringList m_lines;
};
