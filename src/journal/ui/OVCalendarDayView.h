#pragma once

#include <QColor>
#include <QWidget>

#include <optional>

// One day of the week strip: its day of the month (two digits at least) on the colour of its state
// (OVCalendarWeek::DayState), lighter when the day lies in another month. A click sends the action (clicked)
// when the mouse is released inside; a double click sends the double-click action (doubleClicked) instead. Its
// tag is its position in the strip.
class OVCalendarDayView : public QWidget
{
    Q_OBJECT

public:
    explicit OVCalendarDayView(QWidget* parent = nullptr);

    int tag() const { return m_tag; }
    void setTag(int tag) { m_tag = tag; }
    int dayOfMonth() const { return m_dayOfMonth; }
    // Redraws.
    void setDayOfMonth(int day);
    int state() const { return m_state; }
    void setState(int state);
    bool differentMonth() const { return m_differentMonth; }
    void setDifferentMonth(bool different);
    // True while the mouse is held down after a single click.
    bool isClicked() const { return m_clicked; }
    // The background of the last drawing: the colour of the state, or the one before for a state outside 0 to 4.
    QColor currentBgColor() const { return m_currentBgColor; }

    // The colour of a state; none for a state outside 0 to 4.
    static std::optional<QColor> backgroundColorForState(int state);
    // At least two digits: 5 is "05".
    static QString dayText(int dayOfMonth);

    QSize sizeHint() const override;

signals:
    void clicked(OVCalendarDayView* sender);
    void doubleClicked(OVCalendarDayView* sender);

protected:
    void paintEvent(QPaintEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void mouseDoubleClickEvent(QMouseEvent* event) override;

private:
    int m_tag = 0;
    int m_dayOfMonth = 0;
    int m_state = 0;
    bool m_differentMonth = false;
    bool m_clicked = false;
    QColor m_currentBgColor;
};
