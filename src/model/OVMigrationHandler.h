#pragma once

namespace store {
class ObjectContext;
}

// One step of the store upgrade: carries part of the user's data from the old store into the fresh one. A handler
// serves every application model version from its own version number on.
class OVMigrationHandler
{
public:
    explicit OVMigrationHandler(int versionNo)
        : m_versionNo(versionNo)
    {}
    virtual ~OVMigrationHandler() = default;

    int versionNumber() const { return m_versionNo; }
    virtual int identifier() const { return -1; }
    bool canHandleMigration(int applicationVersion) const { return applicationVersion >= m_versionNo; }
    // False stops the upgrade.
    virtual bool handleMigration(store::ObjectContext* oldContext, store::ObjectContext* newContext)
    {
        (void)oldContext;
        (void)newContext;
        return true;
    }

private:
    int m_versionNo;
};
