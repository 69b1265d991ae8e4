#pragma once

#include "model/OVMigrationHandler.h"

// Gives user 1 every consumed food of the fresh store that has no user of its own.
class OVUserDataMigrationHandler : public OVMigrationHandler
{
public:
    using OVMigrationHandler::OVMigrationHandler;

    int identifier() const override { return 2; }
    bool handleMigration(store::ObjectContext* oldContext, store::ObjectContext* newContext) override;
};
