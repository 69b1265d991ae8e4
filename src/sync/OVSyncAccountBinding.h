#pragma once

#include "platform/foundation/Error.h"

#include <QString>

class OVChangesManager;

// Keeps the account that a creation or a validation gave: its id and e-mail in the store's settings, its password
// in the credential store. An installation in step with another kept account leaves it first: it is out of step, its
// last-update mark is gone and its pending changes are dropped, so none of them reaches the new account.
class OVSyncAccountBinding
{
public:
    // False (and `*error`) when the password cannot be kept; nothing else is stored then.
    static bool storeAccount(qint64 accountId, const QString& email, const QString& password, OVChangesManager& changes,
                             Error* error);
};
