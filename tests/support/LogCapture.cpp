/*
 * Registers itself as a log sink for its lifetime and gathers entries under a mutex, as lines may
 * arrive on one thread while a test reads on another.
 */
#include "support/LogCapture.h"

#include <QFile>
#include <QLibraryInfo>
#include <QStandardPaths>

LogCapture::LogCapture()
{
    Log::addSink(this);
}

LogCapture::~LogCapture()
{
    Log::removeSink(this);
}

QStringList LogCapture::lines() const
{
    QMutexLocker locker(&m_mutex);
    QStringList lines;
    lines.reserve(m_entries.size());
    for (const Entry& entry : m_entries)
        lines.append(entry.line);
    return lines;
}

QList<LogCapture::Entry> LogCapture::entries() const
{
    QMutexLocker locker(&m_mutex);
    // A copy, so the caller can walk it while more lines arrive.
    return m_entries;
}

void LogCapture::receive(const QLoggingCategory& category, QtMsgType level, const QString& line)
{
    QMutexLocker locker(&m_mutex);
    // Only the category's address is kept, so the category must outlive the entries that are read.
    m_entries.append({&category, level, line});
}

bool LogCapture::loggingRulesConfigured()
{
    const QString file = QStringLiteral("QtProject/qtlogging.ini");
    return qEnvironmentVariableIsSet("QT_LOGGING_RULES") || qEnvironmentVariableIsSet("QT_LOGGING_CONF") ||
           !QStandardPaths::locate(QStandardPaths::GenericConfigLocation, file).isEmpty() ||
           QFile::exists(QLibraryInfo::path(QLibraryInfo::DataPath) + QStringLiteral("/qtlogging.ini"));
}
