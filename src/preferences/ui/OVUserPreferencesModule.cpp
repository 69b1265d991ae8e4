/*
 * Shows the list of users beside the personal data, scale account and nutrient goals of the
 * selected one. The selected user is the shared state: setSelectedUser changes it and refills the
 * fields, and the edit handlers write straight into that user. saveChanges stores text whose
 * editing has not finished and has to run before the selection moves. Edits to the current user
 * also enable Apply, which announces them through a notification. The current user, the selected
 * user and the administrator lock together decide which controls are enabled, and
 * updateFieldsDependingOnSelectedUser applies the result.
 */
#include "preferences/ui/OVUserPreferencesModule.h"

#include "platform/store/ObjectContext.h"
#include "platform/store/UndoManager.h"

#include "model/OVDailyIntakeGoals.h"
#include "model/OVNutrientDescription.h"
#include "model/OVNutrientUserGoals.h"
#include "model/OVSettings.h"
#include "model/OVUser.h"
#include "model/OVUserManager.h"
#include "platform/foundation/Format.h"
#include "platform/foundation/Log.h"
#include "platform/foundation/MainThread.h"
#include "platform/foundation/NotificationCenter.h"
#include "platform/foundation/NumberParsing.h"
#include "platform/foundation/Presenter.h"
#include "platform/foundation/StringTable.h"
#include "platform/foundation/UserDefaults.h"
#include "platform/ui/ControlTitle.h"
#include "platform/ui/Icons.h"
#include "preferences/OVBodyComponentChoice.h"
#include "preferences/OVUserImportController.h"
#include "preferences/OVUserRights.h"
#include "preferences/OVWithingsAssignment.h"
#include "preferences/ui/OVChangePasswordController.h"
#include "preferences/ui/OVChoosePasswordSheet.h"
#include "preferences/ui/OVGoalAmountDelegate.h"
#include "preferences/ui/OVPasswordSheet.h"
#include "preferences/ui/OVWarningLabel.h"
#include "reports/OVWithingsAccount.h"
#include "reports/OVWithingsConnector.h"

#include <QComboBox>
#include <QDateEdit>
#include <QDir>
#include <QDoubleValidator>
#include <QFile>
#include <QFileDialog>
#include <QFormLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPointer>
#include <QProgressBar>
#include <QPushButton>
#include <QSignalBlocker>
#include <QTableWidget>
#include <QThread>
#include <QToolButton>
#include <QVBoxLayout>

#include <algorithm>

namespace {

// The order must match the header labels in makeGoalsTable, where the table is made with three
// columns.
enum GoalColumn
{
    NutrientColumn,
    AmountColumn,
    UnitColumn,
};

QString text(const char* key)
{
    return StringTable::localizedString(QString::fromLatin1(key));
}

QPushButton* iconButton(const char* icon, const char* toolTipKey, QWidget* parent)
{
    auto* button = new QPushButton(Icons::named(QString::fromLatin1(icon)), QString(), parent);
    button->setToolTip(text(toolTipKey));
    return button;
}

// No user gives -1, so IDs compare without a null check. Two missing users compare as equal,
// though, so a caller to whom that matters must test for null itself.
qint64 idOf(const OVUser* user)
{
    return user ? user->userId() : -1;
}

// The value 1 means imperial; any other value means metric.
bool usesImperialUnits()
{
    return UserDefaults::standardUserDefaults().integerForKey(OVUser::weightUnitKey) == 1;
}

} // namespace

OVUserPreferencesModule::OVUserPreferencesModule(store::ObjectContext* context, OVUserManager* userManager)
    : m_context(context)
    , m_userManager(userManager)
    , m_lock(context)
{}

OVUserPreferencesModule::~OVUserPreferencesModule() = default;

QString OVUserPreferencesModule::title() const
{
    return text("OV_Prefs_Users");
}

QIcon OVUserPreferencesModule::icon() const
{
    return Icons::named(QStringLiteral("system-users"));
}

// The cast relies on the handle being made from OVUser pointers, as setSelectedUser and
// awakeFromNib do.
OVUser* OVUserPreferencesModule::selectedUser() const
{
    return static_cast<OVUser*>(m_selectedUser.get());
}

QWidget* OVUserPreferencesModule::loadView()
{
    auto* view = new QWidget;
    view->setObjectName(QStringLiteral("userPreferencesView"));
    auto* layout = new QVBoxLayout(view);
    layout->setContentsMargins(20, 16, 20, 16);
    auto* columns = new QHBoxLayout;
    columns->addWidget(makeUsersColumn(view));
    auto* details = new QVBoxLayout;
    details->addWidget(makePersonalDataForm(view));
    details->addWidget(makeWithingsBox(view));
    details->addWidget(makeGoalsTable(view), 1);
    columns->addLayout(details, 1);
    layout->addLayout(columns, 1);
    layout->addWidget(makeLockRow(view));

    // Both sheets leave closing on OK to this module, which first asks the lock. Their rejected
    // signal covers Cancel and Escape, so either one puts the lock button back.
    m_passwordPanel = new OVPasswordSheet(view);
    connect(m_passwordPanel, &OVPasswordSheet::okClicked, this, &OVUserPreferencesModule::passwordPanelOK);
    connect(m_passwordPanel, &QDialog::rejected, this, &OVUserPreferencesModule::passwordPanelCancel);
    m_enterPasswordPanel = new OVChoosePasswordSheet(view);
    connect(m_enterPasswordPanel, &OVChoosePasswordSheet::okClicked, this, &OVUserPreferencesModule::enterPasswordOK);
    connect(m_enterPasswordPanel, &QDialog::rejected, this, &OVUserPreferencesModule::enterPasswordCancel);
    m_changePasswordController = new OVChangePasswordController(this);
    // The preferences window takes its size from this fixed size, which is at least 760 by 560. A
    // hint of 700 by 600 gives 760 by 600.
    view->setFixedSize(qMax(view->sizeHint().width(), 760), qMax(view->sizeHint().height(), 560));
    // Comes last because it fills widgets and connects signals whose handlers use all that was
    // built above.
    awakeFromNib();
    return view;
}

