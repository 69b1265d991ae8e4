/*
 * Runs the synchronisation cycle over the shared change log. Received forms are read into changes
 * and go to ChangeEngine one by one, each first compared with the pending changes of the same
 * record; users and meals pass a limit check before that. Pull and push both move the stored
 * last-update mark. The push leaves what it sent in m_pushedChanges, from which synchronize()
 * clears the log after acceptance, so that list has meaning only within one cycle. Code that
 * applies received changes outside pullChangesFromServer() has to pause the logging itself.
 */
#include "sync/OVChangesSynchronizer.h"

#include "model/Change.h"
#include "model/EntityIdUtil.h"
#include "model/OVActivityType.h"
#include "model/OVChangesManager.h"
#include "model/OVEntityTypeMapper.h"
#include "model/OVFood.h"
#include "model/OVFoodPortion.h"
#include "model/OVMeal.h"
#include "model/OVSerializationManager.h"
#include "model/OVSettings.h"
#include "model/OVUser.h"
#include "platform/foundation/Log.h"
#include "platform/store/FetchRequest.h"
#include "platform/store/ObjectContext.h"
#include "sync/ChangeEngine.h"
#include "sync/ChangeHandler.h"
#include "sync/ChangeHandlerFactory.h"
#include "sync/OVSyncAccountSettings.h"
#include "sync/OVSyncServiceError.h"
#include "sync/ReceivedChangeLookup.h"

#include <QJsonArray>
#include <QJsonDocument>

namespace {

using enum OVEntityTypeMapper::EntityTypeCode;

// Change logging stays off while received changes are applied, also when applying one throws.
class LoggingPause
{
public:
    explicit LoggingPause(OVChangesManager& changes)
        : m_changes(changes)
    {
        m_changes.disableLogging();
    }
    ~LoggingPause() { m_changes.enableLogging(); }

    // A copy would switch logging on again at its own end, while the original pause is still meant
    // to hold.
    LoggingPause(const LoggingPause&) = delete;
    LoggingPause& operator=(const LoggingPause&) = delete;

private:
    OVChangesManager& m_changes;
};

// Two changes give "(a, b)", an empty list gives "()".
QString changesText(const QList<std::shared_ptr<Change>>& changes)
{
    QStringList lines;
    lines.reserve(changes.size());
    for (const std::shared_ptr<Change>& change : changes)
        lines.append(change->description());
    return QLatin1Char('(') + lines.join(QStringLiteral(", ")) + QLatin1Char(')');
}

} // namespace

// How many records of a kind an installation may hold: the received new ones are all applied while they and
// the local ones stay below `applyAllBelow`; beyond that one is inserted only while the local records and those
// inserted so far are at most `insertWhileAtMost`.
struct OVChangesSynchronizer::Limit
{
    int entityType;
    QString entityName;
    // The attribute that identifies a record of this kind, compared with the entity id of a
    // received change.
    QString idKey;
    qint64 applyAllBelow;
    qint64 insertWhileAtMost;
};

OVChangesSynchronizer::OVChangesSynchronizer(OVChangesManager& changes, OVSyncServiceClient client)
    : m_changes(changes)
    , m_client(std::move(client))
{}

bool OVChangesSynchronizer::synchronize(Error* error)
{
    // Errors are collected locally, so the steps can be judged by them even when the caller passes
    // no error pointer.
    Error cycleError;
    verifyChanges();
    bool succeeded = pullChangesFromServer(&cycleError);
    if (succeeded) {
        // False has two harmless causes here, nothing pending or changes not accepted, so success
        // is judged by the error alone. Only acceptance without an error takes the pushed changes
        // out of the log; otherwise they stay pending for the next cycle.
        const bool accepted = pushChangesToServer(&cycleError);
        if (accepted && cycleError.isNull())
            m_changes.removeChanges(m_pushedChanges);
        succeeded = cycleError.isNull();
    }
    m_pushedChanges.clear();
    m_changes.setAppInSync(true);
    // On success the caller's error is left untouched.
    if (error && !succeeded)
        *error = cycleError;
    return succeeded;
}

void OVChangesSynchronizer::verifyChanges()
{
    const QList<std::shared_ptr<Change>> pending = m_changes.changes();
    Log::debug(lcSync, QStringLiteral("verifyChanges START: %1").arg(changesText(pending)));
    QList<std::shared_ptr<Change>> unsendable;
    for (const std::shared_ptr<Change>& change : pending) {
        const int type = change->entityType().value_or(0);
        // These two kinds must carry properties whatever the change type, deletions included. For
        // a portion they hold the food code that the receiving side needs to find its food.
        const bool foodDependant = type == FoodPortionType || type == NutrientValuesType;
        // A deletion is exempt from the second test because its record is expected to be gone, and
        // a preference is not asked for a record either. Any other change without its record has
        // nothing left to send.
        if (foodDependant && !change->properties())
            unsendable.append(change);
        else if (change->type() != Change::Deleted && type != PreferenceType && !change->hasEntity())
            unsendable.append(change);
    }
    m_changes.removeChanges(unsendable);
    Log::debug(lcSync, QStringLiteral("verifyChanges STOP: %1").arg(changesText(m_changes.changes())));
}

