#pragma once

#include <QList>

namespace store {
class ManagedObject;
class Predicate;
} // namespace store

// The energy burned per day and the calorie credit, for the reports and the journal window's gauge.
class OVActivitiesAnalyzer
{
public:
    // What may still be eaten: the goal less what was eaten beyond what was burned (all in kcal).
    static float getDeduzovoCredit(float consumed, float burned, float goal);

    // The energy of the activities matching the filter, per day that has a consumed food or an activity matching
    // it (so days with food but no activity lower the average); 0 when there is no such day. An activity whose energy
    // could not be worked out counts as 0. The filter holds for
    // consumed foods and activities alike ("consumedOnDay" and "user"). Reads the main context; a failed fetch is
    // presented to the user and counts as no records.
    static float burnedDeduzovoAverageForPredicate(const store::Predicate& predicate);
    // The same over records already fetched, in any context.
    static float burnedDeduzovoAverage(const QList<store::ManagedObject*>& consumedFoods,
                                       const QList<store::ManagedObject*>& activities);
};
