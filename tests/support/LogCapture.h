#pragma once

#include "platform/foundation/Log.h"

#include <QList>
#include <QMutex>
#include <QStringList>

// Collects every line written to the log while it exists, on any thread and at every level, whether the level is
// enabled or not, so a test can check the exact lines. Captures may nest; each one sees the lines written during its
// own lifetime.
class LogCapture : public Log::Sink
{
public:
    struct Entry
    {
        const QLoggingCategory* category = nullptr; // categoryName() e.g. "orvella.journal"
        QtMsgType level = QtDebugMsg;
        QString line;
    };

    LogCapture();
    ~LogCapture() override;
    LogCapture(const LogCapture&) = delete;
    LogCapture& operator=(const LogCapture&) = delete;

    QStringList lines() const;
    QList<Entry> entries() const;

    // Whether the environment or a configuration file sets logging rules (QT_LOGGING_RULES, QT_LOGGING_CONF,
    // qtlogging.ini), so that the categories may not show their default levels.
    static bool loggingRulesConfigured();

private:
    void receive(const QLoggingCategory& category, QtMsgType level, const QString& line) override;

    mutable QMutex m_mutex;
    QList<Entry> m_entries;
};
