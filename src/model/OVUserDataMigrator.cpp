/*
 * Decides whether a store file is out of date and, if so, swaps it for a fresh copy of the shipped
 * store and runs a list of handlers over the old and the new one. Control passes from
 * migrateUserData() to the file swap, which opens both stores into m_oldStore and m_newStore, and
 * then to the handlers, which get the two contexts. The stores are held only during that call.
 * When the swap fails, the old file is moved back and no handler runs.
 */
#include "model/OVUserDataMigrator.h"

#include "model/OVCustomConsumedFoodsHandler.h"
#include "model/OVFood.h"
#include "model/OVMigrationStore.h"
#include "model/OVUserDataMigrationHandler.h"
#include "model/OVUserGoalsFromPrefsMigrationHandler.h"
#include "model/OVUserRecordsMigrationHandler.h"
#include "platform/foundation/Log.h"
#include "platform/store/FetchRequest.h"
#include "platform/store/ObjectContext.h"
#include "platform/store/Predicate.h"

#include <QFile>
#include <QFileInfo>

namespace {

const QStringList sidecarSuffixes = {QString(), QStringLiteral("-wal"), QStringLiteral("-shm")};

// A store file goes together with its write-ahead log, which may hold committed records.
bool moveStoreFile(const QString& from, const QString& to)
{
    // The first suffix is empty and stands for the store file itself. The sidecars exist only at
    // times, so a file that is not there is passed over and not counted as a failure.
    for (const QString& suffix : sidecarSuffixes) {
        if (!QFileInfo::exists(from + suffix))
            continue;
        // QFile::rename() does not overwrite, so a backup of an earlier upgrade has to go first.
        QFile::remove(to + suffix);
        if (!QFile::rename(from + suffix, to + suffix))
            return false;
    }
    return true;
}

bool copyFreshStore(const QString& from, const QString& to)
{
    if (from.isEmpty() || !QFile::copy(from, to))
        return false;
    // The copy takes on the permissions of its source; from a read-only shipped file it would come
    // out as a store nobody can write to.
    QFile::setPermissions(to, QFile::permissions(to) | QFile::ReadOwner | QFile::WriteOwner);
    return true;
}

const QString copyFailedLine = QStringLiteral("An error occured when copying files");

} // namespace

OVUserDataMigrator::OVUserDataMigrator(const QString& storePath, const QString& shippedStorePath)
    : m_currentDataStoreURL(storePath)
    , m_shippedStorePath(shippedStorePath)
{
    initMigrationHandlers();
}

OVUserDataMigrator::OVUserDataMigrator() = default;

// Defined here because the header only forward-declares OVMigrationStore, and destroying the
// unique_ptr members needs the complete type.
OVUserDataMigrator::~OVUserDataMigrator() = default;

OVUserDataMigrator::Factory OVUserDataMigrator::factory(const QString& shippedStorePath)
{
    return [shippedStorePath](const QString& storePath) {
        return std::make_unique<OVUserDataMigrator>(storePath, shippedStorePath);
    };
}

// The handlers run in the order of this list, not by identifier(): users must be in the new store
// before other records are linked to them.
void OVUserDataMigrator::initMigrationHandlers()
{
    m_migrationHandlers.push_back(std::make_unique<OVUserRecordsMigrationHandler>(1));
    m_migrationHandlers.push_back(std::make_unique<OVCustomConsumedFoodsHandler>(1));
    m_migrationHandlers.push_back(std::make_unique<OVUserDataMigrationHandler>(1));
    m_migrationHandlers.push_back(std::make_unique<OVUserGoalsFromPrefsMigrationHandler>(1));
}

// Only codes above highestCustomFoodCode count, so custom foods do not tip the comparison in
// needsDataMigration(). A failed count reads as 0.
int OVUserDataMigrator::getFoodCountInContext(store::ObjectContext* context)
{
    store::FetchRequest request(OVFood::entityName);
    request.predicate = store::Predicate::format(QStringLiteral("foodCode > %@"), {OVFood::highestCustomFoodCode});
    return context->count(request).value_or(0);
}

bool OVUserDataMigrator::needsDataMigration()
{
    const store::ObjectModel* storeModel = m_versions.compatibleModel(m_currentDataStoreURL);
    const store::ObjectModel* shippedModel =
        m_shippedStorePath.isEmpty() ? nullptr : m_versions.compatibleModel(m_shippedStorePath);
    if (storeModel && shippedModel) {
        const auto oldStore = OVMigrationStore::open(m_currentDataStoreURL, storeModel, true);
        const auto shippedStore = OVMigrationStore::open(m_shippedStorePath, shippedModel, true);
        if (oldStore && shippedStore &&
            getFoodCountInContext(oldStore->context()) < getFoodCountInContext(shippedStore->context()))
            return true;
    }
    // Reached when the food counts give no reason to upgrade: 900 foods against 1000 shipped has
    // already returned true, 1000 against 1000 leaves it to the model. A null storeModel also
    // differs from the current model and gives true.
    return storeModel != &m_versions.currentModel();
}

void OVUserDataMigrator::migrateUserData()
{
    if (!replaceOldStoreAndCreateContexts())
        return;
    runHandlers();
    // Both stores are let go here, before the caller opens the file at the same path.
    m_oldStore.reset();
    m_newStore.reset();
}

bool OVUserDataMigrator::replaceOldStoreAndCreateContexts()
{
    if (!moveStoreFile(m_currentDataStoreURL, backupStorePath())) {
        // The move may have stopped halfway, with the store file gone and its log still in place;
        // moving back what reached the backup path brings them together again.
        moveStoreFile(backupStorePath(), m_currentDataStoreURL);
        Log::warning(lcModel, copyFailedLine);
        return false;
    }
    if (!copyFreshStore(m_shippedStorePath, m_currentDataStoreURL)) {
        QFile::remove(m_currentDataStoreURL);
        moveStoreFile(backupStorePath(), m_currentDataStoreURL);
        Log::warning(lcModel, copyFailedLine);
        return false;
    }
    Log::info(lcModel, QStringLiteral("copied the new store successfully"));
    m_oldStore = OVMigrationStore::open(backupStorePath(), m_versions.compatibleModel(backupStorePath()), true);
    m_newStore =
        OVMigrationStore::open(m_currentDataStoreURL, m_versions.compatibleModel(m_currentDataStoreURL), false);
    return true;
}

bool OVUserDataMigrator::runHandlers()
{
    // The swap reports success even when a store did not open, so the pointers are checked here.
    if (!m_oldStore || !m_newStore)
        return false;
    // A handler that does not apply is skipped; the first one that fails ends the run.
    for (const auto& handler : m_migrationHandlers) {
        if (handler->canHandleMigration(currentApplicationDataVersion()) &&
            !handler->handleMigration(m_oldStore->context(), m_newStore->context()))
            return false;
    }
    return true;
}
