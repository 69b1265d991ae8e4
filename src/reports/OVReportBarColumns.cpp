/*
 * Turns a bar's nutrient averages into its five column values and their texts. The macronutrient
 * shares and their summed energy come from an OVDeduzovoChartContent filled for the call, while
 * the grams and the energy are passed through from the averages.
 */
#include "reports/OVReportBarColumns.h"

#include "reports/OVDeduzovoChartContent.h"

#include <cmath>

namespace {

const QString energyKey = QStringLiteral("consumedEnergy");
const QString proteinKey = QStringLiteral("consumedProtein");
const QString carbohydrateKey = QStringLiteral("consumedCarbohydrate");
const QString totalFatKey = QStringLiteral("consumedTotalFat");

} // namespace

const QStringList& OVReportBarColumns::nutrientKeys()
{
    static const QStringList keys{energyKey, proteinKey, carbohydrateKey, totalFatKey};
    return keys;
}

QList<double> OVReportBarColumns::values(const OVNutrientAverages& averages, bool showPercentages)
{
    OVDeduzovoChartContent content;
    // A key missing from the averages counts as 0.
    content.setTotalDeduzovo(static_cast<float>(averages.value(energyKey)));
    content.setTotalProtein(static_cast<float>(averages.value(proteinKey)));
    content.setTotalCarbs(static_cast<float>(averages.value(carbohydrateKey)));
    content.setTotalFat(static_cast<float>(averages.value(totalFatKey)));
    const double energy = averages.value(energyKey);
    // The sum loses its fraction before it is subtracted: 2000 kcal with a sum of 1850.7 leaves
    // 150, not 149.3. The rest is negative when the sum is the larger one.
    const double other = energy - std::trunc(content.cumulatedTotalDeduzovo());
    if (showPercentages)
        return {energy, content.proteinFraction() * 100.0, content.carbsFraction() * 100.0,
                content.fatFraction() * 100.0, other};
    return {energy, averages.value(proteinKey), averages.value(carbohydrateKey), averages.value(totalFatKey), other};
}

QString OVReportBarColumns::text(double value)
{
    // The default rounding mode rounds a half to even.
    return QString::number(static_cast<qint64>(std::nearbyint(value)));
}
