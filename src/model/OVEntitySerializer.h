#pragma once

#include "model/SerializableObject.h"

#include <QHash>
#include <QString>
#include <QStringList>
#include <QVariant>
#include <QVariantMap>

namespace store {
class ObjectContext;
}

// The table-driven conversion of one kind of object to its JSON form and back. A subclass lists the key paths it
// writes and the JSON keys it reads, maps names between the two (fieldsDictionary holds both directions; names it
// lacks are used unchanged) and gives each field a conversion type:
//   -1, 0 none (0 for booleans, written as JSON booleans); 3 a date from whole seconds since 1970 (dates are
//   always written as seconds, whatever their type); 4 a number kept as its thousandths; 5 a flag from 1.
// Excluded names are skipped in both directions.
class OVEntitySerializer
{
public:
    enum FieldType
    {
        NoConversion = -1,
        BooleanField = 0,
        DateField = 3,
        ThousandthsField = 4,
        FlagField = 5
    };

    OVEntitySerializer() = default;
    virtual ~OVEntitySerializer();

    OVEntitySerializer(const OVEntitySerializer&) = delete;
    OVEntitySerializer& operator=(const OVEntitySerializer&) = delete;

    virtual QStringList serializableFields() const { return {}; }
    virtual QStringList deserializableFields() const { return {}; }
    virtual int typeForField(const QString& name) const;
    virtual bool canSerialize(const SerializableObject& object) const;
    // `className` is an entity name, OVAccountPreference::entityName or Change::className.
    virtual bool canDeserialize(const QString& className) const;
    virtual SerializableObject createEntity() const { return {}; }

    virtual QVariantMap serializeEntity(const SerializableObject& object, const QStringList& excludedFields = {},
                                        bool urlEncode = false) const;
    void setFields(const SerializableObject& object, QVariantMap& dictionary, const QStringList& excludedFields = {},
                   bool urlEncode = false) const;
    // createEntity() filled from the form; nothing for a kind that creates no object.
    virtual SerializableObject deserializeEntity(const QVariantMap& dictionary,
                                                 const QStringList& excludedFields = {}) const;
    // Missing keys and JSON nulls leave the object's values as they are.
    virtual void updateEntityFields(SerializableObject& object, const QVariantMap& dictionary,
                                    const QStringList& excludedFields = {}) const;

    // The conversions of the field types.
    static qint32 thousandthsOf(const QVariant& number);
    // The double nearest to thousandths / 1000: a Float attribute set to it holds the float nearest to that
    // decimal, and a Double attribute the decimal itself, so 1050 reads back as 1.05 in both (a float widened to a
    // double would be 1.0499999523 and written again as 1049).
    static double fromThousandths(const QVariant& thousandths);
    static qint64 secondsSince1970(const QDateTime& date);
    static QDateTime dateFromSeconds(const QVariant& seconds);

protected:
    // The record of the object when it is one of class `Record` (or a subclass); null otherwise.
    template <typename Record> static Record* recordOf(const SerializableObject& object)
    {
        const auto* record = std::get_if<store::ManagedObject*>(&object);
        return record ? dynamic_cast<Record*>(*record) : nullptr;
    }
    // Where new records read from forms are made.
    static store::ObjectContext* mainContext();

    // Read and write one field; the base goes through key-value access on a record.
    virtual QVariant readField(const SerializableObject& object, const QString& keyPath) const;
    virtual void writeField(SerializableObject& object, const QString& keyPath, const QVariant& value) const;

    QHash<QString, QString> m_fieldsDictionary;

private:
    QString mappedName(const QString& name) const { return m_fieldsDictionary.value(name, name); }
};
