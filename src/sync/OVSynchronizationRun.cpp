/*
 * Wraps one cycle of OVChangesSynchronizer in the steps the application needs around it.
 * synchronize asks mayRun, shows the progress, runs the cycle and ends in finish, which saves the
 * change log before it hides the progress. The environment's `changes` and progress callbacks must
 * be set for any run, `defaults` and isInternetAvail for an automatic one.
 */
#include "sync/OVSynchronizationRun.h"

#include "model/OVChangesManager.h"
#include "platform/foundation/Log.h"
#include "platform/foundation/StringTable.h"
#include "platform/foundation/UserDefaults.h"
#include "sync/OVChangesSynchronizer.h"

OVSynchronizationRun::OVSynchronizationRun(Environment environment)
    : m_environment(std::move(environment))
{}

bool OVSynchronizationRun::synchronize(bool refresh, bool manual)
{
    if (!mayRun(manual))
        return false;
    m_environment.showProgress(StringTable::localizedString(QStringLiteral("Synchronizing Changes")));
    try {
        Error error;
        if (!OVChangesSynchronizer(*m_environment.changes, m_environment.client).synchronize(&error)) {
            for (const QString& line : error.logLines())
                Log::warning(lcSync, line);
        }
    } catch (...) {
        // Without this call an exception would leave the progress sheet open and the change log
        // unsaved.
        finish(refresh);
        throw;
    }
    finish(refresh);
    // True after a failed cycle as well; its error has only been logged.
    return true;
}

bool OVSynchronizationRun::mayRun(bool manual) const
{
    if (!m_environment.changes->isAppInSync())
        return false;
    if (manual)
        return true;
    // The setting comes first, so the host is not probed, which can block, while automatic
    // synchronisation is off.
    return m_environment.defaults->boolForKey(automaticSynchronizeKey) && m_environment.isInternetAvail();
}

void OVSynchronizationRun::finish(bool refresh)
{
    OVChangesManager& changes = *m_environment.changes;
    changes.saveToFileInDirectory(changes.directory());
    m_environment.hideProgress();
    if (refresh)
        m_environment.refresh();
}
