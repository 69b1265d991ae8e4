#pragma once

#include "platform/foundation/Error.h"
#include "platform/store/Predicate.h"
#include "reports/OVNutrientAverages.h"
#include "reports/OVReportBarChartViewDataSource.h"

#include <QDateTime>
#include <QList>
#include <QObject>
#include <QString>
#include <QStringList>

#include <optional>

class OVOperationListener;
class OVUser;

namespace store {
class ManagedObject;
class ObjectContext;
} // namespace store

// What the nutrition report shows of one period (a day, a week, four weeks, a year): one subclass per kind of
// period works out the titles, one bar per part of the period with its filter over consumed foods, the day
// averages of the consumed nutrients, the energy burned per day and the calorie credit. It is the report page's
// data source. The period operations serve the other charts too.
//
// A day average divides a sum by the days that have at least one consumed food among the records summed, not by
// the days of the period. Weeks start at the shared calendar's first weekday and keep the time of day; months and
// years start at midnight.
class OVDeduzovoAnalyzer : public QObject, public OVReportBarChartViewDataSource
{
    Q_OBJECT

public:
    explicit OVDeduzovoAnalyzer(QObject* parent = nullptr);
    ~OVDeduzovoAnalyzer() override;

    static QDateTime firstDayOfWeekForDate(const QDateTime& date);
    static QDateTime lastDayOfWeekForDate(const QDateTime& date);
    static QDateTime firstDayOfMonthForDate(const QDateTime& date);
    static QDateTime lastDayOfMonthForDate(const QDateTime& date);
    static QDateTime firstDayOfYearForDate(const QDateTime& date);
    static QDateTime lastDayOfYearForDate(const QDateTime& date);
    // The first date and every whole day after it up to the second.
    static QList<QDateTime> datesFromDate(const QDateTime& from, const QDateTime& to);
    static QString subtitleForDate(const QDateTime& date);
    static QString subtitleFromDate(const QDateTime& from, const QDateTime& to);
    // "EEEE" and "MMMM" in the locale of the user's first preferred language.
    QString weekdaySymbolForDate(const QDateTime& date) const;
    QString monthSymbolForDate(const QDateTime& date) const;
    // The consumed key of every nutrient ("consumedEnergy", ...).
    static const QStringList& consumedNutrientKeys();
    // The user's journal records (consumed foods, activities, body data) of a day, "(consumedOnDay = %@) &&
    // (user = %@)", and of a range of days.
    static store::Predicate dayFilter(const QDateTime& date, OVUser* user);
    // Whether a range of days takes in its last day.
    enum class LastDay
    {
        Included,
        Excluded
    };
    // From the first date's day to the second's, or up to the day before it.
    static store::Predicate rangeFilter(const QDateTime& from, const QDateTime& to, OVUser* user,
                                        LastDay lastDay = LastDay::Included);

    // The main context, handed over before each reload.
    store::ObjectContext* managedObjectContext() const { return m_managedObjectContext; }
    void setManagedObjectContext(store::ObjectContext* context) { m_managedObjectContext = context; }
    QDateTime selectedDate() const { return m_selectedDate; }
    void setSelectedDate(const QDateTime& date) { m_selectedDate = date; }

    QString title() const { return m_title; }
    QString subtitle() const { return m_subtitle; }
    QString totalTitle() const { return m_totalTitle; }
    QDateTime startDate() const { return m_startDate; }
    QDateTime endDate() const { return m_endDate; }
    // One part of the period: its title, the filter over consumed foods that selects it, the date a click on it
    // drills down to and a line under its title.
    struct Bar
    {
        QString title;
        store::Predicate filter;
        std::optional<QDateTime> intermediateDate;
        std::optional<QString> additionalLabel;
    };
    const QList<Bar>& bars() const { return m_bars; }
    // The nutrient inspector shows these in the report mode.
    const OVNutrientAverages& totalNutrientDayAverages() const { return m_totalNutrientDayAverages; }
    float burnedDeduzovo() const { return m_burnedDeduzovo; }
    float deduzovoCredit() const { return m_deduzovoCredit; }
    bool inProgress() const { return m_inProgress; }

    // Recomputes the period of the selected date.
    virtual void update() = 0;

