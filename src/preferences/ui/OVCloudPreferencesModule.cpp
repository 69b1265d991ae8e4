/*
 * Runs the preferences page for the synchronisation account: signing in, creating an account,
 * asking for a password reset and starting the first synchronisation. Button slots read the
 * fields, call the account manager or OVFirstSynchronization, and a matching finished method
 * reports the outcome. Validation and password reset work on a thread of their own and come back
 * to the module's thread before widgets are touched. An accepted account goes through
 * storeAccount, whether it was validated or newly created. If synchronisation reports the
 * not-clean error, the user can have the local store deleted and the application restarted.
 */
#include "preferences/ui/OVCloudPreferencesModule.h"

#include "model/OVChangesManager.h"
#include "model/OVStoreStack.h"
#include "model/OVUser.h"
#include "model/Utils.h"
#include "platform/foundation/Log.h"
#include "platform/foundation/Presenter.h"
#include "platform/foundation/StringTable.h"
#include "platform/foundation/UserDefaults.h"
#include "platform/ui/ControlTitle.h"
#include "platform/ui/Icons.h"
#include "preferences/ui/OVWarningLabel.h"
#include "sync/OVCloudAccountForms.h"
#include "sync/OVFirstSynchronization.h"
#include "sync/OVSyncAccountBinding.h"
#include "sync/OVSyncAccountSettings.h"
#include "sync/OVSyncServiceError.h"
#include "sync/OVSynchronizationRun.h"
#include "sync/OrvellaAccountManager.h"

#include <QApplication>
#include <QCheckBox>
#include <QDialog>
#include <QDir>
#include <QFile>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QProcess>
#include <QProgressBar>
#include <QPushButton>
#include <QThread>
#include <QVBoxLayout>

#include <cstdlib>

namespace {

QString text(const char* key)
{
    return StringTable::localizedString(QString::fromLatin1(key));
}

// The sign-in, creation and reset requests take their texts through here, passwords included, so
// what is sent and stored is the trimmed text and can differ from what the field shows.
QString fieldText(const QLineEdit* field)
{
    return OVCloudAccountForms::trimmed(field->text());
}

// The field is made without a parent; the form hands it to the widget it is laid out in. A warning
// gets a row of its own with an empty label, which places it directly below its field. It must
// therefore exist before this call.
QLineEdit* addField(QFormLayout* form, const char* labelKey, QWidget* warning = nullptr, bool secret = false)
{
    auto* field = new QLineEdit;
    if (secret)
        field->setEchoMode(QLineEdit::Password);
    form->addRow(text(labelKey), field);
    if (warning)
        form->addRow(QString(), warning);
    return field;
}

// For warnings whose wording changes with the input: the label starts without text, and
// showWarning fills it. Warnings with one fixed text use OVWarningLabel instead.
QLabel* warningText(QWidget* parent)
{
    auto* label = new QLabel(parent);
    label->setStyleSheet(QStringLiteral("color: #b3261e;"));
    label->hide();
    return label;
}

// Shows the warning's text, or hides it for a null key.
void showWarning(QLabel* label, const QString& messageKey)
{
    // Null is the mark for "no warning", not emptiness: an empty but non-null key would still make
    // the label visible.
    label->setVisible(!messageKey.isNull());
    if (!messageKey.isNull())
        label->setText(StringTable::localizedString(messageKey));
}

QProgressBar* indicator(QWidget* parent)
{
    auto* bar = new QProgressBar(parent);
    // Equal minimum and maximum of 0 put a QProgressBar into its busy state, with movement but no
    // percentage, so showing and hiding it is all the control it needs.
    bar->setRange(0, 0);
    bar->setTextVisible(false);
    bar->setMaximumWidth(80);
    bar->hide();
    return bar;
}

OVChangesManager& changes()
{
    return OVChangesManager::sharedChangesManager();
}

} // namespace

OVCloudPreferencesModule::OVCloudPreferencesModule(store::ObjectContext* context)
    : m_context(context)
{}

OVCloudPreferencesModule::~OVCloudPreferencesModule() = default;

QString OVCloudPreferencesModule::title() const
{
    return text("OV_Prefs_Cloud");
}

QIcon OVCloudPreferencesModule::icon() const
{
    return Icons::named(QStringLiteral("view-refresh"));
}

