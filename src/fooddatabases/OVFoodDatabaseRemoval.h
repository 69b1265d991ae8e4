#pragma once

#include "platform/foundation/Error.h"

#include <optional>

class OVFoodDatabase;

namespace store {
class ObjectContext;
}

// Deleting a food database that the journal does not use: its foods, its active flag and its language go with it.
class OVFoodDatabaseRemoval
{
public:
    // Whether a consumed food of any user refers to a food of the database, a hidden one too; nullopt with
    // `error` set when the count fails.
    static std::optional<bool> isUsedInJournal(OVFoodDatabase* database, store::ObjectContext* context, Error* error);
};