bool OVChangesSynchronizer::pullChangesFromServer(Error* error)
{
    store::ObjectContext* context = m_changes.managedObjectContext();
    Error pullError;
    const std::optional<OVSyncAccount> account = OVSyncAccountSettings::account(context, &pullError);
    std::optional<OVPulledChanges> pulled;
    if (account)
        pulled = m_client.pullChanges(*account, OVSyncAccountSettings::lastUpdate(context), &pullError);
    // Reached when there is no account and when the service gave no answer. A failure without an
    // error of its own gets a general one, because synchronize() tells success from failure to its
    // caller through that error.
    if (!pulled) {
        if (pullError.isNull())
            pullError = OVSyncServiceError::pullNotAnswered();
        if (error)
            *error = pullError;
        return false;
    }

    // The list serves one pull only; foods kept from an earlier pull could otherwise be taken for
    // foods of this one.
    ChangeHandlerFactory::sharedChangeHandlerFactory().clearChangedFoods();
    {
        // Without the pause, applying received changes would be logged like local edits and the
        // push that follows would send them back. The block ends the pause before the mark is
        // stored.
        const LoggingPause pause(m_changes);
        const QJsonObject& answer = pulled->answer;
        for (const QString& kind : pullOrder()) {
            // A kind missing from the answer gives an undefined value, which readChanges() turns
            // into an empty list.
            const QJsonValue forms = answer.value(kind);
            if (kind == QLatin1String("meals"))
                processMealChanges(forms);
            else if (kind == QLatin1String("users"))
                processUserChanges(forms);
            else
                processChanges(forms);
        }
    }
    // Only once everything received is applied: a cycle that stops halfway pulls the same changes again.
    if (!pulled->lastUpdate.isNull())
        storeLastUpdate(pulled->lastUpdate);
    return true;
}

bool OVChangesSynchronizer::pushChangesToServer(Error* error)
{
    m_pushedChanges.clear();
    // No error is set, so synchronize() counts a cycle with nothing to push as a success.
    if (m_changes.changes().isEmpty())
        return false;
    // Changes are gathered type by type, so referenced records precede those that refer to them
    // whatever order they were logged in. A change whose type is not in pushOrder() is not sent
    // and stays in the log.
    for (int entityType : pushOrder()) {
        const QList<std::shared_ptr<Change>> group = m_changes.getChangesForEntityType(entityType);
        if (entityType == FoodType)
            Log::debug(lcSync, QStringLiteral("foodChanges:%1").arg(changesText(group)));
        m_pushedChanges += group;
    }
    const QString text = serializeChanges(m_pushedChanges);

    store::ObjectContext* context = m_changes.managedObjectContext();
    Error pushError;
    const std::optional<OVSyncAccount> account = OVSyncAccountSettings::account(context, &pushError);
    if (!account) {
        if (error)
            *error = pushError;
        return false;
    }
    const OVPushChangesResult result = m_client.pushChanges(*account, text, &pushError);
    if (result.lastUpdate && !result.lastUpdate->isNull())
        storeLastUpdate(*result.lastUpdate);
    if (!pushError.isNull()) {
        if (error)
            *error = pushError;
        return false;
    }
    return result.accepted;
}

void OVChangesSynchronizer::processChanges(const QJsonValue& forms)
{
    processChangesArray(readChanges(forms));
}

// Received updates and deletions are dropped when the same record has a pending change of any
// type, since that local change is about to be pushed. Received new records are always processed,
// after local new ones with the same id have moved out of the way.
void OVChangesSynchronizer::processChangesArray(const QList<std::shared_ptr<Change>>& received)
{
    for (const std::shared_ptr<Change>& change : received) {
        if (change->type() != Change::New) {
            if (pendingChangesOfRecord(*change).isEmpty())
                ChangeEngine::processChange(*change);
            continue;
        }
        // Before the received record is built: built first, it would take the local record as its twin.
        renumberCollidingRecords(*change);
        ChangeEngine::processChange(*change);
    }
}

