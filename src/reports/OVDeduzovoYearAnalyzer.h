#pragma once

#include "platform/store/ObjectID.h"
#include "reports/OVDeduzovoAnalyzer.h"
#include "reports/OVPeriodReport.h"

#include <QList>

class QThread;

// The year report: one bar per month, January first; a click on a month shows the four weeks up to its last
// day. The months' and the year's averages and the energy burned are worked out on a worker thread with a
// context of its own, so that the main thread only shows them; until it hands them over, the total and the
// credit keep their earlier values, the months and the burned energy show those of the same year and user or
// else none, and the listeners are told the computation runs. Of overlapping computations only the latest one's
// result is taken.
class OVDeduzovoYearAnalyzer : public OVDeduzovoAnalyzer
{
    Q_OBJECT

public:
    explicit OVDeduzovoYearAnalyzer(QObject* parent = nullptr);
    // Waits for the workers; results not handed over yet are dropped.
    ~OVDeduzovoYearAnalyzer() override;

    // Made on first use, on the main thread, and kept for the run.
    static OVDeduzovoYearAnalyzer* sharedDeduzovoYearAnalyzer();

    // The first date and every month after it, as many as the month part of the difference of the two dates;
    // dates less than a month apart are a programming error.
    static QList<QDateTime> datesForMonthsFromDate(const QDateTime& from, const QDateTime& to);

    void update() override;
    bool areBarsClickable() override;
    // The month's averages of the requested keys as the worker handed them over; none before.
    OVNutrientAverages reportBarChartView(OVReportBarChartView* view, unsigned bar,
                                          const QStringList& nutrientKeys) override;
    using OVDeduzovoAnalyzer::reportBarChartView;

    // Waits until every worker has ended, dropping the results they still had to hand over.
    void finishWorkers();

private:
    // Whose journal and which year the months' averages belong to.
    struct Shown
    {
        QDateTime start;
        store::ObjectID user;
        friend bool operator==(const Shown&, const Shown&) = default;
    };

    void startWorker(const Shown& shown, const QList<OVPeriodReport::Days>& months);
    void setTotalAverages(const OVPeriodReport& report, const Shown& shown, quint64 generation);

    QList<OVNutrientAverages> m_monthAverages;
    Shown m_monthsShown;
    QList<QThread*> m_workers;
    // Counts the computations started; a result of an earlier one than the latest is stale.
    quint64 m_generation = 0;
};
