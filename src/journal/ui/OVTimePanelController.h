#pragma once

#include <QObject>
#include <QPointer>
#include <QString>
#include <QTimeEdit>

class QWidget;

// A small shared window in which the user picks a time of day, with presets for the morning (8:00) and the evening
// (18:00). OK keeps the time, hides the panel and announces "OV_TIME_PANEL_CLOSED_NOTIF" with the context its
// opener gave. The window is made on the first opening, over the opener's window, and goes with that window.
class OVTimePanelController : public QObject
{
    Q_OBJECT

public:
    static inline const QString timePanelClosedNotification = QStringLiteral("OV_TIME_PANEL_CLOSED_NOTIF");
    static inline const QString contextKey = QStringLiteral("context");
    static constexpr int morningHour = 8;
    static constexpr int eveningHour = 18;
    // Below the other window's bottom edge.
    static constexpr int panelDrop = 50;

    static OVTimePanelController& sharedTimePanelController();

    // Shows the panel in front, centred horizontally on the other window, its bottom 50 points below that
    // window's bottom edge.
    void openTimePanel(QWidget* otherWindow, const QString& context);
    void hideTimePanel();
    // Sets the time and shows it in the picker.
    void setTime(int hour, int minute);
    void setMorningHour() { setTime(morningHour, 0); }
    void setEveningHour() { setTime(eveningHour, 0); }
    // Takes the picker's time, announces it and hides the panel.
    void okPressed();

    int hour() const { return m_hour; }
    int minute() const { return m_minute; }
    QString context() const { return m_context; }
    // Null before the first opening and after its window went.
    QWidget* window() const { return m_window; }
    QTimeEdit* datePicker() const { return m_datePicker; }

private:
    OVTimePanelController() = default;
    void loadNib(QWidget* otherWindow);

    int m_hour = 0;
    int m_minute = 0;
    QString m_context;
    QPointer<QWidget> m_window;
    QPointer<QTimeEdit> m_datePicker;
};