// Both dialogs are built here as children of the view, so their fields and buttons do not exist
// before this has run. Methods that can be called earlier ask for preferencesView() first.
QWidget* OVCloudPreferencesModule::loadView()
{
    auto* view = new QWidget;
    view->setObjectName(QStringLiteral("cloudPreferencesView"));
    auto* layout = new QVBoxLayout(view);
    layout->setContentsMargins(24, 20, 24, 20);
    auto* form = new QFormLayout;
    layout->addLayout(form);
    m_syncEmailField = addField(form, "OV_Prefs_Cloud_Email");
    m_syncPasswordField = addField(form, "OV_Prefs_Cloud_Password", nullptr, true);

    auto* accountButtons = new QHBoxLayout;
    m_validateButton = new QPushButton(ControlTitle::localized(QStringLiteral("OV_Prefs_Cloud_Validate")), view);
    // The modifier keys are read at the moment of the click, since the clicked signal carries only
    // the checked state.
    connect(m_validateButton, &QPushButton::clicked, this,
            [this] { validateOrvellaSyncServiceAccount(QApplication::keyboardModifiers()); });
    m_synchronizeButton = new QPushButton(ControlTitle::localized(QStringLiteral("OV_Prefs_Cloud_Synchronize")), view);
    connect(m_synchronizeButton, &QPushButton::clicked, this, &OVCloudPreferencesModule::pushCustomEntities);
    // Shared by account validation and the first synchronisation: whichever of the two ends first
    // hides it, even if the other is still running.
    m_validateAccountIndicator = indicator(view);
    accountButtons->addWidget(m_validateButton);
    accountButtons->addWidget(m_synchronizeButton);
    accountButtons->addWidget(m_validateAccountIndicator);
    accountButtons->addStretch();
    layout->addLayout(accountButtons);

    auto* panelButtons = new QHBoxLayout;
    auto* createButton = new QPushButton(ControlTitle::localized(QStringLiteral("OV_Prefs_Cloud_CreateAccount")), view);
    connect(createButton, &QPushButton::clicked, this, &OVCloudPreferencesModule::openCreateAccountPanel);
    auto* forgotButton =
        new QPushButton(ControlTitle::localized(QStringLiteral("OV_Prefs_Cloud_ForgotPassword")), view);
    connect(forgotButton, &QPushButton::clicked, this, &OVCloudPreferencesModule::openForgotPasswordPanel);
    panelButtons->addWidget(createButton);
    panelButtons->addWidget(forgotButton);
    panelButtons->addStretch();
    layout->addLayout(panelButtons);

    m_autoSyncButton = new QCheckBox(ControlTitle::localized(QStringLiteral("OV_Prefs_Cloud_AutoSync")), view);
    connect(m_autoSyncButton, &QCheckBox::toggled, this, &OVCloudPreferencesModule::updateAutomaticSyncFlag);
    layout->addWidget(m_autoSyncButton);
    layout->addStretch();

    buildCreateAccountPanel(view);
    buildForgotPasswordPanel(view);
    return view;
}

