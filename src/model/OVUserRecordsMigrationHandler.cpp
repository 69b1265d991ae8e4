/*
 * Copies users, meals, activity types, body data, activities and settings from the old context to
 * the new one, and saves once at the end. Two patterns do most of the work: carryMatched()
 * overwrites or adds records by a key, while carryJournal() adds every record and links it anew.
 * Links cannot be copied as they are, because they must point to objects of the new context; they
 * are looked up there by id. That is why users and activity types go before the journal records
 * that refer to them.
 */
#include "model/OVUserRecordsMigrationHandler.h"

#include "model/OVActivity.h"
#include "model/OVActivityType.h"
#include "model/OVBodyData.h"
#include "model/OVMeal.h"
#include "model/OVMigrationRecords.h"
#include "model/OVSettings.h"
#include "model/OVUser.h"
#include "platform/store/EntityDescription.h"
#include "platform/store/ManagedObject.h"
#include "platform/store/ObjectContext.h"

namespace {

const QString idKey = QStringLiteral("id");

// A user's goals and extra data belong to the user: the old user's replace the fresh store's.
void replaceOwnedParts(const store::ManagedObject* oldUser, store::ManagedObject* newUser,
                       store::ObjectContext* newContext)
{
    // The model decides what counts as owned: a to-many relationship whose delete rule is Cascade.
    // Relationships of other kinds are not touched here.
    for (const store::RelationshipDescription& relationship : oldUser->entity().relationships()) {
        // A relationship the new user's entity lacks has nowhere to go. Where the old user has no
        // parts, the fresh user's parts stay, so a user without old goals keeps the fresh ones.
        if (!relationship.toMany || relationship.deleteRule != store::DeleteRule::Cascade ||
            !newUser->entity().relationship(relationship.name) || oldUser->objects(relationship.name).isEmpty())
            continue;
        // The fresh parts go first, so that old and new ones do not mix: 3 old goals against 30
        // fresh ones leave 3, not 33.
        for (store::ManagedObject* part : newUser->objects(relationship.name))
            newContext->deleteObject(part);
        // The copy is attached from its own side, through the inverse relationship.
        for (const store::ManagedObject* oldPart : oldUser->objects(relationship.name))
            OVMigrationRecords::insertCopy(oldPart, newContext)->setObject(relationship.inverseName, newUser);
    }
}

} // namespace

bool OVUserRecordsMigrationHandler::handleMigration(store::ObjectContext* oldContext, store::ObjectContext* newContext)
{
    // The chain stops at the first step that fails, and then the save below is not reached, so no
    // partly carried set of records is written by this handler.
    const bool carried = carryUsers(oldContext, newContext) &&
                         carryMatched(oldContext, newContext, OVMeal::entityName, QStringLiteral("sequenceNumber")) &&
                         carryMatched(oldContext, newContext, OVActivityType::entityName, idKey) &&
                         carryJournal(oldContext, newContext, OVBodyData::entityName) &&
                         carryJournal(oldContext, newContext, OVActivity::entityName) &&
                         carrySettings(oldContext, newContext);
    return carried && OVMigrationRecords::save(newContext);
}

bool OVUserRecordsMigrationHandler::carryUsers(store::ObjectContext* oldContext, store::ObjectContext* newContext)
{
    // Has to come first: it makes sure that each old user has a record with the same id in the new
    // context, which the loop below looks up and uses without a null check.
    if (!carryMatched(oldContext, newContext, OVUser::entityName, idKey))
        return false;
    const auto oldUsers = OVMigrationRecords::fetch(oldContext, OVUser::entityName);
    if (!oldUsers)
        return false;
    for (const store::ManagedObject* oldUser : *oldUsers)
        replaceOwnedParts(oldUser, OVMigrationRecords::findUserWithId(oldUser->value(idKey), newContext), newContext);
    return true;
}

// Each old record takes the place of the fresh store's record with the same key, or is added.
bool OVUserRecordsMigrationHandler::carryMatched(store::ObjectContext* oldContext, store::ObjectContext* newContext,
                                                 const QString& entityName, const QString& key)
{
    const auto oldRecords = OVMigrationRecords::fetch(oldContext, entityName);
    if (!oldRecords)
        return false;
    // Example: old user 1 overwrites the attributes of the fresh user 1, while an old user 4 with
    // no match is inserted as a new record. Fresh records whose key the old store does not have
    // stay as they are.
    for (const store::ManagedObject* oldRecord : *oldRecords) {
        store::ManagedObject* newRecord =
            OVMigrationRecords::findFirst(newContext, entityName, key, oldRecord->value(key));
        if (newRecord)
            OVMigrationRecords::copyAttributes(oldRecord, newRecord);
        else
            OVMigrationRecords::insertCopy(oldRecord, newContext);
    }
    return true;
}

bool OVUserRecordsMigrationHandler::carryJournal(store::ObjectContext* oldContext, store::ObjectContext* newContext,
                                                 const QString& entityName)
{
    const auto oldRecords = OVMigrationRecords::fetch(oldContext, entityName);
    if (!oldRecords)
        return false;
    // Journal records are not matched against what the new context holds; each old one is added,
    // so a second run over the same store would add them again.
    for (const store::ManagedObject* oldRecord : *oldRecords) {
        store::ManagedObject* newRecord = OVMigrationRecords::insertCopy(oldRecord, newContext);
        // The old record's user is an object of the old context, so the new record is linked to
        // that user's counterpart in the new one.
        newRecord->setObject(QStringLiteral("user"), OVMigrationRecords::counterpartUser(oldRecord, newContext));
        // The function serves entities with and without an activity type; for those without the
        // relationship the record is finished here.
        if (!oldRecord->entity().relationship(QStringLiteral("activityType")))
            continue;
        // The type is found by id among those carryMatched() has already brought over. An old
        // record without a type gets none.
        if (const store::ManagedObject* oldType = oldRecord->object(QStringLiteral("activityType")))
            newRecord->setObject(
                QStringLiteral("activityType"),
                OVMigrationRecords::findFirst(newContext, OVActivityType::entityName, idKey, oldType->value(idKey)));
    }
    return true;
}

// The fresh store's own settings describe its databank (languages, repairs done) and stay; the others (id marks,
// the synchronisation state, accounts) come from the old store.
bool OVUserRecordsMigrationHandler::carrySettings(store::ObjectContext* oldContext, store::ObjectContext* newContext)
{
    const auto oldSettings = OVMigrationRecords::fetch(oldContext, OVSettings::entityName);
    if (!oldSettings)
        return false;
    // The lookup only tests whether the key is there. When both stores hold it, the old value is
    // dropped; otherwise the old setting is copied whole.
    for (const store::ManagedObject* oldSetting : *oldSettings) {
        const QString key = oldSetting->stringValue(QStringLiteral("key"));
        if (!OVMigrationRecords::findFirst(newContext, OVSettings::entityName, QStringLiteral("key"), key))
            OVMigrationRecords::insertCopy(oldSetting, newContext);
    }
    return true;
}
