#pragma once

#include "platform/foundation/Error.h"
#include "sync/OVSyncServiceClient.h"

#include <QString>

#include <optional>

namespace store {
class ObjectContext;
}

// The synchronisation account as the installation keeps it: id, e-mail and device id in the store's settings,
// the password in the credential store under the e-mail. A password that an older store keeps in its settings
// is moved into the credential store on first use and deleted there (the caller's save makes that last).
class OVSyncAccountSettings
{
public:
    static inline const QString accountIdKey = QStringLiteral("OrvellaSyncServiceAccountId");
    static inline const QString emailKey = QStringLiteral("OrvellaSyncServiceEmail");
    static inline const QString deviceIdKey = QStringLiteral("OrvellaSyncServiceDeviceId");
    static inline const QString lastUpdateKey = QStringLiteral("SYNC_SERVICE_LAST_UPDATE_KEY");
    static inline const QString firstTimeSyncKey = QStringLiteral("FirstTimeOrvellaSync");
    static inline const QString settingsPasswordKey = QStringLiteral("OrvellaSyncServicePassword");
    // The credential store's service name of the account password.
    static inline const QString credentialService = QStringLiteral("Orvella Sync Service");
    static inline const QString nullDeviceId = QStringLiteral("NULL_DEVICE_ID");

    static std::optional<qint64> accountId(store::ObjectContext* context);
    static std::optional<QString> email(store::ObjectContext* context);
    // The stored device id, else "NULL_DEVICE_ID".
    static QString deviceId(store::ObjectContext* context);
    static std::optional<QString> lastUpdate(store::ObjectContext* context);

    // The account password of the e-mail; nothing when none is kept (then `*error` says so) or the credential
    // store fails (then `*error` says why).
    static std::optional<QString> password(const QString& email, store::ObjectContext* context, Error* error);
    static bool storePassword(const QString& email, const QString& password, Error* error);

    // Everything a request of the sync and changes endpoints needs; nothing (and `*error`) without an account id,
    // an e-mail or a password.
    static std::optional<OVSyncAccount> account(store::ObjectContext* context, Error* error);

private:
    static QVariant settingsValue(const QString& key, const QString& valueKey, store::ObjectContext* context);
    static std::optional<QString> stringSetting(const QString& key, store::ObjectContext* context);
};
