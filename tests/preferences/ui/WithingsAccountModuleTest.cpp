/*
 * Drives the Withings account controls of the user preferences module against a local scale server
 * that knows one e-mail and password. Each check runs asynchronously, so the tests wait for the
 * module's finished signal before they look at the widgets, the recorded alerts, the defaults and
 * the stored settings. A check starts either from the button or by itself when the page loads with
 * a stored account, and the two report their outcome differently. The remaining tests assign a
 * listed person to a user and establish who may edit the account.
 */
#include "PreferencesFixture.h"
#include "model/OVSettings.h"
#include "model/OVUser.h"
#include "platform/foundation/StringTable.h"
#include "platform/foundation/UserDefaults.h"
#include "preferences/OVBodyComponentChoice.h"
#include "preferences/OVWithingsAssignment.h"
#include "preferences/ui/OVPreferences.h"
#include "preferences/ui/OVUserPreferencesModule.h"
#include "reports/OVWithingsAccount.h"
#include "reports/ScaleServiceServer.h"

#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QSignalSpy>

namespace {

const QString email = QStringLiteral("anna@example.org");
const QString password = QStringLiteral("secret");
// The ids and keys matter to the tests: the first person becomes popup entry 1, and the second
// carries the id and key that the refusal test gives to another user beforehand.
const QByteArray twoPersons = R"({"status":0,"body":{"users":[
    {"id":1234567,"firstname":"Anna","lastname":"Berg","publickey":"abc123","ispublic":1},
    {"id":7654321,"firstname":"Ben","lastname":"Berg","publickey":"def456","ispublic":1}]}})";

// Expected texts come from the same string table as the interface, so the tests compare keys and
// not the wording of one language.
QString localized(const char* key)
{
    return StringTable::localizedString(QString::fromLatin1(key));
}

bool shown(OVBodyComponentChoice::Option option)
{
    return UserDefaults::standardUserDefaults().boolForKey(OVBodyComponentChoice::keyFor(option));
}

QStringList itemsOf(const QComboBox* popup)
{
    QStringList items;
    for (int index = 0; index < popup->count(); ++index)
        items.append(popup->itemText(index));
    return items;
}

class WithingsAccountModuleTest : public PreferencesFixture
{
protected:
    // The server has to be in place with its reply before a test opens the page, because showing
    // the users can already start a check.
    void SetUp() override
    {
        PreferencesFixture::SetUp();
        m_server.pointAt(UserDefaults::standardUserDefaults());
        m_server.script({twoPersons});
    }

    // The looked-up module is dereferenced directly, so it must exist even before the page is
    // shown; the silent check test attaches its spy that early.
    OVUserPreferencesModule& module() { return *preferences().module<OVUserPreferencesModule>(); }

    // Opens the module unlocked and checks the account typed into its fields with the check button.
    void checkFromTheButton(const QString& withPassword)
    {
        showUsers();
        unlockChoosingPassword();
        module().withingsEmailTextField()->setText(email);
        module().withingsPasswordTextField()->setText(withPassword);
        // The spy is connected before the click so that it cannot miss the signal. Its wait counts
        // only signals that arrive while waiting, so the check must finish from the event loop and
        // not inside click().
        QSignalSpy finished(&module(), &OVUserPreferencesModule::withingsCheckFinished);
        ASSERT_TRUE(module().withingsCheckButton()->isEnabled());
        module().withingsCheckButton()->click();
        ASSERT_TRUE(finished.wait(10000));
    }

    // Setting the index from code does not make a QComboBox emit activated, which is reserved for
    // user interaction, so the helper emits it by hand.
    void choosePerson(int index)
    {
        module().withingsUserPopupButton()->setCurrentIndex(index);
        emit module().withingsUserPopupButton()->activated(index);
    }

    ScaleServiceServer m_server{email, password};
};

// Water starts switched on, so the test proves that a valid check changes the choice both ways:
// lean mass goes on and water goes off.
TEST_F(WithingsAccountModuleTest, ValidCheckFromTheButtonListsThePersonsAndTurnsLeanMassOn)
{
    UserDefaults::standardUserDefaults().setValue(OVBodyComponentChoice::keyFor(OVBodyComponentChoice::Water), true);

    checkFromTheButton(password);

    // The entry for no person takes index 0, which shifts the persons to 1 and 2. A check alone
    // selects nobody.
    EXPECT_EQ(itemsOf(module().withingsUserPopupButton()),
              QStringList({localized("None_Label"), "Anna Berg", "Ben Berg"}));
    EXPECT_EQ(module().withingsUserPopupButton()->currentIndex(), 0);
    ASSERT_EQ(m_presenter.alerts().size(), 1);
    EXPECT_EQ(m_presenter.alerts().at(0).alert.messageText, localized("WiThings_Account_valid"));
    EXPECT_EQ(OVSettings::getInt(OVWithingsAccount::accountValidatedKey), 1);
    EXPECT_TRUE(shown(OVBodyComponentChoice::LeanMass));
    EXPECT_FALSE(shown(OVBodyComponentChoice::Water));
    EXPECT_TRUE(module().commitChangesButton()->isEnabled());
    // The account can be read back although the commit button has not been clicked.
    EXPECT_EQ(OVWithingsAccount::email(m_context), email);
}

