/*
 * Declares a preferences page that keeps the state of one account form and two dialogs in plain
 * widget pointers. These start as null, and the accessors hand them out unchecked, so a caller
 * gets null until the page's view and its dialogs have been built. The public methods are the
 * user's actions, while the private finished... methods take an Error and so carry the outcome of
 * a request back into the page. Both sides work on the same widgets and the same object context.
 */
#pragma once

#include "platform/foundation/Error.h"
#include "preferences/ui/OVPreferencesModule.h"

#include <QString>

#include <memory>

// Forward declarations are enough here because the class holds these types only through pointers.
// A source file that calls their members has to include the full headers itself.
class OVFirstSynchronization;
class OVWarningLabel;
class QCheckBox;
class QDialog;
class QLabel;
class QLineEdit;
class QProgressBar;
class QPushButton;

namespace store {
class ObjectContext;
}

// The synchronisation account: create one, validate an existing one's e-mail and password, ask for a new
// password, bring the installation in step with the account (the first synchronisation) and switch automatic
// synchronisation. The forms are checked as the user types; their buttons stay disabled while a form is invalid.
class OVCloudPreferencesModule : public OVPreferencesModule
{
    Q_OBJECT

public:
    // A developer setting: while true, Validate with Control, Alt and Shift held marks the installation in step
    // without contacting the service.
    static inline const QString developerSyncShortcutKey = QStringLiteral("OVDeveloperSyncShortcutEnabled");

    explicit OVCloudPreferencesModule(store::ObjectContext* context);
    // Must be defined in a source file that sees the full OVFirstSynchronization. The unique_ptr
    // member deletes that object, which does not compile while the type is only forward declared.
    ~OVCloudPreferencesModule() override;

    QString title() const override;
    QIcon icon() const override;
    void willBeDisplayed() override;

    void openCreateAccountPanel();
    void createAccount();
    void createAccountCancel();
    // The held keys come in as an argument, so a caller can ask for the Control, Alt and Shift
    // case without a real key press.
    void validateOrvellaSyncServiceAccount(Qt::KeyboardModifiers modifiers);
    void openForgotPasswordPanel();
    void forgotPasswordPanelOK();
    void forgotPasswordPanelCancel();
    void updateAutomaticSyncFlag(bool on);
    void pushCustomEntities();
    void validateCreateAccountForm();
    void validateForgotPasswordForm();

    // These accessors are const but return pointers to non-const widgets, so a caller can fill in
    // fields and press buttons through them. The widgets stay in the module's use and must not be
    // deleted by the caller.
    QLineEdit* syncEmailField() const { return m_syncEmailField; }
    QLineEdit* syncPasswordField() const { return m_syncPasswordField; }
    QPushButton* validateButton() const { return m_validateButton; }
    QProgressBar* validateAccountIndicator() const { return m_validateAccountIndicator; }
    QPushButton* synchronizeButton() const { return m_synchronizeButton; }
    QCheckBox* autoSyncButton() const { return m_autoSyncButton; }
    QDialog* createAccountPanel() const { return m_createAccountPanel; }
    QLineEdit* createAccountNameField() const { return m_createAccountNameField; }
    QLineEdit* createAccountEmailField() const { return m_createAccountEmailField; }
    QLineEdit* createAccountPasswordField() const { return m_createAccountPasswordField; }
    QLineEdit* createAccountConfirmPasswordField() const { return m_createAccountConfirmPasswordField; }
    OVWarningLabel* createAccountWarningNameLabel() const { return m_createAccountWarningNameLabel; }
    QLabel* createAccountWarningEmailLabel() const { return m_createAccountWarningEmailLabel; }
    OVWarningLabel* createAccountWarningPasswordLabel() const { return m_createAccountWarningPasswordLabel; }
    QLabel* createAccountWarningConfirmPasswordLabel() const { return m_createAccountWarningConfirmPasswordLabel; }
    QPushButton* createAccountButton() const { return m_createAccountButton; }
    QDialog* forgotPasswordPanel() const { return m_forgotPasswordPanel; }
    QLineEdit* forgotPasswordTextField() const { return m_forgotPasswordTextField; }
    QLabel* forgotPasswordWarningLabel() const { return m_forgotPasswordWarningLabel; }
    QPushButton* forgotPasswordOKButton() const { return m_forgotPasswordOKButton; }
    QProgressBar* forgotPasswordIndicator() const { return m_forgotPasswordIndicator; }

protected:
    QWidget* loadView() override;

private:
    void buildCreateAccountPanel(QWidget* parent);
    void buildForgotPasswordPanel(QWidget* parent);
    // The e-mail and password travel with the account id, in the order storeAccount() takes them,
    // so the handler need not read them back from fields the user may have changed.
    void finishedValidation(const Error& error, qint64 accountId, const QString& email, const QString& password);
    void finishedPasswordReset(const Error& error);
    void finishedCustomEntitiesPush(const Error& error);
    void notCleanAlertEnded(int button);
    bool storeAccount(qint64 accountId, const QString& email, const QString& password);
    // Takes the bar as a parameter because the page has two, one for validation and one for the
    // password request.
    void setIndicatorRunning(QProgressBar* indicator, bool running);
    void markInStepWithoutAccount();
    // Must end the process or otherwise not come back: the compiler may drop whatever follows a
    // call, and returning would be undefined behaviour. Being static, it has no page to work on.
    [[noreturn]] static void restartOurselves();

    // Has no default value, unlike the widget pointers below, so each constructor has to set it.
    store::ObjectContext* m_context;
    // Owned by the page and destroyed with its members, before the base class destructor runs.
    std::unique_ptr<OVFirstSynchronization> m_firstSynchronization;
    QLineEdit* m_syncEmailField = nullptr;
    QLineEdit* m_syncPasswordField = nullptr;
    QPushButton* m_validateButton = nullptr;
    QProgressBar* m_validateAccountIndicator = nullptr;
    QPushButton* m_synchronizeButton = nullptr;
    QCheckBox* m_autoSyncButton = nullptr;
    QDialog* m_createAccountPanel = nullptr;
    QLineEdit* m_createAccountNameField = nullptr;
    QLineEdit* m_createAccountEmailField = nullptr;
    QLineEdit* m_createAccountPasswordField = nullptr;
    QLineEdit* m_createAccountConfirmPasswordField = nullptr;
    OVWarningLabel* m_createAccountWarningNameLabel = nullptr;
    QLabel* m_createAccountWarningEmailLabel = nullptr;
    OVWarningLabel* m_createAccountWarningPasswordLabel = nullptr;
    QLabel* m_createAccountWarningConfirmPasswordLabel = nullptr;
    QPushButton* m_createAccountButton = nullptr;
    QDialog* m_forgotPasswordPanel = nullptr;
    QLineEdit* m_forgotPasswordTextField = nullptr;
    QLabel* m_forgotPasswordWarningLabel = nullptr;
    QPushButton* m_forgotPasswordOKButton = nullptr;
    QProgressBar* m_forgotPasswordIndicator = nullptr;
};
