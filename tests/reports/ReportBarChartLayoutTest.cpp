/*
 * Checks the geometry of the bar chart report page and the numbers written beside its bars. The
 * layout tests build a layout from a page size alone and compare its rectangles, so they need
 * neither a painter nor data. The column tests turn nutrient averages into five values and then
 * into text, either as amounts or as shares of the energy.
 */
#include "reports/OVReportBarChartLayout.h"
#include "reports/OVReportBarColumns.h"

#include "support/QtPrinters.h"

#include <gtest/gtest.h>

#include <ostream>

namespace {

TEST(ReportBarChartLayoutTest, SevenBarsShareAMainAreaOf420Points)
{
    // 420 = the height less the title, subtitle, average title and average bar.
    const OVReportBarChartLayout layout(QSizeF(900, 666));
    EXPECT_EQ(layout.mainChartRect(), QRectF(41, 170, 900 - 239, 420));
    // 420 / 7 = 60 for each bar, of which the bar itself takes half.
    EXPECT_DOUBLE_EQ(layout.barStep(7), 60);
    EXPECT_DOUBLE_EQ(layout.barHeight(7), 30);
    // Bar 0 has the largest y, 170 + 6 * 60 = 530, and the last bar starts at 170, the edge of the
    // main area.
    EXPECT_EQ(layout.barRect(0, 7), QRectF(161, 170 + 360, 900 - 2 * 161 - 150, 30));
    EXPECT_EQ(layout.barRect(6, 7).y(), 170);
    // The bar is 428 wide. The first column starts 13 before its right end, and the others follow
    // 60 apart, so column 4 is 240 further on.
    EXPECT_DOUBLE_EQ(OVReportBarChartLayout::valueColumnX(layout.barRect(0, 7), 0), 161 + 428 - 13);
    EXPECT_DOUBLE_EQ(OVReportBarChartLayout::valueColumnX(layout.barRect(0, 7), 4), 161 + 428 - 13 + 240);
}

TEST(ReportBarChartLayoutTest, FixedRectanglesFollowThePageSize)
{
    // A size other than the one above shows which parts move with the page: the title is 1000 - 2
    // * 41 = 918 wide and the average chart 1000 - 239 = 761.
    const OVReportBarChartLayout layout(QSizeF(1000, 700));
    EXPECT_EQ(layout.titleRect(), QRectF(41, 630, 918, 70));
    EXPECT_EQ(layout.subtitleRect(), QRectF(41, 614, 918, 16));
    EXPECT_EQ(layout.averageChartRect(), QRectF(41, 10, 761, 90));
    EXPECT_EQ(layout.averageTitleRect(), QRectF(41, 100, 761, 70));
    EXPECT_EQ(layout.headerRect(), QRectF(41 + 761 - 125, 615, 280, 30));
    // The header columns have the same spacing of 60 as the value columns, so column 2 is 120 from
    // the first.
    EXPECT_DOUBLE_EQ(layout.headerColumnX(2), 41 + 761 - 125 + 120);
    EXPECT_DOUBLE_EQ(layout.headerY(), 625);
    // Begins where the average chart ends, at 41 + 761 = 802, and ends at the right margin, 802 +
    // 157 = 959.
    EXPECT_EQ(layout.activitiesChartViewFrame(), QRectF(802, 10, 157, 96));
}

struct ColumnsCase
{
    const char* name;
    double energy, protein, carbohydrate, fat;
    bool showPercentages;
    QStringList texts;
};

void PrintTo(const ColumnsCase& columnsCase, std::ostream* out)
{
    *out << columnsCase.name;
}

class ReportBarColumnsTest : public testing::TestWithParam<ColumnsCase>
{};

TEST_P(ReportBarColumnsTest, ShowTheBarsValues)
{
    const ColumnsCase& columnsCase = GetParam();
    const OVNutrientAverages averages{{"consumedEnergy", columnsCase.energy},
                                      {"consumedProtein", columnsCase.protein},
                                      {"consumedCarbohydrate", columnsCase.carbohydrate},
                                      {"consumedTotalFat", columnsCase.fat}};
    QStringList texts;
    for (const double value : OVReportBarColumns::values(averages, columnsCase.showPercentages))
        texts.append(OVReportBarColumns::text(value));
    EXPECT_EQ(texts, columnsCase.texts);
}

INSTANTIATE_TEST_SUITE_P(
    Columns, ReportBarColumnsTest,
    testing::Values(
        ColumnsCase{"Grams", 780, 50, 100, 20, false, {"780", "50", "100", "20", "0"}},
        ColumnsCase{"SharesOfTheMacronutrientEnergy", 780, 50, 100, 20, true, {"780", "26", "51", "23", "0"}},
        ColumnsCase{"HalvesRoundToEven", 2.5, 3.5, 0.5, 1.5, false, {"2", "4", "0", "2", "0"}},
        ColumnsCase{
            "OtherEnergyOfMacronutrientsBeyondTheEnergy", 100.6, 10, 10, 10, false, {"101", "10", "10", "10", "1"}},
        ColumnsCase{"NothingEaten", 0, 0, 0, 0, true, {"0", "0", "0", "0", "0"}}),
    [](const testing::TestParamInfo<ColumnsCase>& info) { return std::string(info.param.name); });

} // namespace