QWidget* OVUserPreferencesModule::makeUsersColumn(QWidget* view)
{
    auto* column = new QWidget(view);
    auto* layout = new QVBoxLayout(column);
    layout->setContentsMargins(0, 0, 0, 0);
    m_usersTableView = new QListWidget(column);
    m_usersTableView->setObjectName(QStringLiteral("usersTableView"));
    m_usersTableView->setSelectionMode(QAbstractItemView::SingleSelection);
    m_usersTableView->setFixedWidth(200);
    // This signal also reports selections made by code, so the methods that refill the list or
    // move its selection block it meanwhile.
    connect(m_usersTableView, &QListWidget::itemSelectionChanged, this,
            &OVUserPreferencesModule::usersSelectionChanged);
    layout->addWidget(m_usersTableView, 1);
    auto* buttons = new QHBoxLayout;
    m_addUserButton = iconButton("list-add", "OV_AddUser", column);
    connect(m_addUserButton, &QPushButton::clicked, this, &OVUserPreferencesModule::insertNewUser);
    m_removeUserButton = iconButton("list-remove", "OV_RemoveUser", column);
    connect(m_removeUserButton, &QPushButton::clicked, this, &OVUserPreferencesModule::deleteUser);
    m_exportUserButton = iconButton("document-save-as", "OV_ExportUser", column);
    // Nothing is exported until the user has chosen a file; the panel passes the path to this
    // function.
    connect(m_exportUserButton, &QPushButton::clicked, this,
            [this] { openFilePanel(true, [this](const QString& path) { exportSelectedUser(path); }); });
    m_importUserButton = iconButton("document-open", "OV_ImportUser", column);
    connect(m_importUserButton, &QPushButton::clicked, this,
            [this] { openFilePanel(false, [this](const QString& path) { importUserFile(path); }); });
    buttons->addWidget(m_addUserButton);
    buttons->addWidget(m_removeUserButton);
    buttons->addStretch();
    buttons->addWidget(m_exportUserButton);
    buttons->addWidget(m_importUserButton);
    layout->addLayout(buttons);
    return column;
}

QWidget* OVUserPreferencesModule::makePersonalDataForm(QWidget* view)
{
    auto* box = new QWidget(view);
    auto* form = new QFormLayout(box);
    form->setContentsMargins(0, 0, 0, 0);
    m_firstNameTextField = new QLineEdit(box);
    m_lastNameTextField = new QLineEdit(box);
    for (QLineEdit* field : {m_firstNameTextField, m_lastNameTextField}) {
        // textEdited follows typing but not setText, so filling the field does not bring it up;
        // initUserNameFields validates by itself. Typing only updates the warning, and the names
        // are stored when editing finishes.
        connect(field, &QLineEdit::textEdited, this, &OVUserPreferencesModule::validateUserNames);
        connect(field, &QLineEdit::editingFinished, this, &OVUserPreferencesModule::userNamesEdited);
    }
    form->addRow(text("OV_FirstName_Label"), m_firstNameTextField);
    form->addRow(text("OV_LastName_Label"), m_lastNameTextField);
    m_warningLabel = new OVWarningLabel(text("OV_UserNameEmpty"), box);
    form->addRow(QString(), m_warningLabel);
    m_birthdayPicker = new QDateEdit(box);
    m_birthdayPicker->setCalendarPopup(true);
    m_birthdayPicker->setDisplayFormat(QLocale().dateFormat(QLocale::ShortFormat));
    // dateChanged is also emitted when code sets the date, so updateFields blocks it while it
    // shows a user.
    connect(m_birthdayPicker, &QDateEdit::dateChanged, this, &OVUserPreferencesModule::updateBirthday);
    form->addRow(text("OV_Birthday_Label"), m_birthdayPicker);
    m_genderPopup = new QComboBox(box);
    m_genderPopup->addItems({text("OV_Gender_Male"), text("OV_Gender_Female")});
    // activated reports a choice by the user, not setCurrentIndex, so showing a user's gender
    // stores nothing.
    connect(m_genderPopup, &QComboBox::activated, this, &OVUserPreferencesModule::updateUserGender);
    form->addRow(text("OV_Gender_Label"), m_genderPopup);
    // Builds a number row and hands its field and unit label back through the reference
    // parameters. The inner handler copies the field pointer, so the field has to be assigned
    // before the connection is made.
    const auto addNumberRow = [this, box, form](const char* labelKey, const QString& key, QLineEdit*& field,
                                                QLabel*& unitLabel) {
        field = new QLineEdit(box);
        // Accepts 0 to 999 with one decimal. An empty text is not acceptable input, and Qt then
        // sends no editingFinished, so a value the user has cleared is stored by saveChanges
        // instead.
        auto* validator = new QDoubleValidator(0, 999, 1, field);
        validator->setNotation(QDoubleValidator::StandardNotation);
        field->setValidator(validator);
        field->setMaximumWidth(90);
        field->setAlignment(Qt::AlignRight);
        connect(field, &QLineEdit::editingFinished, this, [this, field, key] { storeNumber(field, key); });
        unitLabel = new QLabel(box);
        auto* row = new QHBoxLayout;
        row->addWidget(field);
        row->addWidget(unitLabel);
        row->addStretch();
        form->addRow(text(labelKey), row);
    };
    addNumberRow("OV_Height_Label", QStringLiteral("prefHeight"), m_heightTextField, m_heightUnitLabel);
    addNumberRow("OV_WeightGoal_Label", QStringLiteral("prefWeightGoal"), m_weightTextField, m_weightUnitLabel);
    return box;
}

QWidget* OVUserPreferencesModule::makeGoalsTable(QWidget* view)
{
    auto* box = new QWidget(view);
    auto* layout = new QVBoxLayout(box);
    layout->setContentsMargins(0, 0, 0, 0);
    m_goalsTableView = new QTableWidget(0, 3, box);
    m_goalsTableView->setObjectName(QStringLiteral("goalsTableView"));
    m_goalsTableView->setHorizontalHeaderLabels({text("OV_Goals_Nutrient"), text("Amount"), text("OV_Goals_Unit")});
    m_goalsTableView->verticalHeader()->hide();
    m_goalsTableView->horizontalHeader()->setSectionResizeMode(NutrientColumn, QHeaderView::Stretch);
    m_goalsTableView->setSelectionMode(QAbstractItemView::SingleSelection);
    m_goalsTableView->setItemDelegateForColumn(AmountColumn, new OVGoalAmountDelegate(m_goalsTableView));
    // itemChanged also reports changes that code makes to a cell, its flags and colour included.
    // Code that touches the cells therefore blocks the table's signals, or goalEdited would take
    // the change for an edit.
    connect(m_goalsTableView, &QTableWidget::itemChanged, this, &OVUserPreferencesModule::goalEdited);
    layout->addWidget(m_goalsTableView, 1);
    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    m_restoreDefaultsButton = new QPushButton(ControlTitle::localized(QStringLiteral("OV_RestoreDefaultGoals")), box);
    connect(m_restoreDefaultsButton, &QPushButton::clicked, this, &OVUserPreferencesModule::restoreDefaults);
    buttons->addWidget(m_restoreDefaultsButton);
    layout->addLayout(buttons);
    return box;
}

