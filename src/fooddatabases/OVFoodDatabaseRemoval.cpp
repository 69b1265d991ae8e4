/*
 * Answers whether a food database may be deleted by looking for one consumed food that leads to it
 * through its food.
 */
#include "fooddatabases/OVFoodDatabaseRemoval.h"

#include "model/OVConsumedFood.h"
#include "model/OVFoodDatabase.h"
#include "platform/store/FetchRequest.h"
#include "platform/store/ObjectContext.h"

std::optional<bool> OVFoodDatabaseRemoval::isUsedInJournal(OVFoodDatabase* database, store::ObjectContext* context,
                                                           Error* error)
{
    // The consumed foods themselves, not the foods' use counts: a hidden food's count is negative.
    store::FetchRequest request(OVConsumedFood::entityName);
    request.predicate = store::Predicate::format(QStringLiteral("food.foodDatabase = %@"),
                                                 {QVariant::fromValue<store::ManagedObject*>(database)});
    // Only existence matters, so looking for a single match is enough.
    request.fetchLimit = 1;
    const std::optional<int> count = context->count(request, error);
    // A failed count stays distinct from false, so it cannot be taken for an unused database.
    if (!count)
        return std::nullopt;
    return *count > 0;
}
