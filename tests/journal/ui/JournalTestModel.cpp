/*
 * Builds a copy of the application's object model, entity by entity with attributes and
 * relationships, in which the record factory for consumed foods is swapped for one that makes
 * recording objects.
 */
#include "JournalTestModel.h"

#include "model/OVDataModel.h"
#include "platform/store/EntityDescription.h"

void RecordingConsumedFood::didChangeValueForKey(const QString& key)
{
    // Keys that are no property of the entity are not noted, but the base class still hears of
    // them.
    if (entity().hasProperty(key))
        setProperties.append(key);
    OVConsumedFood::didChangeValueForKey(key);
}

std::unique_ptr<store::ObjectModel> JournalTestModel::create()
{
    // Entities of the application's model, copied; their records come from the application's factories.
    static const std::unique_ptr<store::ObjectModel> application = OVDataModel::createCurrentModel();
    auto model = std::make_unique<store::ObjectModel>(application->version());
    for (const store::EntityDescription& entity : application->entities()) {
        // The factory holds a reference to the entity, so the source model is static and outlives
        // the copies.
        store::EntityDescription::RecordFactory factory = [&entity] { return entity.makeRecord(); };
        if (entity.name() == OVConsumedFood::entityName)
            factory = [] { return std::make_unique<RecordingConsumedFood>(); };
        store::EntityDescription& copy = model->addEntity(entity.name(), std::move(factory));
        for (const store::AttributeDescription& attribute : entity.attributes())
            copy.addAttribute(attribute);
        for (const store::RelationshipDescription& relationship : entity.relationships())
            copy.addRelationship(relationship);
    }
    return model;
}
