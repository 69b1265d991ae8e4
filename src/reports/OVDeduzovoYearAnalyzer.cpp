/*
 * Builds the year's month bars on the main thread and leaves the averages to a worker thread.
 * update() saves the journal, clears months that belong to another year or user and starts a
 * worker. The worker computes a report in its own context and hands it to setTotalAverages() on
 * the main thread, which stores it and tells the listeners. The generation counter decides whether
 * a result is still wanted. The members are touched on the main thread only, so they need no lock.
 */
#include "reports/OVDeduzovoYearAnalyzer.h"

#include "model/OVUser.h"
#include "platform/foundation/AssertionFailure.h"
#include "platform/foundation/Log.h"
#include "platform/foundation/Presenter.h"
#include "platform/store/ObjectContext.h"
#include "platform/store/StoreCoordinator.h"

#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QThread>

namespace {

// How long finishWorkers() waits for a worker before it drops queued calls again.
constexpr int workerPollMilliseconds = 10;

} // namespace

OVDeduzovoYearAnalyzer::OVDeduzovoYearAnalyzer(QObject* parent)
    : OVDeduzovoAnalyzer(parent)
{
    // Unlocalised titles that stand until the first update() replaces them.
    setTitles(QStringLiteral("Year"), QString(), QStringLiteral("Average"));
}

OVDeduzovoYearAnalyzer::~OVDeduzovoYearAnalyzer()
{
    // The workers' lambdas capture this object, so they must end before its members are destroyed.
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
    // From 1 January to 31 December this is 11, and 1 December is not past the end, so it stays
    // 11. The loop below includes 0 and so yields 12 dates.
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
    QList<OVPeriodReport::Days> months;
    for (const QDateTime& month : datesForMonthsFromDate(start, end)) {
        const QDateTime firstDay = firstDayOfMonthForDate(month);
        const QDateTime lastDay = lastDayOfMonthForDate(month);
        bars.append({.title = monthSymbolForDate(month),
                     .filter = rangeFilter(firstDay, lastDay, currentUser()),
                     .intermediateDate = lastDay,
                     .additionalLabel = std::nullopt});
        // Kept in step with the bars: reportBarChartView() finds a month's averages by its bar's
        // index.
        months.append({firstDay, lastDay});
    }
    setBars(bars);

    // The worker reads the store: what the journal shows must be in it (and a new user has its lasting id).
    store::ObjectContext* mainContext = managedObjectContext();
    Error error;
    // A failed save is only logged, and the computation still starts.
    if (mainContext->hasChanges() && !mainContext->save(&error))
        Log::warning(lcReports, error.description());
    OVUser* user = currentUser();
    // Taken after the save, because the worker looks the user up by this id.
    const Shown shown{start, user ? user->objectID() : store::ObjectID()};
    // Another year's or another user's months are not shown meanwhile.
    if (shown != m_monthsShown) {
        // m_monthsShown stays as it is here and changes only when a result is taken. A reload for
        // the same year and user therefore keeps its months visible until the new ones arrive.
        m_monthAverages.clear();
        setBurnedDeduzovo(0);
    }
    notifyOperationStarted();
    startWorker(shown, months);
}

bool OVDeduzovoYearAnalyzer::areBarsClickable()
{
    return true;
}

OVNutrientAverages OVDeduzovoYearAnalyzer::reportBarChartView(OVReportBarChartView*, unsigned bar,
                                                              const QStringList& nutrientKeys)
{
    // An index without an entry, as before the first result, gives an empty map and so no
    // averages.
    const OVNutrientAverages month = m_monthAverages.value(bar);
    OVNutrientAverages averages;
    for (const QString& key : nutrientKeys) {
        const auto average = month.constFind(key);
        // A nutrient without an average is left out, not entered as 0, so the caller can tell the
        // two apart.
        if (average != month.cend())
            averages.insert(key, *average);
    }
    return averages;
}

void OVDeduzovoYearAnalyzer::startWorker(const Shown& shown, const QList<OVPeriodReport::Days>& months)
{
    const quint64 generation = ++m_generation;
    // Reads the period that update() has just set. It is copied here, on the main thread, so that
    // the worker never reads the members.
    const OVPeriodReport::Days year{startDate(), endDate()};
    store::StoreCoordinator* coordinator = &managedObjectContext()->coordinator();
    // Records belong to their context, so the worker gets the coordinator and the user's id, not
    // the main context's user, and fetches its own copy of the record.
    QThread* worker = QThread::create([this, coordinator, shown, year, months, generation] {
        store::ObjectContext context(*coordinator);
        auto* user = shown.user.isNull() ? nullptr : static_cast<OVUser*>(context.existingObject(shown.user));
        const OVPeriodReport report = OVPeriodReport::compute(context, user, year, months);
        // Handed over before the context frees its records.
        QMetaObject::invokeMethod(
            this, [this, report, shown, generation] { setTotalAverages(report, shown, generation); },
            Qt::BlockingQueuedConnection);
    });
    // With this object as the receiver, the lambda runs on the main thread, where m_workers may be
    // changed.
    connect(worker, &QThread::finished, this, [this, worker] {
        m_workers.removeAll(worker);
        worker->deleteLater();
    });
    m_workers.append(worker);
    worker->start();
}

// Runs on the main thread while the worker is blocked in its call. The report lives on the
// worker's stack, so what is needed later must be copied.
void OVDeduzovoYearAnalyzer::setTotalAverages(const OVPeriodReport& report, const Shown& shown, quint64 generation)
{
    if (report.error)
        Presenter::shared().presentError(*report.error);
    // An overtaken result stops here, after its error has been shown. The end is thus notified for
    // the latest computation only.
    if (generation != m_generation)
        return;
    // Stored before the end is notified, so that a listener asking for the bars at once gets the
    // new months.
    m_monthAverages = report.partAverages;
    m_monthsShown = shown;
    setBurnedDeduzovo(report.burnedDeduzovo);
    notifyOperationFinished(report.totalAverages);
    setTotalNutrientDayAverages(report.totalAverages);
    updateDeduzovoCredit();
}

void OVDeduzovoYearAnalyzer::finishWorkers()
{
    // A plain wait() could block forever: the worker waits for the main thread to run its call
    // while the main thread waits for the worker. Since the call may be posted at any moment,
    // waiting and dropping alternate. Dropping removes the queued calls of the other workers too,
    // but each worker in the list is deleted here anyway.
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
