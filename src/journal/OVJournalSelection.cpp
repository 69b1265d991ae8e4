/*
 * Holds the selected date and tells listeners when it, or the day it falls on, changes. A chosen
 * meal is passed on without being stored.
 */
#include "journal/OVJournalSelection.h"

#include "model/OVConsumedFood.h"
#include "platform/foundation/Clock.h"

QDateTime OVJournalSelection::selectedDate()
{
    if (!m_selectedDate.isValid())
        m_selectedDate = Clock::now();
    return m_selectedDate;
}

void OVJournalSelection::setSelectedDate(const QDateTime& date)
{
    // Read before the date is replaced. With no date yet it stays empty, because selectedDay()
    // would otherwise fix the present moment as the selection.
    const QString previousDay = m_selectedDate.isValid() ? selectedDay() : QString();
    if (date == m_selectedDate)
        return;
    m_selectedDate = date;
    emit selectedDateChanged(date);
    const QString day = selectedDay();
    if (day != previousDay)
        emit selectedDayChanged(day);
}

QString OVJournalSelection::selectedDay()
{
    return OVConsumedFood::dayIdFromDate(selectedDate());
}

void OVJournalSelection::setSelectedMeal(OVMeal* meal)
{
    emit selectedMealChanged(meal);
}