QWidget* OVUserPreferencesModule::makeLockRow(QWidget* view)
{
    auto* row = new QWidget(view);
    auto* layout = new QHBoxLayout(row);
    layout->setContentsMargins(0, 8, 0, 0);
    m_unlockButton = new QToolButton(row);
    m_unlockButton->setObjectName(QStringLiteral("unlockButton"));
    // Checked stands for an engaged lock; showLockState keeps the two in agreement.
    m_unlockButton->setCheckable(true);
    m_unlockButton->setAutoRaise(true);
    m_unlockButton->setIconSize(QSize(24, 24));
    connect(m_unlockButton, &QToolButton::clicked, this, &OVUserPreferencesModule::openUnlockPanel);
    layout->addWidget(m_unlockButton);
    m_unlockLabel = new QLabel(row);
    layout->addWidget(m_unlockLabel, 1);
    m_changePasswordButton = new QPushButton(ControlTitle::localized(QStringLiteral("OV_ChangePassword")), row);
    connect(m_changePasswordButton, &QPushButton::clicked, this,
            [this] { m_changePasswordController->openPasswordSheet(m_changePasswordButton); });
    layout->addWidget(m_changePasswordButton);
    m_commitChangesButton = new QPushButton(ControlTitle::localized(QStringLiteral("Apply")), row);
    connect(m_commitChangesButton, &QPushButton::clicked, this, &OVUserPreferencesModule::commitChanges);
    layout->addWidget(m_commitChangesButton);
    return row;
}

QWidget* OVUserPreferencesModule::makeWithingsBox(QWidget* view)
{
    auto* box = new QGroupBox(text("OV_Withings_Account"), view);
    auto* form = new QFormLayout(box);
    m_withingsEmailTextField = new QLineEdit(box);
    m_withingsEmailTextField->setObjectName(QStringLiteral("withingsEmailTextField"));
    form->addRow(text("OV_Withings_Email"), m_withingsEmailTextField);
    m_withingsPasswordTextField = new QLineEdit(box);
    m_withingsPasswordTextField->setObjectName(QStringLiteral("withingsPasswordTextField"));
    m_withingsPasswordTextField->setEchoMode(QLineEdit::Password);
    form->addRow(text("OV_Withings_Password"), m_withingsPasswordTextField);
    auto* checkRow = new QHBoxLayout;
    m_withingsCheckButton = new QPushButton(ControlTitle::localized(QStringLiteral("OV_Withings_Check")), box);
    connect(m_withingsCheckButton, &QPushButton::clicked, this, [this] { checkWithingsAccount(true); });
    checkRow->addWidget(m_withingsCheckButton);
    m_withingsProgressIndicator = new QProgressBar(box);
    // An empty range makes the bar a busy indicator, since the check reports no progress.
    m_withingsProgressIndicator->setRange(0, 0);
    m_withingsProgressIndicator->setMaximumWidth(80);
    m_withingsProgressIndicator->hide();
    checkRow->addWidget(m_withingsProgressIndicator);
    m_withingsValidationLabel = new QLabel(box);
    m_withingsValidationLabel->setWordWrap(true);
    m_withingsValidationLabel->hide();
    checkRow->addWidget(m_withingsValidationLabel, 1);
    form->addRow(QString(), checkRow);
    m_withingsUserPopupButton = new QComboBox(box);
    m_withingsUserPopupButton->setObjectName(QStringLiteral("withingsUserPopupButton"));
    connect(m_withingsUserPopupButton, &QComboBox::activated, this,
            &OVUserPreferencesModule::changeWithingsUserForSelectedUser);
    form->addRow(text("OV_Withings_Person"), m_withingsUserPopupButton);
    return box;
}

void OVUserPreferencesModule::awakeFromNib()
{
    // Opens on the current user unless a selection was made before.
    if (!selectedUser())
        m_selectedUser = store::ObjectHandle(m_userManager->currentUser());
    connect(&UserDefaults::standardUserDefaults(), &UserDefaults::changed, this, [this](const QString& key) {
        if (key != OVUser::weightUnitKey)
            return;
        // Every value of the selected user shows in the new unit.
        setSelectedUser(selectedUser());
        updateUnitLabels();
    });
    connect(m_userManager, &OVUserManager::currentUserChanged, this,
            &OVUserPreferencesModule::updateFieldsDependingOnSelectedUser);
    NotificationCenter::defaultCenter().addObserver(OVUser::userListChangedNotification, this,
                                                    [this](const Notification&) { reloadUsers(); });
    // Undo and redo in the main window change the users behind the open module's back.
    for (const auto done : {&store::UndoManager::didUndo, &store::UndoManager::didRedo})
        connect(&m_context->undoManager(), done, this, &OVUserPreferencesModule::showStoredUsers);
    m_lock.prepare();
    showStoredWithingsAccount();
}

void OVUserPreferencesModule::showStoredWithingsAccount()
{
    // A missing email or password shows as an empty field.
    m_withingsEmailTextField->setText(OVWithingsAccount::email(m_context).value_or(QString()));
    Error error;
    const std::optional<QString> password = OVWithingsAccount::password(m_context, &error);
    if (!error.isNull())
        Log::warning(lcPreferences,
                     QStringLiteral("the scale account password cannot be read: %1").arg(error.description()));
    m_withingsPasswordTextField->setText(password.value_or(QString()));
    // Passing false marks a check the user did not ask for: its failures go to the label in the
    // box and raise no alert.
    if (UserDefaults::standardUserDefaults().boolForKey(OVBodyComponentChoice::keyFor(OVBodyComponentChoice::LeanMass)))
        checkWithingsAccount(false);
}

