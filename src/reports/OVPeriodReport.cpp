/*
 * Works out a report's averages from one fetch of consumed foods and one of activities instead of
 * a fetch per part. The foods are first turned into amounts; recordsOfParts then sorts the indexes
 * of these records into the parts by day, and each part's average is taken over its indexes. A
 * failed fetch does not stop the computation: it is noted in the report and the rest goes on with
 * empty lists.
 */
#include "reports/OVPeriodReport.h"

#include "model/OVActivity.h"
#include "model/OVConsumedFood.h"
#include "platform/store/FetchRequest.h"
#include "platform/store/ObjectContext.h"
#include "reports/OVActivitiesAnalyzer.h"
#include "reports/OVConsumedFoodAmounts.h"
#include "reports/OVDeduzovoAnalyzer.h"

#include <QHash>

#include <utility>
#include <vector>

namespace {

// For each part, the indexes of the records whose day lies in it, in the records' order.
std::vector<std::vector<qsizetype>> recordsOfParts(const OVConsumedFoodAmounts& amounts,
                                                   const QList<OVPeriodReport::Days>& parts)
{
    // Compared as texts, as the range filter compares them.
    std::vector<std::pair<QString, QString>> dayRanges;
    // Both ends go through the same conversion as the records' days, so that they compare as
    // equals on the first and the last day.
    for (const OVPeriodReport::Days& part : parts)
        dayRanges.emplace_back(OVConsumedFood::dayIdFromDate(part.first), OVConsumedFood::dayIdFromDate(part.last));
    // Many records share a day: the parts of each day are looked up once.
    QHash<QString, std::vector<size_t>> partsOfDay;
    // One list per part from the start: a part without records keeps an empty list, and the lists
    // stay in step with the parts.
    std::vector<std::vector<qsizetype>> records(dayRanges.size());
    for (qsizetype index = 0; index < amounts.size(); ++index) {
        const QString& day = amounts.dayAt(index);
        auto known = partsOfDay.find(day);
        if (known == partsOfDay.end()) {
            // Parts may overlap, so a day can belong to several of them. A day outside every part
            // is remembered with an empty list and is not looked up again either.
            std::vector<size_t> partsOfThisDay;
            for (size_t part = 0; part < dayRanges.size(); ++part) {
                if (day >= dayRanges[part].first && day <= dayRanges[part].second)
                    partsOfThisDay.push_back(part);
            }
            known = partsOfDay.insert(day, partsOfThisDay);
        }
        for (const size_t part : *known)
            records[part].push_back(index);
    }
    return records;
}

} // namespace

OVPeriodReport OVPeriodReport::compute(store::ObjectContext& context, OVUser* user, const Days& period,
                                       const QList<Days>& parts)
{
    OVPeriodReport report;
    const store::Predicate filter = OVDeduzovoAnalyzer::rangeFilter(period.first, period.last, user);
    Error error;
    const std::optional<QList<store::ManagedObject*>> fetched =
        OVDeduzovoAnalyzer::consumedFoodsFilteredWithPredicate(filter, &context, &error);
    if (!fetched)
        report.error = error;
    const QList<store::ManagedObject*> consumedFoods = fetched.value_or(QList<store::ManagedObject*>());

    if (fetched) {
        const OVConsumedFoodAmounts amounts(consumedFoods, OVDeduzovoAnalyzer::consumedNutrientKeys());
        for (const std::vector<qsizetype>& records : recordsOfParts(amounts, parts))
            report.partAverages.append(amounts.dayAverages(records));
        report.totalAverages = amounts.dayAverages();
    } else {
        // Keeps one entry per part after a failed fetch too, so that indexes into the parts stay
        // valid here.
        report.partAverages.resize(parts.size());
    }

    store::FetchRequest activityRequest(OVActivity::entityName);
    activityRequest.predicate = filter;
    // The foods' filter is used again, so both fetches cover the same user and days.
    const std::optional<QList<store::ManagedObject*>> activities = context.execute(activityRequest, &error);
    // The first failure wins: an error of the activities is recorded only when the foods could be
    // read.
    if (!activities && !report.error)
        report.error = error;
    report.burnedDeduzovo =
        OVActivitiesAnalyzer::burnedDeduzovoAverage(consumedFoods, activities.value_or(QList<store::ManagedObject*>()));
    return report;
}