    // The day averages of the current user's consumed foods from the first to the last day.
    OVNutrientAverages nutrientDayAveragesFromDate(const QDateTime& from, const QDateTime& to,
                                                   const QStringList& nutrientKeys) const;
    // In the context given (of any thread), for that user.
    static OVNutrientAverages nutrientDayAveragesFromDate(const QDateTime& from, const QDateTime& to,
                                                          const QStringList& nutrientKeys,
                                                          store::ObjectContext* context, OVUser* user);
    // The day averages of the consumed foods the filter selects; on a fetch error (presented to the user on the
    // main thread) none.
    OVNutrientAverages nutrientDayAveragesForConsumedFoodsFilteredWithPredicate(const store::Predicate& predicate,
                                                                                const QStringList& nutrientKeys) const;
    static OVNutrientAverages nutrientDayAveragesForConsumedFoodsFilteredWithPredicate(
        const store::Predicate& predicate, const QStringList& nutrientKeys, store::ObjectContext* context);
    // The consumed foods the filter selects, with their foods, portions and nutrient values loaded; none when the
    // store cannot be read.
    static std::optional<QList<store::ManagedObject*>>
    consumedFoodsFilteredWithPredicate(const store::Predicate& predicate, store::ObjectContext* context, Error* error);

    void addOperationListener(OVOperationListener* listener);
    // A listener taken off while a computation runs is told first that it finished, without a result.
    void removeOperationListener(OVOperationListener* listener);
    const QList<OVOperationListener*>& operationListeners() const { return m_operationListeners; }

    void willReloadDataForReportBarChartView(OVReportBarChartView* view) override;
    QString titleForReportBarChartView(OVReportBarChartView* view) override;
    QString subtitleForReportBarChartView(OVReportBarChartView* view) override;
    QString totalTitleForReportBarChartView(OVReportBarChartView* view) override;
    unsigned numberOfBarsForReportBarChartView(OVReportBarChartView* view) override;
    QString reportBarChartView(OVReportBarChartView* view, unsigned bar) override;
    OVNutrientAverages reportBarChartView(OVReportBarChartView* view, unsigned bar,
                                          const QStringList& nutrientKeys) override;
    OVNutrientAverages totalNutrientDayAveragesForReportBarChartView(OVReportBarChartView* view) override;
    void didReloadDataForReportBarChartView(OVReportBarChartView* view) override;
    std::optional<QString> getAdditionalLabelAtIndex(int index) override;
    bool supportsAdditionalLabels() override;
    QString additionalLabelHeader() override;
    float burnedDeduzovoForCurrentUser() override;
    float deduzovoCreditForCurrentUser() override;
    bool areBarsClickable() override;
    std::optional<QDateTime> getIntermediateDateAtIndex(int index) override;

signals:
    void totalNutrientDayAveragesChanged();

protected:
    void setPeriod(const QDateTime& start, const QDateTime& end);
    void setTitles(const QString& title, const QString& subtitle, const QString& totalTitle);
    void setBars(const QList<Bar>& bars) { m_bars = bars; }
    void setTotalNutrientDayAverages(const OVNutrientAverages& averages);
    void setBurnedDeduzovo(float burned) { m_burnedDeduzovo = burned; }
    // The credit of the total averages' energy, the energy burned and the current user's energy goal.
    void updateDeduzovoCredit();
    // The total averages from the start to the end of the period, the energy burned per day over what the filter
    // selects, and the credit.
    void updateTotalsAtOnce(const store::Predicate& burnedFilter);

    void notifyOperationStarted();
    void notifyOperationFinished(const std::optional<OVNutrientAverages>& result);

    static OVUser* currentUser();
    static QString localized(const char* key);

private:
    store::ObjectContext* m_managedObjectContext = nullptr;
    QDateTime m_selectedDate;
    QString m_title;
    QString m_subtitle;
    QString m_totalTitle;
    QDateTime m_startDate;
    QDateTime m_endDate;
    QList<Bar> m_bars;
    OVNutrientAverages m_totalNutrientDayAverages;
    float m_burnedDeduzovo = 0;
    float m_deduzovoCredit = 0;
    QList<OVOperationListener*> m_operationListeners;
    bool m_inProgress = false;
};
