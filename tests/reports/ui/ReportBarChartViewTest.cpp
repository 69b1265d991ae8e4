/*
 * Drives a bar chart page with a fake data source and checks the order of its questions, where the
 * bars stand, what is painted and where clicks lead. Each test starts from a page already reloaded
 * and painted once with seven bars; a test that changes the fake afterwards has to reload or
 * finish a background computation before the page shows it. The fake logs the page's questions in
 * one list and the delegate logs navigation in another, so tests can compare whole sequences.
 * Points and bar rectangles count y upwards from the page's bottom edge.
 */
#include "reports/OVReportBarChartViewDataSource.h"
#include "reports/ui/OVReportBarChartView.h"

#include "support/QtPrinters.h"

#include <gtest/gtest.h>

#include <QImage>
#include <QPainter>
#include <QProgressBar>
#include <QTest>

#include <cmath>

namespace {

// 420 points for the bars: each a step of 60 and 30 high.
const QSize pageSize(900, 666);

// The keys are the four the page asks for with each bar, so a test looks up a value under the name
// the page uses.
OVNutrientAverages averages(double energy, double protein, double carbohydrate, double fat)
{
    return {{"consumedEnergy", energy},
            {"consumedProtein", protein},
            {"consumedCarbohydrate", carbohydrate},
            {"consumedTotalFat", fat}};
}

// A week of bars, the first one with food, that writes down what it is asked in which order.
class FakeDataSource : public OVReportBarChartViewDataSource
{
public:
    // Questions about labels, energy values, clickability and dates leave no trace here, so the
    // page may ask them at any moment without upsetting an expected sequence.
    QStringList calls;
    int numberOfBars = 7;
    bool clickable = true;
    double firstBarEnergy = 780;

    void willReloadDataForReportBarChartView(OVReportBarChartView*) override { calls.append("willReload"); }
    QString titleForReportBarChartView(OVReportBarChartView*) override { return record("title", "Week"); }
    QString subtitleForReportBarChartView(OVReportBarChartView*) override { return record("subtitle", "11 - 17 Mar"); }
    QString totalTitleForReportBarChartView(OVReportBarChartView*) override { return record("totalTitle", "Average"); }
    unsigned numberOfBarsForReportBarChartView(OVReportBarChartView*) override
    {
        calls.append("numberOfBars");
        return numberOfBars;
    }
    QString reportBarChartView(OVReportBarChartView*, unsigned bar) override
    {
        return record(QStringLiteral("titleForBar %1").arg(bar), QStringLiteral("Day %1").arg(bar));
    }
    OVNutrientAverages reportBarChartView(OVReportBarChartView*, unsigned bar, const QStringList& keys) override
    {
        // The keys are logged in the order they were asked for, so a test pins that order too.
        calls.append(QStringLiteral("averagesForBar %1 %2").arg(bar).arg(keys.join(',')));
        // Bars after the first get an empty result rather than zeros, which makes the page cope
        // with missing keys.
        return bar == 0 ? averages(firstBarEnergy, 50, 100, 20) : OVNutrientAverages();
    }
    OVNutrientAverages totalNutrientDayAveragesForReportBarChartView(OVReportBarChartView*) override
    {
        calls.append("totals");
        return averages(1800, 60, 200, 70);
    }
    void didReloadDataForReportBarChartView(OVReportBarChartView*) override { calls.append("didReload"); }
    std::optional<QString> getAdditionalLabelAtIndex(int) override { return std::nullopt; }
    bool supportsAdditionalLabels() override { return false; }
    QString additionalLabelHeader() override { return {}; }
    float burnedDeduzovoForCurrentUser() override { return 300; }
    float deduzovoCreditForCurrentUser() override { return 500; }
    bool areBarsClickable() override { return clickable; }
    std::optional<QDateTime> getIntermediateDateAtIndex(int index) override
    {
        // With seven bars, bar 1 gives 12 March and bar 6 gives 17 March. Neither a report with
        // unclickable bars nor an index past the last bar has a date.
        if (!clickable || index >= numberOfBars)
            return std::nullopt;
        return QDateTime(QDate(2024, 3, 11 + index), QTime(10, 0));
    }

private:
    QString record(const QString& call, const QString& answer)
    {
        calls.append(call);
        return answer;
    }
};

// The source is declared before the page, so it is destroyed after the page that was given its
// address.
class ReportBarChartViewTest : public testing::Test
{
protected:
    void SetUp() override
    {
        m_page.resize(pageSize);
        m_page.setDataSource(&m_source);
        // The callbacks share one list, so a test sees their order relative to each other. The
        // mode index stays 1 whatever the page sets, because the choice is only logged.
        m_page.setDelegate(
            {.currentEnergyGoalValue = [] { return 2000.0f; },
             .setReportUpdateAllowed = [this](bool allowed) { record("allowed", allowed); },
             .setSelectedDate =
                 [this](const QDateTime& date) { m_navigation.append("date " + date.toString("yyyy-MM-dd")); },
             .selectedReportModeIndex = [] { return 1; },
             .setSelectedReportModeIndex = [this](int index) { record("mode", index); },
             .showMealInJournal = [this](int meal) { record("meal", meal); }});
        m_page.reloadData();
        m_image = m_page.grab().toImage();
    }

