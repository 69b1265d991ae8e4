/*
 * Draws new numeric ids from two sources: a high-water mark in the settings and a number that the
 * entity's own class reads from the store. The getters pair a mark key with that number and pass
 * both to nextId, which advances the mark. The overloads without a context forward the main
 * context. Mark and store number are read through the same context, and a call uses up an id even
 * if no record is made with it.
 */
#include "model/EntityIdUtil.h"

#include "model/OVActivityType.h"
#include "model/OVFood.h"
#include "model/OVMeal.h"
#include "model/OVSettings.h"
#include "model/OVStoreStack.h"
#include "model/OVUser.h"

#include <algorithm>

namespace {

store::ObjectContext* mainContext()
{
    return OVStoreStack::shared().managedObjectContext();
}

} // namespace

qint64 EntityIdUtil::getInt(const QString& key)
{
    return getInt(key, mainContext());
}

qint64 EntityIdUtil::getInt(const QString& key, store::ObjectContext* context)
{
    const OVSettings* row = OVSettings::rowForKey(key, context);
    const QVariant mark = row ? row->value(QStringLiteral("intValue")) : QVariant();
    // A missing row and a row with a null intValue both count as no mark.
    return mark.isNull() ? -1 : mark.toLongLong();
}

qint64 EntityIdUtil::nextId(const QString& markKey, qint64 storeValue)
{
    return nextId(markKey, storeValue, mainContext());
}

qint64 EntityIdUtil::nextId(const QString& markKey, qint64 storeValue, store::ObjectContext* context)
{
    // With a mark of 41 and a store value of 45 the id is 46; a second call before a record is
    // inserted compares 46 with 45 and gives 47. With -1 on both sides the first id is 0.
    const qint64 id = std::max(getInt(markKey, context), storeValue) + 1;
    OVSettings::putInt(markKey, id, context);
    return id;
}

qint64 EntityIdUtil::getNextCustomFoodCode()
{
    return getNextCustomFoodCode(mainContext());
}

qint64 EntityIdUtil::getNextCustomFoodCode(store::ObjectContext* context)
{
    return nextId(customFoodCodeKey, OVFood::nextCustomFoodCode(context), context);
}

qint64 EntityIdUtil::getNextDefaultFoodCode()
{
    return getNextDefaultFoodCode(mainContext());
}

qint64 EntityIdUtil::getNextDefaultFoodCode(store::ObjectContext* context)
{
    return nextId(defaultFoodCodeKey, OVFood::getNextDefaultFoodId(context), context);
}

qint64 EntityIdUtil::getNextUserId()
{
    return getNextUserId(mainContext());
}

qint64 EntityIdUtil::getNextUserId(store::ObjectContext* context)
{
    return nextId(userIdKey, OVUser::getNextUserId(context), context);
}

qint64 EntityIdUtil::getNextMealSequenceNumber()
{
    return getNextMealSequenceNumber(mainContext());
}

qint64 EntityIdUtil::getNextMealSequenceNumber(store::ObjectContext* context)
{
    return nextId(mealIdKey, OVMeal::getMaxSequenceNumber(context), context);
}

qint64 EntityIdUtil::getNextActivityTypeId()
{
    return getNextActivityTypeId(mainContext());
}

qint64 EntityIdUtil::getNextActivityTypeId(store::ObjectContext* context)
{
    // The store's part is already one above the highest id, so a highest id of 41 without a mark
    // gives 43.
    return nextId(activityTypeIdKey, OVActivityType::getNextActivityTypeId(context), context);
}
