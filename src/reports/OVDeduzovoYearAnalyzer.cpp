#include "reports/OVDeduzovoYearAnalyzer.h"

#include "model/OVUser.h"
#include "platform/foundation/AssertionFailure.h"
#include "platform/foundation/Log.h"
#include "platform/store/ObjectContext.h"
#include "platform/store/StoreCoordinator.h"
#include "reports/OVActivitiesAnalyzer.h"

#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QThread>

namespace {

constexpr int workerPollMilliseconds = 10;

} // namespace

OVDeduzovoYearAnalyzer::OVDeduzovoYearAnalyzer(QObject* parent)
    : OVDeduzovoAnalyzer(parent)
{
    setTitles(QStringLiteral("Year"), QString(), QStringLiteral("Average"));
}

OVDeduzovoYearAnalyzer::~OVDeduzovoYearAnalyzer()
{
    finishWorkers();
}

OVDeduzovoYearAnalyzer* OVDeduzovoYearAnalyzer::sharedDeduzovoYearAnalyzer()
{
    static OVDeduzovoYearAnalyzer* shared = new OVDeduzovoYearAnalyzer(QCoreApplication::instance());
    return shared;
}

QList<QDateTime> OVDeduzovoYearAnalyzer::datesForMonthsFromDate(const QDateTime& from, const QDateTime& to)
{
    const QDate first = from.date();
    const QDate last = to.date();
    int months = (last.year() - first.year()) * 12 + last.month() - first.month();
    // A month not complete yet does not count.
    if (months > 0 && from.addMonths(months) > to)
        --months;
    const int monthPart = months % 12;
    OV_ASSERT(monthPart > 0, QStringLiteral("The dates must be at least one month apart."));
    QList<QDateTime> dates;
    for (int month = 0; month <= monthPart; ++month)
        dates.append(from.addMonths(month));
    return dates;
}

void OVDeduzovoYearAnalyzer::update()
{
    const QDateTime start = firstDayOfYearForDate(selectedDate());
    const QDateTime end = lastDayOfYearForDate(selectedDate());
    setPeriod(start, end);
    setTitles(localized("Year"), QString::number(selectedDate().date().year()), localized("Average"));

    QList<Bar> bars;
    for (const QDateTime& month : datesForMonthsFromDate(start, end)) {
        const QDateTime lastDay = lastDayOfMonthForDate(month);
        bars.append({.title = monthSymbolForDate(month),
                     .filter = rangeFilter(firstDayOfMonthForDate(month), lastDay, currentUser()),
                     .intermediateDate = lastDay,
                     .additionalLabel = std::nullopt});
    }
    setBars(bars);
    setBurnedDeduzovo(OVActivitiesAnalyzer::burnedDeduzovoAverageForPredicate(rangeFilter(start, end, currentUser())));
    notifyOperationStarted();
    startTotalWorker();
}

bool OVDeduzovoYearAnalyzer::areBarsClickable()
{
    return true;
}

void OVDeduzovoYearAnalyzer::startTotalWorker()
{
    store::ObjectContext* mainContext = managedObjectContext();
    // The worker reads the store: what the journal shows must be in it.
    Error error;
    if (mainContext->hasChanges() && !mainContext->save(&error))
        Log::warning(lcReports, error.description());

    const quint64 generation = ++m_generation;
    const QDateTime start = startDate();
    const QDateTime end = endDate();
    OVUser* user = currentUser();
    const store::ObjectID userID = user ? user->objectID() : store::ObjectID();
    store::StoreCoordinator* coordinator = &mainContext->coordinator();
    QThread* worker = QThread::create([this, coordinator, userID, start, end, generation] {
        OVNutrientAverages averages;
        {
            store::ObjectContext context(*coordinator);
            auto* workerUser = userID.isNull() ? nullptr : static_cast<OVUser*>(context.existingObject(userID));
            averages = nutrientDayAveragesFromDate(start, end, consumedNutrientKeys(), &context, workerUser);
        }
        QMetaObject::invokeMethod(
            this, [this, averages, generation] { setTotalAverages(averages, generation); },
            Qt::BlockingQueuedConnection);
    });
    connect(worker, &QThread::finished, this, [this, worker] {
        m_workers.removeAll(worker);
        worker->deleteLater();
    });
    m_workers.append(worker);
    worker->start();
}

void OVDeduzovoYearAnalyzer::setTotalAverages(const OVNutrientAverages& averages, quint64 generation)
{
    if (generation != m_generation)
        return;
    notifyOperationFinished(averages);
    setTotalNutrientDayAverages(averages);
    updateDeduzovoCredit();
}

void OVDeduzovoYearAnalyzer::finishWorkers()
{
    for (QThread* worker : std::as_const(m_workers)) {
        // A worker waiting to hand over its result is let go when its call is dropped.
        while (!worker->wait(QDeadlineTimer(workerPollMilliseconds)))
            QCoreApplication::removePostedEvents(this, QEvent::MetaCall);
        // With the call that would have deleted it later.
        QCoreApplication::removePostedEvents(this, QEvent::MetaCall);
        delete worker;
    }
    m_workers.clear();
}