    void record(const char* what, int value) { m_navigation.append(QStringLiteral("%1 %2").arg(what).arg(value)); }

    // A click at a point given from the page's bottom-left corner.
    void clickAt(const QPointF& point)
    {
        // Qt counts y from the top, so a point at y 485 is clicked at 666 - 485 = 181.
        QTest::mouseClick(&m_page, Qt::LeftButton, {}, QPoint(int(point.x()), int(pageSize.height() - point.y())));
    }

    FakeDataSource m_source;
    OVReportBarChartView m_page;
    QStringList m_navigation;
    QImage m_image;
};

TEST_F(ReportBarChartViewTest, ReloadAsksTheDataSourceInItsOrder)
{
    // The opening sequence is five calls and the two for bar 0; with fewer there is nothing to
    // compare.
    ASSERT_GE(m_source.calls.size(), 7);
    EXPECT_EQ(m_source.calls.mid(0, 5), (QStringList{"willReload", "title", "subtitle", "totalTitle", "numberOfBars"}));
    EXPECT_EQ(m_source.calls.mid(5, 2),
              (QStringList{"titleForBar 0",
                           "averagesForBar 0 consumedEnergy,consumedProtein,consumedCarbohydrate,consumedTotalFat"}));
    // These two stay last only if the painting after the reload asks no logged question.
    EXPECT_EQ(m_source.calls.mid(m_source.calls.size() - 2), (QStringList{"totals", "didReload"}));
    EXPECT_EQ(m_page.barTitles().size(), 7);
    EXPECT_EQ(m_page.title(), "Week");
    EXPECT_DOUBLE_EQ(m_page.nutrientDayAverages().value("consumedEnergy"), 1800);
}

TEST_F(ReportBarChartViewTest, BarsStandFromTheTopOfTheMainArea)
{
    ASSERT_EQ(m_page.barRects().size(), 7);
    // Bar n has its lower edge at 530 - 60 x n, so bar 6 stands at 530 - 360 = 170. Bar 0 covers
    // 530 to 560 and bar 1 covers 470 to 500, which puts y 480 in bar 1 and y 520 in the gap.
    EXPECT_EQ(m_page.barRects().first(), QRectF(161, 530, 428, 30));
    EXPECT_EQ(m_page.barRects().last(), QRectF(161, 170, 428, 30));
    EXPECT_EQ(m_page.getBarRectIndexForPoint(QPointF(300, 480)), 1);
    EXPECT_EQ(m_page.getBarRectIndexForPoint(QPointF(300, 520)), -1) << "between two bars";
}

TEST_F(ReportBarChartViewTest, DrawsTheBackgroundTheBarsAndTheGauge)
{
    EXPECT_EQ(m_image.size(), pageSize * m_image.devicePixelRatio());
    // The grabbed image may have several device pixels per point, so the flipped point is scaled:
    // at ratio 2, (5, 660) is read at pixel (10, 12).
    const auto at = [this](qreal x, qreal y) {
        const qreal ratio = m_image.devicePixelRatio();
        return m_image.pixelColor(int(x * ratio), int((pageSize.height() - y) * ratio));
    };
    EXPECT_LT(at(5, 660).lightness(), at(5, 5).lightness()) << "darker at the top";
    // The first bar is coloured where the protein segment is, the empty bars show their grey.
    EXPECT_GT(at(170, 540).saturation(), 40);
    // y 180 lies in the last bar, 170 to 200, for which the source has no averages.
    EXPECT_LT(at(400, 180).saturation(), 20);
}

TEST_F(ReportBarChartViewTest, AClickOnTheHeaderSwitchesToPercentages)
{
    // The point is above the first bar's top at 560 and to the right of the bars' end at 161 + 428
    // = 589, so no bar is hit.
    clickAt(QPointF(700, 595));
    EXPECT_TRUE(m_page.showPercentages());
    EXPECT_TRUE(m_navigation.isEmpty());
    clickAt(QPointF(700, 595));
    EXPECT_FALSE(m_page.showPercentages());
}

TEST_F(ReportBarChartViewTest, AClickOnABarDrillsDownToItsDate)
{
    clickAt(QPointF(300, 485));
    // y 485 lies in bar 1, hence 12 March. Updates are disallowed before the date and the mode
    // change and allowed again only after both.
    EXPECT_EQ(m_navigation, (QStringList{"allowed 0", "date 2024-03-12", "mode 0", "allowed 1"}));
    m_navigation.clear();
    clickAt(QPointF(300, 520));
    EXPECT_TRUE(m_navigation.isEmpty()) << "between two bars";
}

TEST_F(ReportBarChartViewTest, AClickOnADayReportBarOpensTheMeal)
{
    m_source.clickable = false;
    m_source.numberOfBars = 4;
    m_page.reloadData();
    m_page.grab();
    // The rectangle is looked up after the reload and the repaint, as four bars need not stand
    // where seven did.
    clickAt(m_page.barRects().at(2).center());
    EXPECT_EQ(m_navigation, (QStringList{"meal 2"}));
}

TEST_F(ReportBarChartViewTest, WithoutBarsOnlyTheAverageAndTheGaugeAreDrawn)
{
    m_source.numberOfBars = 0;
    m_page.reloadData();
    m_page.grab();
    EXPECT_TRUE(m_page.barRects().isEmpty());
    // This point hits bar 1 when there are seven bars.
    clickAt(QPointF(300, 485));
    EXPECT_TRUE(m_navigation.isEmpty());
}

TEST_F(ReportBarChartViewTest, TheBackgroundComputationShowsTheIndicatorAndThenItsTotalsAndBars)
{
    EXPECT_TRUE(m_page.progressIndicator()->isHidden());
    m_page.operationStarted();
    EXPECT_FALSE(m_page.progressIndicator()->isHidden());
    // Changed between start and finish, so the page can show 900 only if it takes the bars from
    // the source again; the earlier reload gave 780.
    m_source.firstBarEnergy = 900;
    m_page.operationFinished(averages(2100, 1, 2, 3));
    EXPECT_TRUE(m_page.progressIndicator()->isHidden());
    EXPECT_DOUBLE_EQ(m_page.nutrientDayAverages().value("consumedEnergy"), 2100);
    EXPECT_DOUBLE_EQ(m_page.data().at(0).value("consumedEnergy"), 900) << "the bars computed with the totals";
    EXPECT_EQ(m_page.data().size(), 7);

    m_page.operationStarted();
    // Bars taken from the source now would show 0, so the 900 expected below proves that a finish
    // without a result leaves them alone.
    m_source.firstBarEnergy = 0;
    m_page.operationFinished(std::nullopt);
    EXPECT_TRUE(m_page.progressIndicator()->isHidden());
    EXPECT_DOUBLE_EQ(m_page.nutrientDayAverages().value("consumedEnergy"), 2100) << "no result keeps the totals";
    EXPECT_DOUBLE_EQ(m_page.data().at(0).value("consumedEnergy"), 900) << "and the bars";
}

} // namespace