// Validates the account shown in the fields on a worker thread and returns at once. The result
// comes back to the main thread in finishedDataRetrieval, which reads the flag stored here to
// choose between alert and label.
void OVUserPreferencesModule::checkWithingsAccount(bool fromButton)
{
    m_withingsProgressIndicator->show();
    m_withingsUserPopupButton->clear();
    m_threadStartedFromAction = fromButton;
    // Widgets belong to the main thread, so the texts are copied before the worker starts.
    const QString email = m_withingsEmailTextField->text();
    const QString password = m_withingsPasswordTextField->text();
    // The module may be gone before the check ends. The guarded pointer is tested on the main
    // thread, and the result is dropped if the module no longer exists.
    QThread* worker = QThread::create([self = QPointer(this), email, password] {
        WithingsCheckResult result;
        result.message = OVWithingsConnector::validateAccount(&result.error, email, password, result.users);
        // The result lives on the worker's stack and is passed by reference. The call must block
        // until the main thread has used it.
        MainThread::runBlocking([self, &result] {
            if (self)
                self->finishedDataRetrieval(result);
        });
    });
    // The thread object has no parent and deletes itself once it has finished.
    connect(worker, &QThread::finished, worker, &QObject::deleteLater);
    worker->start();
}

// Tells three outcomes apart by the message. None means the account is valid; an empty one means
// the check failed and the error says why; any other text is itself the reason to show. A check
// started by the button answers with an alert or an error sheet, an automatic one writes failures
// into the label.
void OVUserPreferencesModule::finishedDataRetrieval(const WithingsCheckResult& result)
{
    m_withingsProgressIndicator->hide();
    QWidget* window = m_usersTableView->window();
    if (!result.message) {
        m_withingsValidationLabel->hide();
        loadWithingsUsers(result.users);
        selectWithingsUserInPopup();
        OVWithingsAssignment::updateUserPublicKeys(result.users, m_context);
        if (m_threadStartedFromAction) {
            // Only a check the user asked for unlocks the lean-mass option and records the account
            // as validated. An automatic success just refreshes the people and their keys.
            OVWithingsAssignment::enableLeanMassOption();
            OVSettings::putInt(OVWithingsAccount::accountValidatedKey, 1, m_context);
            m_commitChangesButton->setEnabled(true);
            Alert alert;
            alert.messageText = text("WiThings_Account_valid");
            alert.buttons = {ControlTitle::localized(QStringLiteral("OK"))};
            Presenter::shared().runAlert(alert, window, [](int) {});
        }
    } else if (result.message->isEmpty()) {
        // The stored validation flag is left alone here, since a check that ended in an error
        // gives no verdict on the account.
        if (m_threadStartedFromAction)
            Presenter::shared().presentError(result.error, window);
        else
            showWithingsCheckOutcome(result.error.localizedDescription());
    } else if (m_threadStartedFromAction) {
        // The check answered with a reason against the account, so an earlier validation no longer
        // counts.
        OVSettings::putInt(OVWithingsAccount::accountValidatedKey, 0, m_context);
        Alert alert;
        alert.messageText = *result.message;
        alert.buttons = {ControlTitle::localized(QStringLiteral("OK"))};
        Presenter::shared().runAlert(alert, window, [](int) {});
    } else {
        showWithingsCheckOutcome(*result.message);
    }
    // Sent after each of the outcomes, once the fields and settings are up to date.
    emit withingsCheckFinished();
}

void OVUserPreferencesModule::showWithingsCheckOutcome(const QString& outcome)
{
    m_withingsValidationLabel->setText(outcome);
    m_withingsValidationLabel->show();
}

// Keeps the people for later lookups and lists them after a "none" entry. The person at position 0
// of the list is thus at index 1 of the popup.
void OVUserPreferencesModule::loadWithingsUsers(const QList<OVWithingsUser>& users)
{
    m_withingsUsers = users;
    const QSignalBlocker block(m_withingsUserPopupButton);
    m_withingsUserPopupButton->clear();
    m_withingsUserPopupButton->addItem(text("None_Label"));
    for (const OVWithingsUser& user : users)
        m_withingsUserPopupButton->addItem(user.name);
}

void OVUserPreferencesModule::selectWithingsUserInPopup()
{
    // Without people there is nothing to select, as before the first successful check.
    if (m_withingsUsers.isEmpty())
        return;
    const QSignalBlocker block(m_withingsUserPopupButton);
    m_withingsUserPopupButton->setCurrentIndex(
        OVWithingsAssignment::popupIndexForUser(selectedUser(), m_withingsUsers));
}

// Tries to assign the chosen person to the selected user. A returned name means that the person is
// already taken: the alert names the holder and the popup goes back to the assignment that is in
// force.
void OVUserPreferencesModule::changeWithingsUserForSelectedUser(int index)
{
    const std::optional<QString> holder =
        OVWithingsAssignment::changeWithingsUserForSelectedUser(index, selectedUser(), m_withingsUsers, m_context);
    if (!holder)
        return;
    Alert alert;
    alert.messageText = Format::string(text("WithingsUserAlreadyAssigned"), {*holder});
    alert.buttons = {ControlTitle::localized(QStringLiteral("OK"))};
    alert.style = Alert::Style::Critical;
    Presenter::shared().runAlert(alert, m_usersTableView->window(), [](int) {});
    selectWithingsUserInPopup();
}

// reloadUsers leaves the fields alone when the selection survives, so they are refilled explicitly
// with what the store now holds.
void OVUserPreferencesModule::showStoredUsers()
{
    reloadUsers();
    updateFields();
    updateFieldsDependingOnSelectedUser();
}

void OVUserPreferencesModule::willBeDisplayed()
{
    reloadUsers();
    // The lock engages at each display, so an unlocked state does not outlast a switch to another
    // page and back. Choosing this page's toolbar item again engages it too.
    m_lock.engage();
    showLockState();
    // The rights may leave the lock button's state open. Enabling it first gives that case a
    // defined start, and updateFieldsDependingOnSelectedUser below can still switch the button
    // off.
    m_unlockButton->setEnabled(true);
    updateFields();
    updateFieldsDependingOnSelectedUser();
    updateUnitLabels();
    m_commitChangesButton->setEnabled(false);
}

bool OVUserPreferencesModule::preferencesWindowShouldClose()
{
    // Read before saving because saveChanges switches the button off. If Apply was waiting,
    // closing the window does its work; the window is not held open in either case.
    const bool pending = m_commitChangesButton->isEnabled();
    saveChanges();
    if (pending)
        commitChanges();
    return true;
}

