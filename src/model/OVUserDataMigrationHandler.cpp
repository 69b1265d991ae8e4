/*
 * Links the new context's consumed foods that have no user to user 1 and saves them; the old
 * context is not read.
 */
#include "model/OVUserDataMigrationHandler.h"

#include "model/OVConsumedFood.h"
#include "model/OVMigrationRecords.h"
#include "platform/store/ManagedObject.h"

bool OVUserDataMigrationHandler::handleMigration(store::ObjectContext* oldContext, store::ObjectContext* newContext)
{
    (void)oldContext;
    store::ManagedObject* firstUser = OVMigrationRecords::findUserWithId(1, newContext);
    const auto consumedFoods =
        OVMigrationRecords::fetch(newContext, OVConsumedFood::entityName, QStringLiteral("user = NIL"));
    // An empty optional means the fetch failed; an empty list is fine and goes on to the save.
    if (!consumedFoods)
        return false;
    for (store::ManagedObject* consumedFood : *consumedFoods)
        consumedFood->setObject(QStringLiteral("user"), firstUser);
    return OVMigrationRecords::save(newContext);
}
