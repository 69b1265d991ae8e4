#pragma once

#include "reports/OVDeduzovoAnalyzer.h"

// The four-weeks report: the selected date's week and the three before it, one bar each, oldest first; a click
// on a week shows that week.
class OVDeduzovoMonthAnalyzer : public OVDeduzovoAnalyzer
{
    Q_OBJECT

public:
    using OVDeduzovoAnalyzer::OVDeduzovoAnalyzer;

    // Made on first use, on the main thread, and kept for the run.
    static OVDeduzovoMonthAnalyzer* sharedDeduzovoMonthAnalyzer();

    // The date 3, 2, 1 and 0 weeks before.
    static QList<QDateTime> datesForLastFourWeeksForDate(const QDateTime& date);

    void update() override;
    bool areBarsClickable() override;
};
