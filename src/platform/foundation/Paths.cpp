/*
 * Resolves the application's folders, with an override for tests that takes precedence while it is
 * not empty. A mutex guards the override, so it can be changed while other threads ask for the
 * folder.
 */
#include "platform/foundation/Paths.h"

#include <QDir>
#include <QMutex>
#include <QStandardPaths>

namespace {

QMutex overrideMutex;
QString applicationSupportRootOverride;

} // namespace

QString Paths::applicationSupportRoot()
{
    {
        // The block ends the lock before the standard folder is looked up; the override is copied
        // while the lock is still held.
        QMutexLocker locker(&overrideMutex);
        if (!applicationSupportRootOverride.isEmpty())
            return applicationSupportRootOverride;
    }
    const QString dataFolder = QStandardPaths::writableLocation(QStandardPaths::GenericDataLocation);
    return dataFolder.isEmpty() ? temporaryFolder() : dataFolder;
}

QString Paths::temporaryFolder()
{
    return QDir::tempPath();
}

void Paths::setApplicationSupportRootForTesting(const QString& folder)
{
    QMutexLocker locker(&overrideMutex);
    applicationSupportRootOverride = folder;
}
