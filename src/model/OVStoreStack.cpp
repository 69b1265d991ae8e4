/*
 * Builds the store stack on demand, each layer pulling in the one below it: asking for the context
 * makes the coordinator, and that makes the model. Making the coordinator also prepares the folder
 * and the store file, runs the data migration on a file copied from the previous installation,
 * opens the store and starts listening for damage reports. These steps run in a fixed order, since
 * each relies on what the earlier ones left on disk or in the members.
 */
#include "model/OVStoreStack.h"

#include "model/OVDataModel.h"
#include "platform/foundation/Format.h"
#include "platform/foundation/Log.h"
#include "platform/foundation/Presenter.h"
#include "platform/foundation/ProgressScope.h"
#include "platform/foundation/StringTable.h"
#include "platform/store/ObjectContext.h"
#include "platform/store/StoreCoordinator.h"
#include "platform/store/StoreDamageReport.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <optional>

namespace {

// Not owned: whoever installs a stack keeps it alive, and its destructor clears this pointer.
OVStoreStack* sharedStack = nullptr;

const QString storeFileName = QStringLiteral("Orvella.orvelladata");

QString userInfoText(const Error& error)
{
    QStringList entries;
    // Two entries a and b come out as {a = 1; b = 2}.
    for (auto it = error.userInfo().cbegin(); it != error.userInfo().cend(); ++it)
        entries.append(QStringLiteral("%1 = %2").arg(it.key(), it.value().toString()));
    return QStringLiteral("{%1}").arg(entries.join(QStringLiteral("; ")));
}

void logAndPresent(const Error& error)
{
    Log::warning(lcModel, error.description());
    Log::warning(lcModel, userInfoText(error));
    Presenter::shared().presentError(error);
}

// Copies a store file together with its write-ahead log, if one is beside it, and makes the copy writable (a
// shipped store may be installed read-only).
bool copyStoreFile(const QString& source, const QString& destination)
{
    // QFile::copy does not overwrite, so an existing destination makes this fail and stays as it
    // was.
    if (!QFile::copy(source, destination))
        return false;
    // The log can hold committed changes that are not yet in the main file, so a copy without it
    // could lack the latest data.
    const QString sourceLog = source + QStringLiteral("-wal");
    if (QFileInfo::exists(sourceLog) && !QFile::copy(sourceLog, destination + QStringLiteral("-wal"))) {
        // provideStoreFile looks just at whether the main file exists. Left in place, this partial
        // copy would pass for a complete store on the next start.
        QFile::remove(destination);
        return false;
    }
    QFile::setPermissions(destination, QFile::permissions(destination) | QFile::ReadOwner | QFile::WriteOwner);
    QFile::setPermissions(destination + QStringLiteral("-wal"),
                          QFile::permissions(destination + QStringLiteral("-wal")) | QFile::ReadOwner |
                              QFile::WriteOwner);
    return true;
}

} // namespace

OVStoreStack::OVStoreStack(Configuration configuration)
    : m_configuration(std::move(configuration))
{}

OVStoreStack::~OVStoreStack()
{
    // Destroying a stack that is not the installed one must leave the installed one in place.
    if (sharedStack == this)
        sharedStack = nullptr;
}

OVStoreStack& OVStoreStack::shared()
{
    // setShared must have been called with a live stack before this.
    Q_ASSERT_X(sharedStack, "OVStoreStack::shared", "no store stack installed");
    return *sharedStack;
}

void OVStoreStack::setShared(OVStoreStack* stack)
{
    sharedStack = stack;
}

QString OVStoreStack::applicationSupportFolder() const
{
    return QDir(m_configuration.applicationSupportRoot).filePath(QStringLiteral("Orvella 2.0"));
}

QString OVStoreStack::storeFilePath() const
{
    return QDir(applicationSupportFolder()).filePath(storeFileName);
}

QString OVStoreStack::previousInstallationDataFilePath() const
{
    return QDir(m_configuration.applicationSupportRoot).filePath(QStringLiteral("Orvella/") + storeFileName);
}

bool OVStoreStack::previousInstallationFound() const
{
    return QFileInfo::exists(previousInstallationDataFilePath());
}

store::ObjectModel& OVStoreStack::managedObjectModel()
{
    if (!m_model)
        m_model = m_configuration.modelFactory ? m_configuration.modelFactory() : OVDataModel::createCurrentModel();
    return *m_model;
}