void OVCloudPreferencesModule::buildCreateAccountPanel(QWidget* parent)
{
    m_createAccountPanel = new QDialog(parent);
    m_createAccountPanel->setWindowModality(Qt::WindowModal);
    m_createAccountPanel->setWindowTitle(text("OV_Prefs_Cloud_CreateAccount"));
    auto* layout = new QVBoxLayout(m_createAccountPanel);
    auto* form = new QFormLayout;
    layout->addLayout(form);
    m_createAccountWarningNameLabel = new OVWarningLabel(text("OV_Prefs_Cloud_NameWarning"), m_createAccountPanel);
    m_createAccountNameField = addField(form, "OV_Prefs_Cloud_Name", m_createAccountWarningNameLabel);
    m_createAccountWarningEmailLabel = warningText(m_createAccountPanel);
    m_createAccountEmailField = addField(form, "OV_Prefs_Cloud_Email", m_createAccountWarningEmailLabel);
    m_createAccountWarningPasswordLabel =
        new OVWarningLabel(text("OV_Prefs_Cloud_PasswordWarning"), m_createAccountPanel);
    m_createAccountPasswordField = addField(form, "OV_Prefs_Cloud_Password", m_createAccountWarningPasswordLabel, true);
    m_createAccountWarningConfirmPasswordLabel = warningText(m_createAccountPanel);
    m_createAccountConfirmPasswordField =
        addField(form, "OV_Prefs_Cloud_ConfirmPassword", m_createAccountWarningConfirmPasswordLabel, true);
    // Connected once the four fields exist, because the slot reads them together: a change in one
    // can alter the state of the whole form, as when editing the password makes the confirmation
    // differ.
    for (QLineEdit* field : {m_createAccountNameField, m_createAccountEmailField, m_createAccountPasswordField,
                             m_createAccountConfirmPasswordField})
        connect(field, &QLineEdit::textChanged, this, &OVCloudPreferencesModule::validateCreateAccountForm);

    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    auto* cancel = new QPushButton(ControlTitle::localized(QStringLiteral("Cancel")), m_createAccountPanel);
    connect(cancel, &QPushButton::clicked, this, &OVCloudPreferencesModule::createAccountCancel);
    m_createAccountButton =
        new QPushButton(ControlTitle::localized(QStringLiteral("OV_Prefs_Cloud_Create")), m_createAccountPanel);
    m_createAccountButton->setDefault(true);
    connect(m_createAccountButton, &QPushButton::clicked, this, &OVCloudPreferencesModule::createAccount);
    buttons->addWidget(cancel);
    buttons->addWidget(m_createAccountButton);
    layout->addLayout(buttons);
}

void OVCloudPreferencesModule::buildForgotPasswordPanel(QWidget* parent)
{
    m_forgotPasswordPanel = new QDialog(parent);
    m_forgotPasswordPanel->setWindowModality(Qt::WindowModal);
    m_forgotPasswordPanel->setWindowTitle(text("OV_Prefs_Cloud_ForgotPassword"));
    auto* layout = new QVBoxLayout(m_forgotPasswordPanel);
    layout->addWidget(new QLabel(text("OV_Prefs_Cloud_ForgotPasswordMessage"), m_forgotPasswordPanel));
    auto* form = new QFormLayout;
    layout->addLayout(form);
    m_forgotPasswordWarningLabel = warningText(m_forgotPasswordPanel);
    m_forgotPasswordTextField = addField(form, "OV_Prefs_Cloud_Email", m_forgotPasswordWarningLabel);
    connect(m_forgotPasswordTextField, &QLineEdit::textChanged, this,
            &OVCloudPreferencesModule::validateForgotPasswordForm);

    auto* buttons = new QHBoxLayout;
    m_forgotPasswordIndicator = indicator(m_forgotPasswordPanel);
    buttons->addWidget(m_forgotPasswordIndicator);
    buttons->addStretch();
    auto* cancel = new QPushButton(ControlTitle::localized(QStringLiteral("Cancel")), m_forgotPasswordPanel);
    connect(cancel, &QPushButton::clicked, this, &OVCloudPreferencesModule::forgotPasswordPanelCancel);
    m_forgotPasswordOKButton = new QPushButton(ControlTitle::localized(QStringLiteral("OK")), m_forgotPasswordPanel);
    m_forgotPasswordOKButton->setDefault(true);
    connect(m_forgotPasswordOKButton, &QPushButton::clicked, this, &OVCloudPreferencesModule::forgotPasswordPanelOK);
    buttons->addWidget(cancel);
    buttons->addWidget(m_forgotPasswordOKButton);
    layout->addLayout(buttons);
}

void OVCloudPreferencesModule::willBeDisplayed()
{
    // Without a stored email both fields keep what they hold, and without a stored password the
    // password field does.
    if (const std::optional<QString> email = OVSyncAccountSettings::email(m_context)) {
        m_syncEmailField->setText(*email);
        if (const std::optional<QString> password = OVSyncAccountSettings::password(*email, m_context, nullptr))
            m_syncPasswordField->setText(*password);
    }
    m_synchronizeButton->setEnabled(true);
    // Setting the box emits toggled when its state changes, which would run
    // updateAutomaticSyncFlag and write the setting that was just read. The blocker keeps showing
    // the page from being a write; it lasts to the end of the method.
    const QSignalBlocker blocker(m_autoSyncButton);
    m_autoSyncButton->setChecked(
        UserDefaults::standardUserDefaults().boolForKey(OVSynchronizationRun::automaticSynchronizeKey));
}

