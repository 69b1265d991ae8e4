/*
 * Defines the log categories and sends each line two ways: to Qt's logging, where the category's
 * settings decide whether it shows, and to the registered sinks, whatever those settings are. The
 * level methods all end in Log::write, which holds sinkMutex while it calls the sinks. addSink and
 * removeSink take the same non-recursive lock, so calling them or the log from inside a sink would
 * deadlock.
 */
#include "platform/foundation/Log.h"

#include <QList>
#include <QMutex>

Q_LOGGING_CATEGORY(lcFoundation, "orvella.foundation", QtWarningMsg)
Q_LOGGING_CATEGORY(lcStore, "orvella.store", QtWarningMsg)
Q_LOGGING_CATEGORY(lcServices, "orvella.services", QtWarningMsg)
Q_LOGGING_CATEGORY(lcApp, "orvella.app", QtWarningMsg)
Q_LOGGING_CATEGORY(lcModel, "orvella.model", QtWarningMsg)
Q_LOGGING_CATEGORY(lcFoodDatabases, "orvella.fooddatabases", QtWarningMsg)
Q_LOGGING_CATEGORY(lcJournal, "orvella.journal", QtWarningMsg)
Q_LOGGING_CATEGORY(lcReports, "orvella.reports", QtWarningMsg)
Q_LOGGING_CATEGORY(lcPreferences, "orvella.preferences", QtWarningMsg)
Q_LOGGING_CATEGORY(lcSync, "orvella.sync", QtWarningMsg)

namespace {

// One lock guards the list of sinks and every call to one.
QMutex sinkMutex;
QList<Log::Sink*> sinks;

} // namespace

void Log::debug(Category category, const QString& line)
{
    write(category, QtDebugMsg, line);
}

void Log::info(Category category, const QString& line)
{
    write(category, QtInfoMsg, line);
}

void Log::warning(Category category, const QString& line)
{
    write(category, QtWarningMsg, line);
}

void Log::critical(Category category, const QString& line)
{
    write(category, QtCriticalMsg, line);
}

void Log::write(Category category, QtMsgType level, const QString& line)
{
    const QLoggingCategory& target = category();
    // nospace: QDebug would drop a trailing space of the line; noquote: the line as it is.
    switch (level) {
    case QtDebugMsg:
        qCDebug(target).nospace().noquote() << line;
        break;
    case QtInfoMsg:
        qCInfo(target).nospace().noquote() << line;
        break;
    case QtWarningMsg:
        qCWarning(target).nospace().noquote() << line;
        break;
    case QtCriticalMsg:
    case QtFatalMsg: // the log never ends the process
        qCCritical(target).nospace().noquote() << line;
        break;
    }
    // Taken only after Qt has handled the line, so a Qt message handler does not run under this
    // lock.
    QMutexLocker locker(&sinkMutex);
    for (Sink* sink : std::as_const(sinks))
        sink->receive(target, level, line);
}

// Keeps the bare pointer and does not own the sink, which must stay alive until it is removed.
void Log::addSink(Sink* sink)
{
    QMutexLocker locker(&sinkMutex);
    sinks.append(sink);
}

// Waits for a delivery in progress, so a sink that was added once can be destroyed after this
// returns. Each call takes out one entry: a sink added twice needs two removals.
void Log::removeSink(Sink* sink)
{
    QMutexLocker locker(&sinkMutex);
    sinks.removeOne(sink);
}
