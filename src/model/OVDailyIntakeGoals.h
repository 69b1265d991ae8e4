#pragma once

#include <QVariantMap>

// The registered defaults of the daily goals: one entry per nutrient, keyed "OVDailyIntakeGoalFor" + key; energy
// 2000, every other nutrient 0. A new map at every call.
QVariantMap OVDailyIntakeGoals();
