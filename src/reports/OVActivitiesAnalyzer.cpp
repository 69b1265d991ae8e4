/*
 * Averages burned energy over days and works out the remaining credit. The predicate variant
 * fetches foods and activities with the same filter and hands both lists to the averaging, which
 * needs the foods only for their days.
 */
#include "reports/OVActivitiesAnalyzer.h"

#include "model/ManagedObjectAdditions.h"
#include "model/OVActivity.h"
#include "model/OVConsumedFood.h"

#include <QSet>

#include <algorithm>

namespace {

const QString consumedOnDayKey = QStringLiteral("consumedOnDay");

ManagedObjectAdditions::Records recordsMatching(const QString& entityName, const store::Predicate& predicate)
{
    return ManagedObjectAdditions::fetchEntity(entityName, predicate).value_or(ManagedObjectAdditions::Records());
}

} // namespace

float OVActivitiesAnalyzer::getDeduzovoCredit(float consumed, float burned, float goal)
{
    // With a goal of 2000, 1500 eaten and 300 burned this is 2000 - 1200 = 800; it turns negative
    // once the net intake exceeds the goal.
    return goal - (consumed - burned);
}

float OVActivitiesAnalyzer::burnedDeduzovoAverageForPredicate(const store::Predicate& predicate)
{
    return burnedDeduzovoAverage(recordsMatching(OVConsumedFood::entityName, predicate),
                                 recordsMatching(OVActivity::entityName, predicate));
}

float OVActivitiesAnalyzer::burnedDeduzovoAverage(const QList<store::ManagedObject*>& consumedFoods,
                                                  const QList<store::ManagedObject*>& activities)
{
    // A set counts a day once however many records share it: food on two days and one 300 kcal
    // activity on one of them give 300 / 2 = 150.
    QSet<QString> days;
    for (const store::ManagedObject* record : consumedFoods)
        days.insert(record->stringValue(consumedOnDayKey));
    float burned = 0;
    // The cast below is unchecked, so this list may hold nothing but OVActivity records.
    for (const store::ManagedObject* record : activities) {
        days.insert(record->stringValue(consumedOnDayKey));
        // An energy that could not be worked out (-1) adds nothing.
        burned += std::max(0.0f, static_cast<const OVActivity*>(record)->burnedDeduzovo());
    }
    return days.isEmpty() ? 0 : burned / days.size();
}