// After a failed check the popup holds no entries, not even the one for no person, and the
// validated setting is an explicit 0.
TEST_F(WithingsAccountModuleTest, FailedCheckFromTheButtonSaysWhyAndMarksTheAccountNotValidated)
{
    checkFromTheButton(QStringLiteral("wrong"));

    ASSERT_EQ(m_presenter.alerts().size(), 1);
    EXPECT_EQ(m_presenter.alerts().at(0).alert.messageText, localized("WiThings_Account_invalid"));
    EXPECT_EQ(OVSettings::getInt(OVWithingsAccount::accountValidatedKey), 0);
    EXPECT_EQ(module().withingsUserPopupButton()->count(), 0);
    EXPECT_FALSE(shown(OVBodyComponentChoice::LeanMass));
}

TEST_F(WithingsAccountModuleTest, SilentCheckAtLoadShowsTheStoredAccountAndItsOutcomeInTheLabel)
{
    ASSERT_TRUE(OVWithingsAccount::store(email, QStringLiteral("changed at the service"), m_context));
    UserDefaults::standardUserDefaults().setValue(OVBodyComponentChoice::keyFor(OVBodyComponentChoice::LeanMass), true);
    // Attached before showUsers() because loading the page is what starts this check.
    QSignalSpy finished(&module(), &OVUserPreferencesModule::withingsCheckFinished);

    showUsers();
    ASSERT_TRUE(finished.wait(10000));

    EXPECT_EQ(module().withingsEmailTextField()->text(), email);
    EXPECT_EQ(module().withingsPasswordTextField()->text(), "changed at the service");
    EXPECT_EQ(module().withingsPasswordTextField()->echoMode(), QLineEdit::Password);
    EXPECT_TRUE(m_presenter.alerts().isEmpty());
    // isHidden() reads the label's own state, whereas isVisible() would also need its parent
    // windows on screen.
    EXPECT_FALSE(module().withingsValidationLabel()->isHidden());
    EXPECT_EQ(module().withingsValidationLabel()->text(), localized("WiThings_Account_invalid"));
    // A silent failure leaves the setting without a value, unlike the button, which records 0.
    EXPECT_EQ(OVSettings::getInt(OVWithingsAccount::accountValidatedKey), std::nullopt);
}

// Ben already holds id 7654321. The administrator first takes entry 1 (1234567) and then tries
// entry 2, which must leave both users' ids as they were.
TEST_F(WithingsAccountModuleTest, PersonOfAnotherUserIsRefusedAndThePopupShowsTheChoiceBefore)
{
    OVUser* ben = addUser(QStringLiteral("Ben"), QStringLiteral("Berg"));
    ben->setWithingsUserId(7654321);
    ben->setWithingsPublicKey(QStringLiteral("def456"));
    checkFromTheButton(password);
    choosePerson(1);
    ASSERT_EQ(m_administrator->withingsUserId(), 1234567);

    choosePerson(2);

    // Alert 0 is the check's own success message, so the refusal is at index 1; the permitted
    // choice raised none.
    ASSERT_EQ(m_presenter.alerts().size(), 2);
    const Alert& refusal = m_presenter.alerts().at(1).alert;
    EXPECT_EQ(refusal.style, Alert::Style::Critical);
    EXPECT_TRUE(refusal.messageText.contains("Ben Berg")) << refusal.messageText.toStdString();
    EXPECT_EQ(module().withingsUserPopupButton()->currentIndex(), 1);
    EXPECT_EQ(m_administrator->withingsUserId(), 1234567);
    EXPECT_EQ(ben->withingsUserId(), 7654321);
}

TEST_F(WithingsAccountModuleTest, OnlyAnAdministratorEditingThemselvesChangesTheAccount)
{
    OVUser* ben = addUser(QStringLiteral("Ben"), QStringLiteral("Berg"));
    showUsers();
    unlockChoosingPassword();
    EXPECT_TRUE(module().withingsEmailTextField()->isEnabled());

    // Selecting another user locks the account fields even for an administrator, while the person
    // popup stays usable.
    module().setSelectedUser(ben);
    EXPECT_FALSE(module().withingsEmailTextField()->isEnabled());
    EXPECT_FALSE(module().withingsCheckButton()->isEnabled());
    EXPECT_TRUE(module().withingsUserPopupButton()->isEnabled());

    // Ben now edits himself, yet the account stays locked because he is not an administrator.
    m_users->setCurrentUser(ben);
    EXPECT_FALSE(module().withingsPasswordTextField()->isEnabled());
    EXPECT_TRUE(module().withingsUserPopupButton()->isEnabled());
}

} // namespace
