/*
 * Validates a password change against the stored password and writes the new one only when the
 * whole result succeeds.
 */
#include "preferences/OVPasswordChange.h"

#include "preferences/OVKeyChainManager.h"

OVPasswordChange::Result OVPasswordChange::change(const QString& oldPassword, const QString& newPassword,
                                                  const QString& confirmation)
{
    Result result = validate(oldPassword, newPassword, confirmation);
    // An error from writing goes into the same result, so succeeded() turns false for it as it
    // does for a broken rule.
    if (result.succeeded())
        OVKeyChainManager::setOrvellaPassword(newPassword, &result.error);
    return result;
}

OVPasswordChange::Result OVPasswordChange::validate(const QString& oldPassword, const QString& newPassword,
                                                    const QString& confirmation)
{
    Result result;
    const OVKeyChainManager::StoredPassword stored = OVKeyChainManager::readOrvellaPassword();
    // When the store cannot be read, the old password is not judged: the error alone blocks the
    // change, and oldPasswordIncorrect stays false.
    if (stored.unreadable())
        result.error = stored.error;
    else if (stored.password)
        result.oldPasswordIncorrect = *stored.password != oldPassword;
    else
        // No password was kept yet: only an empty old password matches.
        result.oldPasswordIncorrect = !oldPassword.isEmpty();
    result.newPasswordEmpty = newPassword.isEmpty();
    result.passwordsDoNotMatch = newPassword != confirmation;
    return result;
}
