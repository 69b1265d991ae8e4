/*
 * Supplies the PrintTo overloads that GoogleTest picks up for colours, bands, chart labels and
 * activity rows. Bands and labels print their colour through the colour overload, so a colour's
 * name is looked up in one place.
 */
#pragma once

#include "reports/OVActivitiesChartContent.h"
#include "reports/OVChartBand.h"
#include "reports/OVDeduzovoChartContent.h"

#include <ostream>

// Readable GoogleTest failure messages for the charts' values.

inline void PrintTo(OVChartColor color, std::ostream* out)
{
    // A new enumerator needs its name at the same position here, or the lookup misses.
    static const char* const names[] = {"Nil", "Overflow", "Protein", "Carbs", "Fat", "Other", "PositiveCredit"};
    *out << names[static_cast<int>(color)];
}

inline void PrintTo(const OVChartBand& band, std::ostream* out)
{
    PrintTo(band.color, out);
    *out << " [" << band.from << ", " << band.to << "]";
}

// A label prints as Remain (Nil) "2000 Kcal" "", with empty subtitles kept visible as quotes.
inline void PrintTo(const OVDeduzovoChartContent::Label& label, std::ostream* out)
{
    *out << label.title.toStdString() << " (";
    PrintTo(label.swatch, out);
    *out << ") \"" << label.subtitle1.toStdString() << "\" \"" << label.subtitle2.toStdString() << '"';
}

inline void PrintTo(const OVActivitiesChartContent::Row& row, std::ostream* out)
{
    *out << row.title.toStdString() << ' ' << row.value.toStdString() << " (style " << static_cast<int>(row.style)
         << ')';
}
