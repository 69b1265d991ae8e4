/*
 * Works out calendar periods, fetches consumed foods, turns them into day averages and keeps the
 * results a report page reads back. A reload enters through willReloadDataForReportBarChartView,
 * whose update() lets the subclass refill titles, bars and totals; the data source getters then
 * hand out what was stored, while a bar's averages are fetched anew at each request. Averages
 * follow one path: a predicate, consumedFoodsFilteredWithPredicate, then OVConsumedFoodAmounts.
 * The member context starts as null and the fetch calls through it, so it has to be set before the
 * non-static averages are used. Listeners learn of a computation's start and end through the two
 * notify methods.
 */
#include "reports/OVDeduzovoAnalyzer.h"

#include "model/OVConsumedFood.h"
#include "model/OVDateUtil.h"
#include "model/OVFood.h"
#include "model/OVNutrientKeys.h"
#include "model/OVSharedCalendar.h"
#include "model/OVUser.h"
#include "model/OVUserManager.h"
#include "platform/foundation/MainThread.h"
#include "platform/foundation/Presenter.h"
#include "platform/foundation/StringTable.h"
#include "platform/store/FetchRequest.h"
#include "platform/store/ObjectContext.h"
#include "reports/OVActivitiesAnalyzer.h"
#include "reports/OVConsumedFoodAmounts.h"
#include "reports/OVOperationListener.h"

#include <QLocale>

namespace {

// The static averages may run on a worker thread, so off the main thread the presentation is
// queued there. The lambda captures the error by value because the caller's local is gone by the
// time it runs.
void presentFetchError(const Error& error)
{
    if (MainThread::isCurrent())
        Presenter::shared().presentError(error);
    else
        MainThread::runAfterCurrentEvent([error] { Presenter::shared().presentError(error); });
}

QLocale firstPreferredLanguageLocale()
{
    const QStringList languages = QLocale().uiLanguages();
    // An empty list has no first element to read, so the default locale stands in.
    return languages.isEmpty() ? QLocale() : QLocale(languages.first());
}

// A QVariant remembers the static type it was built from, so the pointer is stored explicitly as
// the base class ManagedObject* and not as OVUser*.
QVariant recordArgument(OVUser* user)
{
    return QVariant::fromValue<store::ManagedObject*>(user);
}

} // namespace

OVDeduzovoAnalyzer::OVDeduzovoAnalyzer(QObject* parent)
    : QObject(parent)
{}

OVDeduzovoAnalyzer::~OVDeduzovoAnalyzer() = default;

// Periods.

QDateTime OVDeduzovoAnalyzer::firstDayOfWeekForDate(const QDateTime& date)
{
    const QDate day = date.date();
    // Goes back by the days passed since the week began: for a Thursday in a week starting on
    // Monday, daysTo gives 3 and the result is the date minus 3 days. Working on the QDateTime
    // keeps its time of day.
    return date.addDays(OVCalendar().firstDayOfWeek(day).daysTo(day) * -1);
}

QDateTime OVDeduzovoAnalyzer::lastDayOfWeekForDate(const QDateTime& date)
{
    return firstDayOfWeekForDate(date).addDays(6);
}

QDateTime OVDeduzovoAnalyzer::firstDayOfMonthForDate(const QDateTime& date)
{
    const QDate day = date.date();
    // startOfDay gives the first moment that exists on that day, which is later than 00:00 where a
    // clock change skips midnight.
    return QDate(day.year(), day.month(), 1).startOfDay();
}

QDateTime OVDeduzovoAnalyzer::lastDayOfMonthForDate(const QDateTime& date)
{
    const QDate day = date.date();
    // This is the start of the last day, not its end, so a time later on that day compares as
    // greater. daysInMonth takes care of leap years: February 2024 ends on the 29th.
    return QDate(day.year(), day.month(), day.daysInMonth()).startOfDay();
}

QDateTime OVDeduzovoAnalyzer::firstDayOfYearForDate(const QDateTime& date)
{
    return QDate(date.date().year(), 1, 1).startOfDay();
}

QDateTime OVDeduzovoAnalyzer::lastDayOfYearForDate(const QDateTime& date)
{
    return QDate(date.date().year(), 12, 31).startOfDay();
}

