/*
 * Opens one store file with a fixed model and hands out a context on it. The coordinator must have
 * the file before the context is made, and any failure yields no object.
 */
#include "model/OVMigrationStore.h"

#include "platform/foundation/Error.h"
#include "platform/foundation/Log.h"
#include "platform/foundation/Presenter.h"
#include "platform/store/ObjectContext.h"
#include "platform/store/StoreCoordinator.h"

std::unique_ptr<OVMigrationStore> OVMigrationStore::open(const QString& path, const store::ObjectModel* model,
                                                         bool readOnly)
{
    if (!model)
        return nullptr;
    // The constructor is private, which rules out std::make_unique here.
    std::unique_ptr<OVMigrationStore> opened(new OVMigrationStore);
    opened->m_coordinator = std::make_unique<store::StoreCoordinator>(*model);
    store::StoreOptions options;
    // Left off because the upgrade carries the data between two opened stores itself.
    options.migrateAutomatically = false;
    options.readOnly = readOnly;
    Error error;
    if (!opened->m_coordinator->addStore(path, options, &error)) {
        Log::warning(lcModel, error.description());
        Presenter::shared().presentError(error);
        return nullptr;
    }
    opened->m_context = std::make_unique<store::ObjectContext>(*opened->m_coordinator);
    return opened;
}

OVMigrationStore::~OVMigrationStore()
{
    // The context's connection goes before its coordinator.
    m_context.reset();
}
