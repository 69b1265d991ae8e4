/*
 * Builds the layouts in two passes, so that the name table is complete before any layout resolves
 * against it; the deque keeps their addresses stable.
 */
#include "platform/store/ModelLayout.h"

#include "platform/store/ObjectModel.h"

namespace store {

ModelLayout::ModelLayout(const ObjectModel& model)
    : m_model(model)
{
    for (const EntityDescription& entity : model.entities()) {
        EntityLayout& layout = m_entities.emplace_back(entity, int(m_entities.size()));
        m_byName.insert(entity.name(), &layout);
    }
    for (EntityLayout& layout : m_entities)
        layout.resolve(m_byName);
}

} // namespace store
