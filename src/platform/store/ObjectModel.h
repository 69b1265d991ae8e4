#pragma once

#include "platform/store/EntityDescription.h"
#include "platform/store/StoreMetadata.h"

#include <QString>
#include <QStringList>

#include <deque>

namespace store {

// The entities of one model version. Older versions of the application's model stay declared as models of
// their own, so a store written by an older version can be recognised and brought up to date.
class ObjectModel
{
public:
    explicit ObjectModel(int version);

    ObjectModel(const ObjectModel&) = delete;
    ObjectModel& operator=(const ObjectModel&) = delete;

    int version() const { return m_version; }

    // Entities keep their address for the model's lifetime.
    EntityDescription& addEntity(QString name, EntityDescription::RecordFactory factory);

    const EntityDescription* entity(const QString& name) const;
    QStringList entityNames() const;
    const std::deque<EntityDescription>& entities() const { return m_entities; }

    // A store can be used with this model as it is: it was written by the same model version.
    bool isCompatibleWithMetadata(const StoreMetadata& metadata) const { return metadata.modelVersion == m_version; }

private:
    int m_version;
    std::deque<EntityDescription> m_entities;
};

} // namespace store
