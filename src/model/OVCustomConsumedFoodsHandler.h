#pragma once

#include "model/OVMigrationHandler.h"

namespace store {
class ManagedObject;
}

// Carries the user's own foods and every consumed food into the fresh store; consumed database foods are
// attached to the fresh databank's food with the same code (brand foods: the same name).
class OVCustomConsumedFoodsHandler : public OVMigrationHandler
{
public:
    using OVMigrationHandler::OVMigrationHandler;

    int identifier() const override { return 1; }
    bool handleMigration(store::ObjectContext* oldContext, store::ObjectContext* newContext) override;

private:
    static bool importCustomFoodsAndMainFoodDescriptions(store::ObjectContext* oldContext,
                                                         store::ObjectContext* newContext);
    static bool importConsumedDefaultFoods(store::ObjectContext* oldContext, store::ObjectContext* newContext);
    static bool importConsumedFoodsWithoutFood(store::ObjectContext* oldContext, store::ObjectContext* newContext);
    static void carryConsumedFood(const store::ManagedObject* oldConsumedFood, store::ManagedObject* newFood,
                                  store::ObjectContext* newContext);
};
