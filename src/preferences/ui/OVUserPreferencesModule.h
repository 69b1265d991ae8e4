#pragma once

#include "platform/store/ObjectHandle.h"
#include "preferences/OVAdministratorLock.h"
#include "preferences/ui/OVPreferencesModule.h"
#include "reports/OVWithingsUser.h"

#include <QList>

#include <functional>
#include <optional>

class OVChangePasswordController;
class OVChoosePasswordSheet;
class OVPasswordSheet;
class OVUser;
class OVUserManager;
class OVWarningLabel;
class QComboBox;
class QDateEdit;
class QLabel;
class QLineEdit;
class QListWidget;
class QProgressBar;
class QPushButton;
class QTableWidget;
class QTableWidgetItem;
class QToolButton;

namespace store {
class ObjectContext;
}

// The people who share the installation: their names, birthday, gender, height, weight goal and daily goals, and
// the person of the installation's scale account whose measurements each user imports. What the current user may
// change follows OVUserRights; administrators work behind the administrator lock.
// Changes go into the records at once (the application's save timer stores them); Apply tells the main window.
class OVUserPreferencesModule : public OVPreferencesModule
{
    Q_OBJECT

public:
    static constexpr int maximumNumberOfUsers = 5;
    static constexpr qint64 mainAdministratorId = 1;

    OVUserPreferencesModule(store::ObjectContext* context, OVUserManager* userManager);
    ~OVUserPreferencesModule() override;

    QString title() const override;
    QIcon icon() const override;
    void willBeDisplayed() override;
    // Stores what the fields hold and commits when something is pending.
    bool preferencesWindowShouldClose() override;

    OVUser* selectedUser() const;
    // Shows the user (the users list selects it).
    void setSelectedUser(OVUser* user);
    bool isLocked() const;

    void insertNewUser();
    void deleteUser();
    void restoreDefaults();
    void commitChanges();
    // Stores the personal data the fields hold into the selected user.
    void saveChanges();
    // The lock button was clicked (it has toggled already).
    void openUnlockPanel();
    // Writes the selected user's journal to a data file; a failure is presented.
    void exportSelectedUser(const QString& filePath);
    // Reads a data file into a new user, who is selected; a refused file is presented and changes nothing.
    void importUserFile(const QString& filePath);
    // Checks the scale account of the e-mail and password fields on a worker thread and lists its persons. Only a
    // check from the button reports its outcome in alerts and marks the account as validated.
    void checkWithingsAccount(bool fromButton);
    // The persons of the last successful check.
    const QList<OVWithingsUser>& withingsUsers() const { return m_withingsUsers; }

    QListWidget* usersTableView() const { return m_usersTableView; }
    QLineEdit* firstNameTextField() const { return m_firstNameTextField; }
    QLineEdit* lastNameTextField() const { return m_lastNameTextField; }
    QDateEdit* birthdayPicker() const { return m_birthdayPicker; }
    QComboBox* genderPopup() const { return m_genderPopup; }
    QLineEdit* heightTextField() const { return m_heightTextField; }
    QLineEdit* weightTextField() const { return m_weightTextField; }
    QLabel* heightUnitLabel() const { return m_heightUnitLabel; }
    QLabel* weightUnitLabel() const { return m_weightUnitLabel; }
    OVWarningLabel* warningLabel() const { return m_warningLabel; }
    QTableWidget* goalsTableView() const { return m_goalsTableView; }
    QPushButton* addUserButton() const { return m_addUserButton; }
    QPushButton* removeUserButton() const { return m_removeUserButton; }
    QPushButton* exportUserButton() const { return m_exportUserButton; }
    QPushButton* importUserButton() const { return m_importUserButton; }
    QPushButton* changePasswordButton() const { return m_changePasswordButton; }
    QPushButton* restoreDefaultsButton() const { return m_restoreDefaultsButton; }
    QPushButton* commitChangesButton() const { return m_commitChangesButton; }
    QToolButton* unlockButton() const { return m_unlockButton; }
    QLabel* unlockLabel() const { return m_unlockLabel; }
    OVPasswordSheet* passwordPanel() const { return m_passwordPanel; }
    OVChoosePasswordSheet* enterPasswordPanel() const { return m_enterPasswordPanel; }
    OVChangePasswordController* changePasswordController() const { return m_changePasswordController; }
    QLineEdit* withingsEmailTextField() const { return m_withingsEmailTextField; }
    QLineEdit* withingsPasswordTextField() const { return m_withingsPasswordTextField; }
    QPushButton* withingsCheckButton() const { return m_withingsCheckButton; }
    QComboBox* withingsUserPopupButton() const { return m_withingsUserPopupButton; }
    QProgressBar* withingsProgressIndicator() const { return m_withingsProgressIndicator; }
    QLabel* withingsValidationLabel() const { return m_withingsValidationLabel; }

signals:
    // A scale account check has been handled on the main thread.
    void withingsCheckFinished();

protected:
    QWidget* loadView() override;

private:
    QWidget* makeUsersColumn(QWidget* view);
    QWidget* makePersonalDataForm(QWidget* view);
    QWidget* makeGoalsTable(QWidget* view);
    QWidget* makeLockRow(QWidget* view);
    QWidget* makeWithingsBox(QWidget* view);
    void awakeFromNib();
    void showStoredWithingsAccount();

