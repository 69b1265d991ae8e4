#pragma once

#include <QString>
#include <QVariant>
#include <QVariantMap>

#include <optional>

namespace store {
class ManagedObject;
class ObjectContext;
} // namespace store

class OVActivityType;
class OVFood;
class OVFoodPortion;
class OVMeal;
class OVUser;

// The record look-ups of applying received changes, all in the main context. Values from a received form are
// passed to the fetches as values, never spliced into a query's text.
class ReceivedChangeLookup
{
public:
    static store::ObjectContext* context();

    // A form's number (a JSON number truncated, or a text that is one); nothing when missing, null or no number.
    static std::optional<qint64> integerOf(const QVariant& value);

    // The first record whose key path equals the value; null when there is none or the fetch fails.
    static store::ManagedObject* firstRecord(const QString& entityName, const QString& keyPath, const QVariant& value);

    // The first food of the store with the code, else the food of that code built during the current pull.
    static OVFood* foodWithCode(std::optional<qint64> foodCode);
    static OVUser* userWithId(std::optional<qint64> userId);
    static OVMeal* mealWithSequenceNumber(std::optional<qint64> sequenceNumber);
    static OVActivityType* activityTypeWithId(std::optional<qint64> typeId);
    // The last of the food's portions in sequence order with the code.
    static OVFoodPortion* lastPortionWithCode(const OVFood* food, std::optional<qint64> portionCode);
};
