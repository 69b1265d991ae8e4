#pragma once

#include <QHash>
#include <QString>
#include <QStringList>
#include <QVariant>
#include <QVariantMap>

#include <optional>

namespace store {
class ManagedObject;
}

// The fixed tables of the synchronised kinds of records: each entity name (the record class in the change log)
// has a numeric entity type code and the key path of its identifier; a few attributes are never recorded.
// Preferences are not store records but have a code of their own ("OVAccountPreference").
class OVEntityTypeMapper
{
public:
    // The entity type codes.
    enum EntityTypeCode
    {
        UserType = 1,
        PreferenceType = 2,
        ActivityTypeType = 4,
        ActivityType = 5,
        BodyDataType = 6,
        MealType = 7,
        FoodType = 8,
        NutrientValuesType = 9,
        FoodPortionType = 10,
        ConsumedFoodType = 14,
    };

    static OVEntityTypeMapper& sharedEntityTypeMapper();

    OVEntityTypeMapper();

    std::optional<int> entityTypeForClass(const QString& entityName) const;
    std::optional<int> entityTypeForRecord(const store::ManagedObject& record) const;
    // The entity name of a code; a null text for a code without one.
    QString entityClassNameForTypeId(int entityType) const;
    // The id key path; a null text for an entity without a code.
    QString entityIdKeyForClass(const QString& entityName) const;
    QString entityIdKeyForType(int entityType) const;
    std::optional<QStringList> getExcludedFields(const QString& entityName) const;

    // {"foodCode": the food's code} for a portion or nutrient values whose food has a code; nothing otherwise.
    std::optional<QVariantMap> getPropertiesForUpdatedOrInsertedChange(const store::ManagedObject* record) const;

    // An identifier value as it stands in a change: a number as id text, a text unchanged, anything else nothing.
    static std::optional<QString> entityIdText(const QVariant& value);

private:
    QHash<QString, int> m_entityTypeDictionary;
    QHash<int, QString> m_classNameDictionary;
    QHash<QString, QString> m_entityIdDictionary;
    QHash<QString, QStringList> m_excludedSyncFields;
};