    // What a check of the scale account came to: the persons (no message), a failed request (an empty message and
    // the error) or the message why the account cannot be used.
    struct WithingsCheckResult
    {
        QList<OVWithingsUser> users;
        std::optional<QString> message;
        Error error;
    };
    void finishedDataRetrieval(const WithingsCheckResult& result);
    void loadWithingsUsers(const QList<OVWithingsUser>& users);
    void selectWithingsUserInPopup();
    void changeWithingsUserForSelectedUser(int index);
    void showWithingsCheckOutcome(const QString& text);

    void reloadUsers();
    // The list and the fields as the store holds them now.
    void showStoredUsers();
    void usersSelectionChanged();
    void updateFields();
    void initUserNameFields();
    void updateGenderPopup();
    void updateUserGender(int index);
    void updateBirthday();
    void updateUnitLabels();
    void reloadGoals();
    void goalEdited(QTableWidgetItem* item);
    bool validateUserNames();
    void userNamesEdited();
    // Stores the names when both are given; true when one changed.
    bool storeUserNames();
    // Stores what the field shows when the user changed it; an empty field removes the value.
    void storeNumber(QLineEdit* field, const QString& key);
    static void showNumber(QLineEdit* field, std::optional<float> value);
    void updateFieldsDependingOnSelectedUser();
    void setFieldsEnabled(bool enabled);
    // The current user's data changed: the main window may have to refresh.
    void noteChangeOf(OVUser* user);
    void confirmationEnded(int button, qint64 userId);
    // A window-modal file panel on the preferences window that hands the chosen file to `chosen`.
    void openFilePanel(bool saving, const std::function<void(const QString&)>& chosen);

    void passwordPanelOK();
    void passwordPanelCancel();
    void enterPasswordOK();
    void enterPasswordCancel();
    void showLockState();
    void showLockFailure(const Error& error);

    store::ObjectContext* m_context;
    OVUserManager* m_userManager;
    OVAdministratorLock m_lock;
    store::ObjectHandle m_selectedUser;

    QListWidget* m_usersTableView = nullptr;
    QLineEdit* m_firstNameTextField = nullptr;
    QLineEdit* m_lastNameTextField = nullptr;
    QDateEdit* m_birthdayPicker = nullptr;
    QComboBox* m_genderPopup = nullptr;
    QLineEdit* m_heightTextField = nullptr;
    QLineEdit* m_weightTextField = nullptr;
    QLabel* m_heightUnitLabel = nullptr;
    QLabel* m_weightUnitLabel = nullptr;
    OVWarningLabel* m_warningLabel = nullptr;
    QTableWidget* m_goalsTableView = nullptr;
    QPushButton* m_addUserButton = nullptr;
    QPushButton* m_removeUserButton = nullptr;
    QPushButton* m_exportUserButton = nullptr;
    QPushButton* m_importUserButton = nullptr;
    QPushButton* m_changePasswordButton = nullptr;
    QPushButton* m_restoreDefaultsButton = nullptr;
    QPushButton* m_commitChangesButton = nullptr;
    QToolButton* m_unlockButton = nullptr;
    QLabel* m_unlockLabel = nullptr;
    OVPasswordSheet* m_passwordPanel = nullptr;
    OVChoosePasswordSheet* m_enterPasswordPanel = nullptr;
    OVChangePasswordController* m_changePasswordController = nullptr;
    QLineEdit* m_withingsEmailTextField = nullptr;
    QLineEdit* m_withingsPasswordTextField = nullptr;
    QPushButton* m_withingsCheckButton = nullptr;
    QComboBox* m_withingsUserPopupButton = nullptr;
    QProgressBar* m_withingsProgressIndicator = nullptr;
    QLabel* m_withingsValidationLabel = nullptr;
    QList<OVWithingsUser> m_withingsUsers;
    bool m_threadStartedFromAction = false;
};
