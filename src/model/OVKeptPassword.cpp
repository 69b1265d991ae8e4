/*
 * Looks for a password in the credential store first and falls back to the older copy in the
 * settings, moving that copy over on the way. The text is returned whether or not the move
 * succeeds.
 */
#include "model/OVKeptPassword.h"

#include "model/OVSettings.h"
#include "platform/services/CredentialStore.h"

std::optional<QString> OVKeptPassword::read(const Place& place, store::ObjectContext* context, Log::Category category,
                                            Error* readError)
{
    CredentialStore& credentials = CredentialStore::shared();
    Error error;
    if (std::optional<QString> kept = credentials.readPassword(place.service, place.account, &error))
        return kept;
    // A read error ends the call before the settings are consulted, so the caller can tell a
    // failing credential store from a missing password.
    if (!error.isNull()) {
        if (readError)
            *readError = error;
        return std::nullopt;
    }
    const OVSettings* row = OVSettings::rowForKey(place.settingsKey, context);
    const QVariant stored = row ? row->value(QStringLiteral("stringValue")) : QVariant();
    if (stored.isNull())
        return std::nullopt;
    Error storeError;
    if (credentials.storePassword(place.service, place.account, stored.toString(), &storeError)) {
        // Deleted only after the credential store accepted the password, so a refusal does not
        // lose it.
        OVSettings::deleteForKey(place.settingsKey, context);
        Log::info(category,
                  QStringLiteral("moved the %1 from the store into the credential store").arg(place.description));
    } else {
        Log::warning(
            category,
            QStringLiteral("the %1 stays in the store: %2").arg(place.description, storeError.localizedDescription()));
    }
    return stored.toString();
}
