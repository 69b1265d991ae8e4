/*
 * Lets GoogleTest print a colour by its name and a band as, for instance, Protein [0, 0.1].
 */
#pragma once

#include "reports/OVChartBand.h"

#include <ostream>

inline void PrintTo(OVChartColor color, std::ostream* out)
{
    /* Indexed by the enumerator's value, so the order must match OVChartColor. */
    static const char* const names[] = {"Nil", "Overflow", "Protein", "Carbs", "Fat", "Other", "PositiveCredit"};
    *out << names[static_cast<int>(color)];
}

inline void PrintTo(const OVChartBand& band, std::ostream* out)
{
    PrintTo(band.color, out);
    *out << " [" << band.from << ", " << band.to << "]";
}
