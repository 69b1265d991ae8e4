/*
 * Tests the users module: adding, removing and editing people, units, goals, passwords, and export
 * and import of a journal. Most of it depends on the administrator lock, which is engaged on each
 * display for an administrator, so tests that edit call showUsers() first and then
 * unlockChoosingPassword(). Edits travel from a field through its signals into the record, and
 * every switch of the selected user loads the fields anew. Several tests therefore switch back and
 * forth to show that nothing is written by accident.
 */
#include "PreferencesFixture.h"

#include "model/OVNutrientUserGoals.h"
#include "model/OVSettings.h"
#include "model/OVUser.h"
#include "platform/foundation/NotificationCenter.h"
#include "platform/foundation/StringTable.h"
#include "platform/foundation/UserDefaults.h"
#include "platform/store/ObjectContext.h"
#include "platform/store/UndoManager.h"
#include "preferences/OVKeyChainManager.h"
#include "preferences/OVUserImportController.h"
#include "preferences/ui/OVChangePasswordController.h"
#include "preferences/ui/OVChoosePasswordSheet.h"
#include "preferences/ui/OVPasswordSheet.h"
#include "preferences/ui/OVPreferences.h"
#include "preferences/ui/OVUserPreferencesModule.h"
#include "preferences/ui/OVWarningLabel.h"
#include "support/QtPrinters.h"

#include <QComboBox>
#include <QDateEdit>
#include <QDialog>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QTableWidget>
#include <QTest>
#include <QToolButton>

namespace {

class UserPreferencesModuleTest : public PreferencesFixture
{
protected:
    // Finds the row by the user id kept in its user role, since names need not be unique. FAIL()
    // returns from this helper only, so after a missing user the test goes on with the old
    // selection.
    void select(OVUserPreferencesModule& module, const OVUser* user)
    {
        for (int row = 0; row < module.usersTableView()->count(); ++row) {
            if (module.usersTableView()->item(row)->data(Qt::UserRole).toLongLong() == user->userId()) {
                module.usersTableView()->setCurrentRow(row);
                return;
            }
        }
        FAIL() << "the users list lacks user " << user->userId();
    }

    // Sends real key presses, because setText() does not emit textEdited(). Backspace on the
    // selected text empties the field, so an empty `text` simply leaves it blank.
    // editingFinished() is emitted by hand, as no Return key or loss of focus would trigger it.
    static void type(QLineEdit* field, const QString& text)
    {
        field->selectAll();
        QTest::keyClick(field, Qt::Key_Backspace);
        QTest::keyClicks(field, text);
        emit field->editingFinished();
    }

