/*
 * Assembles the energy chart's data set from the chosen series providers and supplies the goal
 * line that a provider can add to it. The dates are read from a provider only after it has built
 * its series, and the y scale comes last.
 */
#include "reports/OVConsumedDeduzovoContentProvider.h"

#include "model/OVNutrientUserGoals.h"
#include "model/OVUser.h"
#include "model/OVUserManager.h"
#include "reports/OVChartDataSeriesProvider.h"
#include "reports/OVGoalLine.h"

std::shared_ptr<OVChartDataSet> OVConsumedDeduzovoContentProvider::dataSetForMode(int mode)
{
    // Without providers the dates stay empty instead of keeping those of the previous reload.
    setChartDates({});
    std::shared_ptr<OVChartDataSet> dataSet = createDataSetWithSelectedMode(mode);
    // A provider gets the data set while it is being filled, so a series it adds itself comes
    // before the one it returns.
    for (const std::shared_ptr<OVChartDataSeriesProvider>& provider : m_dataSeriesProviders)
        dataSet->addDataSeries(provider->dataSeriesForIndex(mode, selectedDate(), *dataSet));
    if (!m_dataSeriesProviders.isEmpty())
        setChartDates(m_dataSeriesProviders.constFirst()->chartDates());
    // The limits are taken from the series list, so all series have to be in it by now.
    setYScaleForDataSet(*dataSet, minValueForSeriesWith500Step(dataSet->dataSeries(), 0),
                        maxValueForSeries(dataSet->dataSeries(), 2500), 500);
    return dataSet;
}

float OVConsumedDeduzovoContentProvider::addDeduzovoGoalSeriesForDataSet(OVChartDataSet& dataSet, float start,
                                                                         float end)
{
    const OVUser* user = OVUserManager::sharedUserManager().currentUser();
    const OVNutrientUserGoals* goal = user ? user->energyGoal() : nullptr;
    // Having no current user counts the same as having no goal.
    if (!goal)
        return -1;
    const float goalValue = float(goal->goalValue());
    dataSet.addDataSeries(OVGoalLine::goalSeries(start, end, goalValue));
    return goalValue;
}