// Makes the user the selected one, highlights its row and refills the fields. Text still in the
// fields is overwritten, so a caller that moves the selection should run saveChanges first, as
// usersSelectionChanged does. A null user empties the name and number fields.
void OVUserPreferencesModule::setSelectedUser(OVUser* user)
{
    m_selectedUser = store::ObjectHandle(user);
    {
        // Without the blocker, the new row would run usersSelectionChanged. Its saveChanges would
        // write the fields, which still show the previous user, into the new one.
        const QSignalBlocker block(m_usersTableView);
        for (int row = 0; row < m_usersTableView->count(); ++row) {
            QListWidgetItem* item = m_usersTableView->item(row);
            if (item->data(Qt::UserRole).toLongLong() == idOf(user)) {
                m_usersTableView->setCurrentItem(item);
                m_usersTableView->scrollToItem(item);
            }
        }
    }
    updateFields();
    updateFieldsDependingOnSelectedUser();
}

bool OVUserPreferencesModule::isLocked() const
{
    // With no current user, the lock is asked as for someone who is not an administrator.
    const OVUser* current = m_userManager->currentUser();
    return m_lock.isLocked(current && current->isAdmin());
}

// Rebuilds the list in order of ID and keeps the selection if that user still exists. Otherwise it
// falls to the current user, then to the lowest ID, then to none. Before the view is built there
// is nothing to do.
void OVUserPreferencesModule::reloadUsers()
{
    if (!m_usersTableView)
        return;
    QList<OVUser*> users = OVUser::getAllUsers(m_context);
    std::sort(users.begin(), users.end(), [](OVUser* a, OVUser* b) { return a->userId() < b->userId(); });
    OVUser* selected = selectedUser();
    if (!users.contains(selected))
        selected = users.contains(m_userManager->currentUser()) ? m_userManager->currentUser()
                                                                : (users.isEmpty() ? nullptr : users.constFirst());
    {
        // Clearing the list changes the selection, which must not count as a choice by the user.
        const QSignalBlocker block(m_usersTableView);
        m_usersTableView->clear();
        for (OVUser* user : users) {
            auto* item = new QListWidgetItem(user->completeName(), m_usersTableView);
            item->setData(Qt::UserRole, user->userId());
        }
    }
    // A changed selection needs all fields refilled. If the user is the same, only the highlight
    // lost by clearing is restored, and text being typed stays in the fields.
    if (selected != selectedUser())
        setSelectedUser(selected);
    else {
        const QSignalBlocker block(m_usersTableView);
        for (int row = 0; row < m_usersTableView->count(); ++row) {
            if (m_usersTableView->item(row)->data(Qt::UserRole).toLongLong() == idOf(selected))
                m_usersTableView->setCurrentRow(row);
        }
    }
}

void OVUserPreferencesModule::usersSelectionChanged()
{
    // The selected user is still the previous one here, so unfinished text goes to the user it was
    // typed for.
    saveChanges();
    const QList<QListWidgetItem*> selected = m_usersTableView->selectedItems();
    if (selected.isEmpty())
        return;
    setSelectedUser(OVUser::findUserWithId(selected.constFirst()->data(Qt::UserRole).toLongLong(), m_context));
}

// Loads the selected user into the widgets. Nothing here counts as an edit, so Apply stays as it
// is.
void OVUserPreferencesModule::updateFields()
{
    initUserNameFields();
    updateGenderPopup();
    OVUser* user = selectedUser();
    {
        // Setting the date would otherwise run updateBirthday as if the user had picked it. A user
        // without a birthday is shown with today's date.
        const QSignalBlocker block(m_birthdayPicker);
        const QDateTime birthday = user ? user->birthday() : QDateTime();
        m_birthdayPicker->setDate(birthday.isValid() ? birthday.date() : QDate::currentDate());
    }
    // A user without a value shows an empty field, never the value of the user shown before.
    showNumber(m_heightTextField, user ? user->prefHeight() : std::nullopt);
    showNumber(m_weightTextField, user ? user->prefWeightGoal() : std::nullopt);
    reloadGoals();
    selectWithingsUserInPopup();
}

void OVUserPreferencesModule::initUserNameFields()
{
    const OVUser* user = selectedUser();
    m_firstNameTextField->setText(user ? user->firstName() : QString());
    m_lastNameTextField->setText(user ? user->lastName() : QString());
    // Setting the text by code does not trigger the validation, so it is run here. With no user
    // both names are empty and the warning shows.
    validateUserNames();
}

void OVUserPreferencesModule::updateGenderPopup()
{
    OVUser* user = selectedUser();
    if (!user)
        return;
    const int gender = user->gender();
    // The stored codes start at 1 and the popup at 0: code 2 selects index 1, and updateUserGender
    // adds the 1 back.
    if (gender == OVMaleGender || gender == OVFemaleGender)
        m_genderPopup->setCurrentIndex(gender - 1);
    else
        user->setGender(OVMaleGender);
}

void OVUserPreferencesModule::updateUserGender(int index)
{
    if (OVUser* user = selectedUser()) {
        user->setGender(index + 1);
        noteChangeOf(user);
    }
}

// Serves the picker as well as saveChanges, so an unchanged date returns early and does not enable
// Apply.
void OVUserPreferencesModule::updateBirthday()
{
    OVUser* user = selectedUser();
    const QDate date = m_birthdayPicker->date();
    if (!user || user->birthday().date() == date)
        return;
    const QDateTime birthday = user->birthday();
    // The picker has no time of day, so the stored one is kept: a birthday held at 12:00 stays at
    // 12:00 on the new day. A first birthday gets midnight.
    user->setBirthday(QDateTime(date, birthday.isValid() ? birthday.time() : QTime(0, 0)));
    noteChangeOf(user);
}

void OVUserPreferencesModule::updateUnitLabels()
{
    const bool imperial = usesImperialUnits();
    m_heightUnitLabel->setText(text(imperial ? "inch" : "cm"));
    m_weightUnitLabel->setText(text(imperial ? "lbs" : "kg"));
}

