#pragma once

#include "model/OVMigrationHandler.h"
#include "model/OVModelVersions.h"

#include <QString>

#include <functional>
#include <memory>
#include <vector>

namespace store {
class ObjectContext;
}
class OVMigrationStore;

// Brings a store copied from the previous installation up to the current food databank and model. The store
// opening asks needsDataMigration() once and runs migrateUserData() only on true; afterwards the file at the same
// path opens with the current model. The upgrade puts a fresh copy of the shipped store in the file's place and
// carries the user's records over from the old file, which stays beside it as "<file>.backup".
class OVUserDataMigrator
{
public:
    using Factory = std::function<std::unique_ptr<OVUserDataMigrator>(const QString& storePath)>;

    OVUserDataMigrator(const QString& storePath, const QString& shippedStorePath);
    virtual ~OVUserDataMigrator();

    // The factory the application's store opening uses.
    static Factory factory(const QString& shippedStorePath);

    virtual bool needsDataMigration();
    virtual void migrateUserData();

    int currentApplicationDataVersion() const { return m_versions.currentApplicationDataVersion(); }
    QString backupStorePath() const { return m_currentDataStoreURL + QStringLiteral(".backup"); }
    const std::vector<std::unique_ptr<OVMigrationHandler>>& migrationHandlers() const { return m_migrationHandlers; }

    // The number of database foods.
    static int getFoodCountInContext(store::ObjectContext* context);

protected:
    // For stand-ins in tests of the store opening.
    OVUserDataMigrator();

private:
    void initMigrationHandlers();
    bool replaceOldStoreAndCreateContexts();
    bool runHandlers();

    std::vector<std::unique_ptr<OVMigrationHandler>> m_migrationHandlers;
    OVModelVersions m_versions;
    QString m_currentDataStoreURL;
    QString m_shippedStorePath;
    std::unique_ptr<OVMigrationStore> m_oldStore;
    std::unique_ptr<OVMigrationStore> m_newStore;
};
