/*
 * Replaces the kept account with a new one, in an order that matters: the password first, since it
 * can fail, then the comparison with the old account, and the new id and e-mail last.
 */
#include "sync/OVSyncAccountBinding.h"

#include "model/OVChangesManager.h"
#include "model/OVSettings.h"
#include "platform/foundation/Log.h"
#include "sync/OVSyncAccountSettings.h"

bool OVSyncAccountBinding::storeAccount(qint64 accountId, const QString& email, const QString& password,
                                        OVChangesManager& changes, Error* error)
{
    if (!OVSyncAccountSettings::storePassword(email, password, error))
        return false;
    store::ObjectContext* context = changes.managedObjectContext();
    // Read before the new values overwrite it. Without a previous id there is nothing to leave.
    const std::optional<qint64> previousId = OVSyncAccountSettings::accountId(context);
    // The same id with another e-mail also counts as another account, even if only the letter case
    // differs.
    const bool anotherAccount =
        previousId && (*previousId != accountId || OVSyncAccountSettings::email(context) != email);
    if (anotherAccount && changes.isAppInSync()) {
        Log::info(lcSync, QStringLiteral("Another account: the installation leaves the one it was in step with."));
        changes.removeChanges(changes.changes());
        OVSettings::deleteForKey(OVSyncAccountSettings::lastUpdateKey, context);
        changes.setAppInSync(false);
    }
    OVSettings::putInt(OVSyncAccountSettings::accountIdKey, accountId, context);
    OVSettings::putString(OVSyncAccountSettings::emailKey, email, context);
    return true;
}
