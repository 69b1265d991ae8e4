#include "sync/OVSyncAccountSettings.h"

#include "model/OVSettings.h"
#include "platform/foundation/Log.h"
#include "platform/services/CredentialStore.h"
#include "sync/OVSyncServiceError.h"

namespace {

const QString intValueKey = QStringLiteral("intValue");
const QString stringValueKey = QStringLiteral("stringValue");

} // namespace

std::optional<qint64> OVSyncAccountSettings::accountId(store::ObjectContext* context)
{
    const QVariant value = settingsValue(accountIdKey, intValueKey, context);
    return value.isNull() ? std::nullopt : std::optional<qint64>(value.toLongLong());
}

std::optional<QString> OVSyncAccountSettings::email(store::ObjectContext* context)
{
    return stringSetting(emailKey, context);
}

QString OVSyncAccountSettings::deviceId(store::ObjectContext* context)
{
    return stringSetting(deviceIdKey, context).value_or(nullDeviceId);
}

std::optional<QString> OVSyncAccountSettings::lastUpdate(store::ObjectContext* context)
{
    return stringSetting(lastUpdateKey, context);
}

std::optional<QString> OVSyncAccountSettings::password(const QString& email, store::ObjectContext* context,
                                                       Error* error)
{
    CredentialStore& credentials = CredentialStore::shared();
    Error readError;
    if (std::optional<QString> kept = credentials.readPassword(credentialService, email, &readError))
        return kept;
    if (!readError.isNull()) {
        if (error)
            *error = OVSyncServiceError::noAccount(readError);
        return std::nullopt;
    }
    const std::optional<QString> stored = stringSetting(settingsPasswordKey, context);
    if (!stored) {
        if (error)
            *error = OVSyncServiceError::noAccount();
        return std::nullopt;
    }
    Error storeError;
    if (credentials.storePassword(credentialService, email, *stored, &storeError)) {
        OVSettings::deleteForKey(settingsPasswordKey, context);
        Log::info(lcSync, QStringLiteral("moved the account password from the store into the credential store"));
    } else {
        Log::warning(
            lcSync,
            QStringLiteral("the account password stays in the store: %1").arg(storeError.localizedDescription()));
    }
    return stored;
}

bool OVSyncAccountSettings::storePassword(const QString& email, const QString& password, Error* error)
{
    return CredentialStore::shared().storePassword(credentialService, email, password, error);
}

std::optional<OVSyncAccount> OVSyncAccountSettings::account(store::ObjectContext* context, Error* error)
{
    const std::optional<qint64> id = accountId(context);
    const std::optional<QString> address = email(context);
    if (!id || !address) {
        if (error)
            *error = OVSyncServiceError::noAccount();
        return std::nullopt;
    }
    const std::optional<QString> secret = password(*address, context, error);
    if (!secret)
        return std::nullopt;
    return OVSyncAccount{*id, *secret, deviceId(context)};
}

QVariant OVSyncAccountSettings::settingsValue(const QString& key, const QString& valueKey,
                                              store::ObjectContext* context)
{
    const OVSettings* row = OVSettings::rowForKey(key, context);
    return row ? row->value(valueKey) : QVariant();
}

std::optional<QString> OVSyncAccountSettings::stringSetting(const QString& key, store::ObjectContext* context)
{
    const QVariant value = settingsValue(key, stringValueKey, context);
    return value.isNull() ? std::nullopt : std::optional<QString>(value.toString());
}
