#pragma once

#include "platform/ui/SegmentedChoice.h"

// The choice of the main window's content: the diet journal, the nutrition report or the weight report. Only the
// modes made available are offered; with fewer than two there is nothing to choose and the control is hidden.
class OVModeControl : public SegmentedChoice
{
    Q_OBJECT

public:
    enum Mode
    {
        DietMode,
        ReportMode,
        WeightReportMode,
        ModeCount
    };

    explicit OVModeControl(QWidget* parent = nullptr);

    void setModeAvailable(int mode, bool available);
    bool isModeAvailable(int mode) const;

private:
    void updateVisibility();

    bool m_available[ModeCount] = {true, true, true};
};