void OVCloudPreferencesModule::updateAutomaticSyncFlag(bool on)
{
    UserDefaults::standardUserDefaults().setValue(OVSynchronizationRun::automaticSynchronizeKey, on);
}

void OVCloudPreferencesModule::validateCreateAccountForm()
{
    // The rules live in OVCloudAccountForms; this method just copies the returned state to the
    // widgets. The fixed warnings take a flag, the email and confirmation warnings a text key that
    // is null when there is nothing to say.
    const OVCloudAccountForms::CreateAccountState state = OVCloudAccountForms::validateCreateAccountForm(
        m_createAccountNameField->text(), m_createAccountEmailField->text(), m_createAccountPasswordField->text(),
        m_createAccountConfirmPasswordField->text());
    m_createAccountWarningNameLabel->setVisible(state.nameWarningShown);
    showWarning(m_createAccountWarningEmailLabel, state.emailWarning);
    m_createAccountWarningPasswordLabel->setVisible(state.passwordWarningShown);
    showWarning(m_createAccountWarningConfirmPasswordLabel, state.confirmPasswordWarning);
    m_createAccountButton->setEnabled(state.createEnabled);
}

void OVCloudPreferencesModule::validateForgotPasswordForm()
{
    const OVCloudAccountForms::ForgotPasswordState state =
        OVCloudAccountForms::validateForgotPasswordForm(m_forgotPasswordTextField->text());
    showWarning(m_forgotPasswordWarningLabel, state.emailWarning);
    m_forgotPasswordOKButton->setEnabled(state.okEnabled);
}

void OVCloudPreferencesModule::openCreateAccountPanel()
{
    // Called for its effect, not its result: the fields and the panel used below are created in
    // loadView.
    preferencesView();
    // The name is suggested from the user with id 1; if there is none, the field is emptied.
    const OVUser* firstUser = OVUser::findUserWithId(1, m_context);
    m_createAccountNameField->setText(firstUser ? firstUser->completeName() : QString());
    // Needed although the fields are connected to it: textChanged is not emitted when the new text
    // equals the old one. With an empty name set on an empty field, the warnings and the Create
    // button would otherwise keep their initial state.
    validateCreateAccountForm();
    m_createAccountPanel->open();
}

void OVCloudPreferencesModule::createAccount()
{
    const QString email = fieldText(m_createAccountEmailField);
    const QString password = fieldText(m_createAccountPasswordField);
    Error error;
    // Unlike validation this request runs on the calling thread, so the method continues only when
    // the answer is there and the panel is still open to carry an error.
    const qint64 accountId = OrvellaAccountManager().createAccount(email, password, fieldText(m_createAccountNameField),
                                                                   Utils::getInstallationCode(), &error);
    if (!error.isNull()) {
        Presenter::shared().presentError(error, m_createAccountPanel);
        return;
    }
    // The order of the two tests matters: -1 stands for no account and must not reach
    // storeAccount. If storing fails, storeAccount has already shown the error, and the panel
    // stays open with its input.
    if (accountId == -1 || !storeAccount(accountId, email, password))
        return;
    m_syncEmailField->setText(email);
    m_syncPasswordField->setText(password);
    createAccountCancel();
}

void OVCloudPreferencesModule::createAccountCancel()
{
    m_createAccountPanel->close();
}

