#include "reports/OVWithingsAccount.h"

#include "model/OVSettings.h"
#include "platform/foundation/Log.h"
#include "platform/services/CredentialStore.h"

namespace {

std::optional<QString> stringSetting(const QString& key, store::ObjectContext* context)
{
    const OVSettings* row = OVSettings::rowForKey(key, context);
    if (!row)
        return std::nullopt;
    const QVariant value = row->value(QStringLiteral("stringValue"));
    return value.isNull() ? std::nullopt : std::optional<QString>(value.toString());
}

} // namespace

std::optional<QString> OVWithingsAccount::email(store::ObjectContext* context)
{
    return stringSetting(emailKey, context);
}

std::optional<QString> OVWithingsAccount::password(store::ObjectContext* context, Error* error)
{
    CredentialStore& credentials = CredentialStore::shared();
    Error readError;
    if (std::optional<QString> kept = credentials.readPassword(credentialService, credentialAccount, &readError))
        return kept;
    if (!readError.isNull()) {
        if (error)
            *error = readError;
        return std::nullopt;
    }
    const std::optional<QString> stored = stringSetting(settingsPasswordKey, context);
    if (!stored)
        return std::nullopt;
    Error storeError;
    if (credentials.storePassword(credentialService, credentialAccount, *stored, &storeError)) {
        OVSettings::deleteForKey(settingsPasswordKey, context);
        Log::info(lcReports,
                  QStringLiteral("moved the scale account password from the store into the credential store"));
    } else {
        Log::warning(lcReports,
                     QStringLiteral("the scale account password stays in the store: %1").arg(storeError.description()));
    }
    return stored;
}

bool OVWithingsAccount::store(const QString& email, const QString& password, store::ObjectContext* context,
                              Error* error)
{
    OVSettings::putString(emailKey, email, context);
    if (!CredentialStore::shared().storePassword(credentialService, credentialAccount, password, error))
        return false;
    OVSettings::deleteForKey(settingsPasswordKey, context);
    return true;
}
