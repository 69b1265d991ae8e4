/*
 * Answers which code, name and identifier belong to a kind of record. The constructor turns one
 * list of kinds into lookup tables in both directions, and the remaining methods only read them. A
 * lookup by record goes through the record's entity name, and the id key path of a code is found
 * by way of its name.
 */
#include "model/OVEntityTypeMapper.h"

#include "model/Utils.h"
#include "platform/store/EntityDescription.h"
#include "platform/store/ManagedObject.h"

namespace {

// One row of the table; idKeyPath may cross a relationship, as "food.foodCode" does.
struct EntityKind
{
    int code;
    QString name;
    QString idKeyPath;
};

} // namespace

OVEntityTypeMapper& OVEntityTypeMapper::sharedEntityTypeMapper()
{
    // Built at the first call; C++ guarantees that concurrent first calls construct it once.
    static OVEntityTypeMapper mapper;
    return mapper;
}

OVEntityTypeMapper::OVEntityTypeMapper()
{
    // Names and codes must each be unique, since both serve as hash keys and a later duplicate
    // would replace the earlier row.
    const QList<EntityKind> kinds = {
        {UserType, QStringLiteral("User"), QStringLiteral("id")},
        {PreferenceType, QStringLiteral("OVAccountPreference"), QStringLiteral("key")},
        {ActivityTypeType, QStringLiteral("ActivityType"), QStringLiteral("id")},
        {ActivityType, QStringLiteral("Activity"), QStringLiteral("orvellaId")},
        {BodyDataType, QStringLiteral("BodyData"), QStringLiteral("orvellaId")},
        {MealType, QStringLiteral("Meal"), QStringLiteral("sequenceNumber")},
        {FoodType, QStringLiteral("Food"), QStringLiteral("foodCode")},
        {NutrientValuesType, QStringLiteral("NutrientValues"), QStringLiteral("food.foodCode")},
        {FoodPortionType, QStringLiteral("FoodPortion"), QStringLiteral("foodPortionDescription.portionCode")},
        {ConsumedFoodType, QStringLiteral("ConsumedFood"), QStringLiteral("orvellaId")},
    };
    for (const EntityKind& kind : kinds) {
        m_entityTypeDictionary.insert(kind.name, kind.code);
        m_classNameDictionary.insert(kind.code, kind.name);
        m_entityIdDictionary.insert(kind.name, kind.idKeyPath);
    }
    // Only Food has an entry; for other names getExcludedFields gives nothing, not an empty list.
    m_excludedSyncFields.insert(QStringLiteral("Food"), {QStringLiteral("referenceCount"), QStringLiteral("relevance"),
                                                         QStringLiteral("searchHit")});
}

std::optional<int> OVEntityTypeMapper::entityTypeForClass(const QString& entityName) const
{
    const auto found = m_entityTypeDictionary.constFind(entityName);
    if (found == m_entityTypeDictionary.cend())
        return std::nullopt;
    return *found;
}

std::optional<int> OVEntityTypeMapper::entityTypeForRecord(const store::ManagedObject& record) const
{
    return entityTypeForClass(record.entity().name());
}

QString OVEntityTypeMapper::entityClassNameForTypeId(int entityType) const
{
    return m_classNameDictionary.value(entityType);
}

QString OVEntityTypeMapper::entityIdKeyForClass(const QString& entityName) const
{
    return m_entityIdDictionary.value(entityName);
}

QString OVEntityTypeMapper::entityIdKeyForType(int entityType) const
{
    // An unknown code gives a null name, which is in no table, so the result is a null text as
    // well.
    return entityIdKeyForClass(entityClassNameForTypeId(entityType));
}

std::optional<QStringList> OVEntityTypeMapper::getExcludedFields(const QString& entityName) const
{
    const auto found = m_excludedSyncFields.constFind(entityName);
    if (found == m_excludedSyncFields.cend())
        return std::nullopt;
    return *found;
}

std::optional<QVariantMap>
OVEntityTypeMapper::getPropertiesForUpdatedOrInsertedChange(const store::ManagedObject* record) const
{
    if (!record)
        return std::nullopt;
    const QString& name = record->entity().name();
    // The code of a portion does not identify it alone: every food can have a gram portion with
    // code 1. The food's code tells them apart.
    if (name != QLatin1String("FoodPortion") && name != QLatin1String("NutrientValues"))
        return std::nullopt;
    const QVariant foodCode = record->valueForKeyPath(QStringLiteral("food.foodCode"));
    // Also covers a record that is not linked to a food yet.
    if (foodCode.isNull())
        return std::nullopt;
    return QVariantMap{{QStringLiteral("foodCode"), foodCode}};
}

std::optional<QString> OVEntityTypeMapper::entityIdText(const QVariant& value)
{
    // The type decides, not whether a conversion would succeed: a boolean or a date gives nothing
    // although QVariant could turn it into text.
    switch (value.typeId()) {
    case QMetaType::QString:
        return value.toString();
    case QMetaType::Int:
    case QMetaType::UInt:
    case QMetaType::LongLong:
    case QMetaType::ULongLong:
    case QMetaType::Short:
    case QMetaType::UShort:
    case QMetaType::Double:
    case QMetaType::Float:
        return Utils::getEntityIdString(value);
    default:
        return std::nullopt;
    }
}
