#pragma once

#include "platform/store/EntityLayout.h"

#include <QHash>
#include <QString>

#include <deque>

namespace store {

class ObjectModel;

// The layouts of every entity of a model, made once by the coordinator and shared, read-only, by every context.
class ModelLayout
{
public:
    explicit ModelLayout(const ObjectModel& model);

    ModelLayout(const ModelLayout&) = delete;
    ModelLayout& operator=(const ModelLayout&) = delete;

    const ObjectModel& model() const { return m_model; }
    const EntityLayout* entity(const QString& name) const { return m_byName.value(name); }
    const std::deque<EntityLayout>& entities() const { return m_entities; }

private:
    const ObjectModel& m_model;
    std::deque<EntityLayout> m_entities;
    QHash<QString, EntityLayout*> m_byName;
};

} // namespace store
