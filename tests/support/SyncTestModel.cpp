#include "SyncTestModel.h"

#include "model/AbstractManagedObject.h"
#include "model/OVDataModel.h"
#include "model/OVSynchronizableManagedObject.h"

using store::AttributeType;
using store::DeleteRule;

namespace {

template <typename Record> store::EntityDescription::RecordFactory factory()
{
    return [] { return std::make_unique<Record>(); };
}

} // namespace

std::unique_ptr<store::ObjectModel> SyncTestModel::create()
{
    std::unique_ptr<store::ObjectModel> model = OVDataModel::createCurrentModel();
    model->addEntity("Food", factory<AbstractManagedObject>())
        .addAttribute({.name = "foodCode", .type = AttributeType::Integer64, .indexed = true})
        .addAttribute({.name = "isDefault", .type = AttributeType::Boolean, .defaultValue = false})
        .addAttribute({.name = "name", .type = AttributeType::String})
        .addAttribute({.name = "referenceCount", .type = AttributeType::Integer32, .defaultValue = 0})
        .addAttribute({.name = "relevance", .type = AttributeType::Double, .defaultValue = 0.0})
        .addAttribute({.name = "searchHit", .type = AttributeType::Boolean, .transient = true})
        .addRelationship({.name = "mainFoodDescription",
                          .destinationEntityName = "MainFoodDescription",
                          .inverseName = "food",
                          .deleteRule = DeleteRule::Cascade})
        .addRelationship({.name = "portions",
                          .destinationEntityName = "FoodPortion",
                          .toMany = true,
                          .inverseName = "food",
                          .deleteRule = DeleteRule::Cascade});
    model->addEntity("MainFoodDescription", factory<store::ManagedObject>())
        .addAttribute({.name = "mainFoodDescription", .type = AttributeType::String})
        .addRelationship({.name = "food", .destinationEntityName = "Food", .inverseName = "mainFoodDescription"});
    model->addEntity("FoodPortion", factory<AbstractManagedObject>())
        .addAttribute({.name = "portionWeight", .type = AttributeType::Double, .defaultValue = 0.0})
        .addRelationship({.name = "food", .destinationEntityName = "Food", .inverseName = "portions"})
        .addRelationship({.name = "foodPortionDescription", .destinationEntityName = "FoodPortionDescription"});
    model->addEntity("FoodPortionDescription", factory<store::ManagedObject>())
        .addAttribute({.name = "portionCode", .type = AttributeType::Integer64, .indexed = true});
    model->addEntity("ConsumedFood", factory<OVSynchronizableManagedObject>())
        .addAttribute({.name = "orvellaId", .type = AttributeType::String, .indexed = true})
        .addAttribute({.name = "consumedAmount", .type = AttributeType::Double, .defaultValue = 0.0})
        .addRelationship({.name = "selectedFoodPortion", .destinationEntityName = "FoodPortion"});
    model->addEntity("Meal", factory<AbstractManagedObject>())
        .addAttribute({.name = "sequenceNumber", .type = AttributeType::Integer32, .indexed = true})
        .addAttribute({.name = "name", .type = AttributeType::String});
    return model;
}
