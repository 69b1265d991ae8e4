#pragma once

// Complete for the meta-object code of the signal that carries a meal.
#include "model/OVMeal.h"

#include <QDateTime>
#include <QObject>
#include <QString>

// What the main window shows: the selected date with its day, and the meal chosen from outside the journal.
// Each change is announced with the new value; the observer hub turns the announcements into refreshes.
class OVJournalSelection : public QObject
{
    Q_OBJECT

public:
    using QObject::QObject;

    // Now, when no date has been selected yet; kept from then on.
    QDateTime selectedDate();
    void setSelectedDate(const QDateTime& date);
    // The day id of the selected date (OVConsumedFood::dayIdFromDate).
    QString selectedDay();

    // The journal answers which meal is selected; setting one only announces it, and the journal is rebuilt.
    void setSelectedMeal(OVMeal* meal);

signals:
    void selectedDateChanged(const QDateTime& date);
    // Only when the date moved to another day.
    void selectedDayChanged(const QString& day);
    void selectedMealChanged(OVMeal* meal);

private:
    QDateTime m_selectedDate;
};
