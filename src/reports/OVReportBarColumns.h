#pragma once

#include "reports/OVNutrientAverages.h"

#include <QList>
#include <QString>
#include <QStringList>

// The five value columns of a report bar: energy (kcal), protein, carbohydrate and fat (g, or their shares of
// the macronutrients' energy in %) and the energy the macronutrients leave unexplained (kcal).
class OVReportBarColumns
{
public:
    // What the page asks its data source for per bar, in this order.
    static const QStringList& nutrientKeys();

    static QList<double> values(const OVNutrientAverages& averages, bool showPercentages);
    // Without fraction digits, a half rounded to the even neighbour.
    static QString text(double value);
};
