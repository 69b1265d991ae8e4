/*
 * Shows the food databases in a table and lets the user switch them on or off, delete them and
 * import new ones. reload() fills m_databases and the table rows together, so a row number is also
 * an index into the list, and selection, check marks and deletion all rely on that. An import runs
 * on a worker thread: importDatabaseFile() locks the buttons and starts it, and done() undoes this
 * back on the module's thread. A non-null m_importThread is the mark of a running import in
 * between.
 */
#include "preferences/ui/OVFoodPreferencesModule.h"

#include "fooddatabases/OVFoodDatabaseRemoval.h"
#include "model/ManagedObjectAdditions.h"
#include "model/OVChangesManager.h"
#include "model/OVFoodDatabase.h"
#include "platform/foundation/Format.h"
#include "platform/foundation/Log.h"
#include "platform/foundation/Presenter.h"
#include "platform/foundation/StringTable.h"
#include "platform/store/ObjectContext.h"
#include "platform/ui/ControlTitle.h"
#include "platform/ui/Icons.h"

#include <QCoreApplication>
#include <QDesktopServices>
#include <QFileDialog>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QProgressBar>
#include <QPushButton>
#include <QTableWidget>
#include <QThread>
#include <QUrl>
#include <QVBoxLayout>

#include <exception>

namespace {

QString text(const char* key)
{
    return StringTable::localizedString(QString::fromLatin1(key));
}

enum Column
{
    ActiveColumn,
    NameColumn,
    ColumnCount
};

} // namespace

OVFoodPreferencesModule::OVFoodPreferencesModule(store::ObjectContext* context, Application application)
    : m_context(context)
    , m_application(std::move(application))
{}

OVFoodPreferencesModule::~OVFoodPreferencesModule()
{
    // The worker hands its result to this module and waits until it was handled: hand it over, then let the
    // worker finish.
    const QPointer<QThread> worker = m_importThread;
    // A plain wait() would deadlock, since the worker is blocked until done() has run on this very
    // thread. Each round waits up to 10 ms and then delivers the queued calls to this object. The
    // local copy of the pointer is needed because done() clears m_importThread while the thread is
    // still finishing.
    while (worker && !worker->wait(10))
        QCoreApplication::sendPostedEvents(this, QEvent::MetaCall);
}

QString OVFoodPreferencesModule::title() const
{
    return text("OV_Prefs_FoodDatabases");
}

QIcon OVFoodPreferencesModule::icon() const
{
    return Icons::named(QStringLiteral("orvella-fooddatabases"));
}

QWidget* OVFoodPreferencesModule::loadView()
{
    auto* view = new QWidget;
    view->setObjectName(QStringLiteral("foodDatabasesPreferencesView"));
    auto* layout = new QVBoxLayout(view);
    layout->setContentsMargins(24, 20, 24, 20);
    m_databasesTableView = new QTableWidget(0, ColumnCount, view);
    m_databasesTableView->setObjectName(QStringLiteral("databasesTableView"));
    m_databasesTableView->setHorizontalHeaderLabels({text("OV_FoodDatabaseActive"), text("OV_FoodDatabaseName")});
    m_databasesTableView->verticalHeader()->hide();
    m_databasesTableView->setSelectionBehavior(QAbstractItemView::SelectRows);
    m_databasesTableView->setSelectionMode(QAbstractItemView::SingleSelection);
    m_databasesTableView->setEditTriggers(QAbstractItemView::NoEditTriggers);
    m_databasesTableView->horizontalHeader()->setSectionResizeMode(NameColumn, QHeaderView::Stretch);
    m_databasesTableView->setMinimumSize(480, 240);
    layout->addWidget(m_databasesTableView);
    connect(m_databasesTableView, &QTableWidget::itemSelectionChanged, this,
            &OVFoodPreferencesModule::selectionChanged);
    // cellChanged is also emitted when code sets an item, which is why reload() blocks the table's
    // signals.
    connect(m_databasesTableView, &QTableWidget::cellChanged, this, &OVFoodPreferencesModule::activeFlagChanged);

    auto* buttons = new QHBoxLayout;
    m_importButton =
        new QPushButton(Icons::named(QStringLiteral("document-open")), text("OV_ImportFoodDatabase"), view);
    m_deleteFoodDatabaseButton =
        new QPushButton(Icons::named(QStringLiteral("list-remove")), text("OV_DeleteFoodDatabase"), view);
    m_downloadButton =
        new QPushButton(Icons::named(QStringLiteral("internet-web-browser")), text("OV_DownloadDatabases"), view);
    m_translateButton = new QPushButton(text("OV_TranslateFoodNames"), view);
    m_progressIndicator = new QProgressBar(view);
    // An empty range turns the bar into a busy indicator, as the import reports no amount of
    // progress.
    m_progressIndicator->setRange(0, 0);
    m_progressIndicator->setMaximumWidth(80);
    m_progressIndicator->hide();
    buttons->addWidget(m_importButton);
    buttons->addWidget(m_deleteFoodDatabaseButton);
    buttons->addWidget(m_progressIndicator);
    buttons->addStretch(1);
    buttons->addWidget(m_translateButton);
    buttons->addWidget(m_downloadButton);
    layout->addLayout(buttons);
    connect(m_translateButton, &QPushButton::clicked, this,
            [this] { m_application.translateFoodNames(m_databasesTableView->window()); });
    connect(m_importButton, &QPushButton::clicked, this, &OVFoodPreferencesModule::importNewDatabase);
    connect(m_deleteFoodDatabaseButton, &QPushButton::clicked, this, &OVFoodPreferencesModule::deleteFoodDatabase);
    connect(m_downloadButton, &QPushButton::clicked, this, &OVFoodPreferencesModule::downloadDatabases);
    reloadOnStoreChanges(m_context, [this] { reload(); });
    // reload() tests only the table pointer but goes on to use the delete button, so the first
    // call has to come after both exist.
    reload();
    return view;
}

