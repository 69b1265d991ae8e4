#pragma once

#include "reports/OVDeduzovoAnalyzer.h"

// The week report: one bar per day of the selected date's week; a click on a day shows that day.
class OVDeduzovoWeekAnalyzer : public OVDeduzovoAnalyzer
{
    Q_OBJECT

public:
    using OVDeduzovoAnalyzer::OVDeduzovoAnalyzer;

    // Made on first use, on the main thread, and kept for the run.
    static OVDeduzovoWeekAnalyzer* sharedDeduzovoWeekAnalyzer();

    void update() override;
    bool areBarsClickable() override;
};
