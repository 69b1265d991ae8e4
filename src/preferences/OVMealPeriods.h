#pragma once

#include <QList>
#include <QString>

// The rules for the periods of the day's meals. Hours are "HH:mm" texts: compared as text, they order by time
// of day.
class OVMealPeriods
{
public:
    static constexpr int maximumNumberOfMeals = 8;
    static inline const QString lastMinuteOfDay = QStringLiteral("23:59");

    struct Period
    {
        QString startHour;
        QString endHour;
    };

    // The index of the first meal of `others` (sorted by start hour) that the period start-end overlaps; -1 when
    // it fits between them.
    static int clashingPeriod(const QList<Period>& others, const QString& start, const QString& end);
    // Whether a new meal fits below meal `row` of the sorted `meals`: there is time between its end and the next
    // meal's start (or the end of the day). Rows outside the list allow it.
    static bool isInsertingAfterAllowed(const QList<Period>& meals, int row);
};