void OVFoodPreferencesModule::willBeDisplayed()
{
    reload();
}

// A failed fetch counts as an empty list and empties the table. Before the view exists only
// m_databases is refreshed.
void OVFoodPreferencesModule::reload()
{
    const auto records = ManagedObjectAdditions::fetchEntity(OVFoodDatabase::entityName);
    m_databases = store::recordsAs<OVFoodDatabase>(records.value_or(ManagedObjectAdditions::Records()));
    if (!m_databasesTableView)
        return;
    // Without the blocker each setItem() would reach activeFlagChanged() and write the flag just
    // read back into the record. It also holds back the selection signal, so selectionChanged() is
    // called by hand at the end.
    const QSignalBlocker blocker(m_databasesTableView);
    m_databasesTableView->clearSelection();
    m_databasesTableView->setRowCount(static_cast<int>(m_databases.size()));
    for (int row = 0; row < m_databases.size(); ++row) {
        OVFoodDatabase* database = m_databases.at(row);
        auto* active = new QTableWidgetItem;
        // The check mark can be clicked although edit triggers are off, because toggling it needs
        // only these flags and no editor.
        active->setFlags(Qt::ItemIsUserCheckable | Qt::ItemIsEnabled | Qt::ItemIsSelectable);
        active->setCheckState(database->active() ? Qt::Checked : Qt::Unchecked);
        m_databasesTableView->setItem(row, ActiveColumn, active);
        m_databasesTableView->setItem(row, NameColumn, new QTableWidgetItem(database->name()));
    }
    selectionChanged();
}

// Returns null when no row is selected; value() also gives null for a row beyond the list. Needs
// the view.
OVFoodDatabase* OVFoodPreferencesModule::selectedDatabase() const
{
    const QModelIndexList rows = m_databasesTableView->selectionModel()->selectedRows();
    return rows.isEmpty() ? nullptr : m_databases.value(rows.constFirst().row());
}

void OVFoodPreferencesModule::selectDatabaseAtRow(int row)
{
    m_databasesTableView->selectRow(row);
}

// Deleting needs a selected database that is not a default one, and no running import.
void OVFoodPreferencesModule::selectionChanged()
{
    const OVFoodDatabase* database = selectedDatabase();
    m_deleteFoodDatabaseButton->setEnabled(database && !database->isDefault() && !isImporting());
}

// A change in the name column, or in a row without a database, is ignored.
void OVFoodPreferencesModule::activeFlagChanged(int row, int column)
{
    OVFoodDatabase* database = m_databases.value(row);
    if (column != ActiveColumn || !database)
        return;
    database->setActive(m_databasesTableView->item(row, column)->checkState() == Qt::Checked);
}

void OVFoodPreferencesModule::deleteFoodDatabase()
{
    // The test is repeated here because this method is public and can be called without the
    // button.
    const OVFoodDatabase* database = selectedDatabase();
    if (!database || database->isDefault())
        return;
    Alert alert;
    alert.messageText = Format::string(text("OV_ConfirmDeleteFoodDB"), {database->name()});
    alert.buttons = {ControlTitle::localized(QStringLiteral("OK")), ControlTitle::localized(QStringLiteral("Cancel"))};
    Presenter::shared().runAlert(alert, m_databasesTableView->window(),
                                 [this](int button) { confirmationEnded(button); });
}

void OVFoodPreferencesModule::confirmationEnded(int button)
{
    // The selection is read again because a store change may have reloaded the table while the
    // alert was open. reload() clears the selection, so in that case nothing is deleted. Button 0
    // is OK, the first in the alert's list.
    OVFoodDatabase* database = selectedDatabase();
    if (button != 0 || !database)
        return;
    Error error;
    // The answer has three states: no value means the lookup failed and error says why, true
    // refuses the deletion with a warning, and false lets it go ahead.
    const std::optional<bool> used = OVFoodDatabaseRemoval::isUsedInJournal(database, m_context, &error);
    if (!used) {
        Presenter::shared().presentError(error, m_databasesTableView->window());
        return;
    }
    if (*used) {
        Alert alert;
        alert.messageText = text("OV_DeleteFoodDBWarning");
        alert.style = Alert::Style::Critical;
        Presenter::shared().runModalAlert(alert);
        return;
    }
    OVFoodDatabase::deleteFoodDatabase(database, m_context);
    // m_databases still holds the pointer to the deleted record until the list is fetched again.
    reload();
}