store::StoreCoordinator& OVStoreStack::persistentStoreCoordinator()
{
    if (!m_coordinator) {
        // The whole path: on a new account even the XDG data folder may not exist yet.
        QDir().mkpath(applicationSupportFolder());
        m_copiedFromPreviousInstallation = false;
        // The file has to be in place before addStore runs, because addStore creates a new store
        // when it finds none.
        provideStoreFile();
        // The migrator works on the file by its path, so it runs before the coordinator opens the
        // same file.
        if (m_copiedFromPreviousInstallation)
            upgradeCopiedStore();
        // Set before addStore and watchForDamage, which both use the member. It is kept even if
        // the store cannot be added, so later calls return it without another attempt.
        m_coordinator =
            std::make_unique<store::StoreCoordinator>(managedObjectModel(), OVDataModel::createOlderModels());
        addStore();
        watchForDamage();
    }
    return *m_coordinator;
}

store::ObjectContext* OVStoreStack::managedObjectContext()
{
    if (!m_context)
        m_context = std::make_unique<store::ObjectContext>(persistentStoreCoordinator());
    return m_context.get();
}

store::UndoManager* OVStoreStack::undoManager()
{
    return &managedObjectContext()->undoManager();
}

void OVStoreStack::saveAction()
{
    Log::debug(lcModel, QStringLiteral("."));
    store::ObjectContext* context = managedObjectContext();
    if (!context || !context->hasChanges())
        return;
    Log::debug(lcModel, QStringLiteral("*"));
    Error error;
    if (!context->save(&error))
        logAndPresent(error);
}

void OVStoreStack::provideStoreFile()
{
    const QString storePath = storeFilePath();
    if (QFileInfo::exists(storePath))
        return;
    Log::info(lcModel, QStringLiteral("No orvelladata file found in Application Support Folder..."));
    if (previousInstallationFound()) {
        if (copyStoreFile(previousInstallationDataFilePath(), storePath)) {
            Log::info(lcModel, QStringLiteral("Copied the previous installation data file successfully!"));
            m_copiedFromPreviousInstallation = true;
        } else {
            Log::warning(lcModel, QStringLiteral("Copying of the previous installation data file failed!"));
        }
        // Finding a previous installation settles the source: the shipped store is not tried, even
        // when the copy failed.
        return;
    }
    if (!m_configuration.shippedStorePath.isEmpty() && copyStoreFile(m_configuration.shippedStorePath, storePath))
        Log::info(lcModel, QStringLiteral("Copy successful."));
    else
        Log::warning(lcModel,
                     QStringLiteral("Copy failed, no orvelladata file in Application Bundle. Creating new orvella data "
                                    "file without food databank."));
}

void OVStoreStack::upgradeCopiedStore()
{
    if (!m_configuration.migratorFactory)
        return;
    try {
        // The factory gets the path of the new copy, so the previous installation's own file is
        // not what is migrated.
        std::unique_ptr<OVUserDataMigrator> migrator = m_configuration.migratorFactory(storeFilePath());
        if (!migrator || !migrator->needsDataMigration())
            return;
        // Created after the check above, so no progress message appears when there is nothing to
        // migrate.
        ProgressScope sheet(StringTable::localizedString(QStringLiteral("Migration_ProgressMessage")));
        migrator->migrateUserData();
    } catch (const std::exception& exception) {
        // The failure is logged and goes no further; the caller continues and opens the copied
        // file as it now is.
        Log::warning(lcModel, QString::fromUtf8(exception.what()));
    }
}

// The first damage any context finds is told on the main thread, once, whichever fetch or save came upon it.
void OVStoreStack::watchForDamage()
{
    store::StoreDamageReport& report = m_coordinator->damageReport();
    // With the report as context object, Qt runs the lambda in the report's thread, even if the
    // signal is emitted from another one, and drops the connection when the report is destroyed.
    QObject::connect(&report, &store::StoreDamageReport::damaged, &report, [](const QString& storePath) {
        Alert alert;
        alert.messageText =
            Format::string(StringTable::localizedString(QStringLiteral("OV_Store_Damaged")), {storePath});
        alert.informativeText = StringTable::localizedString(QStringLiteral("OV_Store_Damaged_Info"));
        alert.style = Alert::Style::Critical;
        Presenter::shared().runAlert(alert, nullptr, {});
    });
}

void OVStoreStack::addStore()
{
    // The sheet shows from the moment the store is being created or upgraded until it is open.
    std::optional<ProgressScope> sheet;
    store::StoreOptions options;
    options.migrateAutomatically = true;
    // The callback holds a reference to the local variable, so it must not be called after this
    // method returns. When it is not called, no sheet is shown.
    options.willBuildStore = [&sheet] {
        sheet.emplace(StringTable::localizedString(QStringLiteral("Migration_ProgressMessage")));
    };
    Error error;
    const bool added = m_coordinator->addStore(storeFilePath(), options, &error);
    // Closes the sheet before an error is presented, so that the two are not on screen together.
    sheet.reset();
    if (!added) {
        Presenter::shared().presentError(error);
        Log::critical(lcModel, userInfoText(error));
    }
}