void OVChangesSynchronizer::processUserChanges(const QJsonValue& forms)
{
    // With 3 local users and 2 new ones, 5 is below 6 and all are applied. With 4 new ones the sum
    // is 7, so they go in one at a time while the count is at most 4: at 3 and at 4, but not at 5.
    // Two are inserted and two are left out.
    processLimitedChanges(forms, {UserType, OVUser::entityName, QStringLiteral("id"), 6, 4});
}

void OVChangesSynchronizer::processMealChanges(const QJsonValue& forms)
{
    // Meals are identified by their sequence number instead of an id attribute. With 3 local
    // meals, 5 new ones make 8, which is below 9, and all are applied.
    processLimitedChanges(forms, {MealType, OVMeal::entityName, QStringLiteral("sequenceNumber"), 9, 4});
}

void OVChangesSynchronizer::processLimitedChanges(const QJsonValue& forms, const Limit& limit)
{
    const QList<std::shared_ptr<Change>> received = readChanges(forms);
    store::ObjectContext* context = m_changes.managedObjectContext();
    const qint64 localCount = context->count(store::FetchRequest(limit.entityName)).value_or(0);
    // Only new records can raise the number held, so updates and deletions do not count towards
    // the limit.
    const qint64 newCount = std::count_if(received.cbegin(), received.cend(),
                                          [](const auto& change) { return change->type() == Change::New; });
    if (newCount + localCount < limit.applyAllBelow) {
        processChangesArray(received);
        return;
    }

    // Updates and deletions wait until the new records are in, so that one aimed at a record from
    // this same batch can find it.
    QList<std::shared_ptr<Change>> deferred;
    qint64 inserted = 0;
    for (const std::shared_ptr<Change>& change : received) {
        if (change->type() != Change::New) {
            deferred.append(change);
            continue;
        }
        // An entity id that is not an integer is looked up as -1.
        store::ManagedObject* local = ReceivedChangeLookup::firstRecord(
            limit.entityName, limit.idKey, ReceivedChangeLookup::integerOf(change->entityId()).value_or(-1));
        const QList<std::shared_ptr<Change>> pending = pendingChangesOfRecord(*change);
        // An equal id alone does not tell whether both sides mean the same record. A pending new
        // change shows that the local one was created here and has not been accepted by the
        // service, so the two are different records that collide.
        const bool localIsUnsent = std::any_of(pending.cbegin(), pending.cend(),
                                               [](const auto& local) { return local->type() == Change::New; });
        if (local && !localIsUnsent) {
            // The same record, received again: it takes the received values.
            QVariantMap form = ChangeHandler::formOf(*change);
            SerializableObject object = local;
            // The fields are written directly through the serializer, without ChangeEngine.
            // Nothing is added to the installation, so this does not count as inserted.
            ChangeHandler::serializerForEntityType(limit.entityName)->updateEntityFields(object, form);
            continue;
        }
        // The local record is renumbered only when the received one really goes in; when there is
        // no room it keeps its id.
        if (localCount + inserted <= limit.insertWhileAtMost) {
            renumberCollidingRecords(*change);
            ChangeEngine::processChange(*change);
            ++inserted;
            continue;
        }
        // The local records stay as they are, and pending ones are pushed; the received one stays on the service.
        Log::info(lcSync, QStringLiteral("A received %1 is not inserted: the installation holds as many as it may.")
                              .arg(limit.entityName));
    }
    processChangesArray(deferred);
}

// A null record, or one without a context, gives a null text, as does a kind not listed here, such
// as a consumed food or an activity. The new id is written to the record at once, so the caller
// has to bring the pending change in line with it.
QString OVChangesSynchronizer::generateNewIdForEntity(store::ManagedObject* record)
{
    store::ObjectContext* context = record ? record->context() : nullptr;
    if (!context)
        return {};
    qint64 newId = 0;
    if (auto* food = dynamic_cast<OVFood*>(record)) {
        newId = EntityIdUtil::getNextCustomFoodCode(context);
        food->setFoodCode(newId);
    } else if (auto* portion = dynamic_cast<OVFoodPortion*>(record)) {
        newId = OVFoodPortion::getNextDefaultFoodPortionId(context);
        portion->setPortionCode(newId);
    } else if (dynamic_cast<OVUser*>(record)) {
        newId = EntityIdUtil::getNextUserId(context);
        record->setValue(QStringLiteral("id"), newId);
    } else if (auto* meal = dynamic_cast<OVMeal*>(record)) {
        newId = EntityIdUtil::getNextMealSequenceNumber(context);
        meal->setSequenceNumber(newId);
    } else if (dynamic_cast<OVActivityType*>(record)) {
        newId = EntityIdUtil::getNextActivityTypeId(context);
        record->setValue(QStringLiteral("id"), newId);
    } else {
        return {};
    }
    return OVEntityTypeMapper::entityIdText(newId).value_or(QString());
}

