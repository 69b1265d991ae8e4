/*
 * Assembles the current model by having each record class add its own entities to a single
 * ObjectModel; only the settings entity is declared here.
 */
#include "model/OVDataModel.h"

#include "model/OVActivityType.h"
#include "model/OVFood.h"
#include "model/OVMeal.h"
#include "model/OVSettings.h"
#include "model/OVUser.h"

using store::AttributeType;

std::unique_ptr<store::ObjectModel> OVDataModel::createCurrentModel()
{
    auto model = std::make_unique<store::ObjectModel>(currentVersion);
    addSettings(*model);
    OVFood::addEntities(*model);
    OVUser::addEntities(*model);
    OVMeal::addEntities(*model);
    OVActivityType::addEntities(*model);
    return model;
}

std::vector<std::unique_ptr<store::ObjectModel>> OVDataModel::createOlderModels()
{
    // Version 1 has no predecessor; once currentVersion is raised, the model of version 1 belongs
    // in this list.
    return {};
}

void OVDataModel::addSettings(store::ObjectModel& model)
{
    // Neither value attribute declares a default.
    model.addEntity(OVSettings::entityName, [] { return std::make_unique<OVSettings>(); })
        .addAttribute({.name = "key", .type = AttributeType::String, .indexed = true})
        .addAttribute({.name = "intValue", .type = AttributeType::Integer64})
        .addAttribute({.name = "stringValue", .type = AttributeType::String});
}
