/*
 * Attaches the matching records to a list of loaded changes with few fetches. resolve() groups the
 * changes by entity, then sends nutrient values and portions through their foods and the other
 * groups through their id key. Both routes collect the changes in a map from id text to waiting
 * changes, fetch in batches and let giveFirstFound() hand out each record. Account preferences are
 * the exception and are looked up one by one.
 */
#include "model/OVChangeEntityResolver.h"

#include "model/Change.h"
#include "model/OVAccountPreference.h"
#include "model/OVEntityTypeMapper.h"
#include "model/OVFood.h"
#include "platform/store/FetchRequest.h"
#include "platform/store/ManagedObject.h"
#include "platform/store/ObjectContext.h"
#include "platform/store/StoreCoordinator.h"

#include <optional>

namespace {

// Well below SQLite's limit of bound values in one statement.
constexpr qsizetype idsPerFetch = 500;

const QString foodCodeKey = QStringLiteral("foodCode");
const QString nutrientValuesEntity = QStringLiteral("NutrientValues");
const QString foodPortionEntity = QStringLiteral("FoodPortion");
const QString syncIdKey = QStringLiteral("orvellaId");

// Going through text accepts a number as well as its written form. An empty or non-numeric text
// gives nullopt rather than 0, which could be taken for a real id.
std::optional<qint64> idNumber(const QVariant& value)
{
    bool ok = false;
    const qint64 number = value.toString().toLongLong(&ok);
    return ok ? std::optional<qint64>(number) : std::nullopt;
}

std::optional<qint64> foodCodeOf(const Change& change)
{
    // Nullopt covers both a change without properties and properties without a usable food code.
    return change.properties() ? idNumber(change.properties()->value(foodCodeKey)) : std::nullopt;
}

QString numberKey(qint64 number)
{
    return QString::number(number);
}

QString portionKey(qint64 foodCode, qint64 portionCode)
{
    // The separator keeps pairs apart: food 1 with portion 23 is "1/23" and food 12 with portion 3
    // is "12/3", where plain joining would give "123" twice.
    return numberKey(foodCode) + QLatin1Char('/') + numberKey(portionCode);
}

} // namespace

OVChangeEntityResolver::OVChangeEntityResolver(store::ObjectContext& context)
    : m_context(context)
{}

void OVChangeEntityResolver::resolve(const QList<Change*>& changes)
{
    const OVEntityTypeMapper& mapper = OVEntityTypeMapper::sharedEntityTypeMapper();
    QHash<QString, QList<Change*>> byEntity;
    for (Change* change : changes) {
        if (change->type() == Change::Deleted || !change->entityType())
            continue;
        const QString entityName = mapper.entityClassNameForTypeId(*change->entityType());
        if (entityName == OVAccountPreference::entityName)
            change->setPreference(OVAccountPreference::getAccountPreferenceForKey(change->entityId()));
        else if (!entityName.isNull() && m_context.coordinator().model().entity(entityName))
            byEntity[entityName].append(change);
    }
    // take() removes both groups from the map, so the loop below does not resolve them a second
    // time by id. A group that is not there comes back as an empty list.
    resolveFoodParts(byEntity.take(nutrientValuesEntity), byEntity.take(foodPortionEntity));
    for (auto group = byEntity.cbegin(); group != byEntity.cend(); ++group)
        resolveById(group.key(), group.value());
}

void OVChangeEntityResolver::resolveById(const QString& entityName, const QList<Change*>& changes)
{
    const QString idKey = OVEntityTypeMapper::sharedEntityTypeMapper().entityIdKeyForClass(entityName);
    // Synchronisation ids are compared as text, other ids as numbers. The key built here must have
    // the same form as the one built from the fetched record below.
    const bool textIds = idKey == syncIdKey;
    ChangesById waiting;
    QVariantList ids;
    for (Change* change : changes) {
        QString key = change->entityId();
        if (!textIds) {
            const std::optional<qint64> number = idNumber(change->entityId());
            if (!number)
                continue;
            // Rewriting the parsed number unifies spellings: "007" and "7" both wait under "7".
            key = numberKey(*number);
        }
        QList<Change*>& sameId = waiting[key];
        // An id is added to the query just for its first change, so changes for 5, 5 and 9 ask for
        // 5 and 9.
        if (sameId.isEmpty())
            ids.append(textIds ? QVariant(key) : QVariant(key.toLongLong()));
        sameId.append(change);
    }
    for (store::ManagedObject* record : fetchIn(entityName, idKey, ids)) {
        const QVariant id = record->valueForKeyPath(idKey);
        giveFirstFound(waiting, textIds ? id.toString() : numberKey(id.toLongLong()), record);
    }
}

