/*
 * Downloads a user's scale measurements on a worker thread and writes them to body data on the
 * main thread. synchronizeWithingsData copies what the download needs and starts the worker, which
 * hands its result to finishedDataRetrieval in a blocking call. From there a successful answer is
 * split into entries by day and half-day, averaged, and inserted or merged into the stored
 * records. A value of 0 stands for "not measured" from the averaging on, so it does not overwrite
 * a stored value. The time of the last update moves on only after the values were processed.
 */
#include "reports/OVScaleMeasurementImport.h"

#include "model/OVBodyData.h"
#include "model/OVChangesManager.h"
#include "model/OVDateUtil.h"
#include "model/OVUser.h"
#include "model/OVUserManager.h"
#include "platform/foundation/Log.h"
#include "platform/foundation/MainThread.h"
#include "platform/foundation/Presenter.h"
#include "platform/foundation/StringTable.h"
#include "platform/foundation/UserDefaults.h"
#include "platform/store/ObjectHandle.h"
#include "reports/OVWithingsConnector.h"

#include <QPointer>
#include <QThread>

#include <cmath>

namespace {

// An answer with one of these statuses leads to an alert. A status that is neither one of them nor
// success ends the import without a message.
const QString userIdNotExistStatus = QStringLiteral("247");
const QString publicKeyNotValidStatus = QStringLiteral("250");
const QString serviceErrorStatus = QStringLiteral("2555");

const QStringList& measureKinds()
{
    static const QStringList kinds = {OVWithingsAnswer::weightKey, OVWithingsAnswer::fatKey,
                                      OVWithingsAnswer::leanMassKey};
    return kinds;
}

Alert okAlert(const char* messageKey)
{
    Alert alert;
    alert.messageText = StringTable::localizedString(QString::fromLatin1(messageKey));
    alert.buttons = {StringTable::localizedString(QStringLiteral("OK"))};
    return alert;
}

// Change logging is off for the lifetime of the scope.
class LoggingPause
{
public:
    // The manager may be null; the scope then does nothing.
    explicit LoggingPause(OVChangesManager* manager)
        : m_manager(manager)
    {
        if (m_manager)
            m_manager->disableLogging();
    }
    ~LoggingPause()
    {
        if (m_manager)
            m_manager->enableLogging();
    }
    // A copy would switch logging on again at its own end, while the first scope still runs.
    LoggingPause(const LoggingPause&) = delete;
    LoggingPause& operator=(const LoggingPause&) = delete;

private:
    OVChangesManager* m_manager;
};

} // namespace

OVScaleMeasurementImport::OVScaleMeasurementImport(store::ObjectContext* context, OVUserManager* userManager,
                                                   QObject* parent)
    : QObject(parent)
    , m_context(context)
    , m_userManager(userManager)
{
    // This merely clears the flag: the import for the new user starts with the next call of
    // runWithingsAutomaticUpdate.
    connect(m_userManager, &OVUserManager::currentUserChanged, this, [this] { setAutomaticUpdateDone(false); });
}

void OVScaleMeasurementImport::runWithingsAutomaticUpdate()
{
    if (m_automaticUpdateDone || !UserDefaults::standardUserDefaults().boolForKey(automaticUpdateKey))
        return;
    // Set before the import starts and whatever its outcome, so a failed download or a user
    // without an assigned person is not tried again on the next call.
    m_automaticUpdateDone = true;
    synchronizeWithingsData();
}

