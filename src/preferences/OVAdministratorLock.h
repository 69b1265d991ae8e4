#pragma once

#include "platform/foundation/Error.h"

#include <QString>

namespace store {
class ObjectContext;
}

// The lock of the users module: engaged whenever the module is shown, released only by the administrator
// password, which the administrator chooses on the first attempt to open the lock. The password lives in the
// credential store (OVKeyChainManager); a password that is missing or cannot be read never opens the lock.
class OVAdministratorLock
{
public:
    // Store setting (and, from earlier versions, a user default) set once the choose-password sheet was shown.
    static inline const QString passwordPanelWarningShownBeforeKey =
        QStringLiteral("OV_PasswordPanelWarningShownBefore");

    enum class Step
    {
        Engaged,             // the lock is closed
        AskForPassword,      // show the password sheet
        ChooseNewPassword,   // show the choose-password sheet
        Unlocked,            // the lock is open
        WrongPassword,       // tell so; the password sheet stays open
        EmptyPassword,       // the choose-password sheet shows its warning and stays open
        PasswordsDoNotMatch, // the choose-password sheet shows its no-match label and stays open
        Failed,              // the credential store failed: show `error`; the lock stays closed
    };

    struct Outcome
    {
        Step step = Step::Engaged;
        Error error;
    };

    // `context`: where the store setting is written (the application's main context).
    explicit OVAdministratorLock(store::ObjectContext* context);

    // Once, when the module is first loaded: makes the item exist (with an empty password) when there is none.
    void prepare();
    // Each time the module is shown.
    void engage();
    bool engaged() const { return m_engaged; }
    // For a current user who is no administrator the lock never counts.
    bool isLocked(bool currentUserIsAdmin) const { return m_engaged && currentUserIsAdmin; }

    // The lock button was clicked; `nowOpen` is its new state.
    Outcome lockButtonClicked(bool nowOpen);
    // The password sheet's OK.
    Outcome passwordEntered(const QString& password);
    // The choose-password sheet's OK.
    Outcome passwordChosen(const QString& password, const QString& confirmation);
    // Either sheet was dismissed: the lock stays closed.
    void cancel();

private:
    bool passwordWasChosenBefore() const;
    void rememberPasswordSheetShown();
    Outcome unlock();

    store::ObjectContext* m_context;
    bool m_engaged = true;
};
