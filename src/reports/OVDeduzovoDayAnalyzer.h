#pragma once

#include "reports/OVDeduzovoAnalyzer.h"

// The day report: one bar per meal, ordered by its start hour, with the meal's hours under its title.
class OVDeduzovoDayAnalyzer : public OVDeduzovoAnalyzer
{
    Q_OBJECT

public:
    using OVDeduzovoAnalyzer::OVDeduzovoAnalyzer;

    // Made on first use, on the main thread, and kept for the run.
    static OVDeduzovoDayAnalyzer* sharedDeduzovoDayAnalyzer();

    void update() override;
    bool supportsAdditionalLabels() override;
    QString additionalLabelHeader() override;
};
