/*
 * Turns a change into named fields and back, for the serialization manager to write to and read
 * from JSON. Both directions use the same six field names, matched one by one against the key
 * path, and an unknown name gives an empty value or is ignored. The changed entity is asymmetric:
 * on writing it is built from whatever the change refers to, while on reading it is kept as a
 * plain map and no record is looked up.
 */
#include "model/OVChangeSerializer.h"

#include "model/Change.h"
#include "model/OVSerializationManager.h"
#include "model/Utils.h"

namespace {

const QString typeField = QStringLiteral("type");
const QString changeIdField = QStringLiteral("changeId");
const QString entityIdField = QStringLiteral("entityId");
const QString entityTypeField = QStringLiteral("entityType");
const QString entityField = QStringLiteral("entity");
const QString propertiesField = QStringLiteral("properties");

// Only a null string becomes a null value; an empty string that is not null stays a text, so the
// two remain distinct in the form.
QVariant textOrNull(const QString& text)
{
    return text.isNull() ? QVariant() : QVariant(text);
}

QVariant entityForm(const Change& change)
{
    // A received form wins over the record and the preference, so a change that was read back
    // gives out the same map again instead of one built anew.
    if (const QVariantMap* form = change.receivedForm())
        return *form;
    SerializableObject entity;
    if (store::ManagedObject* record = change.record())
        entity = record;
    else if (const OVAccountPreference* preference = change.preference())
        entity = *preference;
    else
        return {};
    const std::optional<QVariantMap> form =
        OVSerializationManager::sharedSerializationManager().serializeEntity(entity, true);
    return form ? QVariant(*form) : QVariant();
}

} // namespace

QStringList OVChangeSerializer::serializableFields() const
{
    return {typeField, changeIdField, entityIdField, entityTypeField, entityField, propertiesField};
}

QStringList OVChangeSerializer::deserializableFields() const
{
    return serializableFields();
}

bool OVChangeSerializer::canSerialize(const SerializableObject& object) const
{
    const auto* change = std::get_if<std::shared_ptr<Change>>(&object);
    return change && *change;
}

bool OVChangeSerializer::canDeserialize(const QString& className) const
{
    return className == Change::className;
}

SerializableObject OVChangeSerializer::createEntity() const
{
    return std::make_shared<Change>();
}

QVariant OVChangeSerializer::readField(const SerializableObject& object, const QString& keyPath) const
{
    const auto* pointer = std::get_if<std::shared_ptr<Change>>(&object);
    if (!pointer || !*pointer)
        return {};
    const Change& change = **pointer;
    if (keyPath == typeField)
        return change.type();
    if (keyPath == changeIdField)
        return textOrNull(change.changeId());
    if (keyPath == entityIdField)
        return textOrNull(change.entityId());
    // The type is optional, so a change without one gives a null value and not 0, which would read
    // as a type number.
    if (keyPath == entityTypeField)
        return change.entityType() ? QVariant(*change.entityType()) : QVariant();
    if (keyPath == entityField)
        return entityForm(change);
    if (keyPath == propertiesField)
        return change.properties() ? QVariant(*change.properties()) : QVariant();
    return {};
}

void OVChangeSerializer::writeField(SerializableObject& object, const QString& keyPath, const QVariant& value) const
{
    auto* pointer = std::get_if<std::shared_ptr<Change>>(&object);
    if (!pointer || !*pointer)
        return;
    Change& change = **pointer;
    // Ids may arrive as text or as another kind of value; text is taken unchanged and the rest
    // goes through Utils. The entity and the properties are accepted only as maps, so a null or a
    // list there leaves the change as it was.
    if (keyPath == typeField)
        change.setType(value.toInt());
    else if (keyPath == changeIdField)
        change.setChangeId(value.toString());
    else if (keyPath == entityIdField)
        change.setEntityId(value.typeId() == QMetaType::QString ? value.toString() : Utils::getEntityIdString(value));
    else if (keyPath == entityTypeField)
        change.setEntityType(value.toInt());
    else if (keyPath == entityField && value.typeId() == QMetaType::QVariantMap)
        change.setReceivedForm(value.toMap());
    else if (keyPath == propertiesField && value.typeId() == QMetaType::QVariantMap)
        change.setProperties(value.toMap());
}
