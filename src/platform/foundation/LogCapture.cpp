#include "platform/foundation/LogCapture.h"

#include <QList>
#include <QMutex>

namespace {

// One lock guards the list of captures and the lines of each.
QMutex captureMutex;
QList<LogCapture*> activeCaptures;

} // namespace

LogCapture::LogCapture()
{
    QMutexLocker locker(&captureMutex);
    activeCaptures.append(this);
}

LogCapture::~LogCapture()
{
    QMutexLocker locker(&captureMutex);
    activeCaptures.removeOne(this);
}

QStringList LogCapture::lines() const
{
    QMutexLocker locker(&captureMutex);
    return m_lines;
}

void LogCapture::collect(const QString& line)
{
    QMutexLocker locker(&captureMutex);
    for (LogCapture* capture : std::as_const(activeCaptures))
        capture->m_lines.append(line);
}