QString OVChangesSynchronizer::serializeChanges(const QList<std::shared_ptr<Change>>& changes)
{
    QList<SerializableObject> objects;
    objects.reserve(changes.size());
    for (const std::shared_ptr<Change>& change : changes)
        objects.append(change);
    const QVariantList forms = OVSerializationManager::sharedSerializationManager().serializeArray(objects, {}, true);
    // toJson gives UTF-8 bytes, which are turned back into text for the client and the log.
    const QString text =
        QString::fromUtf8(QJsonDocument(QJsonArray::fromVariantList(forms)).toJson(QJsonDocument::Compact));
    Log::debug(lcSync, QStringLiteral("changes:%1").arg(text));
    return text;
}

const QStringList& OVChangesSynchronizer::pullOrder()
{
    // Referenced kinds come first: portions need their food, body data its user, activities their
    // type and user, and consumed foods a food, portion, meal and user. Moving a kind ahead of one
    // it refers to would make its lookups fail on a first pull.
    static const QStringList order = {
        QStringLiteral("foods"),         QStringLiteral("foodportions"), QStringLiteral("nutrientValues"),
        QStringLiteral("activitytypes"), QStringLiteral("meals"),        QStringLiteral("preferences"),
        QStringLiteral("users"),         QStringLiteral("bodydata"),     QStringLiteral("activities"),
        QStringLiteral("consumedfoods"),
    };
    return order;
}

const QList<int>& OVChangesSynchronizer::pushOrder()
{
    // The same sequence as pullOrder(), given as entity type codes. A new entity type has to be
    // added to both lists to travel in both directions.
    static const QList<int> order = {FoodType,     FoodPortionType, NutrientValuesType, ActivityTypeType,
                                     MealType,     PreferenceType,  UserType,           BodyDataType,
                                     ActivityType, ConsumedFoodType};
    return order;
}

QList<std::shared_ptr<Change>> OVChangesSynchronizer::readChanges(const QJsonValue& forms)
{
    QList<std::shared_ptr<Change>> changes;
    if (!forms.isArray())
        return changes;
    const QJsonArray array = forms.toArray();
    changes.reserve(array.size());
    const OVSerializationManager& serialization = OVSerializationManager::sharedSerializationManager();
    for (const QJsonValue& form : array) {
        // One unusable form does not stop the others: entries that are not objects are skipped,
        // and so are those that do not deserialize to a change.
        if (!form.isObject())
            continue;
        SerializableObject object = serialization.deserializeEntity(form.toObject().toVariantMap(), Change::className);
        auto* change = std::get_if<std::shared_ptr<Change>>(&object);
        // A change without an entity type or entity id is dropped here, because the steps that
        // follow look up pending changes and records by these two.
        if (change && *change && (*change)->entityType() && !(*change)->entityId().isEmpty())
            changes.append(*change);
    }
    return changes;
}

QList<std::shared_ptr<Change>> OVChangesSynchronizer::pendingChangesOfRecord(const Change& received) const
{
    QList<std::shared_ptr<Change>> same;
    for (const std::shared_ptr<Change>& pending :
         m_changes.pendingChangesOfRecord(received.entityType().value_or(-1), received.entityId())) {
        // Type and id are not enough for every kind. Two portions may share a code and differ in
        // the food code among their properties; they are then different records and do not block
        // or renumber each other.
        if (OVChangesManager::areChangesPropertiesEqual(*pending, received))
            same.append(pending);
    }
    return same;
}

void OVChangesSynchronizer::renumberCollidingRecords(const Change& received)
{
    for (const std::shared_ptr<Change>& pending : pendingChangesOfRecord(received)) {
        // Only a record the service has not accepted yet may change its id. A pending update or
        // deletion refers to a record that others know by its present id.
        if (pending->type() != Change::New)
            continue;
        // The change may no longer have a record, or its kind may keep its id; both give a null
        // text and the change stays as it is.
        const QString newId = generateNewIdForEntity(pending->record());
        if (newId.isNull())
            continue;
        Log::info(lcSync, QStringLiteral("A local new %1 takes the id %2: a received one has its id.")
                              .arg(received.description(), newId));
        // The pending change names the record by its new id, so that it finds this record again after a restart.
        m_changes.setEntityIdOfChange(pending, newId);
    }
}

// Written to the settings of the same context from which the next pull reads its starting mark.
void OVChangesSynchronizer::storeLastUpdate(const QString& lastUpdate)
{
    OVSettings::putString(OVSyncAccountSettings::lastUpdateKey, lastUpdate, m_changes.managedObjectContext());
}