// Rebuilds the goal rows of the selected user in the order of the nutrients' sequence numbers.
// With no user the table stays empty.
void OVUserPreferencesModule::reloadGoals()
{
    const QSignalBlocker block(m_goalsTableView);
    m_goalsTableView->setRowCount(0);
    const OVUser* user = selectedUser();
    if (!user)
        return;
    QList<OVNutrientUserGoals*> goals = user->goals();
    // A goal without a description counts as 0 and so comes before those with positive numbers.
    // The stable sort keeps goals with equal numbers in the order the user holds them.
    const auto sequenceNumber = [](const OVNutrientUserGoals* goal) {
        const OVNutrientDescription* description = goal->nutrientDescription();
        return description ? description->sequenceNumber() : 0;
    };
    std::stable_sort(goals.begin(), goals.end(),
                     [&sequenceNumber](auto* a, auto* b) { return sequenceNumber(a) < sequenceNumber(b); });
    m_goalsTableView->setRowCount(static_cast<int>(goals.size()));
    for (int row = 0; row < goals.size(); ++row) {
        const OVNutrientUserGoals* goal = goals.at(row);
        const OVNutrientDescription* description = goal->nutrientDescription();
        auto* name = new QTableWidgetItem(description ? description->localizedName() : goal->nutrientKey());
        // Without the editable and selectable flags, the cell can only be read; the unit cell is
        // treated alike.
        name->setFlags(Qt::ItemIsEnabled);
        auto* amount = new QTableWidgetItem;
        amount->setData(Qt::EditRole, goal->goalValue());
        // The key travels with the cell, so goalEdited finds the goal without relying on the row
        // order.
        amount->setData(Qt::UserRole, goal->nutrientKey());
        amount->setTextAlignment(Qt::AlignRight | Qt::AlignVCenter);
        auto* unit = new QTableWidgetItem(description ? description->unit() : QString());
        unit->setFlags(Qt::ItemIsEnabled);
        m_goalsTableView->setItem(row, NutrientColumn, name);
        m_goalsTableView->setItem(row, AmountColumn, amount);
        m_goalsTableView->setItem(row, UnitColumn, unit);
    }
    // New cells start with the default flags, which allow editing. The name field still has the
    // state set by the last rights check, so the cells take theirs from it.
    setFieldsEnabled(m_firstNameTextField->isEnabled());
}

void OVUserPreferencesModule::goalEdited(QTableWidgetItem* item)
{
    OVUser* user = selectedUser();
    if (!user || item->column() != AmountColumn)
        return;
    const QString key = item->data(Qt::UserRole).toString();
    for (OVNutrientUserGoals* goal : user->goals()) {
        // A goal cannot be negative: an entry of -5 is stored as 0.
        if (goal->nutrientKey() == key)
            goal->setGoalValue(qMax(0.0, item->data(Qt::EditRole).toDouble()));
    }
    noteChangeOf(user);
}

// Shows the warning while either name is empty and reports whether both are filled. It stores
// nothing, so it can run on each keystroke.
bool OVUserPreferencesModule::validateUserNames()
{
    const bool valid = !m_firstNameTextField->text().isEmpty() && !m_lastNameTextField->text().isEmpty();
    m_warningLabel->setVisible(!valid);
    return valid;
}

void OVUserPreferencesModule::userNamesEdited()
{
    // Finishing a field stores the names only when both are filled. saveChanges calls
    // storeUserNames directly, and there each filled name is stored on its own.
    if (validateUserNames())
        storeUserNames();
}

// Writes the names that differ from the stored ones and reports whether any did. An empty field is
// skipped, so the user keeps the stored name.
bool OVUserPreferencesModule::storeUserNames()
{
    OVUser* user = selectedUser();
    if (!user)
        return false;
    bool changed = false;
    const QString firstName = m_firstNameTextField->text();
    if (!firstName.isEmpty() && firstName != user->firstName()) {
        user->setFirstName(firstName);
        changed = true;
    }
    const QString lastName = m_lastNameTextField->text();
    if (!lastName.isEmpty() && lastName != user->lastName()) {
        user->setLastName(lastName);
        changed = true;
    }
    if (changed) {
        // The row is relabelled in place, which leaves the list's selection and scroll position
        // alone.
        for (int row = 0; row < m_usersTableView->count(); ++row) {
            QListWidgetItem* item = m_usersTableView->item(row);
            if (item->data(Qt::UserRole).toLongLong() == user->userId())
                item->setText(user->completeName());
        }
        noteChangeOf(user);
    }
    return changed;
}

void OVUserPreferencesModule::storeNumber(QLineEdit* field, const QString& key)
{
    OVUser* user = selectedUser();
    // Only what the user typed is stored: a value merely shown, rounded, in the other unit stays as it is.
    if (!user || !field->isModified())
        return;
    const float value = NumberParsing::leadingLocalizedFloat(field->text());
    // Zero and below mean no value: typing 0 clears the stored number and leaves an empty field.
    const std::optional<float> stored = value > 0 ? std::optional<float>(value) : std::nullopt;
    user->setValue(key, stored ? QVariant(*stored) : QVariant());
    // Setting the text resets the field's modified flag. When saveChanges follows editingFinished,
    // the same entry is therefore not stored a second time.
    showNumber(field, stored);
    noteChangeOf(user);
}

void OVUserPreferencesModule::showNumber(QLineEdit* field, std::optional<float> value)
{
    // An absent value shows as an empty field, never as the value of the user shown before.
    field->setText(value ? Format::readableNumber(*value, 1) : QString());
}

// Stores what is still in the fields, for use before the selection moves, a user is exported or
// the window closes. The individual methods skip values that have not changed.
void OVUserPreferencesModule::saveChanges()
{
    // Without the view there are no fields to read.
    if (!m_firstNameTextField)
        return;
    storeUserNames();
    updateBirthday();
    storeNumber(m_heightTextField, QStringLiteral("prefHeight"));
    storeNumber(m_weightTextField, QStringLiteral("prefWeightGoal"));
    // Empty names were not stored, so the warning has nothing left to warn about.
    m_warningLabel->hide();
    // Switches Apply off even if it was waiting. A caller that needs to know must read the button
    // beforehand, as preferencesWindowShouldClose does.
    m_commitChangesButton->setEnabled(false);
}

void OVUserPreferencesModule::restoreDefaults()
{
    OVUser* user = selectedUser();
    if (!user)
        return;
    const QVariantMap defaults = OVDailyIntakeGoals();
    for (OVNutrientUserGoals* goal : user->goals()) {
        // A goal without a description keeps its value. A nutrient whose key is absent from the
        // defaults gets 0, the result of converting an empty QVariant.
        if (const OVNutrientDescription* description = goal->nutrientDescription())
            goal->setGoalValue(defaults.value(description->dailyIntakeGoalUserDefaultsKey()).toDouble());
    }
    // Setting the values on the goals does not touch the table, so it is filled again.
    reloadGoals();
    noteChangeOf(user);
}

