/*
 * Hands the conversion between model objects and dictionaries to a list of serializers built once
 * in the constructor. Each call looks through that list by object or by class name, takes the
 * first serializer that accepts, and lets it do the work. The array calls look up once and reuse
 * the serializer found for the whole list. No match is a normal outcome and gives an empty result,
 * not an error.
 */
#include "model/OVSerializationManager.h"

#include "model/OVAccountPreferenceSerializer.h"
#include "model/OVActivitySerializer.h"
#include "model/OVActivityTypeSerializer.h"
#include "model/OVBodyDataSerializer.h"
#include "model/OVChangeSerializer.h"
#include "model/OVConsumedFoodSerializer.h"
#include "model/OVFoodPortionSerializer.h"
#include "model/OVFoodSerializer.h"
#include "model/OVMealSerializer.h"
#include "model/OVNutrientValuesSerializer.h"
#include "model/OVUserSerializer.h"

OVSerializationManager& OVSerializationManager::sharedSerializationManager()
{
    static OVSerializationManager manager;
    return manager;
}

OVSerializationManager::OVSerializationManager()
{
    // Position in this list is priority, because both lookups stop at the first serializer that
    // accepts. If two accept the same name or object, the one added earlier gets it, so put a new
    // serializer where it cannot shadow another.
    m_serializers.push_back(std::make_unique<OVUserSerializer>());
    m_serializers.push_back(std::make_unique<OVAccountPreferenceSerializer>());
    m_serializers.push_back(std::make_unique<OVActivityTypeSerializer>());
    m_serializers.push_back(std::make_unique<OVMealSerializer>());
    m_serializers.push_back(std::make_unique<OVFoodPortionSerializer>());
    m_serializers.push_back(std::make_unique<OVFoodSerializer>());
    m_serializers.push_back(std::make_unique<OVNutrientValuesSerializer>());
    m_serializers.push_back(std::make_unique<OVChangeSerializer>());
    m_serializers.push_back(std::make_unique<OVConsumedFoodSerializer>());
    m_serializers.push_back(std::make_unique<OVBodyDataSerializer>());
    m_serializers.push_back(std::make_unique<OVActivitySerializer>());
}

OVSerializationManager::~OVSerializationManager() = default;

// The manager keeps ownership of the serializer it returns, so the pointer must not be deleted or
// used after the manager is gone. Callers must expect null.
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
    // The empty list means that no field is excluded; of the two serializing calls, serializeArray
    // is the one that accepts exclusions.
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
    // An empty list has returned above, because first() needs an element.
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
        // toMap() gives an empty map for an element that holds no map, so such an element still
        // reaches the serializer.
        SerializableObject object = serializer->deserializeEntity(dictionary.toMap(), excludedFields);
        // Skipped elements leave no gap: three dictionaries of which one yields no object give two
        // objects, so positions in the result need not match those in the input.
        if (!std::holds_alternative<std::monostate>(object))
            objects.append(std::move(object));
    }
    return objects;
}
