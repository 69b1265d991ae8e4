#pragma once

#include "sync/ChangeHandler.h"

class OVActivityType;
class OVMeal;

// Applies a received deletion together with the records that hang on the deleted one: the activities of an
// activity type, the consumed foods of a custom meal or of a portion. User 1 and the default meals are never
// deleted; body data and nutrient values are not deleted on their own.
class EntityDeletedChangeHandler : public ChangeHandler
{
public:
    void handleChange(const Change& change) const override;
    bool canHandleChangeType(int type) const override;

private:
    static void deleteRecord(store::ManagedObject* record);
    static void deleteActivityType(OVActivityType* type);
    static void deleteMeal(OVMeal* meal);
    // The records of the entity whose key equals the record; nothing when the fetch fails.
    static std::optional<QList<store::ManagedObject*>> dependants(const QString& entityName, const QString& key,
                                                                  store::ManagedObject* record);
};
