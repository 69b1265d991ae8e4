#pragma once

#include <QDialog>

class OVCalendarView;
class OVColouredBGView;
class OVRulerView;

// The date sheet of the main window, window-modal on it, on a dark background (white 0.12): the week strip over
// the date ruler of years and months. Escape puts it away.
class OVDateSheet : public QDialog
{
    Q_OBJECT

public:
    explicit OVDateSheet(QWidget* mainWindow);

    OVColouredBGView* contentView() const { return m_contentView; }
    OVCalendarView* calendarView() const { return m_calendarView; }
    OVRulerView* dateRuler() const { return m_dateRuler; }

private:
    OVColouredBGView* m_contentView;
    OVCalendarView* m_calendarView;
    OVRulerView* m_dateRuler;
};