    // Returns -1 for a missing goal, because 0 is a value that a goal can really have.
    double goalOf(const OVUser* user, const QString& key) const
    {
        for (const OVNutrientUserGoals* goal : user->goals()) {
            if (goal->nutrientKey() == key)
                return goal->goalValue();
        }
        return -1;
    }
};

TEST_F(UserPreferencesModuleTest, AddsUpToFiveUsersAndSelectsEachNewOne)
{
    // Together with the three users added here there are four people, so one click reaches the
    // limit of five and the next one must be refused. The list of earlier users later proves that
    // the selected one is new.
    QList<OVUser*> earlier = {m_administrator};
    for (int number = 2; number <= 4; ++number)
        earlier.append(addUser(QStringLiteral("User"), QString::number(number)));
    OVUserPreferencesModule& module = showUsers();
    unlockChoosingPassword();
    ASSERT_TRUE(module.addUserButton()->isEnabled());

    module.addUserButton()->click();
    EXPECT_EQ(OVUserManager::numberOfUsersInContext(m_context), 5);
    ASSERT_NE(module.selectedUser(), nullptr);
    EXPECT_FALSE(earlier.contains(module.selectedUser()));
    EXPECT_EQ(module.usersTableView()->currentItem()->text(), module.selectedUser()->completeName());
    // A new user arrives with a set of goals, and the table already shows one row for each.
    EXPECT_EQ(module.goalsTableView()->rowCount(), module.selectedUser()->goals().size());
    EXPECT_TRUE(m_presenter.alerts().isEmpty());

    module.addUserButton()->click();
    EXPECT_EQ(OVUserManager::numberOfUsersInContext(m_context), 5);
    ASSERT_EQ(m_presenter.alerts().size(), 1);
    EXPECT_EQ(m_presenter.alerts().first().alert.messageText, "Orvella keeps the journals of at most 5 people.");
    // The alert is attached to the preferences window instead of standing on its own.
    EXPECT_EQ(m_presenter.alerts().first().window, preferences().window());
}

TEST_F(UserPreferencesModuleTest, RemovesOthersAfterConfirmationButNeverTheMainAdministrator)
{
    OVUser* other = addUser(QStringLiteral("Erika"), QStringLiteral("Muster"));
    save();
    OVUserPreferencesModule& module = showUsers();
    unlockChoosingPassword();
    EXPECT_FALSE(module.removeUserButton()->isEnabled()) << "the current user is never removed";

    // Called directly because the button is disabled here; the method has to refuse by itself as
    // well.
    module.deleteUser();
    ASSERT_EQ(m_presenter.alerts().size(), 1);
    EXPECT_EQ(m_presenter.alerts().at(0).alert.messageText, StringTable::localizedString("CannotDeleteMainAdmin"));
    EXPECT_EQ(OVUserManager::numberOfUsersInContext(m_context), 2);

    select(module, other);
    ASSERT_TRUE(module.removeUserButton()->isEnabled());
    // Answer 1 is Cancel. The second click below queues nothing and the removal goes ahead, so it
    // relies on the presenter confirming of its own accord.
    m_presenter.queueAnswers({1});
    module.removeUserButton()->click();
    ASSERT_EQ(m_presenter.alerts().size(), 2);
    EXPECT_EQ(m_presenter.alerts().at(1).alert.messageText, "Do you really want to remove Erika Muster?");
    EXPECT_EQ(OVUserManager::numberOfUsersInContext(m_context), 2) << "Cancel keeps the user";

    module.removeUserButton()->click();
    EXPECT_EQ(OVUserManager::numberOfUsersInContext(m_context), 1);
    EXPECT_EQ(module.usersTableView()->count(), 1);
    // The selected row has vanished with its user, so the module has to fall back to somebody who
    // still exists.
    EXPECT_EQ(module.selectedUser(), m_administrator) << "one user stays selected";
}

TEST_F(UserPreferencesModuleTest, StoresInchesAndPoundsAsCentimetresAndKilograms)
{
    OVUser* other = addUser(QStringLiteral("Erika"), QStringLiteral("Muster"));
    // Set before the window exists, so the module starts in inches and pounds.
    UserDefaults::standardUserDefaults().setValue(OVUser::weightUnitKey, 1);
    OVUserPreferencesModule& module = showUsers();
    unlockChoosingPassword();
    EXPECT_EQ(module.heightUnitLabel()->text(), "in");
    EXPECT_EQ(module.weightUnitLabel()->text(), "lbs");

    // Records keep metric values: 70 in × 2.54 = 177.8 cm, and 154 lb × 0.45359237 is about 69.853
    // kg.
    type(module.heightTextField(), "70");
    type(module.weightTextField(), "154");
    select(module, other);
    ASSERT_TRUE(m_administrator->height());
    EXPECT_NEAR(*m_administrator->height(), 177.8, 0.001);
    ASSERT_TRUE(m_administrator->weightGoal());
    EXPECT_NEAR(*m_administrator->weightGoal(), 69.853, 0.001);

    // Coming back loads the fields from the metric record, so this checks the way back: 177.8 /
    // 2.54 gives 70 again and 69.853 kg gives 154.
    select(module, m_administrator);
    EXPECT_EQ(module.heightTextField()->text(), "70");
    EXPECT_EQ(module.weightTextField()->text(), "154");

    // Switching to centimetres shows the same record in the new unit at once.
    UserDefaults::standardUserDefaults().setValue(OVUser::weightUnitKey, 0);
    // No user is selected again in between; the change of the default alone has to refresh the
    // field and its label.
    EXPECT_EQ(module.heightTextField()->text(), "177.8");
    EXPECT_EQ(module.heightUnitLabel()->text(), "cm");
}

// A value that the other unit shows rounded is not rounded into the record by merely looking at it.
TEST_F(UserPreferencesModuleTest, LookingAtAUserInTheOtherUnitChangesNothing)
{
    OVUser* other = addUser(QStringLiteral("Erika"), QStringLiteral("Muster"));
    // 180 cm is 70.866 in and is shown as 70.9. Reading the field back would give 70.9 × 2.54 =
    // 180.086 cm, so any write without an edit would alter the record.
    m_administrator->setValue(QStringLiteral("height"), 180.0);
    m_administrator->setValue(QStringLiteral("weightGoal"), 72.5);
    UserDefaults::standardUserDefaults().setValue(OVUser::weightUnitKey, 1);
    OVUserPreferencesModule& module = showUsers();
    EXPECT_EQ(module.heightTextField()->text(), "70.9");
    select(module, other);
    select(module, m_administrator);
    // Closing is a further moment at which fields could be written back, after the two switches of
    // user.
    preferences().window()->close();
    // Compared as exact doubles, without a tolerance, because even a small rounding would mean
    // that the record had been written.
    EXPECT_DOUBLE_EQ(*m_administrator->height(), 180.0);
    EXPECT_DOUBLE_EQ(*m_administrator->weightGoal(), 72.5);
}

TEST_F(UserPreferencesModuleTest, UndoAndRedoElsewhereShowInTheOpenModule)
{
    OVUserPreferencesModule& module = showUsers();
    store::UndoManager& undo = m_context->undoManager();
    // Clears what the setup recorded and then groups the rename, so one undo() takes back exactly
    // this change.
    undo.removeAllActions();
    undo.beginUndoGrouping();
    m_administrator->setFirstName(QStringLiteral("Renamed"));
    undo.endUndoGrouping();
    const QString stored = m_administrator->firstName();
    undo.undo();
    // Makes sure the undo really changed the record; otherwise the field could match simply
    // because nothing had happened.
    ASSERT_NE(m_administrator->firstName(), stored);
    EXPECT_EQ(module.firstNameTextField()->text(), m_administrator->firstName());
    undo.redo();
    EXPECT_EQ(module.firstNameTextField()->text(), "Renamed");
}

TEST_F(UserPreferencesModuleTest, SwitchingUsersNeverCarriesOneUsersDataIntoAnother)
{
    // Erika has no height or weight goal while the administrator has both, so values left standing
    // in the fields would show up in her record.
    OVUser* other = addUser(QStringLiteral("Erika"), QStringLiteral("Muster"));
    m_administrator->setValue(QStringLiteral("height"), 170.0);
    m_administrator->setValue(QStringLiteral("weightGoal"), 65.0);
    OVUserPreferencesModule& module = showUsers();
    unlockChoosingPassword();
    select(module, other);
    EXPECT_EQ(module.heightTextField()->text(), "") << "an empty field for a user without a height";
    EXPECT_EQ(module.weightTextField()->text(), "");
    // Goes back and forth once more, because leaving a user is when leftover text could be stored
    // under the wrong person.
    select(module, m_administrator);
    select(module, other);
    EXPECT_FALSE(other->height());
    EXPECT_FALSE(other->weightGoal());
    select(module, m_administrator);
    // Empties the field the way a user would. The height then has no value at all, which differs
    // from a height of zero.
    type(module.heightTextField(), "");
    EXPECT_FALSE(m_administrator->height()) << "an emptied field removes the value";
    select(module, other);

    // An emptied last name is never stored, and the warning shows while it is empty.
    module.lastNameTextField()->setText(QString());
    // setText() does not emit this signal, so it is sent by hand to make the warning appear.
    // editingFinished() is left out on purpose of the check below: the edit is still open when the
    // user is switched, and even then the empty name must not be stored.
    emit module.lastNameTextField()->textEdited(QString());
    EXPECT_FALSE(module.warningLabel()->isHidden());
    select(module, m_administrator);
    EXPECT_EQ(other->lastName(), "Muster");
}

TEST_F(UserPreferencesModuleTest, EditsNamesGenderAndGoalsAndCommitsForTheCurrentUser)
{
    OVUserPreferencesModule& module = showUsers();
    unlockChoosingPassword();
    EXPECT_FALSE(module.commitChangesButton()->isEnabled());
    module.firstNameTextField()->setText(QStringLiteral("Jana"));
    // The signal is what carries the new text into the record; setText() alone would only change
    // the field.
    emit module.firstNameTextField()->editingFinished();
    EXPECT_EQ(m_administrator->firstName(), "Jana");
    EXPECT_EQ(module.usersTableView()->currentItem()->text(), m_administrator->completeName());
    module.genderPopup()->setCurrentIndex(1);
    // activated() is emitted by hand, since setCurrentIndex() does not count as a user's choice in
    // Qt.
    emit module.genderPopup()->activated(1);
    EXPECT_EQ(m_administrator->gender(), OVFemaleGender);

    QTableWidgetItem* energy = nullptr;
    for (int row = 0; row < module.goalsTableView()->rowCount(); ++row) {
        // The goal is recognised by the nutrient key in the user role of column 1, which does not
        // depend on the displayed text.
        if (module.goalsTableView()->item(row, 1)->data(Qt::UserRole) == "energy")
            energy = module.goalsTableView()->item(row, 1);
    }
    ASSERT_NE(energy, nullptr);
    EXPECT_EQ(module.goalsTableView()->item(0, 1), energy) << "energy is the first goal";
    // Setting the edit role has the effect of a finished cell edit: the module takes the new
    // number into the user's goal.
    energy->setData(Qt::EditRole, 1800.0);
    EXPECT_EQ(goalOf(m_administrator, "energy"), 1800);
    ASSERT_TRUE(module.commitChangesButton()->isEnabled());

    QStringList posted;
    NotificationCenter::defaultCenter().addObserver(OVUser::userDataChangedNotification, &module,
                                                    [&posted](const Notification& n) { posted << n.name; });
    module.commitChangesButton()->click();
    EXPECT_EQ(posted.size(), 1);
    EXPECT_FALSE(module.commitChangesButton()->isEnabled());
}

TEST_F(UserPreferencesModuleTest, RestoresTheBuiltInGoalsWhateverTheDefaultsHold)
{
    // The two defaults and the 7 in every goal are decoys. All of them differ from the expected
    // results, so none can slip through as a restored value.
    UserDefaults::standardUserDefaults().setValue(QStringLiteral("OVDailyIntakeGoalForEnergy"), 1500);
    UserDefaults::standardUserDefaults().setValue(QStringLiteral("OVDailyIntakeGoalForProtein"), 50);
    for (OVNutrientUserGoals* goal : m_administrator->goals())
        goal->setGoalValue(7);
    OVUserPreferencesModule& module = showUsers();
    unlockChoosingPassword();
    module.restoreDefaultsButton()->click();
    // The built-in goals are 2000 for energy and 0 for the other nutrients of the user; the key is
    // printed to name the goal that differs.
    for (const OVNutrientUserGoals* goal : m_administrator->goals())
        EXPECT_EQ(goal->goalValue(), goal->nutrientKey() == "energy" ? 2000 : 0) << goal->nutrientKey().toStdString();
    EXPECT_EQ(module.goalsTableView()->item(0, 1)->data(Qt::EditRole).toDouble(), 2000);
}

TEST_F(UserPreferencesModuleTest, ALockedAdministratorEditsNothingAndAWrongPasswordKeepsItLocked)
{
    // With a password already stored, the lock asks for it instead of letting the administrator
    // choose one.
    ASSERT_TRUE(OVKeyChainManager::setOrvellaPassword(QStringLiteral("geheim")));
    // Marks the warning of the password panel as already shown, so the alert counted further down
    // is the one about the wrong password.
    OVSettings::putInt(OVAdministratorLock::passwordPanelWarningShownBeforeKey, 1, m_context);
    OVUserPreferencesModule& module = showUsers();
    EXPECT_TRUE(module.isLocked());
    // The button is checked while the lock is closed, so its state has to follow isLocked() after
    // every attempt.
    EXPECT_TRUE(module.unlockButton()->isChecked());
    EXPECT_EQ(module.unlockLabel()->text(), StringTable::localizedString("OV_ClickLockToMakeChanges"));
    for (QWidget* control : std::initializer_list<QWidget*>{module.firstNameTextField(), module.heightTextField(),
                                                            module.restoreDefaultsButton(), module.addUserButton(),
                                                            module.changePasswordButton()})
        EXPECT_FALSE(control->isEnabled()) << control->metaObject()->className();
    // The table itself is not disabled; editing is blocked through the flags of the cell, which
    // need their own check.
    EXPECT_FALSE(module.goalsTableView()->item(0, 1)->flags() & Qt::ItemIsEditable);

    module.unlockButton()->click();
    ASSERT_TRUE(module.passwordPanel()->isVisible());
    module.passwordPanel()->passwordTextField()->setText(QStringLiteral("falsch"));
    module.passwordPanel()->okButton()->click();
    ASSERT_EQ(m_presenter.alerts().size(), 1);
    EXPECT_TRUE(m_presenter.alerts().first().modal);
    EXPECT_EQ(m_presenter.alerts().first().alert.messageText, StringTable::localizedString("IncorrectPassword"));
    // A wrong password leaves the panel open, so the user can try again without clicking the lock
    // once more.
    EXPECT_TRUE(module.passwordPanel()->isVisible());
    EXPECT_TRUE(module.isLocked());

    module.passwordPanel()->passwordTextField()->setText(QStringLiteral("geheim"));
    module.passwordPanel()->okButton()->click();
    EXPECT_FALSE(module.passwordPanel()->isVisible());
    EXPECT_FALSE(module.isLocked());
    EXPECT_FALSE(module.unlockButton()->isChecked());
    EXPECT_TRUE(module.firstNameTextField()->isEnabled());
    EXPECT_TRUE(module.changePasswordButton()->isEnabled());
    EXPECT_TRUE(module.goalsTableView()->item(0, 1)->flags() & Qt::ItemIsEditable);

    // Closing the lock disables everything again at once.
    module.unlockButton()->click();
    EXPECT_TRUE(module.isLocked());
    EXPECT_FALSE(module.firstNameTextField()->isEnabled());
}

TEST_F(UserPreferencesModuleTest, AnEmptyChosenPasswordIsRefusedAndTheNextDisplayLocksAgain)
{
    OVUserPreferencesModule& module = showUsers();
    module.unlockButton()->click();
    OVChoosePasswordSheet* sheet = module.enterPasswordPanel();
    ASSERT_TRUE(sheet->isVisible());
    // Both fields are still empty. This is refused by its own warning, which has to give way to
    // the one about differing passwords in the next attempt.
    sheet->okButton()->click();
    EXPECT_TRUE(sheet->isVisible());
    EXPECT_FALSE(sheet->enterPasswordWarningLabel()->isHidden());
    sheet->enterPasswordText()->setText(QStringLiteral("eins"));
    sheet->enterConfirmPasswordText()->setText(QStringLiteral("zwei"));
    sheet->okButton()->click();
    EXPECT_TRUE(sheet->enterPasswordWarningLabel()->isHidden());
    EXPECT_FALSE(sheet->enterPasswordNoMatchLabel()->isHidden());
    EXPECT_TRUE(module.isLocked());
    sheet->reject();
    // The click on the lock may have toggled the button, so after cancelling it must be back in
    // the checked state that matches the closed lock.
    EXPECT_TRUE(module.unlockButton()->isChecked());

    // The refused attempts stored no password, which is why the panel for choosing one opens again
    // here.
    unlockChoosingPassword(QStringLiteral("eins"));
    showUsers();
    EXPECT_TRUE(module.isLocked()) << "every display engages the lock";
}

TEST_F(UserPreferencesModuleTest, TheChangePasswordSheetStaysOpenUntilEveryRuleHolds)
{
    OVUserPreferencesModule& module = showUsers();
    unlockChoosingPassword(QStringLiteral("geheim"));
    ASSERT_TRUE(module.changePasswordButton()->isEnabled());
    module.changePasswordButton()->click();
    OVChangePasswordController* sheet = module.changePasswordController();
    ASSERT_NE(sheet->window(), nullptr);
    ASSERT_TRUE(sheet->window()->isVisible());
    EXPECT_EQ(sheet->window()->parentWidget(), preferences().window());

    // Fills all three fields on every call, so no attempt depends on what the previous one left.
    // The bytes are read as UTF-8, which keeps the umlaut a single character.
    const auto submit = [sheet](const char* oldPassword, const char* newPassword, const char* confirmation) {
        sheet->oldPasswordText()->setText(QString::fromUtf8(oldPassword));
        sheet->newPasswordText()->setText(QString::fromUtf8(newPassword));
        sheet->confirmedPasswordText()->setText(QString::fromUtf8(confirmation));
        sheet->okButton()->click();
    };
    // Only the old password is wrong here. Each of the refused attempts breaks one rule, so the
    // label that appears can be tied to its cause.
    submit("falsch", "neu", "neu");
    EXPECT_FALSE(sheet->incorrectPasswordLabel()->isHidden());
    EXPECT_TRUE(sheet->window()->isVisible());
    submit("geheim", "", "");
    // The label of the previous attempt has to disappear, so that the sheet shows only what is
    // wrong now.
    EXPECT_TRUE(sheet->incorrectPasswordLabel()->isHidden());
    EXPECT_FALSE(sheet->warningLabel()->isHidden()) << "an empty new password is refused";
    // The two differ only in the umlaut of the last letter, so a comparison that ignored accents
    // would be caught.
    submit("geheim", "neu", "neü");
    EXPECT_FALSE(sheet->passwordsDontMatchLabel()->isHidden());
    // After three refused attempts the old password must still be the stored one.
    EXPECT_EQ(OVKeyChainManager::getOrvellaPassword(), QStringLiteral("geheim"));

    // Every rule holds, so the sheet closes and the password is replaced, umlaut included.
    submit("geheim", "neü", "neü");
    EXPECT_FALSE(sheet->window()->isVisible());
    EXPECT_EQ(OVKeyChainManager::getOrvellaPassword(), QStringLiteral("neü"));
}

TEST_F(UserPreferencesModuleTest, TakesAJournalAlongAndBringsItInAsANewUser)
{
    OVUser* other = addUser(QStringLiteral("Erika"), QStringLiteral("Muster"));
    save();
    OVUserPreferencesModule& module = showUsers();
    EXPECT_FALSE(module.importUserButton()->isEnabled()) << "locked";
    EXPECT_FALSE(module.exportUserButton()->isEnabled());
    unlockChoosingPassword();
    select(module, other);
    ASSERT_TRUE(module.exportUserButton()->isEnabled());
    ASSERT_TRUE(module.importUserButton()->isEnabled());
    const QString path = m_root.filePath("erika.json");
    // Called with a path directly, so the test needs no file dialog.
    module.exportSelectedUser(path);
    ASSERT_TRUE(QFile::exists(path));

    module.importUserFile(path);
    EXPECT_TRUE(m_presenter.errors().isEmpty());
    // The administrator, Erika and the imported copy make three. An import does not merge into the
    // person of the same name, which is why the selected user must differ from `other`.
    EXPECT_EQ(OVUserManager::numberOfUsersInContext(m_context), 3);
    ASSERT_NE(module.selectedUser(), nullptr);
    EXPECT_NE(module.selectedUser(), other);
    EXPECT_EQ(module.selectedUser()->completeName(), "Erika Muster");
    EXPECT_EQ(module.usersTableView()->count(), 3);

    QFile damaged(m_root.filePath("damaged.json"));
    ASSERT_TRUE(damaged.open(QIODevice::WriteOnly));
    // JSON that breaks off after the second opening brace, so it cannot be parsed.
    damaged.write("{\"user\": {");
    // Closing writes the buffered text to disk before the import opens the same file.
    damaged.close();
    module.importUserFile(damaged.fileName());
    ASSERT_EQ(m_presenter.errors().size(), 1);
    EXPECT_EQ(m_presenter.errors().first().code(), OVUserImportController::fileFormatNotValidCode);
    // A failed import leaves no half-made user behind.
    EXPECT_EQ(OVUserManager::numberOfUsersInContext(m_context), 3);
}

TEST_F(UserPreferencesModuleTest, WithoutASecretServiceTheLockStaysClosedAndSaysWhy)
{
    // Set before the lock is clicked, so the module meets the failure when it turns to the
    // credential store.
    m_credentials.setFailure(Error(CredentialStore::errorDomain, CredentialStore::NoSecretService,
                                   QStringLiteral("No secret service runs.")));
    OVUserPreferencesModule& module = showUsers();
    module.unlockButton()->click();
    // Neither choosing nor entering a password can work without the store, so no panel opens and
    // the error is presented instead.
    EXPECT_FALSE(module.enterPasswordPanel()->isVisible());
    EXPECT_FALSE(module.passwordPanel()->isVisible());
    ASSERT_EQ(m_presenter.errors().size(), 1);
    EXPECT_EQ(m_presenter.errors().first().code(), CredentialStore::NoSecretService);
    EXPECT_TRUE(module.isLocked());
    EXPECT_TRUE(module.unlockButton()->isChecked());
}

TEST_F(UserPreferencesModuleTest, AUserWhoIsNoAdministratorEditsOnlyTheirOwnData)
{
    OVUser* other = addUser(QStringLiteral("Erika"), QStringLiteral("Muster"));
    save();
    // Has to happen before showUsers(), which creates the window and selects the current user.
    m_users->setCurrentUser(other);
    OVUserPreferencesModule& module = showUsers();
    // The lock does not hold for someone who is no administrator: their own fields are open at
    // once, while adding, removing and the password stay out of reach.
    EXPECT_FALSE(module.isLocked());
    EXPECT_EQ(module.selectedUser(), other);
    EXPECT_TRUE(module.firstNameTextField()->isEnabled());
    EXPECT_TRUE(module.heightTextField()->isEnabled());
    EXPECT_FALSE(module.addUserButton()->isEnabled());
    EXPECT_FALSE(module.removeUserButton()->isEnabled());
    EXPECT_TRUE(module.changePasswordButton()->isHidden());
    EXPECT_FALSE(module.unlockButton()->isEnabled()) << "only an administrator opens the lock";

    // Other people can still be selected and looked at, but their fields and goals are read-only.
    select(module, m_administrator);
    EXPECT_FALSE(module.firstNameTextField()->isEnabled());
    EXPECT_FALSE(module.goalsTableView()->item(0, 1)->flags() & Qt::ItemIsEditable);

    // Made an administrator's journal again, the module follows at once.
    m_users->setCurrentUser(m_administrator);
    // The module is not displayed again in between; the change of the current user alone engages
    // the lock and lets its button be used.
    EXPECT_TRUE(module.isLocked());
    EXPECT_TRUE(module.unlockButton()->isEnabled());
}

} // namespace
