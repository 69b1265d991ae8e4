/*
 * Runs the first exchange with the synchronisation service and writes its outcome into the local
 * store. start() gathers what the request needs on the calling thread and gives copies to a worker
 * thread, which opens its own context on the same store coordinator. The worker hands its result
 * to this object's thread and waits until finishedCustomEntitiesPush() has stored it and emitted
 * finished(). A download goes through applyDownload(), which takes the answer apart by kind and
 * builds or updates the records. m_worker marks a run in progress.
 */
#include "sync/OVFirstSynchronization.h"

#include "model/OVAccountPreference.h"
#include "model/OVChangesManager.h"
#include "model/OVMeal.h"
#include "model/OVNutrientUserGoals.h"
#include "model/OVSerializationManager.h"
#include "model/OVSettings.h"
#include "model/OVUser.h"
#include "platform/foundation/Log.h"
#include "platform/foundation/NotificationCenter.h"
#include "platform/store/FetchRequest.h"
#include "platform/store/ObjectContext.h"
#include "sync/OVSyncAccountSettings.h"
#include "sync/OVSyncServiceError.h"
#include "sync/OVSynchronizationManager.h"
#include "sync/ReceivedChangeLookup.h"

#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>

namespace {

QString preferencesText()
{
    QList<SerializableObject> preferences;
    for (const OVAccountPreference& preference : OVAccountPreference::getAccountPreferences())
        preferences.append(preference);
    const QVariantList forms =
        OVSerializationManager::sharedSerializationManager().serializeArray(preferences, {}, true);
    return QString::fromUtf8(QJsonDocument(QJsonArray::fromVariantList(forms)).toJson(QJsonDocument::Compact));
}

// A missing key or a value that is no array gives an empty list, so callers can loop over the
// result without a check. Array elements that are not objects are dropped.
QList<QVariantMap> formsOf(const QJsonObject& answer, const QString& kind)
{
    QList<QVariantMap> forms;
    const QJsonValue array = answer.value(kind);
    if (!array.isArray())
        return forms;
    Log::debug(lcSync, QString::fromUtf8(QJsonDocument(array.toArray()).toJson(QJsonDocument::Compact)));
    for (const QJsonValue& form : array.toArray()) {
        if (form.isObject())
            forms.append(form.toObject().toVariantMap());
    }
    return forms;
}

void build(const QVariantMap& form, const QString& entityName)
{
    OVSerializationManager::sharedSerializationManager().deserializeEntity(form, entityName);
}

// A JSON null counts as absent, so it does not overwrite a local value.
bool isPresent(const QVariantMap& form, const QString& key)
{
    return form.contains(key) && !form.value(key).isNull();
}

void applyUsers(const QList<QVariantMap>& forms, store::ObjectContext* context)
{
    // Counted before the loop, because building a user below may change the number. A count that
    // fails is taken as 0, and then no further users are built.
    const bool oneLocalUser = context->count(store::FetchRequest(OVUser::entityName)).value_or(0) == 1;
    OVUser* firstUser = OVUser::findUserWithId(1, context);
    for (const QVariantMap& form : forms) {
        // The form of user 1 updates the user that is already there instead of building a second
        // one. If the store has no user 1, this form is treated like the others.
        if (firstUser && ReceivedChangeLookup::integerOf(form.value(QStringLiteral("orvellaUserId"))) == 1) {
            SerializableObject object = firstUser;
            OVSerializationManager::sharedSerializationManager()
                .serializerForClass(OVUser::entityName)
                ->updateEntityFields(object, form);
            // The goal value lies in an object of its own, so it is set separately from the user's
            // fields. The form's number is a thousand times the stored one: 2500 becomes 2.5.
            const QString energyGoalKey = QStringLiteral("energyGoal");
            if (isPresent(form, energyGoalKey) && firstUser->energyGoal())
                firstUser->energyGoal()->setGoalValue(form.value(energyGoalKey).toDouble() / 1000);
        } else if (oneLocalUser) {
            build(form, OVUser::entityName);
        }
    }
}

void applyMeals(const QList<QVariantMap>& forms)
{
    for (const QVariantMap& form : forms) {
        const std::optional<qint64> number =
            ReceivedChangeLookup::integerOf(form.value(QStringLiteral("sequenceNumber")));
        // Numbers 1 to 4 stand for meals that are updated in place; a form with number 5, or with
        // none, is built as a meal of its own.
        if (!number || *number < 1 || *number > 4) {
            build(form, OVMeal::entityName);
            continue;
        }
        OVMeal* meal = ReceivedChangeLookup::mealWithSequenceNumber(number);
        // A form numbered 1 to 4 without a local meal is skipped, not built.
        if (!meal)
            continue;
        // Just these three fields are taken over, and one that is absent or null keeps its local
        // value.
        for (const char* key : {"startHour", "endHour", "name"}) {
            if (isPresent(form, QLatin1String(key)))
                meal->setValue(QLatin1String(key), form.value(QLatin1String(key)).toString());
        }
    }
    // Posted once, after the last form, so that observers find all the meals updated.
    NotificationCenter::defaultCenter().postNotification(OVMeal::mealPrefsChangedNotification);
}

} // namespace