void OVCloudPreferencesModule::validateOrvellaSyncServiceAccount(Qt::KeyboardModifiers modifiers)
{
    const Qt::KeyboardModifiers shortcut = Qt::ControlModifier | Qt::AltModifier | Qt::ShiftModifier;
    // The three modifiers must be held together; further keys do no harm. Ctrl+Alt without Shift
    // leaves a mask unequal to shortcut, so normal validation runs. The user default must be set
    // as well, and then the fields are not looked at.
    if ((modifiers & shortcut) == shortcut &&
        UserDefaults::standardUserDefaults().boolForKey(developerSyncShortcutKey)) {
        markInStepWithoutAccount();
        return;
    }
    const QString email = fieldText(m_syncEmailField);
    const QString password = fieldText(m_syncPasswordField);
    // Leaves before the indicator starts, since no finishedValidation would follow to stop it.
    if (email.isEmpty() || password.isEmpty())
        return;
    setIndicatorRunning(m_validateAccountIndicator, true);
    const QString installationCode = Utils::getInstallationCode();
    // The texts and the installation code are fetched beforehand and captured by value, because
    // widgets may be used only on the GUI thread and the worker outlives this method.
    QThread* worker = QThread::create([this, email, password, installationCode] {
        Error error;
        const qint64 accountId = OrvellaAccountManager().validateAccount(email, password, installationCode, &error);
        // Runs finishedValidation on the module's thread, while the worker waits until it returns.
        // That thread must be processing events for the call to arrive, so waiting there for the
        // worker to finish would block both.
        QMetaObject::invokeMethod(
            this, [this, error, accountId, email, password] { finishedValidation(error, accountId, email, password); },
            Qt::BlockingQueuedConnection);
    });
    // QThread::create leaves the thread object to the caller. It deletes itself after finishing,
    // so no pointer to it is kept.
    connect(worker, &QThread::finished, worker, &QObject::deleteLater);
    worker->start();
}

void OVCloudPreferencesModule::finishedValidation(const Error& error, qint64 accountId, const QString& email,
                                                  const QString& password)
{
    // Done before the checks so that each of the exits below leaves the indicator hidden.
    setIndicatorRunning(m_validateAccountIndicator, false);
    QWidget* window = preferencesView()->window();
    if (!error.isNull()) {
        Presenter::shared().presentError(error, window);
        return;
    }
    Alert alert;
    alert.buttons = {ControlTitle::localized(QStringLiteral("OK"))};
    // No error but an id of -1 means that the request went through and the account data were not
    // accepted, which gets its own message instead of an error alert.
    if (accountId == -1) {
        alert.messageText = text("AccountDataNotValid");
        alert.style = Alert::Style::Critical;
        Presenter::shared().runAlert(alert, window, [](int) {});
        return;
    }
    if (!storeAccount(accountId, email, password))
        return;
    alert.messageText = text("AccountDataValid");
    alert.style = Alert::Style::Informational;
    Presenter::shared().runAlert(alert, window, [](int) {});
    // The creation panel may have been opened while the validation was running; with a stored
    // account it is no longer needed.
    if (m_createAccountPanel->isVisible())
        createAccountCancel();
}

// Presents a failure itself, so callers just stop on false and must not report it a second time.
bool OVCloudPreferencesModule::storeAccount(qint64 accountId, const QString& email, const QString& password)
{
    Error error;
    if (OVSyncAccountBinding::storeAccount(accountId, email, password, changes(), &error))
        return true;
    Presenter::shared().presentError(error, preferencesView()->window());
    return false;
}

void OVCloudPreferencesModule::markInStepWithoutAccount()
{
    // Sets the in-sync state directly in the changes manager; no account is checked or stored on
    // this path.
    changes().setAppInSync(true);
    Alert alert;
    alert.messageText = text("App set in sync!");
    alert.style = Alert::Style::Informational;
    alert.buttons = {ControlTitle::localized(QStringLiteral("OK"))};
    Presenter::shared().runAlert(alert, nullptr, [](int) {});
}

void OVCloudPreferencesModule::openForgotPasswordPanel()
{
    preferencesView();
    // Brings the warning and the OK button in line with the text in the field, which on first
    // opening has not emitted a change yet and later may be left from the previous time.
    validateForgotPasswordForm();
    m_forgotPasswordPanel->open();
}

void OVCloudPreferencesModule::forgotPasswordPanelOK()
{
    setIndicatorRunning(m_forgotPasswordIndicator, true);
    const QString email = fieldText(m_forgotPasswordTextField);
    // Same pattern as validation: the request runs on the worker with a copy of the email, and the
    // blocking call brings the error back to the module's thread, where the indicator and alerts
    // are handled.
    QThread* worker = QThread::create([this, email] {
        Error error;
        OrvellaAccountManager().resetAccountPassword(email, &error);
        QMetaObject::invokeMethod(
            this, [this, error] { finishedPasswordReset(error); }, Qt::BlockingQueuedConnection);
    });
    connect(worker, &QThread::finished, worker, &QObject::deleteLater);
    worker->start();
}

