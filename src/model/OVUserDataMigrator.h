#pragma once

#include <QString>

#include <functional>
#include <memory>

// Brings a store copied from the previous installation up to the current food databank and model. The store
// opening asks needsDataMigration() once and runs migrateUserData() only on true; afterwards the file at the same
// path must open with the current model. Either may throw.
class OVUserDataMigrator
{
public:
    using Factory = std::function<std::unique_ptr<OVUserDataMigrator>(const QString& storePath)>;

    virtual ~OVUserDataMigrator() = default;

    virtual bool needsDataMigration() = 0;
    virtual void migrateUserData() = 0;
};