// From the 1st at 18:00 to the 3rd at 09:00 the calendar gives 2 days, but the 3rd at 18:00 lies
// past the end, so the result is the 1st and the 2nd, both at 18:00. Two times on one day give
// just the first date, and an end on an earlier day gives an empty list.
QList<QDateTime> OVDeduzovoAnalyzer::datesFromDate(const QDateTime& from, const QDateTime& to)
{
    qint64 wholeDays = from.date().daysTo(to.date());
    // A last day that is not complete yet does not count.
    if (wholeDays > 0 && from.addDays(wholeDays) > to)
        --wholeDays;
    QList<QDateTime> dates;
    for (qint64 day = 0; day <= wholeDays; ++day)
        dates.append(from.addDays(day));
    return dates;
}

QString OVDeduzovoAnalyzer::subtitleForDate(const QDateTime& date)
{
    return OVDateUtil::getFormattedDate(date);
}

QString OVDeduzovoAnalyzer::subtitleFromDate(const QDateTime& from, const QDateTime& to)
{
    // The two-argument arg() fills both places in one pass, so a percent sign inside the first
    // date could not be taken for a place marker.
    return QStringLiteral("%1 - %2").arg(subtitleForDate(from), subtitleForDate(to));
}

QString OVDeduzovoAnalyzer::weekdaySymbolForDate(const QDateTime& date) const
{
    // Qt writes the full weekday name as "dddd"; "EEEE" is the pattern of other date formatters
    // and would not work here.
    return firstPreferredLanguageLocale().toString(date.date(), QStringLiteral("dddd"));
}

QString OVDeduzovoAnalyzer::monthSymbolForDate(const QDateTime& date) const
{
    return firstPreferredLanguageLocale().toString(date.date(), QStringLiteral("MMMM"));
}

const QStringList& OVDeduzovoAnalyzer::consumedNutrientKeys()
{
    return OVNutrientKeys::allConsumedKeys();
}

// Averages.

OVNutrientAverages OVDeduzovoAnalyzer::nutrientDayAveragesFromDate(const QDateTime& from, const QDateTime& to,
                                                                   const QStringList& nutrientKeys) const
{
    return nutrientDayAveragesFromDate(from, to, nutrientKeys, m_managedObjectContext, currentUser());
}

OVNutrientAverages OVDeduzovoAnalyzer::nutrientDayAveragesFromDate(const QDateTime& from, const QDateTime& to,
                                                                   const QStringList& nutrientKeys,
                                                                   store::ObjectContext* context, OVUser* user)
{
    // The range takes in the day of the second date, as rangeFilter includes the last day by
    // default.
    return nutrientDayAveragesForConsumedFoodsFilteredWithPredicate(rangeFilter(from, to, user), nutrientKeys, context);
}

OVNutrientAverages
OVDeduzovoAnalyzer::nutrientDayAveragesForConsumedFoodsFilteredWithPredicate(const store::Predicate& predicate,
                                                                             const QStringList& nutrientKeys) const
{
    return nutrientDayAveragesForConsumedFoodsFilteredWithPredicate(predicate, nutrientKeys, m_managedObjectContext);
}

OVNutrientAverages OVDeduzovoAnalyzer::nutrientDayAveragesForConsumedFoodsFilteredWithPredicate(
    const store::Predicate& predicate, const QStringList& nutrientKeys, store::ObjectContext* context)
{
    Error error;
    const std::optional<QList<store::ManagedObject*>> records =
        consumedFoodsFilteredWithPredicate(predicate, context, &error);
    // Only a missing list means failure. A filter that matches nothing gives an empty list, which
    // goes on to the averages without an error being presented.
    if (!records) {
        presentFetchError(error);
        return {};
    }
    return OVConsumedFoodAmounts(*records, nutrientKeys).dayAverages();
}

// Loads in two steps, because the foods whose nutrient values are wanted are known only once the
// records' own relationships are loaded. The caller gets either the complete result or nullopt
// with the error passed on from the context, not records that are partly prefetched.
std::optional<QList<store::ManagedObject*>>
OVDeduzovoAnalyzer::consumedFoodsFilteredWithPredicate(const store::Predicate& predicate, store::ObjectContext* context,
                                                       Error* error)
{
    store::FetchRequest request(OVConsumedFood::entityName);
    request.predicate = predicate;
    std::optional<QList<store::ManagedObject*>> records = context->execute(request, error);
    if (!records)
        return std::nullopt;
    // One query per relationship instead of one per record.
    for (const QString& relationship : {QStringLiteral("food"), QStringLiteral("selectedFoodPortion")}) {
        if (!context->prefetchRelationship(*records, relationship, error))
            return std::nullopt;
    }
    QList<store::ManagedObject*> foods;
    for (const store::ManagedObject* record : *records) {
        // The cast relies on the request naming the OVConsumedFood entity. Records without a food
        // are left out of this list, yet they stay in the result.
        if (OVFood* food = static_cast<const OVConsumedFood*>(record)->food())
            foods.append(food);
    }
    if (!context->prefetchRelationship(foods, QStringLiteral("nutrientValues"), error))
        return std::nullopt;
    return records;
}

