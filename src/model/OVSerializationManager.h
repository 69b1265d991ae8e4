#pragma once

#include "model/OVEntitySerializer.h"

#include <QList>
#include <QString>
#include <QStringList>
#include <QVariantList>
#include <QVariantMap>

#include <memory>
#include <optional>
#include <vector>

// Picks the serializer for an object or a kind of object and handles arrays. Serializers are asked in a fixed
// order: user, preference, activity type, meal, food portion, food, nutrient values, change, consumed food,
// body data, activity. The serializers keep no state between calls (excluded names are passed per call), so the
// shared manager serves every thread.
class OVSerializationManager
{
public:
    static OVSerializationManager& sharedSerializationManager();

    OVSerializationManager();
    ~OVSerializationManager();

    OVSerializationManager(const OVSerializationManager&) = delete;
    OVSerializationManager& operator=(const OVSerializationManager&) = delete;

    // `className` is an entity name, OVAccountPreference::entityName or Change::className.
    const OVEntitySerializer* serializerForClass(const QString& className) const;
    const OVEntitySerializer* serializerForObject(const SerializableObject& object) const;

    // Nothing when no serializer takes the object.
    std::optional<QVariantMap> serializeEntity(const SerializableObject& object, bool urlEncode = false) const;
    SerializableObject deserializeEntity(const QVariantMap& dictionary, const QString& className) const;

    // Every element is written by the serializer of the first one.
    QVariantList serializeArray(const QList<SerializableObject>& objects, const QStringList& excludedFields = {},
                                bool urlEncode = false) const;
    // Kinds whose serializer creates no object contribute no element.
    QList<SerializableObject> deserializeArray(const QVariantList& dictionaries, const QString& className,
                                               const QStringList& excludedFields = {}) const;

private:
    std::vector<std::unique_ptr<OVEntitySerializer>> m_serializers;
};
