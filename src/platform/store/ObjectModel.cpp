/*
 * Holds the entities in the order they were added and finds one by scanning the names, so of two
 * with the same name the first added is given.
 */
#include "platform/store/ObjectModel.h"

namespace store {

ObjectModel::ObjectModel(int version)
    : m_version(version)
{}

EntityDescription& ObjectModel::addEntity(QString name, EntityDescription::RecordFactory factory)
{
    // Appending to a deque moves no earlier element, so references handed out before stay valid.
    EntityDescription& entity = m_entities.emplace_back(std::move(name), std::move(factory));
    entity.m_model = this;
    return entity;
}

const EntityDescription* ObjectModel::entity(const QString& name) const
{
    for (const EntityDescription& entity : m_entities) {
        if (entity.name() == name)
            return &entity;
    }
    return nullptr;
}

QStringList ObjectModel::entityNames() const
{
    QStringList names;
    for (const EntityDescription& entity : m_entities)
        names.append(entity.name());
    return names;
}

} // namespace store