// Listeners.

void OVDeduzovoAnalyzer::addOperationListener(OVOperationListener* listener)
{
    // The list keeps plain pointers and does not own them, so a listener must be removed before it
    // is destroyed. Nothing filters duplicates: one added twice is called twice, and removeAll
    // takes out both entries.
    m_operationListeners.append(listener);
}

void OVDeduzovoAnalyzer::removeOperationListener(OVOperationListener* listener)
{
    // Without this call a listener that has seen operationStarted would never hear the end, since
    // it is off the list when the computation finishes.
    if (m_inProgress)
        listener->operationFinished(std::nullopt);
    m_operationListeners.removeAll(listener);
}

void OVDeduzovoAnalyzer::notifyOperationStarted()
{
    // Set before the calls, so that a listener asking inProgress() from operationStarted already
    // gets true.
    m_inProgress = true;
    for (OVOperationListener* listener : std::as_const(m_operationListeners))
        listener->operationStarted();
}

void OVDeduzovoAnalyzer::notifyOperationFinished(const std::optional<OVNutrientAverages>& result)
{
    for (OVOperationListener* listener : std::as_const(m_operationListeners))
        listener->operationFinished(result);
    // Cleared after the calls, so inProgress() is still true while the listeners handle the
    // result.
    m_inProgress = false;
}

// The report page's data source.

void OVDeduzovoAnalyzer::willReloadDataForReportBarChartView(OVReportBarChartView*)
{
    // Runs before the page reads titles, bars and totals, which would otherwise still be those of
    // the period computed last.
    update();
}

QString OVDeduzovoAnalyzer::titleForReportBarChartView(OVReportBarChartView*)
{
    return m_title;
}

QString OVDeduzovoAnalyzer::subtitleForReportBarChartView(OVReportBarChartView*)
{
    return m_subtitle;
}

QString OVDeduzovoAnalyzer::totalTitleForReportBarChartView(OVReportBarChartView*)
{
    return m_totalTitle;
}

unsigned OVDeduzovoAnalyzer::numberOfBarsForReportBarChartView(OVReportBarChartView*)
{
    return static_cast<unsigned>(m_bars.size());
}

QString OVDeduzovoAnalyzer::reportBarChartView(OVReportBarChartView*, unsigned bar)
{
    // Bar titles are stored as string table keys and translated at each read, unlike the report's
    // own titles, which are returned as stored. The index must be below
    // numberOfBarsForReportBarChartView, as at() does not accept others.
    return StringTable::localizedString(m_bars.at(bar).title);
}

OVNutrientAverages OVDeduzovoAnalyzer::reportBarChartView(OVReportBarChartView*, unsigned bar,
                                                          const QStringList& nutrientKeys)
{
    // Each call is a fetch of its own with the bar's filter, so asking for many bars or asking
    // repeatedly costs store queries.
    return nutrientDayAveragesForConsumedFoodsFilteredWithPredicate(m_bars.at(bar).filter, nutrientKeys);
}

OVNutrientAverages OVDeduzovoAnalyzer::totalNutrientDayAveragesForReportBarChartView(OVReportBarChartView*)
{
    return m_totalNutrientDayAverages;
}

void OVDeduzovoAnalyzer::didReloadDataForReportBarChartView(OVReportBarChartView*)
{}

std::optional<QString> OVDeduzovoAnalyzer::getAdditionalLabelAtIndex(int index)
{
    // An index outside the bars is answered with no label, so callers may pass one, unlike with
    // the bar titles and averages.
    return index >= 0 && index < m_bars.size() ? m_bars.at(index).additionalLabel : std::nullopt;
}

bool OVDeduzovoAnalyzer::supportsAdditionalLabels()
{
    return false;
}

