#pragma once

#include "platform/store/ObjectModel.h"

#include <memory>

// The application's model with stand-ins for the journal's synchronised entities:
//   ConsumedFood  orvellaId, consumedAmount; food -> Food, selectedFoodPortion -> FoodPortion (no inverses)
//   Meal          sequenceNumber, name
// ConsumedFood is an OVSynchronizableManagedObject record, Meal an AbstractManagedObject record.
class SyncTestModel
{
public:
    static std::unique_ptr<store::ObjectModel> create();
};
