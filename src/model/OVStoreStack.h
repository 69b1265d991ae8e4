#pragma once

#include "model/OVUserDataMigrator.h"

#include <QString>

#include <functional>
#include <memory>

namespace store {
class ObjectContext;
class ObjectModel;
class StoreCoordinator;
class UndoManager;
} // namespace store

// The store stack of the application: the object model, the coordinator on the one store file in the
// application-support folder, and the main thread's context. Each member is made on first use. On the first start
// the store file is provided: copied from the previous installation (and upgraded), else from the shipped store,
// else created empty.
class OVStoreStack
{
public:
    struct Configuration
    {
        QString applicationSupportRoot; // the user's application-support folder
        QString shippedStorePath;       // empty when the application ships no store
        OVUserDataMigrator::Factory migratorFactory;
        // The object model; OVDataModel's current model when empty.
        std::function<std::unique_ptr<store::ObjectModel>()> modelFactory;
    };

    explicit OVStoreStack(Configuration configuration);
    ~OVStoreStack();

    OVStoreStack(const OVStoreStack&) = delete;
    OVStoreStack& operator=(const OVStoreStack&) = delete;

    // The stack the application runs on; the model's fetch operations use its main context.
    static OVStoreStack& shared();
    static void setShared(OVStoreStack* stack);

    QString applicationSupportFolder() const;
    QString storeFilePath() const;
    QString previousInstallationDataFilePath() const;
    bool previousInstallationFound() const;

    store::ObjectModel& managedObjectModel();
    store::StoreCoordinator& persistentStoreCoordinator();
    store::ObjectContext* managedObjectContext();
    store::UndoManager* undoManager();

    // Saves the main context when it has changes; a failure is logged and presented, and every change stays
    // pending for the next attempt.
    void saveAction();

private:
    void provideStoreFile();
    void upgradeCopiedStore();
    void addStore();
    void watchForDamage();

    Configuration m_configuration;
    std::unique_ptr<store::ObjectModel> m_model;
    std::unique_ptr<store::StoreCoordinator> m_coordinator;
    std::unique_ptr<store::ObjectContext> m_context;
    bool m_copiedFromPreviousInstallation = false;
};
