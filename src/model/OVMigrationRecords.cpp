/*
 * Gives the upgrade handlers their common steps: fetch records, match an old record to one in the
 * new store, copy its attributes and save. Records of the two stores belong to different contexts,
 * so matching goes by values such as a user id or meal number, not by pointer. The lookups are
 * built on findFirst(), which is built on fetch(), except for portions, which are searched within
 * their food.
 */
#include "model/OVMigrationRecords.h"

#include "model/OVFood.h"
#include "model/OVMeal.h"
#include "model/OVUser.h"
#include "platform/foundation/Error.h"
#include "platform/foundation/Format.h"
#include "platform/foundation/Log.h"
#include "platform/foundation/Presenter.h"
#include "platform/store/EntityDescription.h"
#include "platform/store/FetchRequest.h"
#include "platform/store/ManagedObject.h"
#include "platform/store/ObjectContext.h"
#include "platform/store/Predicate.h"

namespace {

const QString brandFoodMark = QStringLiteral("Haferlo");

} // namespace

std::optional<OVMigrationRecords::Records> OVMigrationRecords::fetch(store::ObjectContext* context,
                                                                     const QString& entityName,
                                                                     const QString& predicateFormat,
                                                                     const QVariantList& arguments)
{
    store::FetchRequest request(entityName);
    // Without a format the request has no predicate and fetches every record of the entity.
    if (!predicateFormat.isEmpty())
        request.predicate = store::Predicate::format(predicateFormat, arguments);
    Error error;
    // No value means the fetch failed, whereas an empty list means that nothing matched.
    std::optional<Records> records = context->execute(request, &error);
    if (!records)
        Log::warning(lcModel, error.description());
    return records;
}

store::ManagedObject* OVMigrationRecords::findFirst(store::ObjectContext* context, const QString& entityName,
                                                    const QString& key, const QVariant& value, const QString& moreLine)
{
    // %K takes the attribute name or key path and %@ the value. No fetch limit is set, because the
    // size of the result shows whether there are duplicates.
    const std::optional<Records> records = fetch(context, entityName, QStringLiteral("%K = %@"), {key, value});
    // A failed fetch and a missing record look the same to the caller; the failure shows only in
    // the log.
    if (!records || records->isEmpty())
        return nullptr;
    if (records->size() > 1 && !moreLine.isEmpty())
        Log::info(lcModel, Format::string(moreLine, {value.toString()}));
    return records->first();
}

store::ManagedObject* OVMigrationRecords::findFoodWithCode(const QVariant& foodCode, store::ObjectContext* context,
                                                           const QString& name)
{
    const QString moreLine = QStringLiteral("more foods with the same code: %@");
    // Foods whose name contains the mark are matched by their full name, through the related
    // description record, and their code is not used. The other foods are matched by code.
    if (name.contains(brandFoodMark))
        return findFirst(context, OVFood::entityName, QStringLiteral("mainFoodDescription.mainFoodDescription"), name,
                         moreLine);
    return findFirst(context, OVFood::entityName, QStringLiteral("foodCode"), foodCode, moreLine);
}

store::ManagedObject* OVMigrationRecords::findMealWithSequenceNo(const QVariant& sequenceNumber,
                                                                 store::ObjectContext* context)
{
    return findFirst(context, OVMeal::entityName, QStringLiteral("sequenceNumber"), sequenceNumber,
                     QStringLiteral("more meals with the same seq no: %@"));
}

store::ManagedObject* OVMigrationRecords::findFoodPortionforFood(const store::ManagedObject* food,
                                                                 const QVariant& sequenceNumber)
{
    if (!food || !sequenceNumber.isValid())
        return nullptr;
    for (store::ManagedObject* portion : food->objects(QStringLiteral("foodPortions"))) {
        // Compared as doubles, so a number held as the integer 2 matches one held as 2.0.
        if (portion->doubleValue(QStringLiteral("sequenceNumber")) == sequenceNumber.toDouble())
            return portion;
    }
    return nullptr;
}

store::ManagedObject* OVMigrationRecords::findUserWithId(const QVariant& userId, store::ObjectContext* context)
{
    return findFirst(context, OVUser::entityName, QStringLiteral("id"), userId);
}

store::ManagedObject* OVMigrationRecords::counterpartUser(const store::ManagedObject* oldRecord,
                                                          store::ObjectContext* newContext)
{
    const store::ManagedObject* oldUser = oldRecord->object(QStringLiteral("user"));
    return oldUser ? findUserWithId(oldUser->value(QStringLiteral("id")), newContext) : nullptr;
}

void OVMigrationRecords::copyAttributes(const store::ManagedObject* from, store::ManagedObject* to,
                                        const QStringList& except)
{
    for (const store::AttributeDescription& attribute : from->entity().attributes()) {
        // Skips transient attributes, the caller's exceptions and attributes that the target's
        // entity lacks, so the two model versions may differ. Relationships are not copied and
        // have to be set by the caller.
        if (attribute.transient || except.contains(attribute.name) || !to->entity().attribute(attribute.name))
            continue;
        to->setValue(attribute.name, from->value(attribute.name));
    }
}

store::ManagedObject* OVMigrationRecords::insertCopy(const store::ManagedObject* from, store::ObjectContext* newContext,
                                                     const QStringList& except)
{
    // The copy is made under the old entity's name, so the new model must have an entity of that
    // name.
    store::ManagedObject* copy = newContext->insertObject(from->entity().name());
    copyAttributes(from, copy, except);
    return copy;
}

bool OVMigrationRecords::save(store::ObjectContext* context)
{
    // Nothing to save counts as success, so a handler that changed nothing does not stop the
    // upgrade.
    if (!context->hasChanges())
        return true;
    Error error;
    if (context->save(&error))
        return true;
    Presenter::shared().presentError(error);
    Log::warning(lcModel, error.description());
    for (auto it = error.userInfo().cbegin(); it != error.userInfo().cend(); ++it)
        Log::warning(lcModel, QStringLiteral("%1 = %2").arg(it.key(), it.value().toString()));
    return false;
}
