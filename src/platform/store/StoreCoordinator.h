#pragma once

#include "platform/foundation/Error.h"
#include "platform/store/ModelLayout.h"
#include "platform/store/ObjectModel.h"
#include "platform/store/StoreDamageReport.h"
#include "platform/store/StoreMetadata.h"
#include "platform/store/StoreOptions.h"

#include <QString>
#include <QUuid>

#include <memory>
#include <mutex>
#include <optional>
#include <vector>

namespace SQLite {
class Database;
}

namespace store {

// The one SQLite file behind every context of the application. The coordinator opens (or creates) the store,
// checks that it is a store of this application and of a model version it knows, upgrades a store of an older
// version, and hands out connections: every context opens its own connection to the same file. The model and
// the coordinator must outlive every context made on it. After addStore() the coordinator does not change but for
// the idle connection it keeps, which is locked, so contexts on other threads may use it freely.
class StoreCoordinator
{
public:
    // olderModels: every earlier version of the model, so a store written by one of them is recognised and
    // brought up to the current model.
    explicit StoreCoordinator(const ObjectModel& model, std::vector<std::unique_ptr<ObjectModel>> olderModels = {});
    ~StoreCoordinator();

    StoreCoordinator(const StoreCoordinator&) = delete;
    StoreCoordinator& operator=(const StoreCoordinator&) = delete;

    const ObjectModel& model() const { return m_model; }
    // Worked out from the model at addStore() or first use, so the model must be complete by then.
    const ModelLayout& layout() const;

    // Opens the store at path, creating an empty store when there is no file. A file that is not a database, is
    // damaged, is a store of a newer or unknown model version, or needs an upgrade that is not allowed fails with
    // an error that names the file, and the file is left exactly as it was.
    bool addStore(const QString& path, const StoreOptions& options = {}, Error* error = nullptr);

    bool hasStore() const { return !m_path.isEmpty(); }
    const QString& storePath() const { return m_path; }
    const QUuid& storeUUID() const { return m_metadata.storeUUID; }
    const StoreMetadata& metadata() const { return m_metadata; }
    bool isReadOnly() const { return m_options.readOnly; }
    // Where the contexts on this coordinator report damage that SQLite finds in the store's pages.
    StoreDamageReport& damageReport() const { return m_damageReport; }

    // The metadata of a store file, read without changing it; nullopt when there is no file or it is not a store.
    static std::optional<StoreMetadata> metadataForStore(const QString& path, Error* error = nullptr);

    // A new connection to the store for one context; read-only when the store is. Null when there is no store or
    // the file cannot be opened.
    std::unique_ptr<SQLite::Database> newConnection(Error* error = nullptr) const;
    // Opening a connection reads the store's whole schema: a connection of newConnection() that was only read
    // through, given back with no statement or transaction open, serves the next newConnection() instead.
    void giveBackConnection(std::unique_ptr<SQLite::Database> database) const;

private:
    bool createStore(const QString& path, Error* error);
    bool openExistingStore(const QString& path, const StoreOptions& options, Error* error);
    bool checkTables(SQLite::Database& database, const QString& path, Error* error) const;
    bool migrate(const QString& path, const StoreMetadata& metadata, Error* error);
    const ObjectModel* olderModel(int version) const;
    static void willBuildStore(const StoreOptions& options);
    static std::unique_ptr<SQLite::Database> openWritable(const QString& path, bool create);
    static void useNormalSynchronous(SQLite::Database& database);
    // The connection that opened the store, set up as newConnection() sets up its own, serves the first context.
    void keepForFirstContext(std::unique_ptr<SQLite::Database> database);

    const ObjectModel& m_model;
    std::vector<std::unique_ptr<ObjectModel>> m_olderModels;
    mutable std::unique_ptr<ModelLayout> m_layout;
    QString m_path;
    StoreOptions m_options;
    StoreMetadata m_metadata;
    mutable StoreDamageReport m_damageReport;
    mutable std::mutex m_idleLock;
    mutable std::unique_ptr<SQLite::Database> m_idle;
};

} // namespace store