void OVUserPreferencesModule::insertNewUser()
{
    // At the limit the method ends with an alert, before anything is saved or inserted.
    if (OVUserManager::numberOfUsersInContext(m_context) >= maximumNumberOfUsers) {
        Alert alert;
        alert.messageText = Format::string(text("OV_UserLimitReached"), {QVariant(maximumNumberOfUsers)});
        alert.buttons = {ControlTitle::localized(QStringLiteral("OK"))};
        Presenter::shared().runAlert(alert, m_usersTableView->window(), [](int) {});
        return;
    }
    saveChanges();
    OVUser* user = OVUser::insertNewUserIntoMOC(m_context);
    // The list needs the new row before setSelectedUser can highlight it.
    reloadUsers();
    setSelectedUser(user);
}

// Asks before deleting; the work is done in confirmationEnded. The main administrator is refused
// at once, whoever asks.
void OVUserPreferencesModule::deleteUser()
{
    OVUser* user = selectedUser();
    if (!user)
        return;
    Alert alert;
    if (user->userId() == mainAdministratorId) {
        alert.messageText = text("CannotDeleteMainAdmin");
        alert.buttons = {ControlTitle::localized(QStringLiteral("OK"))};
        Presenter::shared().runAlert(alert, m_usersTableView->window(), [](int) {});
        return;
    }
    alert.messageText = Format::string(text("OV_ConfirmDeleteUser"), {user->completeName()});
    alert.buttons = {ControlTitle::localized(QStringLiteral("OK")), ControlTitle::localized(QStringLiteral("Cancel"))};
    // The alert is answered later, and by then the user object may be gone. The ID is kept in
    // place of the pointer and looked up again.
    const qint64 userId = user->userId();
    Presenter::shared().runAlert(alert, m_usersTableView->window(),
                                 [this, userId](int button) { confirmationEnded(button, userId); });
}

void OVUserPreferencesModule::confirmationEnded(int button, qint64 userId)
{
    // Buttons count in the order they were given to the alert, so 0 is OK.
    if (button != 0)
        return;
    OVUser* user = OVUser::findUserWithId(userId, m_context);
    // The journal shows the current user: that one stays.
    if (!user || user == m_userManager->currentUser())
        return;
    OVUser::deleteUser(user, m_context);
    // The deleted user is no longer in the list, so the selection moves to the current user.
    reloadUsers();
}

// Opens a file dialog and returns at once; `chosen` runs later with the path, and not at all if
// the user cancels.
void OVUserPreferencesModule::openFilePanel(bool saving, const std::function<void(const QString&)>& chosen)
{
    auto* panel = new QFileDialog(m_usersTableView->window(), text(saving ? "OV_ExportUser" : "OV_ImportUser"));
    // Each call makes a new dialog, which would otherwise stay alive as a child of the window.
    panel->setAttribute(Qt::WA_DeleteOnClose);
    panel->setAcceptMode(saving ? QFileDialog::AcceptSave : QFileDialog::AcceptOpen);
    panel->setFileMode(saving ? QFileDialog::AnyFile : QFileDialog::ExistingFile);
    panel->setNameFilter(text("OV_UserDataFiles"));
    // Added to a name typed without an extension: "export" becomes "export.json".
    panel->setDefaultSuffix(QStringLiteral("json"));
    panel->setDirectory(QDir::homePath());
    if (saving && selectedUser())
        panel->selectFile(selectedUser()->completeName() + QStringLiteral(".json"));
    connect(panel, &QFileDialog::fileSelected, this, chosen);
    panel->open();
}

void OVUserPreferencesModule::exportSelectedUser(const QString& filePath)
{
    OVUser* user = selectedUser();
    if (!user)
        return;
    // Text still in the fields belongs in the exported file, so it is stored first.
    saveChanges();
    Error error;
    if (!OVUserImportController::exportUserData(user, filePath, &error))
        Presenter::shared().presentError(error, m_usersTableView->window());
}

void OVUserPreferencesModule::importUserFile(const QString& filePath)
{
    QFile file(filePath);
    Error error;
    OVUser* user = nullptr;
    // A file that cannot be opened gets an error in the importer's own domain and leaves the user
    // null, so both kinds of failure are shown in one place below.
    if (file.open(QIODevice::ReadOnly))
        user = OVUserImportController::importUserData(file.readAll(), m_context, &error);
    else
        error = Error(OVUserImportController::errorDomain, OVUserImportController::fileFormatNotValidCode,
                      Format::string(text("OV_UserImport_ReadFailed"), {filePath, file.errorString()}));
    if (!user) {
        Presenter::shared().presentError(error, m_usersTableView->window());
        return;
    }
    // Runs after a successful import but before the selection moves, so the text in the fields
    // goes to the user it was typed for.
    saveChanges();
    reloadUsers();
    setSelectedUser(user);
}

// The edits are already in the user object; this only tells the observers that the user's data
// changed.
void OVUserPreferencesModule::commitChanges()
{
    NotificationCenter::defaultCenter().postNotification(OVUser::userDataChangedNotification);
    m_commitChangesButton->setEnabled(false);
}

// Only a change to the current user gives Apply something to announce. Edits to other users are
// kept but leave the button as it is.
void OVUserPreferencesModule::noteChangeOf(OVUser* user)
{
    if (user && user == m_userManager->currentUser())
        m_commitChangesButton->setEnabled(true);
}

// Works out the rights from three facts, whether the current user is an administrator, whether the
// own data is selected and whether the lock is engaged, and applies them to the controls. It must
// run again whenever one of them changes.
void OVUserPreferencesModule::updateFieldsDependingOnSelectedUser()
{
    if (!m_usersTableView)
        return;
    const OVUser* current = m_userManager->currentUser();
    const bool admin = current && current->isAdmin();
    // The selection is tested first because no selection and no current user would both give -1
    // and pass for the own data.
    const bool own = selectedUser() && idOf(selectedUser()) == idOf(current);
    const OVUserRights rights = OVUserRights::forUsers(admin, own, m_lock.engaged());
    m_removeUserButton->setEnabled(rights.removeEnabled);
    m_addUserButton->setEnabled(rights.addEnabled);
    // Who may change a user's data may take it along; a new user comes in only where one may be added.
    m_exportUserButton->setEnabled(rights.fieldsEnabled && selectedUser());
    m_importUserButton->setEnabled(rights.addEnabled);
    m_changePasswordButton->setVisible(rights.changePasswordVisible);
    m_changePasswordButton->setEnabled(rights.changePasswordEnabled);
    setFieldsEnabled(rights.fieldsEnabled && selectedUser());
    m_withingsUserPopupButton->setEnabled(rights.fieldsEnabled && selectedUser());
    for (QWidget* field :
         std::initializer_list<QWidget*>{m_withingsEmailTextField, m_withingsPasswordTextField, m_withingsCheckButton})
        field->setEnabled(rights.scaleAccountEnabled);
    // An unset value means that the rights do not decide about the button, so it stays as it is.
    if (rights.unlockEnabled)
        m_unlockButton->setEnabled(*rights.unlockEnabled);
}

