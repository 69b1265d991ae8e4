/*
 * Turns the numbers of a received form into the records they refer to. A raw value first goes
 * through integerOf, and the optional it gives can be handed straight to a look-up, where an empty
 * one ends in null without a fetch. Foods, meals and activity types share one fetch helper, users
 * have their own finder, and portions are searched in the list of their food. Foods alone have a
 * second source, the change handler factory, which is asked when the store has no match.
 */
#include "sync/ReceivedChangeLookup.h"

#include "model/OVActivityType.h"
#include "model/OVFood.h"
#include "model/OVFoodPortion.h"
#include "model/OVMeal.h"
#include "model/OVStoreStack.h"
#include "model/OVUser.h"
#include "platform/foundation/Log.h"
#include "platform/store/FetchRequest.h"
#include "platform/store/ObjectContext.h"
#include "sync/ChangeHandlerFactory.h"

#include <cmath>

store::ObjectContext* ReceivedChangeLookup::context()
{
    return OVStoreStack::shared().managedObjectContext();
}

std::optional<qint64> ReceivedChangeLookup::integerOf(const QVariant& value)
{
    if (value.isNull())
        return std::nullopt;
    // Text is parsed as a whole integer: " 42 " gives 42, while "4.5" gives nothing, although the
    // JSON number 4.5 gives 4.
    if (value.typeId() == QMetaType::QString) {
        bool ok = false;
        const qint64 number = value.toString().trimmed().toLongLong(&ok);
        return ok ? std::optional<qint64>(number) : std::nullopt;
    }
    bool ok = false;
    const double number = value.toDouble(&ok);
    // The bound lies just under 2^53, up to which a double holds each integer exactly; it also
    // keeps the cast to qint64 in range.
    if (!ok || !std::isfinite(number) || std::abs(number) > 9.0e15)
        return std::nullopt;
    return qint64(std::trunc(number));
}

store::ManagedObject* ReceivedChangeLookup::firstRecord(const QString& entityName, const QString& keyPath,
                                                        const QVariant& value)
{
    store::FetchRequest request(entityName);
    request.predicate = store::Predicate::format(QStringLiteral("%K = %@"), {keyPath, value});
    // No sort order is set, so with duplicate keys the choice of record is left to the store.
    request.fetchLimit = 1;
    Error error;
    const auto records = context()->execute(request, &error);
    if (!records) {
        Log::warning(lcSync, QStringLiteral("could not fetch %1: %2").arg(entityName, error.description()));
        return nullptr;
    }
    return records->isEmpty() ? nullptr : records->first();
}

OVFood* ReceivedChangeLookup::foodWithCode(std::optional<qint64> foodCode)
{
    if (!foodCode)
        return nullptr;
    // The cast is unchecked; it holds because the entity fetched is the one of the class cast to.
    if (auto* food = static_cast<OVFood*>(firstRecord(OVFood::entityName, QStringLiteral("foodCode"), *foodCode)))
        return food;
    ChangeHandlerFactory& factory = ChangeHandlerFactory::sharedChangeHandlerFactory();
    Log::debug(lcSync, QStringLiteral("looking into changed foods. for foodcode: %1").arg(*foodCode));
    Log::debug(lcSync, QStringLiteral("changedFoods: %1").arg(factory.changedFoods().size()));
    return factory.getFoodWithCode(*foodCode);
}

OVUser* ReceivedChangeLookup::userWithId(std::optional<qint64> userId)
{
    return userId ? OVUser::findUserWithId(*userId, context()) : nullptr;
}

OVMeal* ReceivedChangeLookup::mealWithSequenceNumber(std::optional<qint64> sequenceNumber)
{
    if (!sequenceNumber)
        return nullptr;
    return static_cast<OVMeal*>(firstRecord(OVMeal::entityName, QStringLiteral("sequenceNumber"), *sequenceNumber));
}

OVActivityType* ReceivedChangeLookup::activityTypeWithId(std::optional<qint64> typeId)
{
    if (!typeId)
        return nullptr;
    return static_cast<OVActivityType*>(firstRecord(OVActivityType::entityName, QStringLiteral("id"), *typeId));
}

OVFoodPortion* ReceivedChangeLookup::lastPortionWithCode(const OVFood* food, std::optional<qint64> portionCode)
{
    if (!food || !portionCode)
        return nullptr;
    OVFoodPortion* found = nullptr;
    // There is no early exit: of portions with the codes 5, 7, 5, a search for 5 gives the third.
    for (OVFoodPortion* portion : food->orderedFoodPortions()) {
        if (portion->portionCode() == *portionCode)
            found = portion;
    }
    return found;
}
