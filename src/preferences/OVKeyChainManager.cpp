/*
 * Keeps the administrator password in the shared credential store under one service and account.
 * Reading tells a failed store from a missing item, and a failure leaves the password unset beside
 * its error. Writing checks the length, stores, and then reads the item back, so success means
 * that the password can really be read again.
 */
#include "preferences/OVKeyChainManager.h"

#include "platform/foundation/Log.h"
#include "platform/foundation/StringTable.h"
#include "platform/foundation/TextDecoding.h"
#include "platform/services/CredentialStore.h"

OVKeyChainManager::StoredPassword OVKeyChainManager::readOrvellaPassword()
{
    StoredPassword stored;
    std::optional<QString> password = CredentialStore::shared().readPassword(service, account, &stored.error);
    if (!stored.error.isNull()) {
        Log::warning(lcPreferences, QStringLiteral("Error = %1").arg(stored.error.code()));
        return stored;
    }
    if (password)
        stored.password = cutToMaximumLength(*password);
    return stored;
}

// A missing item and a failed read both give nullopt; readOrvellaPassword() tells them apart.
std::optional<QString> OVKeyChainManager::getOrvellaPassword()
{
    return readOrvellaPassword().password;
}

bool OVKeyChainManager::setOrvellaPassword(const QString& password, Error* error)
{
    // A longer one would be cut when read and then never match what the administrator types.
    if (password.toUtf8().size() > maximumPasswordBytes) {
        if (error)
            *error = Error(CredentialStore::errorDomain, CredentialStore::StoreFailed,
                           StringTable::localizedString(QStringLiteral("OV_AdminPasswordTooLong")));
        return false;
    }
    // Only chooses the wording of the log entry below; the store call is the same either way.
    const bool existed = readOrvellaPassword().password.has_value();
    Error failure;
    if (!CredentialStore::shared().storePassword(service, account, password, &failure)) {
        Log::warning(lcPreferences, existed ? QStringLiteral("Error modifying item: %1").arg(failure.code())
                                            : QStringLiteral("Error creating new item: %1").arg(failure.code()));
        if (error)
            *error = failure;
        return false;
    }
    const StoredPassword readBack = readOrvellaPassword();
    // An unset password never equals the given one, so a failed or empty read also ends in the
    // error below.
    if (readBack.password == password)
        return true;
    Log::warning(lcPreferences, QStringLiteral("The administrator password could not be read back after storing it."));
    if (error)
        *error = readBack.unreadable() ? readBack.error
                                       : Error(CredentialStore::errorDomain, CredentialStore::StoreFailed,
                                               StringTable::localizedString(QStringLiteral("OV_AdminPasswordNotKept")));
    return false;
}

// The limit counts UTF-8 bytes, not characters: "ä" takes two. setOrvellaPassword() refuses longer
// passwords, so only one stored by other means is cut here.
std::optional<QString> OVKeyChainManager::cutToMaximumLength(const QString& password)
{
    const QByteArray bytes = password.toUtf8();
    if (bytes.size() <= maximumPasswordBytes)
        return password;
    return TextDecoding::decodeUtf8(bytes.left(maximumPasswordBytes));
}
