#pragma once

#include "model/OVEntitySerializer.h"

#include <QList>
#include <QPair>

// The base of the forms of a user's journal records (activities, body data, consumed foods). After the form's own
// fields come "orvellaUserId" (the owner's id) and the form's further references, all written only: each is the
// referenced record's value, or a JSON null when the record or its value is missing. These forms are read only into
// existing records, whose references the caller resolves from those keys: the serializers make no records.
class OVUserRelatedEntitySerializer : public OVEntitySerializer
{
public:
    static inline const QString userIdField = QStringLiteral("orvellaUserId");

    QVariantMap serializeEntity(const SerializableObject& object, const QStringList& excludedFields = {},
                                bool urlEncode = false) const override;

protected:
    // JSON key and key path of each reference after the owner, in the order they are written.
    virtual QList<QPair<QString, QString>> furtherReferences() const { return {}; }
};