void OVScaleMeasurementImport::synchronizeWithingsData()
{
    OVUser* user = m_userManager->currentUser();
    const std::optional<qint64> personId = user ? user->withingsUserId() : std::nullopt;
    const QString publicKey = user ? user->withingsPublicKey() : QString();
    // Returns before importStarted, so neither signal is sent for a user who cannot be imported.
    if (!personId || publicKey.isEmpty()) {
        Presenter::shared().runModalAlert(okAlert("WithingsUserNotAssigned"));
        return;
    }
    emit importStarted();
    const QString lastUpdate = user->withingsLastUpdate();
    // The worker gets copies of the id, the key and the last update, and a handle in place of the
    // user. The handle is turned back into an object on the main thread, where it yields null if
    // the user has been deleted.
    const store::ObjectHandle userHandle(user);
    QThread* worker = QThread::create([self = QPointer(this), userHandle, id = *personId, publicKey, lastUpdate] {
        const Download download = getLastUserData(id, publicKey, lastUpdate);
        // The download can be captured by reference because the worker waits here until the block
        // has run. The import object may be destroyed in the meantime, in which case the result is
        // dropped and importFinished is not sent.
        MainThread::runBlocking([self, userHandle, &download] {
            if (self)
                self->finishedDataRetrieval(download, static_cast<OVUser*>(userHandle.get()));
        });
    });
    // Nothing else owns the thread object, so it deletes itself once it has finished.
    connect(worker, &QThread::finished, worker, &QObject::deleteLater);
    worker->start();
}

OVScaleMeasurementImport::Download OVScaleMeasurementImport::getLastUserData(qint64 userId, const QString& publicKey,
                                                                             const QString& lastUpdate)
{
    Download download;
    download.answer = OVWithingsConnector::getUserWeightData(userId, publicKey, lastUpdate, &download.error);
    return download;
}

void OVScaleMeasurementImport::finishedDataRetrieval(const Download& download, OVUser* user)
{
    if (!download.answer) {
        // A download that failed without giving an error ends quietly, but still with
        // importFinished, so that listeners see the end of what importStarted announced.
        if (!download.error.isNull())
            Presenter::shared().presentError(download.error);
        emit importFinished();
        return;
    }
    const QString status = download.answer->status();
    if (status == OVWithingsAnswer::successStatus) {
        // The user may have been deleted while the download ran: then nothing is left to import into.
        if (user) {
            processValues(entriesOf(*download.answer), user);
            // Stored after the values and only on success: after a failure the next import asks
            // from the same time again. An answer without an update time leaves the old one in
            // place.
            if (const std::optional<qint64> updateTime = download.answer->updateTime())
                user->setWithingsLastUpdate(QString::number(*updateTime));
        }
    } else if (status == userIdNotExistStatus) {
        showCriticalAlert("UserIdNotExist");
    } else if (status == publicKeyNotValidStatus) {
        showCriticalAlert("PublicKeyNotValid");
    } else if (status == serviceErrorStatus) {
        showCriticalAlert("WiThings_Account_errorOccured");
    }
    emit importFinished();
}

void OVScaleMeasurementImport::showCriticalAlert(const char* messageKey)
{
    Alert alert = okAlert(messageKey);
    alert.style = Alert::Style::Critical;
    Presenter::shared().runModalAlert(alert);
}

QList<OVScaleMeasurementImport::Entry> OVScaleMeasurementImport::entriesOf(const OVWithingsAnswer& answer)
{
    QList<Entry> entries;
    for (const OVWithingsAnswer::MeasureGroup& group : answer.measureGroups()) {
        // Day and half-day both follow the local clock: 15:59 counts as morning and 16:00 as
        // evening, while 00:30 is the morning of the day just begun.
        const QDateTime local = group.date.toLocalTime();
        const int sequenceNumber =
            local.time().hour() < eveningStartHour ? BodyDataMorningSequenceNumber : BodyDataEveningSequenceNumber;
        entries.append({OVDateUtil::getDateStringForDate(local), sequenceNumber, group.values});
    }
    return entries;
}