QString OVDeduzovoAnalyzer::additionalLabelHeader()
{
    return {};
}

float OVDeduzovoAnalyzer::burnedDeduzovoForCurrentUser()
{
    return m_burnedDeduzovo;
}

float OVDeduzovoAnalyzer::deduzovoCreditForCurrentUser()
{
    return m_deduzovoCredit;
}

bool OVDeduzovoAnalyzer::areBarsClickable()
{
    return false;
}

std::optional<QDateTime> OVDeduzovoAnalyzer::getIntermediateDateAtIndex(int index)
{
    return index >= 0 && index < m_bars.size() ? m_bars.at(index).intermediateDate : std::nullopt;
}

// For the subclasses.

void OVDeduzovoAnalyzer::setPeriod(const QDateTime& start, const QDateTime& end)
{
    m_startDate = start;
    m_endDate = end;
}

void OVDeduzovoAnalyzer::setTitles(const QString& title, const QString& subtitle, const QString& totalTitle)
{
    m_title = title;
    m_subtitle = subtitle;
    m_totalTitle = totalTitle;
}

void OVDeduzovoAnalyzer::setTotalNutrientDayAverages(const OVNutrientAverages& averages)
{
    m_totalNutrientDayAverages = averages;
    // Emitted on every call, even when the new averages equal the old ones.
    emit totalNutrientDayAveragesChanged();
}

void OVDeduzovoAnalyzer::updateDeduzovoCredit()
{
    const float goalValue = OVUserManager::sharedUserManager().currentEnergyGoalValue();
    const float consumed = static_cast<float>(m_totalNutrientDayAverages.value(QStringLiteral("consumedEnergy")));
    // Reads the stored totals and burned energy, so both must be up to date before this is called;
    // changing either one later leaves the credit as it was.
    m_deduzovoCredit = OVActivitiesAnalyzer::getDeduzovoCredit(consumed, m_burnedDeduzovo, goalValue);
}

// Fetches synchronously in the member context. The period must be set first, because the averages
// run from m_startDate to m_endDate, and the credit comes last because it is computed from the two
// values before it.
void OVDeduzovoAnalyzer::updateTotalsAtOnce(const store::Predicate& burnedFilter)
{
    setTotalNutrientDayAverages(nutrientDayAveragesFromDate(m_startDate, m_endDate, consumedNutrientKeys()));
    m_burnedDeduzovo = OVActivitiesAnalyzer::burnedDeduzovoAverageForPredicate(burnedFilter);
    updateDeduzovoCredit();
}

OVUser* OVDeduzovoAnalyzer::currentUser()
{
    return OVUserManager::sharedUserManager().currentUser();
}

store::Predicate OVDeduzovoAnalyzer::dayFilter(const QDateTime& date, OVUser* user)
{
    // Matches the day by equality of its id, so the time of day in the date plays no part beyond
    // what dayIdFromDate makes of it.
    return store::Predicate::format(QStringLiteral("(consumedOnDay = %@) && (user = %@)"),
                                    {OVConsumedFood::dayIdFromDate(date), recordArgument(user)});
}

// From one Monday to the next, Included covers 8 days and Excluded 7, so Excluded suits an end
// that is already the start of the following period. With the same day at both ends, Included
// selects that day and Excluded nothing.
store::Predicate OVDeduzovoAnalyzer::rangeFilter(const QDateTime& from, const QDateTime& to, OVUser* user,
                                                 LastDay lastDay)
{
    // The user by its id, which no other user has: so the store looks the days up by their index instead of
    // reading every entry of the user, whose index it takes for the more selective one with the few users of a
    // journal.
    const QString format = lastDay == LastDay::Included
                               ? QStringLiteral("(consumedOnDay >= %@) && (consumedOnDay <= %@) && (user.id = %@)")
                               : QStringLiteral("(consumedOnDay >= %@) && (consumedOnDay < %@) && (user.id = %@)");
    // Without a user the id argument is a null QVariant, which avoids reading a value through a
    // null pointer.
    return store::Predicate::format(format, {OVConsumedFood::dayIdFromDate(from), OVConsumedFood::dayIdFromDate(to),
                                             user ? user->value(QStringLiteral("id")) : QVariant()});
}

QString OVDeduzovoAnalyzer::localized(const char* key)
{
    return StringTable::localizedString(QString::fromLatin1(key));
}
