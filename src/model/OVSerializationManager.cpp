#include "model/OVSerializationManager.h"

#include "model/OVAccountPreferenceSerializer.h"
#include "model/OVChangeSerializer.h"

OVSerializationManager& OVSerializationManager::sharedSerializationManager()
{
    static OVSerializationManager manager;
    return manager;
}

OVSerializationManager::OVSerializationManager()
{
    m_serializers.push_back(std::make_unique<OVAccountPreferenceSerializer>());
    m_serializers.push_back(std::make_unique<OVChangeSerializer>());
}

OVSerializationManager::~OVSerializationManager() = default;

const OVEntitySerializer* OVSerializationManager::serializerForClass(const QString& className) const
{
    for (const auto& serializer : m_serializers) {
        if (serializer->canDeserialize(className))
            return serializer.get();
    }
    return nullptr;
}

const OVEntitySerializer* OVSerializationManager::serializerForObject(const SerializableObject& object) const
{
    for (const auto& serializer : m_serializers) {
        if (serializer->canSerialize(object))
            return serializer.get();
    }
    return nullptr;
}

std::optional<QVariantMap> OVSerializationManager::serializeEntity(const SerializableObject& object,
                                                                   bool urlEncode) const
{
    const OVEntitySerializer* serializer = serializerForObject(object);
    if (!serializer)
        return std::nullopt;
    return serializer->serializeEntity(object, {}, urlEncode);
}

SerializableObject OVSerializationManager::deserializeEntity(const QVariantMap& dictionary,
                                                             const QString& className) const
{
    const OVEntitySerializer* serializer = serializerForClass(className);
    return serializer ? serializer->deserializeEntity(dictionary) : SerializableObject();
}

QVariantList OVSerializationManager::serializeArray(const QList<SerializableObject>& objects,
                                                    const QStringList& excludedFields, bool urlEncode) const
{
    QVariantList dictionaries;
    if (objects.isEmpty())
        return dictionaries;
    const OVEntitySerializer* serializer = serializerForObject(objects.first());
    if (!serializer)
        return dictionaries;
    dictionaries.reserve(objects.size());
    for (const SerializableObject& object : objects)
        dictionaries.append(serializer->serializeEntity(object, excludedFields, urlEncode));
    return dictionaries;
}

QList<SerializableObject> OVSerializationManager::deserializeArray(const QVariantList& dictionaries,
                                                                   const QString& className,
                                                                   const QStringList& excludedFields) const
{
    QList<SerializableObject> objects;
    const OVEntitySerializer* serializer = serializerForClass(className);
    if (!serializer)
        return objects;
    for (const QVariant& dictionary : dictionaries) {
        SerializableObject object = serializer->deserializeEntity(dictionary.toMap(), excludedFields);
        if (!std::holds_alternative<std::monostate>(object))
            objects.append(std::move(object));
    }
    return objects;
}
