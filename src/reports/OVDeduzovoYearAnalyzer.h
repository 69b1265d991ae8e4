#pragma once

#include "reports/OVDeduzovoAnalyzer.h"

#include <QList>

class QThread;

// The year report: one bar per month, January first; a click on a month shows the four weeks up to its last
// day. The year's total averages are worked out on a worker thread with a context of its own; until it hands
// them over, the total and the credit keep their earlier values and the listeners are told the computation runs.
// Of overlapping computations only the latest one's result is taken.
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

    // Waits until every worker has ended, dropping the results they still had to hand over.
    void finishWorkers();

private:
    void startTotalWorker();
    void setTotalAverages(const OVNutrientAverages& averages, quint64 generation);

    QList<QThread*> m_workers;
    // Counts the computations started; a result of an earlier one than the latest is stale.
    quint64 m_generation = 0;
};
