#pragma once

#include <QDialog>

class OVCalendarView;
class OVColouredBGView;
class OVRulerView;
class OVTextButton;

// The date sheet of the main window, window-modal on it, on a dark background (white 0.12): the week strip over
// the date ruler of years and months, and the buttons Cancel, Today and Select Date under them. Escape puts it
// away as Cancel does.
class OVDateSheet : public QDialog
{
    Q_OBJECT

public:
    explicit OVDateSheet(QWidget* mainWindow);

    OVColouredBGView* contentView() const { return m_contentView; }
    OVCalendarView* calendarView() const { return m_calendarView; }
    OVRulerView* dateRuler() const { return m_dateRuler; }
    OVTextButton* cancelButton() const { return m_cancelButton; }
    OVTextButton* todayButton() const { return m_todayButton; }
    OVTextButton* selectDateButton() const { return m_selectDateButton; }

private:
    OVColouredBGView* m_contentView;
    OVCalendarView* m_calendarView;
    OVRulerView* m_dateRuler;
    OVTextButton* m_cancelButton;
    OVTextButton* m_todayButton;
    OVTextButton* m_selectDateButton;
};
