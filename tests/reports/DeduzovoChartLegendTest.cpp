/*
 * Checks how the calorie chart's legend picks which of its three items are selected, keeps that
 * choice in the user defaults, and maps a point to an item. A test stores a selection, builds a
 * legend on the same defaults, clicks item ids, then reads the result both from the legend and
 * from the stored list. The defaults live in a temporary folder made afresh for each test, so no
 * selection carries over from one test to the next.
 */
#include "platform/foundation/UserDefaults.h"
#include "reports/OVDeduzovoChartLegend.h"

#include <gtest/gtest.h>

#include <QTemporaryDir>
#include <QVariantList>

#include <ostream>
#include <vector>

namespace {

struct Selection
{
    bool intake;
    bool burned;
    bool net;

    bool operator==(const Selection&) const = default;
};

void PrintTo(const Selection& selection, std::ostream* out)
{
    *out << '[' << selection.intake << ' ' << selection.burned << ' ' << selection.net << ']';
}

struct ClickCase
{
    const char* name;
    Selection before;
    int clickedId;
    Selection after;
};

void PrintTo(const ClickCase& c, std::ostream* out)
{
    *out << c.name;
}

// Shared by the parameterised and the plain tests. It isn't itself a gtest fixture, so each test
// class can add the gtest base that it needs.
class LegendDefaults
{
protected:
    LegendDefaults()
        : m_defaults(m_root.filePath(QStringLiteral("defaults.conf")))
    {}

    static Selection selectionOf(const OVDeduzovoChartLegend& legend)
    {
        return {legend.isLegendItemSelected(1), legend.isLegendItemSelected(2), legend.isLegendItemSelected(3)};
    }
    // The list order is the storage format: intake, burned, net, the same order as ids 1, 2 and 3
    // in selectionOf().
    void store(const Selection& s)
    {
        m_defaults.setValue(OVDeduzovoChartLegend::configurationKey, QVariantList{s.intake, s.burned, s.net});
    }
    // QVariantList::value() gives an invalid variant past the end, which reads as false, so a
    // missing or short list doesn't crash here.
    Selection stored() const
    {
        const QVariantList list = m_defaults.objectForKey(OVDeduzovoChartLegend::configurationKey).toList();
        return {list.value(0).toBool(), list.value(1).toBool(), list.value(2).toBool()};
    }

    // Must be declared before m_defaults, because members are built in this order and the defaults
    // take their path from this folder.
    QTemporaryDir m_root;
    UserDefaults m_defaults;
};

class DeduzovoChartLegendClickTest : public LegendDefaults, public testing::TestWithParam<ClickCase>
{};

TEST_P(DeduzovoChartLegendClickTest, AClickTogglesAnItemKeepsOneSelectedAndStoresTheSelection)
{
    // Stored before the legend is built, so that the legend starts from this selection.
    store(GetParam().before);
    OVDeduzovoChartLegend legend(m_defaults);
    ASSERT_TRUE(legend.updateLegendsItemsSelection(GetParam().clickedId));
    EXPECT_EQ(selectionOf(legend), GetParam().after);
    EXPECT_EQ(stored(), GetParam().after);
}

// Net excludes the other two: from intake and burned, a click on 3 leaves net alone, and a click
// on 1 from there leaves intake alone. A click on the one selected item changes nothing but still
// returns true.
INSTANTIATE_TEST_SUITE_P(
    Clicks, DeduzovoChartLegendClickTest,
    testing::Values(ClickCase{"BurnedJoinsIntake", {true, false, false}, 2, {true, true, false}},
                    ClickCase{"IntakeLeavesBurnedAlone", {true, true, false}, 1, {false, true, false}},
                    ClickCase{"TheLastSelectedStays", {false, true, false}, 2, {false, true, false}},
                    ClickCase{"NetIsShownAlone", {true, true, false}, 3, {false, false, true}},
                    ClickCase{"IntakeReplacesNet", {false, false, true}, 1, {true, false, false}},
                    ClickCase{"NetStaysWhenAlone", {false, false, true}, 3, {false, false, true}}),
    [](const testing::TestParamInfo<ClickCase>& info) { return info.param.name; });

class DeduzovoChartLegendTest : public LegendDefaults, public testing::Test
{};

TEST_F(DeduzovoChartLegendTest, AMissingOrShortStoredSelectionShowsIntakeOnly)
{
    EXPECT_EQ(selectionOf(OVDeduzovoChartLegend(m_defaults)), (Selection{true, false, false}));
    // Two entries are too few, so the list is dropped as a whole. Padding it with false would have
    // shown burned instead of intake.
    m_defaults.setValue(OVDeduzovoChartLegend::configurationKey, QVariantList{false, true});
    EXPECT_EQ(selectionOf(OVDeduzovoChartLegend(m_defaults)), (Selection{true, false, false}));
    store({false, true, false});
    EXPECT_EQ(selectionOf(OVDeduzovoChartLegend(m_defaults)), (Selection{false, true, false}));
}

TEST_F(DeduzovoChartLegendTest, TheShownSeriesFollowTheSelectionAndAnUnknownIdChangesNothing)
{
    store({true, true, false});
    OVDeduzovoChartLegend legend(m_defaults);
    using Id = OVDeduzovoChartLegend::ItemId;
    EXPECT_EQ(legend.shownSeries(), (QList<Id>{Id::IntakeId, Id::BurnedId}));
    // 7 is no item's id, so the call returns false and the selection stays as it was.
    EXPECT_FALSE(legend.updateLegendsItemsSelection(7));
    EXPECT_EQ(selectionOf(legend), (Selection{true, true, false}));
    legend.updateLegendsItemsSelection(3);
    EXPECT_EQ(legend.shownSeries(), (QList<Id>{Id::NetId}));
}

TEST_F(DeduzovoChartLegendTest, APointFindsTheFirstItemWhoseAreaHoldsIt)
{
    OVDeduzovoChartLegend legend(m_defaults);
    // The areas cover x from 100 to 160 and from 200 to 260. So 210 hits the second item, and 180
    // falls in the gap and gives -1.
    legend.items()[0].area = QRectF(100, 6, 60, 14);
    legend.items()[1].area = QRectF(200, 6, 60, 14);
    EXPECT_EQ(legend.legendItemIdAtPoint(QPointF(210, 10)), 2);
    EXPECT_EQ(legend.legendItemIdAtPoint(QPointF(110, 10)), 1);
    EXPECT_EQ(legend.legendItemIdAtPoint(QPointF(180, 10)), -1);
}

} // namespace
