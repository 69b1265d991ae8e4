#pragma once

#include <QHash>
#include <QString>

// Day averages of consumed nutrients, by consumed-nutrient key ("consumedEnergy", ...).
using OVNutrientAverages = QHash<QString, double>;
