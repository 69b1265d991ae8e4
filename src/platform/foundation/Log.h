#pragma once

#include <QLoggingCategory>
#include <QString>

// The log categories, one per subsystem. Each shows warnings and errors by default; QT_LOGGING_RULES="orvella.*=true"
// shows every line (or "orvella.journal.info=true" the info lines of one).
Q_DECLARE_LOGGING_CATEGORY(lcFoundation)    // "orvella.foundation": src/platform/foundation
Q_DECLARE_LOGGING_CATEGORY(lcStore)         // "orvella.store": src/platform/store
Q_DECLARE_LOGGING_CATEGORY(lcServices)      // "orvella.services": src/platform/services
Q_DECLARE_LOGGING_CATEGORY(lcApp)           // "orvella.app": the process (src/app, single instance, signals)
Q_DECLARE_LOGGING_CATEGORY(lcModel)         // "orvella.model": src/model
Q_DECLARE_LOGGING_CATEGORY(lcFoodDatabases) // "orvella.fooddatabases": src/fooddatabases
Q_DECLARE_LOGGING_CATEGORY(lcJournal)       // "orvella.journal": src/journal
Q_DECLARE_LOGGING_CATEGORY(lcReports)       // "orvella.reports": src/reports
Q_DECLARE_LOGGING_CATEGORY(lcPreferences)   // "orvella.preferences": src/preferences
Q_DECLARE_LOGGING_CATEGORY(lcSync)          // "orvella.sync": src/sync

// The system log: each line goes to its category at its level (stderr or the journal), as it is, and to every sink.
// Levels: a failure that a user or a maintainer must see (an error, a store or file that cannot be read or written,
// a refused input) is a warning, or critical when the operation or the application cannot go on; progress and
// diagnostics are info or debug. A line that carries personal data (what a user types, names, journal contents,
// passwords, answers of services) is debug, never more. Write through Log rather than qCWarning and the like, so that
// the sinks see the line.
class Log
{
public:
    using Category = const QLoggingCategory& (*)();

    // Safe to call from any thread.
    static void debug(Category category, const QString& line);
    static void info(Category category, const QString& line);
    static void warning(Category category, const QString& line);
    static void critical(Category category, const QString& line);

    // Receives every line at every level, enabled or not (a test's capture is one). Called on the writing thread
    // while the log holds its lock: a sink must not write to the log, and one that is removed gets no more lines.
    class Sink
    {
    public:
        virtual ~Sink() = default;
        virtual void receive(const QLoggingCategory& category, QtMsgType level, const QString& line) = 0;
    };
    static void addSink(Sink* sink);
    static void removeSink(Sink* sink);

private:
    static void write(Category category, QtMsgType level, const QString& line);
};
