/*
 * Builds the object model for the sync tests by taking the application's current model and adding
 * two entities to it, each tied to a factory for its record class. ConsumedFood points at Food and
 * FoodPortion, which are not added here and so have to come from the base model.
 */
#include "SyncTestModel.h"

#include "model/AbstractManagedObject.h"
#include "model/OVDataModel.h"
#include "model/OVSynchronizableManagedObject.h"

using store::AttributeType;

namespace {

// The record class is fixed at compile time; the lambda captures nothing and hands ownership of
// each new record to its caller.
template <typename Record> store::EntityDescription::RecordFactory factory()
{
    return [] { return std::make_unique<Record>(); };
}

} // namespace

std::unique_ptr<store::ObjectModel> SyncTestModel::create()
{
    std::unique_ptr<store::ObjectModel> model = OVDataModel::createCurrentModel();
    model->addEntity("ConsumedFood", factory<OVSynchronizableManagedObject>())
        .addAttribute({.name = "orvellaId", .type = AttributeType::String, .indexed = true})
        .addAttribute({.name = "consumedAmount", .type = AttributeType::Double, .defaultValue = 0.0})
        .addRelationship({.name = "food", .destinationEntityName = "Food", .indexed = true})
        .addRelationship({.name = "selectedFoodPortion", .destinationEntityName = "FoodPortion"});
    model->addEntity("Meal", factory<AbstractManagedObject>())
        .addAttribute({.name = "sequenceNumber", .type = AttributeType::Integer32, .indexed = true})
        .addAttribute({.name = "name", .type = AttributeType::String});
    return model;
}
