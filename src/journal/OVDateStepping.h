#pragma once

#include <QDateTime>

// What the previous and next actions add to the selected date: a day in the diet mode, the report's period (a
// day, a week, four weeks or a year) in the nutrition report, the weight report's period (a week, four weeks or a
// year) in the weight report.
class OVDateStepping
{
public:
    // The main window's modes.
    enum Mode
    {
        DietMode,
        ReportMode,
        WeightReportMode
    };

    enum class Direction
    {
        Previous,
        Next
    };

    // Amounts of calendar units, added largest first.
    struct DateComponents
    {
        int day = 0;
        int week = 0;
        int year = 0;

        friend bool operator==(const DateComponents&, const DateComponents&) = default;
    };

    // One component by period mode: 1 a week, 2 four weeks, 3 a year, any other a day; forward or back.
    static void setNextDateComponent(DateComponents& components, int periodMode);
    static void setPreviousDateComponent(DateComponents& components, int periodMode);

    // The components of one step in the main window's mode with its period indices (report: 0 day, 1 week,
    // 2 four weeks, 3 year; weight report: 0 week, 1 four weeks, 2 year). None in any other mode.
    static DateComponents componentsForStep(int mainWindowMode, int reportModeIndex, int weightReportModeIndex,
                                            Direction direction);

    // The date the components lead to in the shared calendar (local time, the time of day kept); a 29 February
    // plus a year is 28 February.
    static QDateTime dateByAddingComponents(const DateComponents& components, const QDateTime& date);
};
