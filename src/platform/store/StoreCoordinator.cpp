/*
 * Opens, creates or upgrades the store file and then supplies connections to it. addStore()
 * chooses between createStore() and openExistingStore(), and the latter inspects the file,
 * compares model versions and either checks the tables or calls migrate(). The path, which is also
 * the sign that a store is open, is set only after all of this has succeeded. A current store
 * opened for writing leaves its connection in m_idle, where newConnection() looks first before it
 * opens another.
 */
#include "platform/store/StoreCoordinator.h"

#include "platform/store/PlannerStatistics.h"
#include "platform/store/StoreError.h"
#include "platform/store/StoreFileInspector.h"
#include "platform/store/StoreSchema.h"

#include <SQLiteCpp/Database.h>
#include <SQLiteCpp/Exception.h>
#include <SQLiteCpp/Statement.h>
#include <SQLiteCpp/Transaction.h>

#include <QDir>
#include <QFile>
#include <QFileInfo>

namespace store {

namespace {

// How long SQLite retries on a lock held by another connection before the statement fails as busy.
constexpr int busyTimeoutMilliseconds = 5000;

QString displayName(const QString& path)
{
    return QDir::toNativeSeparators(path);
}

// Deleting before inserting leaves one row for the key whether or not it existed. Both callers run
// this inside their transaction, so no other connection sees the moment without the row.
void writeMetadata(SQLite::Database& database, const QString& key, const QString& value)
{
    SQLite::Statement remove(
        database, QStringLiteral("DELETE FROM \"%1\" WHERE \"key\" = ?").arg(StoreSchema::metadataTable).toStdString());
    remove.bind(1, key.toStdString());
    remove.exec();
    SQLite::Statement insert(database, QStringLiteral("INSERT INTO \"%1\" (\"key\", \"value\") VALUES (?, ?)")
                                           .arg(StoreSchema::metadataTable)
                                           .toStdString());
    insert.bind(1, key.toStdString());
    insert.bind(2, value.toStdString());
    insert.exec();
}

// The journal mode is stored in the file, so a store already in this mode is left alone. SQLite
// cannot switch to it inside a transaction, so callers do this before beginning one or after
// committing it.
void useWriteAheadLog(SQLite::Database& database)
{
    const std::string mode = database.execAndGet("PRAGMA journal_mode").getString();
    if (mode != "wal")
        database.exec("PRAGMA journal_mode = WAL");
}

// A store opened or upgraded without the planner's statistics gets them now, not only when a connection closes:
// its first queries take the narrow index already. A failure leaves it to the planner's guesses until the next
// open; so does a store another program is writing, which is not waited for long. The connection is the
// opening's own and ends right after.
void gatherMissingStatistics(SQLite::Database& database, PlannerStatistics::Check check)
{
    // The short timeout stays on the connection afterwards; keepForFirstContext() sets the usual
    // one again before a context gets it.
    constexpr int statisticsBusyTimeoutMilliseconds = 200;
    try {
        database.setBusyTimeout(statisticsBusyTimeoutMilliseconds);
        PlannerStatistics::gatherMissing(database, check);
    } catch (const SQLite::Exception&) {
    }
}

// Whether the entity's table has the column of that name; for an empty name whether the table exists.
std::function<bool(const QString&)> columnTest(SQLite::Database& database, const EntityDescription& entity)
{
    // The table name is copied but the database is held by reference, so the test may be used only
    // while that connection is open.
    return [&database, table = entity.tableName()](const QString& column) {
        return StoreFileInspector::hasColumn(database, table, column);
    };
}

} // namespace

StoreCoordinator::StoreCoordinator(const ObjectModel& model, std::vector<std::unique_ptr<ObjectModel>> olderModels)
    : m_model(model)
    , m_olderModels(std::move(olderModels))
{}

// Defined here, where SQLite::Database is a complete type, as the unique_ptr that holds the idle
// connection needs for deleting it.
StoreCoordinator::~StoreCoordinator() = default;

const ModelLayout& StoreCoordinator::layout() const
{
    // No lock guards this first construction. addStore() calls layout() before a store is open, so
    // contexts on other threads find it already made.
    if (!m_layout)
        m_layout = std::make_unique<ModelLayout>(m_model);
    return *m_layout;
}

std::unique_ptr<SQLite::Database> StoreCoordinator::openWritable(const QString& path, bool create)
{
    // A connection is used by one thread only, so it needs no mutex of its own.
    int flags = SQLite::OPEN_READWRITE | SQLite::OPEN_NOMUTEX;
    // Without this flag SQLite refuses to open a missing file instead of leaving a new, empty one
    // behind.
    if (create)
        flags |= SQLite::OPEN_CREATE;
    return std::make_unique<SQLite::Database>(QFile::encodeName(path).toStdString(), flags, busyTimeoutMilliseconds);
}

bool StoreCoordinator::addStore(const QString& path, const StoreOptions& options, Error* error)
{
    // A coordinator takes one store in its life, since nothing clears m_path again. After a failed
    // call the path is still empty, so addStore() may be tried once more.
    if (hasStore()) {
        StoreError::report(error,
                           StoreError::make(StoreError::AlreadyAdded,
                                            QStringLiteral("A store is already open (“%1”).").arg(displayName(m_path)),
                                            m_path));
        return false;
    }
    layout();
    const QFileInfo file(path);
    bool added = false;
    // A file of zero bytes holds no store yet and goes the same way as a missing one: it is built
    // in place, unless the opening is read-only.
    if (file.exists() && file.size() > 0) {
        added = openExistingStore(path, options, error);
    } else if (options.readOnly) {
        StoreError::report(
            error, StoreError::make(StoreError::CannotOpen,
                                    QStringLiteral("The store “%1” does not exist.").arg(displayName(path)), path));
    } else {
        willBuildStore(options);
        added = createStore(path, error);
    }
    if (added) {
        // The absolute path keeps later connections on the same file even if the working directory
        // changes.
        m_path = file.absoluteFilePath();
        m_options = options;
    }
    return added;
}

bool StoreCoordinator::createStore(const QString& path, Error* error)
{
    // Has to be asked before the open below, which creates the file.
    const bool existed = QFileInfo::exists(path);
    try {
        std::unique_ptr<SQLite::Database> database = openWritable(path, true);
        useWriteAheadLog(*database);
        SQLite::Transaction transaction(*database);
        for (const QString& statement : StoreSchema::creationStatements(m_model))
            database->exec(statement.toStdString());
        // The version and the new UUID are committed together with the tables, so a creation that
        // breaks off leaves no store with only some of them.
        const StoreMetadata metadata{m_model.version(), QUuid::createUuid()};
        writeMetadata(*database, QStringLiteral("modelVersion"), QString::number(metadata.modelVersion));
        writeMetadata(*database, QStringLiteral("storeUUID"), metadata.storeUUID.toString(QUuid::WithoutBraces));
        transaction.commit();
        m_metadata = metadata;
        return true;
    } catch (const SQLite::Exception& exception) {
        // Only a file this call made itself is taken away again.
        if (!existed) {
            // The connection and its transaction were local to the try block and are gone by now,
            // so the files are closed when they are removed.
            QFile::remove(path);
            QFile::remove(path + QStringLiteral("-wal"));
            QFile::remove(path + QStringLiteral("-shm"));
        }
        const QString reason = QString::fromUtf8(exception.what());
        StoreError::report(
            error,
            StoreError::make(StoreError::CannotOpen,
                             QStringLiteral("The store “%1” could not be created: %2.").arg(displayName(path), reason),
                             path, reason));
        return false;
    }
}

bool StoreCoordinator::openExistingStore(const QString& path, const StoreOptions& options, Error* error)
{
    // A read-only opening asks for the thorough inspection, a writable one for the quick one.
    const auto depth = options.readOnly ? StoreFileInspector::Depth::Thorough : StoreFileInspector::Depth::Quick;
    // Each connection reads the whole schema when it first reads the file, so one connection inspects the file and
    // checks its tables. For a writable opening it is the writable connection, which writes nothing until the file
    // is known as a store of this model and goes on to serve the first context; where a log lies beside the file
    // even that connection could change it, and a read-only one inspects it first.
    const bool inspectWritable = !options.readOnly && !StoreFileInspector::hasLogBeside(path);
    StoreFileInspector::Opener openForInspection;
    if (inspectWritable) {
        openForInspection = [&path] {
            std::unique_ptr<SQLite::Database> database = openWritable(path, false);
            database->exec("PRAGMA query_only = ON");
            return database;
        };
    }
    std::unique_ptr<SQLite::Database> inspected;
    const std::optional<StoreMetadata> metadata =
        StoreFileInspector::inspect(path, depth, error, &inspected, openForInspection);
    if (!metadata)
        return false;
    const int version = metadata->modelVersion;
    // The order of the three version checks decides the error. With a current model of 5 and older
    // models 3 and 4, a store of version 6 is too new, one of version 2 is unknown, and one of
    // version 4 goes on only if it is writable and may be migrated.
    if (version > m_model.version()) {
        StoreError::report(error, StoreError::make(StoreError::NewerVersion,
                                                   QStringLiteral("The store “%1” was written by a newer version of "
                                                                  "this application (model version %2; this "
                                                                  "version knows up to %3).")
                                                       .arg(displayName(path))
                                                       .arg(version)
                                                       .arg(m_model.version()),
                                                   path));
        return false;
    }
    if (version < m_model.version() && !olderModel(version)) {
        StoreError::report(
            error,
            StoreError::make(
                StoreError::UnknownVersion,
                QStringLiteral("The store “%1” has the unknown model version %2.").arg(displayName(path)).arg(version),
                path));
        return false;
    }
    if (version < m_model.version() && (options.readOnly || !options.migrateAutomatically)) {
        StoreError::report(error, StoreError::make(StoreError::MigrationRequired,
                                                   QStringLiteral("The store “%1” has the older model version %2 and "
                                                                  "must be upgraded before it can be used.")
                                                       .arg(displayName(path))
                                                       .arg(version),
                                                   path));
        return false;
    }
    try {
        if (options.readOnly) {
            if (!checkTables(*inspected, path, error))
                return false;
        } else if (version < m_model.version()) {
            // migrate() opens a connection of its own and needs the write lock, so the inspecting
            // one is closed first.
            inspected.reset();
            willBuildStore(options);
            if (!migrate(path, *metadata, error))
                return false;
        } else {
            // The tables are checked before the journal mode or the statistics can write anything,
            // so a store rejected here has not been changed by them.
            if (!checkTables(*inspected, path, error))
                return false;
            std::unique_ptr<SQLite::Database> writable;
            if (inspectWritable) {
                writable = std::move(inspected);
                writable->exec("PRAGMA query_only = OFF");
            } else {
                // This connection was opened for inspection only, because a log lay beside the
                // file, and cannot serve a writable context.
                inspected.reset();
                writable = openWritable(path, false);
            }
            useWriteAheadLog(*writable);
            gatherMissingStatistics(*writable, PlannerStatistics::Check::Tables);
            keepForFirstContext(std::move(writable));
        }
    } catch (const SQLite::Exception& exception) {
        StoreError::report(error, StoreFileInspector::errorFor(exception, path));
        return false;
    }
    // An upgrade keeps the UUID, so the store has the same identity after it. The version is the
    // current one on every path that gets here.
    m_metadata = {m_model.version(), metadata->storeUUID};
    return true;
}

// Uses the upgrade's own list of missing columns as a test: if addMissingColumns() has no
// statement to offer, the table is complete. None of the statements is run here.
bool StoreCoordinator::checkTables(SQLite::Database& database, const QString& path, Error* error) const
{
    for (const EntityDescription& entity : m_model.entities()) {
        const auto hasColumn = columnTest(database, entity);
        const bool complete = hasColumn({}) && StoreSchema::addMissingColumns(entity, hasColumn).isEmpty();
        if (!complete) {
            StoreError::report(error, StoreError::make(StoreError::Damaged,
                                                       QStringLiteral("The store “%1” is damaged: the table of %2 "
                                                                      "is missing or incomplete.")
                                                           .arg(displayName(path), entity.name()),
                                                       path));
            return false;
        }
    }
    return true;
}

// Works by comparing each entity with the tables actually in the file, not by steps from one
// version to the next, so one pass serves every older version.
bool StoreCoordinator::migrate(const QString& path, const StoreMetadata& metadata, Error* error)
{
    try {
        std::unique_ptr<SQLite::Database> database = openWritable(path, false);
        // An immediate transaction takes the write lock at once. The metadata read after it
        // therefore cannot be changed by another connection before the commit, which a check made
        // before the lock could not ensure.
        SQLite::Transaction transaction(*database, SQLite::TransactionBehavior::IMMEDIATE);
        const std::optional<StoreMetadata> current = StoreFileInspector::readMetadata(*database, path, error);
        if (!current)
            return false;
        // Another program may have upgraded the store since it was inspected.
        if (current->modelVersion != metadata.modelVersion) {
            StoreError::report(error, StoreError::make(StoreError::MigrationFailed,
                                                       QStringLiteral("The store “%1” changed while it was being "
                                                                      "upgraded.")
                                                           .arg(displayName(path)),
                                                       path));
            // Leaving without a commit makes the transaction's destructor roll back and release
            // the lock.
            return false;
        }
        for (const EntityDescription& entity : m_model.entities()) {
            const auto hasColumn = columnTest(*database, entity);
            const QStringList statements = hasColumn({}) ? StoreSchema::addMissingColumns(entity, hasColumn)
                                                         : QStringList{StoreSchema::createTable(entity)};
            // Indexes come after the table or its new columns, since an index can only name
            // columns that exist. They are created for tables that were already there too.
            for (const QString& statement : statements + StoreSchema::createIndexes(entity))
                database->exec(statement.toStdString());
        }
        // Written in the same transaction as the tables, so the file does not carry the new
        // version without the schema that belongs to it.
        writeMetadata(*database, QStringLiteral("modelVersion"), QString::number(m_model.version()));
        transaction.commit();
        useWriteAheadLog(*database);
        // An upgrade may have added indexes, which have no statistics yet.
        gatherMissingStatistics(*database, PlannerStatistics::Check::Indexes);
        return true;
    } catch (const SQLite::Exception& exception) {
        const QString reason = QString::fromUtf8(exception.what());
        StoreError::report(error, StoreError::make(StoreError::MigrationFailed,
                                                   QStringLiteral("The store “%1” could not be upgraded to model "
                                                                  "version %2: %3. The file is unchanged.")
                                                       .arg(displayName(path))
                                                       .arg(m_model.version())
                                                       .arg(reason),
                                                   path, reason));
        return false;
    }
}

// The callback is optional. It runs just before a store is created or migrated, and not for one
// that is already current.
void StoreCoordinator::willBuildStore(const StoreOptions& options)
{
    if (options.willBuildStore)
        options.willBuildStore();
}

// Null entries in the list are passed over. A null result means that no known model has this
// version, which openExistingStore() reports as an unknown version.
const ObjectModel* StoreCoordinator::olderModel(int version) const
{
    for (const std::unique_ptr<ObjectModel>& model : m_olderModels) {
        if (model && model->version() == version)
            return model.get();
    }
    return nullptr;
}

std::optional<StoreMetadata> StoreCoordinator::metadataForStore(const QString& path, Error* error)
{
    // A directory is turned away here as well, since isFile() is true only for files.
    if (!QFileInfo(path).isFile()) {
        StoreError::report(
            error, StoreError::make(StoreError::CannotOpen,
                                    QStringLiteral("The store “%1” does not exist.").arg(displayName(path)), path));
        return std::nullopt;
    }
    return StoreFileInspector::inspect(path, StoreFileInspector::Depth::Quick, error);
}

// The connection has already been through gatherMissingStatistics(), which shortened its timeout,
// so the usual one is restored before it is kept.
void StoreCoordinator::keepForFirstContext(std::unique_ptr<SQLite::Database> database)
{
    database->setBusyTimeout(busyTimeoutMilliseconds);
    useNormalSynchronous(*database);
    giveBackConnection(std::move(database));
}

// At most one connection is kept. If the place is taken, the one passed in is closed when the
// parameter is destroyed.
void StoreCoordinator::giveBackConnection(std::unique_ptr<SQLite::Database> database) const
{
    const std::lock_guard lock(m_idleLock);
    if (!m_idle)
        m_idle = std::move(database);
}

// The setting belongs to the connection and is not stored in the file, so every writable
// connection for a context needs it.
void StoreCoordinator::useNormalSynchronous(SQLite::Database& database)
{
    // In write-ahead-log mode NORMAL cannot damage the store; a crash may lose only the last transactions.
    database.exec("PRAGMA synchronous = NORMAL");
}

std::unique_ptr<SQLite::Database> StoreCoordinator::newConnection(Error* error) const
{
    if (!hasStore()) {
        StoreError::report(error, StoreError::make(StoreError::NoStore, QStringLiteral("No store is open.")));
        return nullptr;
    }
    {
        // Moving the connection out leaves m_idle null, so two contexts never receive the same
        // one. The lock ends with this block, and other threads need not wait while a file is
        // being opened below.
        const std::lock_guard lock(m_idleLock);
        if (m_idle)
            return std::move(m_idle);
    }
    try {
        // A read-only store skips the synchronous setting, which matters only for writing.
        if (m_options.readOnly)
            return StoreFileInspector::openReadOnly(m_path, true);
        std::unique_ptr<SQLite::Database> database = openWritable(m_path, false);
        useNormalSynchronous(*database);
        return database;
    } catch (const SQLite::Exception& exception) {
        StoreError::report(error, StoreFileInspector::errorFor(exception, m_path));
        return nullptr;
    }
}

} // namespace store
