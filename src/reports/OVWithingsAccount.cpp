/*
 * Reads and writes the account across two places, the settings rows and the credential store.
 * Changes to the settings happen in the caller's context.
 */
#include "reports/OVWithingsAccount.h"

#include "model/OVKeptPassword.h"
#include "model/OVSettings.h"
#include "platform/foundation/Log.h"
#include "platform/services/CredentialStore.h"

namespace {

// A missing row and a row with a null value both count as no setting; an empty string is still a
// value.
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
    return OVKeptPassword::read({.service = credentialService,
                                 .account = credentialAccount,
                                 .settingsKey = settingsPasswordKey,
                                 .description = QStringLiteral("scale account password")},
                                context, lcReports, error);
}

bool OVWithingsAccount::store(const QString& email, const QString& password, store::ObjectContext* context,
                              Error* error)
{
    OVSettings::putString(emailKey, email, context);
    if (!CredentialStore::shared().storePassword(credentialService, credentialAccount, password, error))
        return false;
    // Deleted after the credential store has accepted the password. If it refuses, the early
    // return leaves a password kept in the settings where it is.
    OVSettings::deleteForKey(settingsPasswordKey, context);
    return true;
}
