/*
 * Fills the base analyzer with the selected day: first the period and titles, then one bar per
 * stored meal, last the totals. A bar holds no figures, only a filter that picks the user's foods
 * of that day and meal. The totals are asked for with a filter of their own over the whole day,
 * not added up from the bars.
 */
#include "reports/OVDeduzovoDayAnalyzer.h"

#include "model/ManagedObjectAdditions.h"
#include "model/OVConsumedFood.h"
#include "model/OVMeal.h"
#include "model/OVUser.h"

#include <QCoreApplication>

OVDeduzovoDayAnalyzer* OVDeduzovoDayAnalyzer::sharedDeduzovoDayAnalyzer()
{
    // The application object becomes the parent and deletes the analyzer, so it must exist before
    // the first call.
    static OVDeduzovoDayAnalyzer* shared = new OVDeduzovoDayAnalyzer(QCoreApplication::instance());
    return shared;
}

void OVDeduzovoDayAnalyzer::update()
{
    const QDateTime day = selectedDate();
    setPeriod(day, day);
    setTitles(localized("Day"), subtitleForDate(day), localized("Day Total"));

    const QString dayId = OVConsumedFood::dayIdFromDate(day);
    const QVariant user = QVariant::fromValue<store::ManagedObject*>(currentUser());
    QList<Bar> bars;
    // The fetch has no filter, so a meal without foods that day still gets a bar. A failed fetch
    // leaves no bars, while the totals are still updated.
    const ManagedObjectAdditions::Records meals =
        ManagedObjectAdditions::fetchEntity(OVMeal::entityName, std::nullopt,
                                            {store::SortDescriptor{QStringLiteral("startHour")}})
            .value_or(ManagedObjectAdditions::Records());
    for (store::ManagedObject* record : meals) {
        auto* meal = static_cast<OVMeal*>(record);
        // The meal itself, not its name: meals of the same name, or with a wildcard in it, keep their foods apart.
        bars.append(
            {.title = meal->localizedName(),
             .filter = store::Predicate::format(QStringLiteral("(consumedOnDay = %@) && (meal = %@) && (user = %@)"),
                                                {dayId, QVariant::fromValue<store::ManagedObject*>(meal), user}),
             .intermediateDate = std::nullopt,
             .additionalLabel = QStringLiteral("%1 - %2").arg(meal->startHour(), meal->endHour())});
    }
    setBars(bars);
    updateTotalsAtOnce(dayFilter(day, currentUser()));
}

bool OVDeduzovoDayAnalyzer::supportsAdditionalLabels()
{
    return true;
}

QString OVDeduzovoDayAnalyzer::additionalLabelHeader()
{
    return localized("Time");
}