void OVChangeEntityResolver::resolveFoodParts(const QList<Change*>& nutrientValueChanges,
                                              const QList<Change*>& portionChanges)
{
    ChangesById valuesWaiting;
    ChangesById portionsWaiting;
    QSet<qint64> foodCodes;
    for (Change* change : nutrientValueChanges) {
        // The entity id of a nutrient values change is the code of its food.
        if (const std::optional<qint64> foodCode = idNumber(change->entityId())) {
            valuesWaiting[numberKey(*foodCode)].append(change);
            foodCodes.insert(*foodCode);
        }
    }
    for (Change* change : portionChanges) {
        const std::optional<qint64> foodCode = foodCodeOf(*change);
        const std::optional<qint64> portionCode = idNumber(change->entityId());
        // A portion is identified by food and portion code together, so a change lacking either
        // one cannot be matched and is left out.
        if (foodCode && portionCode) {
            portionsWaiting[portionKey(*foodCode, *portionCode)].append(change);
            foodCodes.insert(*foodCode);
        }
    }
    if (foodCodes.isEmpty())
        return;
    // The codes come from a set, so a food needed for both its nutrient values and a portion is
    // fetched once.
    QVariantList ids;
    for (qint64 foodCode : foodCodes)
        ids.append(foodCode);
    const QList<store::ManagedObject*> foods = fetchIn(OVFood::entityName, foodCodeKey, ids);
    if (!valuesWaiting.isEmpty()) {
        // Loads the relationship for the whole list ahead of the loop, which then reads it food by
        // food.
        m_context.prefetchRelationship(foods, QStringLiteral("nutrientValues"));
        for (store::ManagedObject* food : foods) {
            if (store::ManagedObject* values = food->object(QStringLiteral("nutrientValues")))
                giveFirstFound(valuesWaiting, numberKey(food->value(foodCodeKey).toLongLong()), values);
        }
    }
    if (portionsWaiting.isEmpty())
        return;
    m_context.prefetchRelationship(foods, QStringLiteral("foodPortions"));
    QList<store::ManagedObject*> portions;
    for (store::ManagedObject* food : foods)
        portions += food->objects(QStringLiteral("foodPortions"));
    // The portion code is held by the description, so the descriptions are loaded together before
    // the key paths below walk through them.
    m_context.prefetchRelationship(portions, QStringLiteral("foodPortionDescription"));
    for (store::ManagedObject* portion : portions) {
        const QVariant portionCode = portion->valueForKeyPath(QStringLiteral("foodPortionDescription.portionCode"));
        const QVariant foodCode = portion->valueForKeyPath(QStringLiteral("food.foodCode"));
        // A null code would convert to 0 and could match a change that really names 0. Portions
        // nobody waits for are ignored by giveFirstFound().
        if (!portionCode.isNull() && !foodCode.isNull())
            giveFirstFound(portionsWaiting, portionKey(foodCode.toLongLong(), portionCode.toLongLong()), portion);
    }
}

QList<store::ManagedObject*> OVChangeEntityResolver::fetchIn(const QString& entityName, const QString& keyPath,
                                                             const QVariantList& ids)
{
    QList<store::ManagedObject*> found;
    // 1200 ids make batches of 500, 500 and 200; an empty list makes no request.
    for (qsizetype first = 0; first < ids.size(); first += idsPerFetch) {
        store::FetchRequest request(entityName);
        request.predicate =
            store::Predicate::format(QStringLiteral("%K IN %@"), {keyPath, QVariant(ids.mid(first, idsPerFetch))});
        // A failed batch is left out while the others still count; its changes simply stay without
        // a record.
        if (const auto records = m_context.execute(request))
            found += *records;
    }
    return found;
}

void OVChangeEntityResolver::giveFirstFound(ChangesById& waiting, const QString& id, store::ManagedObject* record)
{
    const auto changes = waiting.constFind(id);
    if (changes == waiting.cend())
        return;
    // Every change waiting for the id gets the same record.
    for (Change* change : *changes)
        change->setRecord(record);
    // Erasing the entry makes a later record with the same id find nobody waiting, so the first
    // one wins. It must follow the loop, which still reads the entry's list.
    waiting.erase(changes);
}