void OVCloudPreferencesModule::finishedPasswordReset(const Error& error)
{
    setIndicatorRunning(m_forgotPasswordIndicator, false);
    if (!error.isNull()) {
        Presenter::shared().presentError(error, m_forgotPasswordPanel);
        return;
    }
    Alert alert;
    alert.messageText = text("ForgotPasswordGenerateSuccess");
    alert.style = Alert::Style::Informational;
    alert.buttons = {ControlTitle::localized(QStringLiteral("OK"))};
    Presenter::shared().runModalAlert(alert);
}

void OVCloudPreferencesModule::forgotPasswordPanelCancel()
{
    m_forgotPasswordPanel->close();
}

void OVCloudPreferencesModule::pushCustomEntities()
{
    // Created on first use and then kept, so the finished signal is connected once. Connecting on
    // each click would make one run report its end several times, for instance two alerts after
    // the second click.
    if (!m_firstSynchronization) {
        m_firstSynchronization = std::make_unique<OVFirstSynchronization>(changes());
        connect(m_firstSynchronization.get(), &OVFirstSynchronization::finished, this,
                &OVCloudPreferencesModule::finishedCustomEntitiesPush);
    }
    // A click during a run is dropped here, before a second start could be tried.
    if (m_firstSynchronization->isRunning())
        return;
    setIndicatorRunning(m_validateAccountIndicator, true);
    Error error;
    // A start that fails is reported through the same method as a finished run, which also hides
    // the indicator shown just above.
    if (!m_firstSynchronization->start(&error))
        finishedCustomEntitiesPush(error);
}

void OVCloudPreferencesModule::finishedCustomEntitiesPush(const Error& error)
{
    setIndicatorRunning(m_validateAccountIndicator, false);
    if (error.isNull())
        return;
    QWidget* window = preferencesView()->window();
    // Domain and code are compared together, because a code has a meaning only within its domain.
    // This one error offers a way out; others are simply presented, and success ends without a
    // message.
    if (error.domain() == OVSyncServiceError::domain && error.code() == OVSyncServiceError::NotCleanCode) {
        Log::info(lcSync, QStringLiteral("should delete the app file"));
        Alert alert;
        alert.messageText = text("SyncAppNotCleanWarn");
        alert.style = Alert::Style::Critical;
        // The order is part of the logic: notCleanAlertEnded takes button 0 as consent to delete,
        // so a button put in front would change what gets confirmed.
        alert.buttons = {ControlTitle::localized(QStringLiteral("Delete and Restart")),
                         ControlTitle::localized(QStringLiteral("Cancel"))};
        Presenter::shared().runAlert(alert, window, [this](int button) { notCleanAlertEnded(button); });
        return;
    }
    Presenter::shared().presentError(error, window);
}

// Deletes the store files first, then the file of pending changes, then restarts. If the store
// files cannot be deleted, it stops after the error, so the pending changes are kept and the
// application goes on running.
void OVCloudPreferencesModule::notCleanAlertEnded(int button)
{
    if (button != 0)
        return;
    OVStoreStack& stack = OVStoreStack::shared();
    Error error;
    if (!OVFirstSynchronization::deleteStoreFiles(stack.storeFilePath(), &error)) {
        Presenter::shared().presentError(error, preferencesView()->window());
        return;
    }
    // The pending changes name records of the deleted store.
    QFile::remove(QDir(stack.applicationSupportFolder()).filePath(OVChangesManager::changesFileName));
    restartOurselves();
}

void OVCloudPreferencesModule::restartOurselves()
{
    const QString program = QCoreApplication::applicationFilePath();
    // The first argument is the program itself and is dropped: a start as "app --x" passes on just
    // "--x". The new process is detached, so it survives the end of this one. A failed start is
    // logged, and this process ends all the same.
    if (!QProcess::startDetached(program, QCoreApplication::arguments().mid(1)))
        Log::critical(lcSync, QStringLiteral("%1 could not be started again").arg(program));
    // At once, without the quit routine: it would save the deleted store again.
    std::_Exit(EXIT_SUCCESS);
}

void OVCloudPreferencesModule::setIndicatorRunning(QProgressBar* indicator, bool running)
{
    indicator->setVisible(running);
}
