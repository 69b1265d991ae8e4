/*
 * Holds the description of one entity, which is built up by chained add calls and then queried by
 * property name. Relationships name their destination and inverse as text, and these names are
 * looked up through the model on each call, so entities can refer to each other whatever order
 * they are described in.
 */
#include "platform/store/EntityDescription.h"

#include "platform/store/ManagedObject.h"
#include "platform/store/ObjectModel.h"

namespace store {

EntityDescription::EntityDescription(QString name, RecordFactory factory)
    : m_name(std::move(name))
    , m_factory(std::move(factory))
{}

EntityDescription& EntityDescription::addAttribute(AttributeDescription attribute)
{
    m_attributes.append(std::move(attribute));
    return *this;
}

EntityDescription& EntityDescription::addRelationship(RelationshipDescription relationship)
{
    // Adding may move the list's elements, so pointers handed out earlier, such as those
    // EntityLayout keeps, require that all properties are added first.
    m_relationships.append(std::move(relationship));
    return *this;
}

const AttributeDescription* EntityDescription::attribute(const QString& name) const
{
    for (const AttributeDescription& attribute : m_attributes) {
        if (attribute.name == name)
            return &attribute;
    }
    return nullptr;
}

const RelationshipDescription* EntityDescription::relationship(const QString& name) const
{
    for (const RelationshipDescription& relationship : m_relationships) {
        if (relationship.name == name)
            return &relationship;
    }
    return nullptr;
}

bool EntityDescription::hasProperty(const QString& name) const
{
    return attribute(name) || relationship(name);
}

const EntityDescription* EntityDescription::destinationEntity(const RelationshipDescription& relationship) const
{
    // Null as long as the entity belongs to no model.
    return m_model ? m_model->entity(relationship.destinationEntityName) : nullptr;
}

const RelationshipDescription* EntityDescription::inverseRelationship(const RelationshipDescription& relationship) const
{
    const EntityDescription* destination = destinationEntity(relationship);
    if (!destination || !relationship.hasInverse())
        return nullptr;
    return destination->relationship(relationship.inverseName);
}

std::unique_ptr<ManagedObject> EntityDescription::makeRecord() const
{
    // Without a factory the record is a plain ManagedObject.
    return m_factory ? m_factory() : std::make_unique<ManagedObject>();
}

} // namespace store
