#pragma once

#include <QString>

namespace store {
class ObjectContext;
}

// Hands out numeric ids that are never given twice: each kind keeps a high-water mark in the store's settings,
// and a new id lies above both the mark and the store's own value for the kind. Main thread; the operations
// without a context work in the main context.
class EntityIdUtil
{
public:
    static inline const QString customFoodCodeKey = QStringLiteral("CUSTOM_FOOD_CODE_INCREMENT");
    static inline const QString defaultFoodCodeKey = QStringLiteral("DEFAULT_FOOD_CODE_INCREMENT");
    static inline const QString userIdKey = QStringLiteral("USER__ID_INCREMENT");
    static inline const QString mealIdKey = QStringLiteral("MEAL_ID_INCREMENT");
    static inline const QString activityTypeIdKey = QStringLiteral("ACTIVITY_TYPE_ID_INCREMENT");

    // The stored mark; -1 when there is none.
    static qint64 getInt(const QString& key);
    static qint64 getInt(const QString& key, store::ObjectContext* context);
    // The larger of the mark and the store value, plus 1, stored as the new mark (saved with the next save).
    static qint64 nextId(const QString& markKey, qint64 storeValue);
    static qint64 nextId(const QString& markKey, qint64 storeValue, store::ObjectContext* context);

    // A new own-food code (below 100000 while the store has room for one).
    static qint64 getNextCustomFoodCode();
    static qint64 getNextCustomFoodCode(store::ObjectContext* context);
    // A new code for a food of a food database.
    static qint64 getNextDefaultFoodCode();
    static qint64 getNextDefaultFoodCode(store::ObjectContext* context);
    static qint64 getNextUserId();
    static qint64 getNextUserId(store::ObjectContext* context);
    // The next meal number: one above the mark and the highest meal number (not one above it, as for the others).
    static qint64 getNextMealSequenceNumber();
    static qint64 getNextMealSequenceNumber(store::ObjectContext* context);
    static qint64 getNextActivityTypeId();
    static qint64 getNextActivityTypeId(store::ObjectContext* context);
};
