/*
 * Turns the store's callbacks on a record into entries of the change log. A changed value passes
 * the logging check and the excluded fields, is logged as an update, and may add updates for
 * related records. The undo and redo callbacks use a separate check that holds only while an undo
 * or redo runs. Each override ends by calling the base class, whether or not anything was logged.
 */
#include "model/AbstractManagedObject.h"

#include "model/Change.h"
#include "model/OVChangesManager.h"
#include "model/OVEntityTypeMapper.h"
#include "platform/foundation/Log.h"
#include "platform/store/EntityDescription.h"
#include "platform/store/ObjectContext.h"

namespace {

constexpr qint64 highestCustomFoodCode = 100000;

// The record's id as it stands in a change; an empty text when it has none.
QString entityIdOf(const store::ManagedObject& record)
{
    const QString idKey = OVEntityTypeMapper::sharedEntityTypeMapper().entityIdKeyForClass(record.entity().name());
    Log::debug(lcModel, QStringLiteral("UPDATED Change: entity id key: %1").arg(idKey));
    if (idKey.isNull())
        return {};
    const QVariant idValue = record.valueForKeyPath(idKey);
    Log::debug(lcModel, QStringLiteral("UPDATED Change: entity id: %1").arg(idValue.toString()));
    const std::optional<QString> entityId = OVEntityTypeMapper::entityIdText(idValue);
    // An id that cannot be made into text does not stop the change: it is still logged, with an
    // empty id.
    if (!entityId)
        Log::warning(lcModel, QStringLiteral("ENTITYID NOT STRING OR NUMBER!!!"));
    return entityId.value_or(QString());
}

// The properties are read at once, so they show the record as it is at this call, while the record
// itself is only referenced. Also called for records other than the one that changed.
void logUpdatedChange(OVChangesManager& manager, store::ManagedObject& record)
{
    const OVEntityTypeMapper& mapper = OVEntityTypeMapper::sharedEntityTypeMapper();
    Change change(Change::Updated, entityIdOf(record), mapper.entityTypeForRecord(record));
    change.setRecord(&record);
    change.setProperties(mapper.getPropertiesForUpdatedOrInsertedChange(&record));
    manager.logChange(std::move(change));
}

bool isPortion(const store::ManagedObject& record)
{
    return record.entity().name() == QLatin1String("FoodPortion");
}

} // namespace

void AbstractManagedObject::didChangeValueForKey(const QString& key)
{
    if (OVChangesManager* manager = recordingChangesManager()) {
        const std::optional<QStringList> excluded =
            OVEntityTypeMapper::sharedEntityTypeMapper().getExcludedFields(entity().name());
        // An entity without a list of excluded fields has all its changes logged.
        if (!excluded || !excluded->contains(key)) {
            logUpdatedChange(*manager, *this);
            logExtraChanges(*manager, key);
        }
        // Outside the test above, so even an excluded key of a portion reaches its food.
        handleCustomCases();
    }
    store::ManagedObject::didChangeValueForKey(key);
}

void AbstractManagedObject::didUndoInsert()
{
    if (OVChangesManager* manager = undoingChangesManager())
        logDeletion(*manager);
    store::ManagedObject::didUndoInsert();
}

void AbstractManagedObject::didUndoDelete()
{
    if (OVChangesManager* manager = undoingChangesManager())
        logInsertion(*manager);
    store::ManagedObject::didUndoDelete();
}

void AbstractManagedObject::didRedoInsert()
{
    if (OVChangesManager* manager = undoingChangesManager())
        logInsertion(*manager);
    store::ManagedObject::didRedoInsert();
}

void AbstractManagedObject::didRedoDelete()
{
    if (OVChangesManager* manager = undoingChangesManager())
        logDeletion(*manager);
    store::ManagedObject::didRedoDelete();
}

// The will/did pair sends the food through its own change notification. That cannot loop back
// through here, because a food is not a "FoodPortion" and returns at the first test. A portion
// without a food, or whose food has no main description, notifies nothing.
void AbstractManagedObject::handleCustomCases()
{
    if (!isPortion(*this))
        return;
    store::ManagedObject* food = object(QStringLiteral("food"));
    if (!food || food->valueForKeyPath(QStringLiteral("mainFoodDescription.mainFoodDescription")).isNull())
        return;
    const QString mainDescription = QStringLiteral("mainDescription");
    food->willChangeValueForKey(mainDescription);
    food->didChangeValueForKey(mainDescription);
}

OVChangesManager* AbstractManagedObject::recordingChangesManager() const
{
    OVChangesManager* manager = context() ? OVChangesManager::forContext(context()) : nullptr;
    return manager && manager->loggingEnabled() ? manager : nullptr;
}

OVChangesManager* AbstractManagedObject::undoingChangesManager()
{
    // Only the main context undoes: workers' contexts register no undo actions.
    OVChangesManager* manager = OVChangesManager::installedChangesManager();
    if (!manager || !manager->loggingEnabled())
        return nullptr;
    // Outside an undo or redo this gives null, so the four callbacks log nothing then.
    const store::UndoManager& undo = manager->managedObjectContext()->undoManager();
    return undo.isUndoing() || undo.isRedoing() ? manager : nullptr;
}

void AbstractManagedObject::logExtraChanges(OVChangesManager& manager, const QString& key) const
{
    if (isPortion(*this)) {
        store::ManagedObject* food = object(QStringLiteral("food"));
        // Both conditions must hold, and the limit itself is excluded: a default food with code
        // 100001 is logged, one with 100000 is not. This logs directly, without consulting the
        // food's excluded fields.
        if (food && food->boolValue(QStringLiteral("isDefault")) &&
            food->intValue(QStringLiteral("foodCode")) > highestCustomFoodCode)
            logUpdatedChange(manager, *food);
    }
    if (entity().name() == QLatin1String("ConsumedFood") && key == QLatin1String("selectedFoodPortion")) {
        // The value has already changed, so this is the newly selected portion; clearing the
        // selection logs nothing extra.
        if (store::ManagedObject* portion = object(QStringLiteral("selectedFoodPortion")))
            logUpdatedChange(manager, *portion);
    }
}

void AbstractManagedObject::logInsertion(OVChangesManager& manager)
{
    manager.logInsertedChange(entityIdOf(*this), entity().name(), this);
}

// Passes the property values instead of the record, so the entry does not depend on the record
// staying alive.
void AbstractManagedObject::logDeletion(OVChangesManager& manager) const
{
    manager.logDeletedChange(
        entityIdOf(*this), entity().name(),
        OVEntityTypeMapper::sharedEntityTypeMapper().getPropertiesForUpdatedOrInsertedChange(this));
}