OVFirstSynchronization::OVFirstSynchronization(OVChangesManager& changes, OVSyncServiceClient client, QObject* parent)
    : QObject(parent)
    , m_changes(changes)
    , m_client(std::move(client))
{}

bool OVFirstSynchronization::start(Error* error)
{
    // The guard comes before the save, so a second call during a run changes nothing.
    if (isRunning())
        return false;
    store::ObjectContext* context = m_changes.managedObjectContext();
    // The worker reads the store file: what the windows show must be in it.
    if (context->hasChanges() && !context->save(error))
        return false;
    const std::optional<OVSyncAccount> account = OVSyncAccountSettings::account(context, error);
    if (!account)
        return false;

    // The worker gets the coordinator and copies of the account, the preferences text and the
    // client. The main context stays out of its reach, which is why the preferences are serialised
    // here and not on the worker.
    store::StoreCoordinator* coordinator = &context->coordinator();
    const QString preferences = preferencesText();
    const OVSyncServiceClient client = m_client;
    m_worker = QThread::create([this, coordinator, account = *account, preferences, client] {
        Error requestError;
        std::optional<OVSynchronizationManager::Result> result;
        {
            // The inner block destroys the worker's context before the result is handed over, so
            // it no longer exists while the main context is being written.
            store::ObjectContext workerContext(*coordinator);
            result =
                OVSynchronizationManager(workerContext, account, preferences, client).pushCustomEntities(&requestError);
        }
        // The blocking connection holds the worker until the handler has returned. This object
        // must therefore live in another thread than the worker, one with a running event loop; in
        // the same thread the call would deadlock.
        QMetaObject::invokeMethod(
            this,
            [this, requestError, result] {
                finishedCustomEntitiesPush(requestError, result ? result->download : std::nullopt,
                                           result ? result->lastUpdate : QString());
            },
            Qt::BlockingQueuedConnection);
    });
    // Connected before the start, so that even a thread that ends at once is deleted.
    connect(m_worker, &QThread::finished, m_worker, &QObject::deleteLater);
    m_worker->start();
    return true;
}

void OVFirstSynchronization::finishedCustomEntitiesPush(const Error& error, const std::optional<QJsonObject>& download,
                                                        const QString& lastUpdate)
{
    Log::info(lcSync, QStringLiteral("finishedCustomEnititesPush"));
    // Cleared before finished() is emitted, so a receiver sees isRunning() as false and may call
    // start() again. The old thread still deletes itself through its own connection.
    m_worker = nullptr; // it ends once this has returned
    // After an error neither the settings nor the records are touched, and the installation's sync
    // state stays as it was.
    if (!error.isNull()) {
        emit finished(error);
        return;
    }
    store::ObjectContext* context = m_changes.managedObjectContext();
    // A null mark means that none came back; the stored one is then kept.
    if (!lastUpdate.isNull())
        OVSettings::putString(OVSyncAccountSettings::lastUpdateKey, lastUpdate, context);
    // Without a download the marks alone are written, and the first-time setting stays unchanged.
    if (download) {
        OVSettings::putInt(OVSyncAccountSettings::firstTimeSyncKey, 1, context);
        Log::info(lcSync, QStringLiteral("downloaded the data, starting processing it..."));
        // Logging must be off before the first record is applied, so that received data is not
        // recorded as local changes, and on again afterwards for the user's own edits.
        m_changes.disableLogging();
        applyDownload(*download, context);
        m_changes.enableLogging();
        Log::info(lcSync, QStringLiteral("data successfully pulled!"));
    }
    Log::info(lcSync, QStringLiteral("data successfully syncd!"));
    // Set before the signal, so receivers of finished() already find the installation in step.
    m_changes.setAppInSync(true);
    emit finished(Error());
}

void OVFirstSynchronization::applyDownload(const QJsonObject& answer, store::ObjectContext* context)
{
    for (const QVariantMap& form : formsOf(answer, QStringLiteral("preferences")))
        OVAccountPreference::applyPreference(form);
    applyUsers(formsOf(answer, QStringLiteral("users")), context);
    for (const QVariantMap& form : formsOf(answer, QStringLiteral("activityTypes")))
        build(form, QStringLiteral("ActivityType"));
    // applyMeals() posts its notification even for an empty list, so it is called only when the
    // answer holds a meals array.
    if (answer.value(QStringLiteral("meals")).isArray())
        applyMeals(formsOf(answer, QStringLiteral("meals")));
    for (const QVariantMap& form : formsOf(answer, QStringLiteral("foods")))
        build(form, QStringLiteral("Food"));
}

bool OVFirstSynchronization::deleteStoreFiles(const QString& storeFilePath, Error* error)
{
    for (const QString& path :
         {storeFilePath, storeFilePath + QStringLiteral("-wal"), storeFilePath + QStringLiteral("-shm")}) {
        QFile file(path);
        // A file that does not exist counts as deleted. The first failure ends the loop, so files
        // earlier in the list may already be gone when this returns false.
        if (file.exists() && !file.remove()) {
            Log::warning(lcSync, QStringLiteral("%1 could not be deleted: %2").arg(path, file.errorString()));
            if (error)
                *error = Error(QStringLiteral("Orvella"), 1, file.errorString());
            return false;
        }
    }
    return true;
}
