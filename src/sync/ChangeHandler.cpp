/*
 * Finds the local record a received change names and copies the received form into it. The entity
 * type code gives the entity name, which decides how the id is read and where the search goes:
 * account preferences by key, portions by food and portion code, other records by their id key.
 * Derived handlers build on these lookups and on updateFields, which also does the follow-up work
 * for foods and portions.
 */
#include "sync/ChangeHandler.h"

#include "fooddatabases/FoodDescriptionLocalizationManager.h"
#include "model/Change.h"
#include "model/OVAccountPreference.h"
#include "model/OVEntityTypeMapper.h"
#include "model/OVFood.h"
#include "model/OVFoodPortion.h"
#include "model/OVNutrientValues.h"
#include "model/OVSerializationManager.h"
#include "model/OVSynchronizableManagedObject.h"
#include "platform/foundation/Log.h"
#include "platform/store/EntityDescription.h"
#include "platform/store/FetchRequest.h"
#include "platform/store/ObjectContext.h"
#include "sync/ChangeHandlerFactory.h"
#include "sync/ReceivedChangeLookup.h"

namespace {

const QString foodCodeKey = QStringLiteral("foodCode");

store::ManagedObject* findPortion(const Change& change)
{
    // A portion code is looked up within its food, so both codes are needed: a foodCode property
    // of 12 and an entity id of 3 name portion 3 of food 12. If either is no integer, nothing is
    // fetched.
    const std::optional<qint64> foodCode =
        ReceivedChangeLookup::integerOf(change.properties().value_or(QVariantMap()).value(foodCodeKey));
    const std::optional<qint64> portionCode = ReceivedChangeLookup::integerOf(change.entityId());
    if (!foodCode || !portionCode)
        return nullptr;
    store::FetchRequest request(OVFoodPortion::entityName);
    request.predicate =
        store::Predicate::format(QStringLiteral("(food.foodCode = %@) AND (foodPortionDescription.portionCode = %@)"),
                                 {*foodCode, *portionCode});
    request.fetchLimit = 1;
    const auto records = ReceivedChangeLookup::context()->execute(request);
    // A fetch that gives no result counts as not found, like an empty one.
    return records && !records->isEmpty() ? records->first() : nullptr;
}

store::ManagedObject* findRecord(const Change& change, const QString& entityName)
{
    if (entityName == OVFoodPortion::entityName)
        return findPortion(change);
    const QString idKey = OVEntityTypeMapper::sharedEntityTypeMapper().entityIdKeyForClass(entityName);
    // This id is compared as received; ids under other keys must read as integers, or no record is
    // found.
    if (idKey == OVSynchronizableManagedObject::orvellaIdKey)
        return ReceivedChangeLookup::firstRecord(entityName, idKey, change.entityId());
    const std::optional<qint64> id = ReceivedChangeLookup::integerOf(change.entityId());
    return id ? ReceivedChangeLookup::firstRecord(entityName, idKey, *id) : nullptr;
}

} // namespace

ChangeHandler::~ChangeHandler() = default;

void ChangeHandler::handleChange(const Change&) const
{}

// The factory picks a handler by this answer, so a derived class that keeps the default is never
// chosen.
bool ChangeHandler::canHandleChangeType(int) const
{
    return false;
}

const OVEntitySerializer* ChangeHandler::serializerForEntityType(const QString& entityName)
{
    return OVSerializationManager::sharedSerializationManager().serializerForClass(entityName);
}

SerializableObject ChangeHandler::loadEntity(const Change& change)
{
    SerializableObject entity = findEntity(change);
    if (std::holds_alternative<std::monostate>(entity))
        Log::info(lcSync, QStringLiteral("ENTITY NOT FOUND FOR CHANGE!!!! %1").arg(change.description()));
    return entity;
}

SerializableObject ChangeHandler::findEntity(const Change& change)
{
    const QString entityName = entityNameOf(change);
    // Preferences are fetched through their own class, with the entity id as the key, and so are
    // handled before the record search.
    if (entityName == OVAccountPreference::entityName)
        return OVAccountPreference::getAccountPreferenceForKey(change.entityId());
    store::ManagedObject* record = entityName.isNull() ? nullptr : findRecord(change, entityName);
    // Returns the empty alternative explicitly: a null record pointer inside the variant would
    // pass loadEntity's test as a found entity.
    if (!record)
        return {};
    return record;
}

QString ChangeHandler::entityNameOf(const Change& change)
{
    // The null name makes findEntity skip the search.
    if (!change.entityType())
        return {};
    return OVEntityTypeMapper::sharedEntityTypeMapper().entityClassNameForTypeId(*change.entityType());
}

QVariantMap ChangeHandler::formOf(const Change& change)
{
    const QVariantMap* form = change.receivedForm();
    return form ? *form : QVariantMap();
}

// The record must not be null. Without a serializer its fields stay unchanged, but the steps after
// that still run.
void ChangeHandler::updateFields(store::ManagedObject* record, const Change& change)
{
    if (const OVEntitySerializer* serializer = serializerForEntityType(record->entity().name())) {
        SerializableObject object = record;
        serializer->updateEntityFields(object, formOf(change));
    }
    // Follows the field update, so that a food is noted with its new code and a portion is
    // translated from its new values.
    if (auto* food = dynamic_cast<OVFood*>(record))
        ChangeHandlerFactory::sharedChangeHandlerFactory().addChangedFood(food);
    else if (auto* portion = dynamic_cast<OVFoodPortion*>(record))
        FoodDescriptionLocalizationManager::getInstance().translatePortion(portion);
}