void OVFoodPreferencesModule::downloadDatabases()
{
    QDesktopServices::openUrl(QUrl(text("OV_DownloadDBs_URL")));
}

// open() returns at once; the chosen path arrives later through fileSelected, and the panel
// deletes itself when closed. Cancelling emits no fileSelected, so no import starts.
void OVFoodPreferencesModule::importNewDatabase()
{
    auto* panel = new QFileDialog(m_databasesTableView->window(), text("OVSelectDBFile"));
    panel->setAttribute(Qt::WA_DeleteOnClose);
    panel->setWindowModality(Qt::ApplicationModal);
    panel->setFileMode(QFileDialog::ExistingFile);
    panel->setNameFilter(QStringLiteral("%1 (*.%2)").arg(text("OV_FoodDatabaseFiles"), databaseFileType));
    connect(panel, &QFileDialog::fileSelected, this, &OVFoodPreferencesModule::importDatabaseFile);
    panel->open();
}

void OVFoodPreferencesModule::importDatabaseFile(const QString& path)
{
    // There is room for one worker only, so a second file is ignored while an import runs.
    if (path.isEmpty() || isImporting())
        return;
    Log::debug(lcPreferences, QStringLiteral("DB filename: %1").arg(path));
    m_progressIndicator->show();
    m_importButton->setEnabled(false);
    // Disabled directly because isImporting() is still false here; once the thread is set,
    // selectionChanged() keeps the button off.
    m_deleteFoodDatabaseButton->setEnabled(false);
    // Has to be paired with enableLogging(), which done() calls for every outcome, before any
    // early return.
    if (OVChangesManager* changes = OVChangesManager::forContext(m_context))
        changes->disableLogging();
    // Both pointers are taken here, on the module's thread, so the worker uses its own copies and
    // does not read m_context.
    store::ObjectContext* mainContext = m_context;
    store::StoreCoordinator* coordinator = &m_context->coordinator();
    m_importThread = QThread::create([this, path, coordinator, mainContext] {
        Error error;
        OVFoodDatabaseFileImport::Outcome outcome = OVFoodDatabaseFileImport::Outcome::Failed;
        // An exception leaving the thread's function would end the program. A std::exception is
        // turned into an error instead, and outcome keeps its initial Failed, so done() runs as
        // after any other failure.
        try {
            outcome = OVFoodDatabaseFileImport::importFoods(path, *coordinator, mainContext, &error);
        } catch (const std::exception& exception) {
            Log::warning(lcPreferences, QString::fromUtf8(exception.what()));
            error = Error(OVFoodDatabaseFileImport::errorDomain, 0, text("OV_FoodDBImportFailed"));
        }
        // Runs done() on the module's thread and holds the worker until it returns. The module
        // therefore stays in place for the worker during the call, and the destructor has to keep
        // delivering such calls while it waits.
        QMetaObject::invokeMethod(
            this, [this, outcome, error] { done(outcome, error); }, Qt::BlockingQueuedConnection);
    });
    // The thread object deletes itself through the event loop after it finished; done() has
    // dropped the pointer to it by then.
    connect(m_importThread, &QThread::finished, m_importThread, &QObject::deleteLater);
    m_importThread->start();
}

// The steps that must happen even without a window come first: logging goes on again, the import
// mark is cleared and, after a successful import, the food codes are fixed. Without a view it
// stops there and importFinished() is not emitted.
void OVFoodPreferencesModule::done(OVFoodDatabaseFileImport::Outcome outcome, const Error& error)
{
    if (OVChangesManager* changes = OVChangesManager::forContext(m_context))
        changes->enableLogging();
    // Cleared before selectionChanged() and importFinished(), so the delete button can come back
    // and a listener may start the next import.
    m_importThread = nullptr;
    if (outcome == OVFoodDatabaseFileImport::Outcome::Imported)
        m_application.fixFoodCodes();
    // The window went while the worker ran (the application quits).
    if (!hasView())
        return;
    m_progressIndicator->hide();
    m_importButton->setEnabled(true);
    QWidget* window = m_databasesTableView->window();
    switch (outcome) {
    case OVFoodDatabaseFileImport::Outcome::Imported:
        reload();
        break;
    case OVFoodDatabaseFileImport::Outcome::NoDatabase: {
        Alert alert;
        alert.messageText = text("OVFoodDBImport_NoDatabase");
        alert.style = Alert::Style::Critical;
        Presenter::shared().runAlert(alert, window, {});
        break;
    }
    case OVFoodDatabaseFileImport::Outcome::Failed:
        Log::warning(lcPreferences, error.localizedDescription());
        Presenter::shared().presentError(error, window);
        break;
    }
    // Needed after NoDatabase and Failed, where no reload() took place and the row still selected
    // should get its delete button back.
    selectionChanged();
    emit importFinished();
}
