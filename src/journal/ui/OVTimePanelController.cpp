/*
 * Runs one shared time picker window that is built on demand and reused. Opening it stores the
 * caller's context, and OK copies the picker's time into the hour and minute before posting that
 * context in a notification. The stored time outlives the window, so a newly built picker starts
 * from it.
 */
#include "journal/ui/OVTimePanelController.h"

#include "platform/foundation/NotificationCenter.h"
#include "platform/foundation/StringTable.h"
#include "platform/ui/ControlTitle.h"

#include <QHBoxLayout>
#include <QPushButton>
#include <QTimeEdit>
#include <QVBoxLayout>

OVTimePanelController& OVTimePanelController::sharedTimePanelController()
{
    // Made once, also when several threads ask first at the same time.
    static OVTimePanelController* shared = new OVTimePanelController;
    return *shared;
}

void OVTimePanelController::openTimePanel(QWidget* otherWindow, const QString& context)
{
    // Has to come first, since everything below uses the window; the position is worked out anew
    // on each opening.
    loadNib(otherWindow);
    m_context = context;
    // Shown first: the panel has its final size then.
    m_window->show();
    const QRect other = otherWindow->frameGeometry();
    const QSize panel = m_window->frameGeometry().size();
    // With the other window at (100, 100) sized 800 by 600 and a panel of 200 by 120, x is 100 +
    // 300 = 400 and y is 100 + 600 + 50 - 120 = 630, which puts the panel's bottom at 750.
    m_window->move(other.x() + (other.width() - panel.width()) / 2,
                   other.y() + other.height() + panelDrop - panel.height());
    m_window->raise();
    m_window->activateWindow();
}

void OVTimePanelController::hideTimePanel()
{
    if (m_window)
        m_window->hide();
}

void OVTimePanelController::setTime(int hour, int minute)
{
    m_hour = hour;
    m_minute = minute;
    // The time may be set before the first opening; loadNib then hands the stored values to the
    // new picker.
    if (m_datePicker)
        m_datePicker->setTime(QTime(hour, minute, 0));
}

void OVTimePanelController::okPressed()
{
    // Typing in the picker does not touch the stored time, so it is fetched here. It must happen
    // before the notification, because observers may ask for hour() and minute() while it is being
    // posted.
    if (m_datePicker) {
        m_hour = m_datePicker->time().hour();
        m_minute = m_datePicker->time().minute();
    }
    NotificationCenter::defaultCenter().postNotification(timePanelClosedNotification, this, {{contextKey, m_context}});
    hideTimePanel();
}

void OVTimePanelController::loadNib(QWidget* otherWindow)
{
    // The guarded pointer turns null when the parent window deletes the panel, so the next opening
    // builds a new one.
    if (m_window)
        return;
    auto* window = new QWidget(otherWindow, Qt::Tool);
    window->setObjectName(QStringLiteral("timePanel"));
    window->setWindowTitle(StringTable::localizedString(QStringLiteral("Time of Day")));
    m_datePicker = new QTimeEdit(window);
    m_datePicker->setObjectName(QStringLiteral("datePicker"));
    m_datePicker->setDisplayFormat(QStringLiteral("HH:mm"));
    m_datePicker->setTime(QTime(m_hour, m_minute, 0));
    auto* morning = new QPushButton(ControlTitle::localized(QStringLiteral("Morning")), window);
    morning->setObjectName(QStringLiteral("morningPresetButton"));
    auto* evening = new QPushButton(ControlTitle::localized(QStringLiteral("Evening")), window);
    evening->setObjectName(QStringLiteral("eveningPresetButton"));
    auto* ok = new QPushButton(ControlTitle::localized(QStringLiteral("OK")), window);
    ok->setObjectName(QStringLiteral("okButton"));
    ok->setDefault(true);
    connect(morning, &QPushButton::clicked, this, &OVTimePanelController::setMorningHour);
    connect(evening, &QPushButton::clicked, this, &OVTimePanelController::setEveningHour);
    connect(ok, &QPushButton::clicked, this, &OVTimePanelController::okPressed);
    auto* presets = new QHBoxLayout;
    presets->addWidget(morning);
    presets->addWidget(evening);
    auto* layout = new QVBoxLayout(window);
    layout->addWidget(m_datePicker);
    layout->addLayout(presets);
    layout->addWidget(ok);
    m_window = window;
}
