/*
 * Fills user 1's goals in the new store from the user defaults, provided the old store held no
 * user. The nutrient descriptions connect the two sides: nutrientValuesKey() picks the goal and
 * dailyIntakeGoalUserDefaultsKey() names the default that holds its value.
 */
#include "model/OVUserGoalsFromPrefsMigrationHandler.h"

#include "model/OVMigrationRecords.h"
#include "model/OVNutrientDescription.h"
#include "model/OVNutrientUserGoals.h"
#include "model/OVUser.h"
#include "platform/foundation/UserDefaults.h"
#include "platform/store/ManagedObject.h"

bool OVUserGoalsFromPrefsMigrationHandler::handleMigration(store::ObjectContext* oldContext,
                                                           store::ObjectContext* newContext)
{
    const auto oldUsers = OVMigrationRecords::fetch(oldContext, OVUser::entityName);
    if (!oldUsers)
        return false;
    if (!oldUsers->isEmpty())
        return true;
    const auto descriptions = OVMigrationRecords::fetch(newContext, OVNutrientDescription::entityName);
    if (!descriptions)
        return false;
    auto* firstUser = static_cast<OVUser*>(OVMigrationRecords::findUserWithId(1, newContext));
    // Without user 1 there are no goals to fill. That is no error, so the migration may go on.
    if (!firstUser)
        return true;
    const UserDefaults& defaults = UserDefaults::standardUserDefaults();
    for (const store::ManagedObject* record : *descriptions) {
        const auto* description = static_cast<const OVNutrientDescription*>(record);
        for (OVNutrientUserGoals* goal : firstUser->goals()) {
            // A goal whose key matches no description keeps the value it has.
            if (goal->nutrientKey() == description->nutrientValuesKey())
                goal->setGoalValue(defaults.floatForKey(description->dailyIntakeGoalUserDefaultsKey()));
        }
    }
    return OVMigrationRecords::save(newContext);
}
