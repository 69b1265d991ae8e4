/*
 * Turns the main window's mode, its period and a direction into calendar amounts, and adds such
 * amounts to a date. componentsForStep fills at most one field of fresh components, while
 * dateByAddingComponents applies whatever the fields hold, so the two can be used apart.
 */
#include "journal/OVDateStepping.h"

namespace {

constexpr int daysPerWeek = 7;
constexpr int weeksOfFourWeeks = 4;

// Writes one field and leaves the others alone, so amounts already set in the components passed in
// are kept.
void setDateComponent(OVDateStepping::DateComponents& components, int periodMode, int sign)
{
    switch (periodMode) {
    case 1:
        components.week = sign;
        break;
    case 2:
        // Counted in weeks rather than as a month, so the step is 28 days whatever the month.
        components.week = sign * weeksOfFourWeeks;
        break;
    case 3:
        components.year = sign;
        break;
    default:
        components.day = sign;
        break;
    }
}

} // namespace

void OVDateStepping::setNextDateComponent(DateComponents& components, int periodMode)
{
    setDateComponent(components, periodMode, 1);
}

void OVDateStepping::setPreviousDateComponent(DateComponents& components, int periodMode)
{
    setDateComponent(components, periodMode, -1);
}

OVDateStepping::DateComponents OVDateStepping::componentsForStep(int mainWindowMode, int reportModeIndex,
                                                                 int weightReportModeIndex, Direction direction)
{
    DateComponents components;
    const auto set = [&](int periodMode) {
        if (direction == Direction::Next)
            setNextDateComponent(components, periodMode);
        else
            setPreviousDateComponent(components, periodMode);
    };
    switch (mainWindowMode) {
    case DietMode:
        components.day = direction == Direction::Next ? 1 : -1;
        break;
    case ReportMode:
        set(reportModeIndex);
        break;
    case WeightReportMode:
        // The weight report has no day period: its periods are the report's from the week on.
        set(weightReportModeIndex + 1);
        break;
    default:
        break;
    }
    return components;
}

QDateTime OVDateStepping::dateByAddingComponents(const DateComponents& components, const QDateTime& date)
{
    const QDateTime local = date.toLocalTime();
    // Years come first, then weeks and days as one sum: from 29 February 2024, a year and a day
    // lead to 28 February 2025 and on to 1 March.
    return local.addYears(components.year).addDays(qint64(components.week) * daysPerWeek + components.day);
}
