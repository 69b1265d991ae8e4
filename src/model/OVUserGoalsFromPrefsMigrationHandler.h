#pragma once

#include "model/OVMigrationHandler.h"

// Takes user 1's daily goals from the user defaults, where a store without users kept them. A store that has
// users brought their goals over with them.
class OVUserGoalsFromPrefsMigrationHandler : public OVMigrationHandler
{
public:
    using OVMigrationHandler::OVMigrationHandler;

    int identifier() const override { return 3; }
    bool handleMigration(store::ObjectContext* oldContext, store::ObjectContext* newContext) override;
};
