#pragma once

#include "model/UserStoreFixture.h"
#include "support/InMemoryCredentialStore.h"
#include "support/PresenterScope.h"
#include "support/ScriptedPresenter.h"

#include <memory>

class OVPreferences;
class OVUser;
class OVUserPreferencesModule;

// The preferences window on a store with the nutrient catalogue and the administrator as the current user,
// passwords in memory and a scripted presenter.
class PreferencesFixture : public UserStoreFixture
{
protected:
    void SetUp() override;
    void TearDown() override;

    OVPreferences& preferences();
    // The users module, shown in the window.
    OVUserPreferencesModule& showUsers();
    // Opens the lock as a fresh installation does: the administrator chooses a password.
    void unlockChoosingPassword(const QString& password = QStringLiteral("geheim"));
    OVUser* addUser(const QString& firstName, const QString& lastName);

    OVUser* m_administrator = nullptr;
    ScriptedPresenter m_presenter;
    InMemoryCredentialStore m_credentials;
    // What the modules asked of the application, in order, and the window the language sheet was to sit on.
    QStringList m_applicationCalls;
    QWidget* m_translationWindow = nullptr;

private:
    std::unique_ptr<PresenterScope> m_presenterScope;
    CredentialStore* m_previousCredentials = nullptr;
    std::unique_ptr<OVPreferences> m_preferences;
};
