/*
 * Builds the surroundings in which a preferences window can run in a test, and takes them down in
 * reverse order. A scripted presenter and an in-memory credential store replace the real ones, and
 * an administrator is stored and made the current user. The window is created only on the first
 * call of preferences(), so a test can still change records, defaults or the current user before a
 * module reads them.
 */
#include "PreferencesFixture.h"

#include "model/OVUser.h"
#include "platform/foundation/UserDefaults.h"
#include "preferences/ui/OVChoosePasswordSheet.h"
#include "preferences/ui/OVPreferences.h"
#include "preferences/ui/OVUserPreferencesModule.h"

#include <QLineEdit>
#include <QPushButton>
#include <QToolButton>

void PreferencesFixture::SetUp()
{
    UserStoreFixture::SetUp();
    m_presenterScope = std::make_unique<PresenterScope>(m_presenter);
    // install() hands back the store that was active before. It is kept so that TearDown can
    // restore it before m_credentials is destroyed with the fixture.
    m_previousCredentials = CredentialStore::install(&m_credentials);
    // Unit 0 shows heights in centimetres; tests that want inches and pounds set 1 themselves.
    UserDefaults::standardUserDefaults().registerDefaults({{OVUser::weightUnitKey, 0}});
    m_administrator = OVUserManager::insertAdministrator(m_context);
    save();
    m_users->setupCurrentUser();
    // A fatal failure in SetUp keeps the test body from running, so every test can rely on the
    // administrator being current.
    ASSERT_EQ(m_users->currentUser(), m_administrator);
}

void PreferencesFixture::TearDown()
{
    // The window goes first, because it was given the context and the user manager, which belong
    // to the base fixture.
    m_preferences.reset();
    CredentialStore::install(m_previousCredentials);
    m_presenterScope.reset();
    UserStoreFixture::TearDown();
}

OVPreferences& PreferencesFixture::preferences()
{
    // Created once and then reused, so references to its modules stay usable until TearDown. The
    // callbacks only record the request, so no translation or code repair runs.
    if (!m_preferences)
        m_preferences = std::make_unique<OVPreferences>(OVPreferences::Environment{
            .context = m_context,
            .userManager = m_users.get(),
            .foodDatabases = {.translateFoodNames =
                                  [this](QWidget* window) {
                                      m_applicationCalls << QStringLiteral("translate");
                                      m_translationWindow = window;
                                  },
                              .fixFoodCodes = [this] { m_applicationCalls << QStringLiteral("fixFoodCodes"); }}});
    return *m_preferences;
}

OVUserPreferencesModule& PreferencesFixture::showUsers()
{
    OVUserPreferencesModule* module = preferences().module<OVUserPreferencesModule>();
    preferences().selectPreferenceModule(module);
    return *module;
}

// Expects the users module to be shown and locked with no password stored yet, since only then
// does the lock open the panel for choosing one. The assertions leave just this helper, so the
// calling test goes on after a failure.
void PreferencesFixture::unlockChoosingPassword(const QString& password)
{
    OVUserPreferencesModule& module = *preferences().module<OVUserPreferencesModule>();
    module.unlockButton()->click();
    ASSERT_TRUE(module.enterPasswordPanel()->isVisible());
    module.enterPasswordPanel()->enterPasswordText()->setText(password);
    module.enterPasswordPanel()->enterConfirmPasswordText()->setText(password);
    module.enterPasswordPanel()->okButton()->click();
    ASSERT_FALSE(module.enterPasswordPanel()->isVisible());
    ASSERT_FALSE(module.isLocked());
}

// Neither saves nor posts that the list changed; tests that depend on either do it themselves.
OVUser* PreferencesFixture::addUser(const QString& firstName, const QString& lastName)
{
    OVUser* user = OVUser::insertNewUserIntoMOC(m_context);
    user->setFirstName(firstName);
    user->setLastName(lastName);
    return user;
}