QList<OVScaleMeasurementImport::Entry> OVScaleMeasurementImport::averagedEntries(const QList<Entry>& entries)
{
    // Keeps the days in the order in which they first appear; within a day the morning comes
    // before the evening.
    QStringList days;
    for (const Entry& entry : entries) {
        if (!days.contains(entry.dayId))
            days.append(entry.dayId);
    }
    QList<Entry> averaged;
    for (const QString& day : days) {
        for (const int sequenceNumber : {BodyDataMorningSequenceNumber, BodyDataEveningSequenceNumber}) {
            Entry mean{day, sequenceNumber, {}};
            bool measured = false;
            for (const QString& kind : measureKinds()) {
                double sum = 0;
                int count = 0;
                for (const Entry& entry : entries) {
                    // A kind's mean counts only the entries that hold this kind. Morning weights
                    // of 80 and 81 with a single fat value of 16 give a weight of 80.5 and a fat
                    // mass of 16, not 8.
                    if (entry.dayId == day && entry.sequenceNumber == sequenceNumber && entry.values.contains(kind)) {
                        sum += entry.values.value(kind);
                        ++count;
                    }
                }
                mean.values.insert(kind, count > 0 ? static_cast<float>(sum / count) : 0.0f);
                measured = measured || count > 0;
            }
            // A half-day without any measure is left out, as it would otherwise lead to a new
            // record full of zeros.
            if (measured)
                averaged.append(mean);
        }
    }
    return averaged;
}

float OVScaleMeasurementImport::getVal(float value)
{
    // The second decimal becomes the fraction of the tenfold: 72.35 gives 723.5, so whole is 723,
    // rest 0.5 and the result 72.4. With 72.34 the rest is 0.4 and the value is returned
    // unchanged.
    const float tenfold = 10 * value;
    // An infinite value, or one whose tenfold overflows, has no fraction to look at and is
    // returned as it is.
    if (!std::isfinite(tenfold))
        return value;
    // In floats throughout: no integer holds the whole tenfold of every float.
    const float whole = std::floor(tenfold);
    const float rest = tenfold - whole;
    // A narrow band instead of a comparison with 0.5, because most decimal fractions have no exact
    // float and the rest lands slightly beside one half.
    if (rest > 0.49f && rest < 0.51f)
        return (whole + 1) / 10;
    return value;
}

void OVScaleMeasurementImport::processValues(const QList<Entry>& entries, OVUser* user)
{
    insertOrUpdateBodyData(averagedEntries(entries), user);
}

void OVScaleMeasurementImport::insertOrUpdateBodyData(const QList<Entry>& averaged, OVUser* user)
{
    // May be null, in which case the records are written without change logging.
    OVChangesManager* changes = OVChangesManager::forContext(m_context);
    for (const Entry& entry : averaged) {
        // Looked up by user, day and half-day, so a further import of the same half-day updates
        // its record instead of adding a second one.
        OVBodyData* bodyData = OVBodyData::getBodyDataForUser(user, entry.dayId, entry.sequenceNumber, m_context);
        const bool existed = bodyData != nullptr;
        if (!existed) {
            {
                // Logging is off while the new record gets its day, half-day and zeroed
                // components, and a single insertion is logged afterwards. The inner block ends
                // the pause before that call.
                const LoggingPause pause(changes);
                bodyData = OVBodyData::insertNewBodyDataIntoMOC(m_context, user);
                bodyData->setConsumedOnDay(entry.dayId);
                bodyData->setSequenceNumber(entry.sequenceNumber);
                for (const QString& component : OVBodyData::componentKeys())
                    bodyData->setComponent(component, 0.0f);
            }
            if (changes)
                changes->logInsertedChange(bodyData->bodyDataId(), OVBodyData::entityName, bodyData);
        }
        {
            const LoggingPause pause(changes);
            const float weight = entry.values.value(OVWithingsAnswer::weightKey);
            // Skipping 0 keeps what the record already holds: an entry with a weight but no lean
            // mass leaves the stored lean mass alone.
            if (weight != 0)
                bodyData->setWeight(getVal(weight));
            for (const QString& component : {OVWithingsAnswer::fatKey, OVWithingsAnswer::leanMassKey}) {
                const float value = entry.values.value(component);
                if (value != 0)
                    bodyData->setComponent(component, getVal(value));
            }
        }
        if (existed) {
            // Assigned once more with logging on, so that the change log holds one update of the whole record.
            bodyData->setComponent(OVWithingsAnswer::leanMassKey, bodyData->component(OVWithingsAnswer::leanMassKey));
        }
    }
    Log::debug(lcReports, QStringLiteral("scale import: %1 body data entries written").arg(averaged.size()));
}
