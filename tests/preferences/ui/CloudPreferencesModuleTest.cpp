/*
 * Exercises the cloud preferences without a server: the sheet that creates an account, the sheet
 * that asks for a new password, the check box for automatic synchronisation and a hidden shortcut.
 * showCloud opens the preferences window and selects the module; the tests then set fields or
 * click and read labels, buttons, alerts and user defaults. Settings and user names are put in
 * place before the step that reads them, and each sheet is cancelled at the end, so no account is
 * created and no password requested.
 */
#include "PreferencesFixture.h"

#include "model/OVSettings.h"
#include "model/OVUser.h"
#include "platform/foundation/UserDefaults.h"
#include "preferences/ui/OVCloudPreferencesModule.h"
#include "preferences/ui/OVPreferences.h"
#include "preferences/ui/OVWarningLabel.h"
#include "support/QtPrinters.h"
#include "sync/OVSynchronizationRun.h"

#include <gtest/gtest.h>

#include <QCheckBox>
#include <QDialog>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

#include <ostream>

namespace {

class CloudPreferencesModuleTest : public PreferencesFixture
{
protected:
    OVCloudPreferencesModule& showCloud()
    {
        OVPreferences& window = preferences();
        window.showPreferencesPanel();
        auto* cloud = window.module<OVCloudPreferencesModule>();
        window.selectPreferenceModule(cloud);
        return *cloud;
    }
};

// What the create-account sheet shows for what was typed.
struct CreateSheetCase
{
    const char* name;
    QString email, password, confirmation;
    // An empty text means that the warning label must be hidden, not that it is shown without
    // words.
    QString emailWarning;
    QString confirmationWarning;
    bool createEnabled;
};

void PrintTo(const CreateSheetCase& row, std::ostream* out)
{
    *out << row.name;
}

// The shared fixture is a test class already, so the parameters come in through the interface
// alone.
class CloudCreateSheetTest : public CloudPreferencesModuleTest, public testing::WithParamInterface<CreateSheetCase>
{};

TEST_P(CloudCreateSheetTest, ChecksTheFormAsTheUserTypes)
{
    const CreateSheetCase& row = GetParam();
    // The name must be set before the sheet is opened, since the test expects it to be filled in
    // from the user without typing.
    m_administrator->setFirstName("Anna");
    m_administrator->setLastName("Berg");
    OVCloudPreferencesModule& cloud = showCloud();
    cloud.openCreateAccountPanel();
    // This has to stop the test on failure: labels in a hidden sheet are never visible, so the
    // rows that expect no warning would pass without having checked anything.
    ASSERT_TRUE(cloud.createAccountPanel()->isVisible());
    EXPECT_EQ(cloud.createAccountNameField()->text(), "Anna Berg");

    cloud.createAccountEmailField()->setText(row.email);
    cloud.createAccountPasswordField()->setText(row.password);
    cloud.createAccountConfirmPasswordField()->setText(row.confirmation);

    EXPECT_FALSE(cloud.createAccountWarningNameLabel()->isVisible());
    // Turns a label into what the user sees, so that one comparison covers both its visibility and
    // its text.
    const auto shown = [](QLabel* label) { return label->isVisible() ? label->text() : QString(); };
    EXPECT_EQ(shown(cloud.createAccountWarningEmailLabel()), row.emailWarning);
    EXPECT_EQ(shown(cloud.createAccountWarningConfirmPasswordLabel()), row.confirmationWarning);
    EXPECT_EQ(cloud.createAccountButton()->isEnabled(), row.createEnabled);
    cloud.createAccountCancel();
    EXPECT_FALSE(cloud.createAccountPanel()->isVisible());
}

// The first row has a space after the confirmation and still counts as a match. The second fails
// through a top-level domain of one letter, the third through a confirmation that is one letter
// short. Both faulty rows expect only their own warning and a disabled button.
INSTANTIATE_TEST_SUITE_P(
    Cases, CloudCreateSheetTest,
    testing::Values(
        CreateSheetCase{"Valid", "anna@example.org", "secret", "secret ", {}, {}, true},
        CreateSheetCase{
            "BadEmail", "anna@example.d", "secret", "secret", "Please enter a valid e-mail address.", {}, false},
        CreateSheetCase{"Mismatch", "anna@example.org", "secret", "secre", {}, "The passwords do not match.", false}));

TEST_F(CloudPreferencesModuleTest, TheCheckBoxSwitchesAutomaticSynchronisation)
{
    // Switched on before the module is shown, so the click has to write false; the assertion below
    // makes sure that the box started out checked.
    UserDefaults::standardUserDefaults().setValue(OVSynchronizationRun::automaticSynchronizeKey, true);
    OVCloudPreferencesModule& cloud = showCloud();
    ASSERT_TRUE(cloud.autoSyncButton()->isChecked());

    cloud.autoSyncButton()->click();

    EXPECT_FALSE(UserDefaults::standardUserDefaults().boolForKey(OVSynchronizationRun::automaticSynchronizeKey));
}

TEST_F(CloudPreferencesModuleTest, TheHiddenShortcutWorksOnlyBehindTheDeveloperSetting)
{
    // Starts out of sync, so a true value later can only come from the shortcut.
    OVSettings::putInt(OVChangesManager::appIsInSyncKey, 0, m_context);
    OVCloudPreferencesModule& cloud = showCloud();
    // On macOS Qt reports the Command key as ControlModifier, so there this stands for Command,
    // Option and Shift.
    const Qt::KeyboardModifiers shortcut = Qt::ControlModifier | Qt::AltModifier | Qt::ShiftModifier;

    cloud.validateOrvellaSyncServiceAccount(shortcut);
    EXPECT_FALSE(m_changes->isAppInSync());
    EXPECT_TRUE(m_presenter.alerts().isEmpty());

    // The same call with the same keys follows, which leaves this setting as the only difference
    // between the two attempts.
    UserDefaults::standardUserDefaults().setValue(OVCloudPreferencesModule::developerSyncShortcutKey, true);
    cloud.validateOrvellaSyncServiceAccount(shortcut);
    EXPECT_TRUE(m_changes->isAppInSync());
    // The count covers both attempts: the first must have raised no alert.
    ASSERT_EQ(m_presenter.alerts().size(), 1);
    EXPECT_EQ(m_presenter.alerts().first().alert.messageText, "App set in sync!");
}

TEST_F(CloudPreferencesModuleTest, TheNewPasswordSheetEnablesOkForAValidAddress)
{
    OVCloudPreferencesModule& cloud = showCloud();
    cloud.openForgotPasswordPanel();
    ASSERT_TRUE(cloud.forgotPasswordPanel()->isVisible());
    // Without an address OK is disabled, and no text is needed in the field for that to hold.
    EXPECT_FALSE(cloud.forgotPasswordOKButton()->isEnabled());

    cloud.forgotPasswordTextField()->setText("anna@example.org");
    EXPECT_TRUE(cloud.forgotPasswordOKButton()->isEnabled());
    EXPECT_FALSE(cloud.forgotPasswordWarningLabel()->isVisible());

    cloud.forgotPasswordPanelCancel();
    EXPECT_FALSE(cloud.forgotPasswordPanel()->isVisible());
}

} // namespace