void OVUserPreferencesModule::setFieldsEnabled(bool enabled)
{
    for (QWidget* field :
         std::initializer_list<QWidget*>{m_firstNameTextField, m_lastNameTextField, m_birthdayPicker, m_genderPopup,
                                         m_heightTextField, m_weightTextField, m_restoreDefaultsButton})
        field->setEnabled(enabled);
    // New flags and colours also raise itemChanged, and goalEdited would then mark the user as
    // changed.
    const QSignalBlocker block(m_goalsTableView);
    const QColor colour = enabled ? QColor(Qt::black) : QColor(Qt::darkGray);
    for (int row = 0; row < m_goalsTableView->rowCount(); ++row) {
        // Relies on each row having its amount cell; reloadGoals fills all rows before it calls
        // this method.
        QTableWidgetItem* amount = m_goalsTableView->item(row, AmountColumn);
        // The table itself stays enabled, so a read-only list can still be scrolled.
        amount->setFlags(enabled ? Qt::ItemIsEnabled | Qt::ItemIsSelectable | Qt::ItemIsEditable : Qt::ItemIsEnabled);
        amount->setForeground(colour);
    }
}

// Asks the lock what a click on its button requires and then opens a sheet, shows an error or just
// updates the display.
void OVUserPreferencesModule::openUnlockPanel()
{
    // Qt toggles the button before clicked arrives. An engaged lock shows as checked, so a click
    // on it leaves the button unchecked, which means the user wants to open the lock.
    const bool nowOpen = !m_unlockButton->isChecked();
    const OVAdministratorLock::Outcome outcome = m_lock.lockButtonClicked(nowOpen);
    // An earlier password must not be waiting in the field when the sheet opens.
    m_passwordPanel->passwordTextField()->clear();
    switch (outcome.step) {
    // The button already looks open although the lock is not. Cancelling the sheet puts it back
    // through showLockState.
    case OVAdministratorLock::Step::AskForPassword:
        m_passwordPanel->open();
        break;
    case OVAdministratorLock::Step::ChooseNewPassword:
        m_enterPasswordPanel->reset();
        m_enterPasswordPanel->open();
        break;
    case OVAdministratorLock::Step::Failed:
        showLockFailure(outcome.error);
        break;
    default:
        showLockState();
        break;
    }
}

// Passes the typed password to the lock. The sheet closes when the lock opens or fails with an
// error; a wrong password leaves it open.
void OVUserPreferencesModule::passwordPanelOK()
{
    const OVAdministratorLock::Outcome outcome = m_lock.passwordEntered(m_passwordPanel->passwordTextField()->text());
    switch (outcome.step) {
    case OVAdministratorLock::Step::Unlocked:
        // accept() does not emit rejected, so passwordPanelCancel does not run and the lock stays
        // open.
        m_passwordPanel->accept();
        showLockState();
        break;
    case OVAdministratorLock::Step::Failed:
        m_passwordPanel->accept();
        showLockFailure(outcome.error);
        break;
    default: {
        Alert alert;
        alert.messageText = text("IncorrectPassword");
        alert.informativeText = text("Please_Try_Again");
        alert.buttons = {ControlTitle::localized(QStringLiteral("OK"))};
        Presenter::shared().runModalAlert(alert);
        // Ready for the next try.
        m_passwordPanel->passwordTextField()->selectAll();
        m_passwordPanel->passwordTextField()->setFocus();
        break;
    }
    }
}

void OVUserPreferencesModule::passwordPanelCancel()
{
    // The lock drops the pending request before its state is shown, which checks the button again
    // if the lock is still engaged.
    m_lock.cancel();
    showLockState();
}

// Passes both entries to the lock and closes the sheet once it is unlocked or has failed. An empty
// password or two different entries keep it open with the matching warning.
void OVUserPreferencesModule::enterPasswordOK()
{
    const OVAdministratorLock::Outcome outcome = m_lock.passwordChosen(
        m_enterPasswordPanel->enterPasswordText()->text(), m_enterPasswordPanel->enterConfirmPasswordText()->text());
    // Called for each outcome, so a warning from the try before disappears when it no longer
    // applies.
    m_enterPasswordPanel->showWarnings(outcome.step == OVAdministratorLock::Step::EmptyPassword,
                                       outcome.step == OVAdministratorLock::Step::PasswordsDoNotMatch);
    if (outcome.step == OVAdministratorLock::Step::Unlocked) {
        m_enterPasswordPanel->accept();
        showLockState();
    } else if (outcome.step == OVAdministratorLock::Step::Failed) {
        m_enterPasswordPanel->accept();
        showLockFailure(outcome.error);
    }
}

void OVUserPreferencesModule::enterPasswordCancel()
{
    m_lock.cancel();
    showLockState();
}

// Brings the button, its icon and the label in line with the lock, then the controls, since the
// rights depend on it.
void OVUserPreferencesModule::showLockState()
{
    const bool engaged = m_lock.engaged();
    // Checking by code emits no clicked signal, so openUnlockPanel is not run again.
    m_unlockButton->setChecked(engaged);
    m_unlockButton->setIcon(Icons::named(QLatin1String(engaged ? "changes-prevent" : "changes-allow")));
    m_unlockButton->setToolTip(text(engaged ? "OV_ClickLockToMakeChanges" : "OV_ClickUnlockToPreventChanges"));
    m_unlockLabel->setText(text(engaged ? "OV_ClickLockToMakeChanges" : "OV_ClickUnlockToPreventChanges"));
    updateFieldsDependingOnSelectedUser();
}

void OVUserPreferencesModule::showLockFailure(const Error& error)
{
    // The click has already toggled the button, so it is set to the lock's real state before the
    // error appears.
    showLockState();
    Presenter::shared().presentError(error, m_unlockButton->window());
}
