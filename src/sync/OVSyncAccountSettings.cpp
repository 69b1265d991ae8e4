/*
 * Reads and writes the kept account for the requests of the synchronisation. The single getters go
 * through settingsValue(), which looks up one settings row by key and takes its integer or text
 * column. account() joins them with the password, which is looked up by e-mail, so the e-mail has
 * to be read first.
 */
#include "sync/OVSyncAccountSettings.h"

#include "model/OVKeptPassword.h"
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
    // A missing row and a null column both mean no account id, while a stored 0 is still returned
    // as an id.
    const QVariant value = settingsValue(accountIdKey, intValueKey, context);
    return value.isNull() ? std::nullopt : std::optional<qint64>(value.toLongLong());
}

std::optional<QString> OVSyncAccountSettings::email(store::ObjectContext* context)
{
    return stringSetting(emailKey, context);
}

QString OVSyncAccountSettings::deviceId(store::ObjectContext* context)
{
    // The fallback keeps the device id from being a reason for account() to fail.
    return stringSetting(deviceIdKey, context).value_or(nullDeviceId);
}

std::optional<QString> OVSyncAccountSettings::lastUpdate(store::ObjectContext* context)
{
    return stringSetting(lastUpdateKey, context);
}

std::optional<QString> OVSyncAccountSettings::password(const QString& email, store::ObjectContext* context,
                                                       Error* error)
{
    Error readError;
    // The description names both places a password can be in: the credential store entry and the
    // settings key.
    std::optional<QString> password = OVKeptPassword::read({.service = credentialService,
                                                            .account = email,
                                                            .settingsKey = settingsPasswordKey,
                                                            .description = QStringLiteral("account password")},
                                                           context, lcSync, &readError);
    // A null readError means that no password was found, otherwise the store's error is wrapped.
    // In both cases the caller gets a noAccount error.
    if (!password && error)
        *error = readError.isNull() ? OVSyncServiceError::noAccount() : OVSyncServiceError::noAccount(readError);
    return password;
}

bool OVSyncAccountSettings::storePassword(const QString& email, const QString& password, Error* error)
{
    return CredentialStore::shared().storePassword(credentialService, email, password, error);
}

std::optional<OVSyncAccount> OVSyncAccountSettings::account(store::ObjectContext* context, Error* error)
{
    const std::optional<qint64> id = accountId(context);
    const std::optional<QString> address = email(context);
    // Checked before the password, so the credential store is not asked without an e-mail.
    if (!id || !address) {
        if (error)
            *error = OVSyncServiceError::noAccount();
        return std::nullopt;
    }
    // password() has already set the error when this comes back empty.
    const std::optional<QString> secret = password(*address, context, error);
    if (!secret)
        return std::nullopt;
    return OVSyncAccount{*id, *secret, deviceId(context)};
}

QVariant OVSyncAccountSettings::settingsValue(const QString& key, const QString& valueKey,
                                              store::ObjectContext* context)
{
    // An invalid QVariant stands for a missing row; it is null, so callers need a single test.
    const OVSettings* row = OVSettings::rowForKey(key, context);
    return row ? row->value(valueKey) : QVariant();
}

std::optional<QString> OVSyncAccountSettings::stringSetting(const QString& key, store::ObjectContext* context)
{
    const QVariant value = settingsValue(key, stringValueKey, context);
    return value.isNull() ? std::nullopt : std::optional<QString>(value.toString());
}
