/*
 * Decides what the users module does at each step of locking and unlocking, and returns it as an
 * Outcome for the caller to show. The password comes from OVKeyChainManager and is read anew at
 * each step, while the engaged flag lives only in this object. Only unlock() clears that flag,
 * reached from a matching or a newly stored password.
 */
#include "preferences/OVAdministratorLock.h"

#include "model/OVSettings.h"
#include "platform/foundation/Log.h"
#include "platform/foundation/UserDefaults.h"
#include "preferences/OVKeyChainManager.h"

OVAdministratorLock::OVAdministratorLock(store::ObjectContext* context)
    : m_context(context)
{}

void OVAdministratorLock::prepare()
{
    // An item that exists but cannot be read is never replaced: that would lose the administrator's password.
    if (!OVKeyChainManager::readOrvellaPassword().missing())
        return;
    Error error;
    // A failure is only logged: lockButtonClicked() handles a missing password like an empty one
    // and has a new one chosen.
    if (!OVKeyChainManager::setOrvellaPassword(QString(), &error))
        Log::warning(
            lcPreferences,
            QStringLiteral("No administrator password item could be made: %1").arg(error.localizedDescription()));
}

void OVAdministratorLock::engage()
{
    m_engaged = true;
}

OVAdministratorLock::Outcome OVAdministratorLock::lockButtonClicked(bool nowOpen)
{
    // Carries the mark over from the user defaults into the store setting, the only place
    // passwordWasChosenBefore() looks.
    if (UserDefaults::standardUserDefaults().boolForKey(passwordPanelWarningShownBeforeKey))
        rememberPasswordSheetShown();
    if (!nowOpen) {
        m_engaged = true;
        return {Step::Engaged, {}};
    }
    const OVKeyChainManager::StoredPassword stored = OVKeyChainManager::readOrvellaPassword();
    if (stored.unreadable()) {
        m_engaged = true;
        return {Step::Failed, stored.error};
    }
    // The mark alone is not enough, as it is set when the choose-password sheet is called for,
    // before a password exists. If that sheet is dismissed, the stored password is still empty and
    // the next click asks to choose again.
    if (passwordWasChosenBefore() && stored.password && !stored.password->isEmpty())
        return {Step::AskForPassword, {}};
    rememberPasswordSheetShown();
    return {Step::ChooseNewPassword, {}};
}

OVAdministratorLock::Outcome OVAdministratorLock::passwordEntered(const QString& password)
{
    const OVKeyChainManager::StoredPassword stored = OVKeyChainManager::readOrvellaPassword();
    if (stored.unreadable())
        return {Step::Failed, stored.error};
    // An empty stored password matches nothing, not even an empty entry.
    if (stored.password && !stored.password->isEmpty() && *stored.password == password)
        return unlock();
    return {Step::WrongPassword, {}};
}

OVAdministratorLock::Outcome OVAdministratorLock::passwordChosen(const QString& password, const QString& confirmation)
{
    if (password.isEmpty())
        return {Step::EmptyPassword, {}};
    if (password != confirmation)
        return {Step::PasswordsDoNotMatch, {}};
    Error error;
    // The lock opens only once the password is stored; a failure leaves it as it was.
    if (!OVKeyChainManager::setOrvellaPassword(password, &error))
        return {Step::Failed, error};
    return unlock();
}

void OVAdministratorLock::cancel()
{
    m_engaged = true;
}

bool OVAdministratorLock::passwordWasChosenBefore() const
{
    return OVSettings::getInt(passwordPanelWarningShownBeforeKey).value_or(0) != 0;
}

void OVAdministratorLock::rememberPasswordSheetShown()
{
    OVSettings::putInt(passwordPanelWarningShownBeforeKey, 1, m_context);
}

OVAdministratorLock::Outcome OVAdministratorLock::unlock()
{
    m_engaged = false;
    return {Step::Unlocked, {}};
}
