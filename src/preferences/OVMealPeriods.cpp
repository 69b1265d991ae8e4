/*
 * Finds the meal that a new period would overlap and tells whether there is room below a row.
 * Periods may touch: one ending at 12:00 and one starting at 12:00 do not clash.
 */
#include "preferences/OVMealPeriods.h"

int OVMealPeriods::clashingPeriod(const QList<Period>& others, const QString& start, const QString& end)
{
    const int count = static_cast<int>(others.size());
    for (int k = 0; k + 1 < count; ++k) {
        const Period& meal = others.at(k);
        const Period& next = others.at(k + 1);
        // With meals 08:00-09:00 and 12:00-13:00, the period 08:30-10:00 gives 0, since 09:00 is
        // after 08:30; 11:00-12:30 gives 1, since 12:00 is before 12:30.
        if (meal.startHour <= start && next.startHour >= start) {
            if (meal.endHour > start)
                return k;
            if (next.startHour < end)
                return k + 1;
        }
    }
    if (count > 0) {
        const Period& last = others.constLast();
        if (last.startHour < start && last.endHour > start)
            return count - 1;
        const Period& first = others.constFirst();
        if (first.startHour > start && first.startHour < end)
            return 0;
    }
    return -1;
}

bool OVMealPeriods::isInsertingAfterAllowed(const QList<Period>& meals, int row)
{
    const int count = static_cast<int>(meals.size());
    if (row < 0 || row >= count)
        return true;
    if (row == count - 1)
        return meals.at(row).endHour < lastMinuteOfDay;
    return meals.at(row).endHour != meals.at(row + 1).startHour;
}
