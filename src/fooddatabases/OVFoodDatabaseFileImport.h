#pragma once

#include "platform/foundation/Error.h"

#include <QString>

namespace store {
class ObjectContext;
class StoreCoordinator;
} // namespace store

// Copies the food database of a food-database file into the application's store: the database, the language of
// its food names (under "OVAdditionalFoodDBLanguageSettingKey" + its identifier) and its foods with their codes,
// names, portions, nutrient values and countries. Runs on a worker thread with a context of its own on the
// store's coordinator; nothing is saved unless the whole database was copied.
class OVFoodDatabaseFileImport
{
public:
    static inline const QString errorDomain = QStringLiteral("Orvella");
    static constexpr int sameDatabaseCode = 1;

    enum class Outcome
    {
        Imported,
        NoDatabase, // the file holds no food database
        Failed,     // `error` says why
    };

    // `mainContext`, when given, merges what the import saved (it lives on another thread).
    static Outcome importFoods(const QString& path, store::StoreCoordinator& coordinator,
                               store::ObjectContext* mainContext, Error* error);
};
