#pragma once

#include <QWidget>

class QAbstractButton;
class QButtonGroup;

// The choice of the main window's content: the diet journal, the nutrition report or the weight report. Only the
// modes made available are offered; with fewer than two there is nothing to choose and the control is hidden.
class OVModeControl : public QWidget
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

    // Null for a number outside the modes.
    QAbstractButton* segment(int mode) const;
    void setModeAvailable(int mode, bool available);
    bool isModeAvailable(int mode) const;
    // Shows the mode as chosen, without announcing it.
    void setSelectedMode(int mode);

signals:
    void modeClicked(int mode);

private:
    void updateVisibility();

    QButtonGroup* m_segments;
    bool m_available[ModeCount] = {true, true, true};
};
