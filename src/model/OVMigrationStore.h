#pragma once

#include <QString>

#include <memory>

namespace store {
class ObjectContext;
class ObjectModel;
class StoreCoordinator;
} // namespace store

// One store file opened with a given model version for the store upgrade: its coordinator and the one context on
// it. The model must outlive the store.
class OVMigrationStore
{
public:
    // Null when the file cannot be opened with that model; the error is presented to the user.
    static std::unique_ptr<OVMigrationStore> open(const QString& path, const store::ObjectModel* model, bool readOnly);
    ~OVMigrationStore();

    store::ObjectContext* context() const { return m_context.get(); }

private:
    OVMigrationStore() = default;

    std::unique_ptr<store::StoreCoordinator> m_coordinator;
    std::unique_ptr<store::ObjectContext> m_context;
};
