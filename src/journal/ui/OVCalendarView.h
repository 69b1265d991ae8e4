#pragma once

#include <QDateTime>
#include <QList>
#include <QWidget>

#include <functional>

class OVCalendarDayView;
class OVDateStateProvider;
class OVImageButton;
class QLabel;

// The week strip: the month of the current date as its title, the seven days of its week (from the shared
// calendar's first weekday) with their weekdays, and arrows to the previous and the next week. A click on a day
// makes it the current date; a double click does so and then hands the strip to the double-click delegate (the
// main window's, which takes the day as the selected date). What it shows is OVCalendarWeek's.
class OVCalendarView : public QWidget
{
    Q_OBJECT

public:
    // The original delegate's updateDay:, called with the strip.
    using DoubleClickDelegate = std::function<void(OVCalendarView* sender)>;

    explicit OVCalendarView(QWidget* parent = nullptr);

    QDateTime currentDate() const { return m_currentDate; }
    // Also makes the first day of its week the start date; shows the week and announces the date.
    void setCurrentDate(const QDateTime& date);
    QDateTime currentStartDate() const { return m_currentStartDate; }
    // Announces the start date, then makes it the current date.
    void setCurrentStartDate(const QDateTime& date);

    // The arrows' actions: a week later or earlier.
    void selectNextWeek();
    void selectPreviousWeek();
    void setCurrentDateWithWeekOffset(int weeks);
    // A day view's action: the start date plus the day view's tag in days.
    void selectDayOfWeek(OVCalendarDayView* sender);
    // The day view's double-click action: selectDayOfWeek, then the delegate, when there is one.
    void dayDoubleClicked(OVCalendarDayView* sender);

    // Recomputes the title and every day view.
    void reloadCalendar();

    DoubleClickDelegate doubleClickDelegate() const { return m_doubleClickDelegate; }
    void setDoubleClickDelegate(DoubleClickDelegate delegate) { m_doubleClickDelegate = std::move(delegate); }
    // Null: every day other than the current date and today is state 4. Not owned.
    OVDateStateProvider* dateStateProvider() const { return m_dateStateProvider; }
    void setDateStateProvider(OVDateStateProvider* provider);

    // In position order: position 0 is the first day of the week, whatever the first weekday.
    const QList<OVCalendarDayView*>& buttons() const { return m_buttons; }
    const QList<QLabel*>& labels() const { return m_labels; }
    QLabel* monthLabel() const { return m_monthLabel; }
    OVImageButton* leftButton() const { return m_leftButton; }
    OVImageButton* rightButton() const { return m_rightButton; }

signals:
    void currentDateChanged(const QDateTime& date);
    void currentStartDateChanged(const QDateTime& date);

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    QDateTime m_currentDate;
    QDateTime m_currentStartDate;
    DoubleClickDelegate m_doubleClickDelegate;
    OVDateStateProvider* m_dateStateProvider = nullptr;
    QLabel* m_monthLabel;
    QList<OVCalendarDayView*> m_buttons;
    QList<QLabel*> m_labels;
    OVImageButton* m_leftButton;
    OVImageButton* m_rightButton;
};
