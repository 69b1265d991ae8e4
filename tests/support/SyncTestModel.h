#pragma once

#include "platform/store/ObjectModel.h"

#include <memory>

// A small model with synchronised entities named like the application's, beside the application's "Settings":
//   Food                    foodCode (indexed), isDefault, name, referenceCount, relevance, searchHit (transient);
//                           mainFoodDescription -> MainFoodDescription (cascade), portions -> FoodPortion (cascade)
//   MainFoodDescription     mainFoodDescription; food -> Food
//   FoodPortion             portionWeight; food -> Food, foodPortionDescription -> FoodPortionDescription
//   FoodPortionDescription  portionCode
//   ConsumedFood            orvellaId, consumedAmount; selectedFoodPortion -> FoodPortion
//   Meal                    sequenceNumber, name
// Food, FoodPortion and Meal are AbstractManagedObject records, ConsumedFood an OVSynchronizableManagedObject.
class SyncTestModel
{
public:
    static std::unique_ptr<store::ObjectModel> create();
};
