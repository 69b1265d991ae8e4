/*
 * Maps the three JSON fields of a preference to the accessors of OVAccountPreference. The object
 * arrives as a variant, so reading and writing first check that it holds a preference and do
 * nothing otherwise. The same field list serves both directions.
 */
#include "model/OVAccountPreferenceSerializer.h"

namespace {

const QString keyField = QStringLiteral("key");
const QString valueField = QStringLiteral("value");
const QString typeField = QStringLiteral("type");

} // namespace

QStringList OVAccountPreferenceSerializer::serializableFields() const
{
    return {keyField, valueField, typeField};
}

QStringList OVAccountPreferenceSerializer::deserializableFields() const
{
    return serializableFields();
}

bool OVAccountPreferenceSerializer::canSerialize(const SerializableObject& object) const
{
    return std::holds_alternative<OVAccountPreference>(object);
}

bool OVAccountPreferenceSerializer::canDeserialize(const QString& className) const
{
    return className == OVAccountPreference::entityName;
}

SerializableObject OVAccountPreferenceSerializer::createEntity() const
{
    // An empty preference, with null texts and no type, for writeField to fill.
    return OVAccountPreference();
}

QVariant OVAccountPreferenceSerializer::readField(const SerializableObject& object, const QString& keyPath) const
{
    const auto* preference = std::get_if<OVAccountPreference>(&object);
    if (!preference)
        return {};
    // A null text becomes a null QVariant, which keeps an unset key apart from an empty one.
    if (keyPath == keyField)
        return preference->key().isNull() ? QVariant() : QVariant(preference->key());
    if (keyPath == valueField)
        return preference->value().isNull() ? QVariant() : QVariant(preference->value());
    // An unset type falls through to the null result at the end, as does an unknown field name.
    if (keyPath == typeField && preference->type())
        return *preference->type();
    return {};
}

void OVAccountPreferenceSerializer::writeField(SerializableObject& object, const QString& keyPath,
                                               const QVariant& value) const
{
    auto* preference = std::get_if<OVAccountPreference>(&object);
    if (!preference)
        return;
    // A null QVariant converts to a null text, so a key or value written as null also reads back
    // as null.
    if (keyPath == keyField)
        preference->setKey(value.toString());
    else if (keyPath == valueField)
        preference->setValue(value.toString());
    else if (keyPath == typeField)
        preference->setType(value.toInt());
}
