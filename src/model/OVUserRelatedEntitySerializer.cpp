/*
 * Extends the base form of a record with its references, the owner's id first, each value read
 * along its key path.
 */
#include "model/OVUserRelatedEntitySerializer.h"

QVariantMap OVUserRelatedEntitySerializer::serializeEntity(const SerializableObject& object,
                                                           const QStringList& excludedFields, bool urlEncode) const
{
    QVariantMap dictionary = OVEntitySerializer::serializeEntity(object, excludedFields, urlEncode);
    const QList<QPair<QString, QString>> references =
        QList<QPair<QString, QString>>{{userIdField, QStringLiteral("user.id")}} + furtherReferences();
    for (const auto& [key, keyPath] : references) {
        if (excludedFields.contains(key))
            continue;
        const QVariant value = readField(object, keyPath);
        // The base form is already in the dictionary, so a reference replaces an entry of the same
        // key.
        dictionary.insert(key, value.isNull() ? QVariant::fromValue(nullptr) : value);
    }
    return dictionary;
}
