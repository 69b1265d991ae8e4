#include "platform/drawing/NamedColors.h"
#include "reports/ui/OVActivitiesChartView.h"
#include "reports/ui/OVDeduzovoChartView.h"

#include <gtest/gtest.h>

#include <QImage>
#include <QPainter>

#include <cmath>

namespace {

// A bar 400 wide (5 to 405) and 20 high (3 to 23 from the top) without the total beside it.
constexpr int barViewWidth = 430;
constexpr int barViewHeight = 85;
// Rows of the bar: its gloss is brightest just above the middle, where the white half ends.
constexpr qreal nearTheTop = 5;
constexpr qreal justAboveTheMiddle = 12.6;
constexpr qreal justBelowTheMiddle = 13.4;
constexpr qreal nearTheBottom = 21;

// Whether two colours differ by at most `tolerance` in every component.
testing::AssertionResult near(const QColor& actual, const QColor& expected, int tolerance = 8)
{
    const QColor a = actual.toRgb();
    const QColor e = expected.toRgb();
    if (std::abs(a.red() - e.red()) <= tolerance && std::abs(a.green() - e.green()) <= tolerance &&
        std::abs(a.blue() - e.blue()) <= tolerance && std::abs(a.alpha() - e.alpha()) <= tolerance)
        return testing::AssertionSuccess();
    return testing::AssertionFailure() << a.name(QColor::HexArgb).toStdString() << " is not near "
                                       << e.name(QColor::HexArgb).toStdString();
}

// A view painted on a transparent image at a device pixel ratio, read at logical points.
class Rendering
{
public:
    Rendering(QWidget& view, qreal ratio)
        : m_image(view.size() * ratio, QImage::Format_ARGB32_Premultiplied)
    {
        m_image.setDevicePixelRatio(ratio);
        m_image.fill(Qt::transparent);
        view.render(&m_image, QPoint(), QRegion(), QWidget::DrawChildren);
    }

    QColor at(qreal x, qreal y) const
    {
        const qreal ratio = m_image.devicePixelRatio();
        return m_image.pixelColor(int(x * ratio), int(y * ratio));
    }

private:
    QImage m_image;
};

class ChartRenderTest : public testing::TestWithParam<qreal>
{
protected:
    // 2500 of 2000 kcal: protein to 0.064 of the bar, carbohydrate to 0.448, fat to 0.6208, other to 0.8, then the
    // overrun.
    static void eatPastTheGoal(OVDeduzovoChartView& bar)
    {
        bar.resize(barViewWidth, barViewHeight);
        bar.setDrawTotalDeduzovo(false);
        bar.setDeduzovoGoal(2000);
        bar.setTotalDeduzovo(2500);
        bar.setTotalProtein(50);
        bar.setTotalCarbs(300);
        bar.setTotalFat(60);
    }

    static qreal barX(qreal fraction) { return 5 + fraction * 400; }
};

TEST_P(ChartRenderTest, TheEnergyBarShowsItsSegmentsAndTheOverrunInTheirColours)
{
    OVDeduzovoChartView bar;
    eatPastTheGoal(bar);
    const Rendering image(bar, GetParam());
    EXPECT_TRUE(near(image.at(barX(0.25), justBelowTheMiddle), bar.carbsColor()));
    EXPECT_TRUE(near(image.at(barX(0.7), justBelowTheMiddle), bar.otherColor()));
    EXPECT_TRUE(near(image.at(barX(0.9), justBelowTheMiddle), bar.overflowColor()));
    EXPECT_EQ(image.at(barX(0.5), 40).alpha(), 0) << "nothing between the bar and its labels";
}

TEST_P(ChartRenderTest, TheGlossBrightensTowardsTheMiddleAndDarkensBelowIt)
{
    OVDeduzovoChartView bar;
    eatPastTheGoal(bar);
    const Rendering image(bar, GetParam());
    const auto lightness = [&image](qreal y) { return image.at(barX(0.9), y).lightness(); };
    EXPECT_LT(lightness(nearTheTop), lightness(justAboveTheMiddle)) << "from transparent white at the top";
    EXPECT_GT(lightness(justAboveTheMiddle), lightness(justBelowTheMiddle) + 20) << "a hard edge in the middle";
    EXPECT_GT(lightness(justBelowTheMiddle), lightness(nearTheBottom)) << "to darker at the bottom";
}

TEST_P(ChartRenderTest, TheGaugeColoursTheCreditOnItsSideOfTheCentre)
{
    // The bar runs from 40 to 200, its centre at 120, from 9 to 29 below the top.
    OVActivitiesChartView gauge;
    gauge.resize(200, 96);
    gauge.setDeduzovoCredit(200);
    const Rendering positive(gauge, GetParam());
    EXPECT_TRUE(near(positive.at(100, 19.4), gauge.positiveCreditColor())) << "a quarter left of the centre";
    EXPECT_TRUE(near(positive.at(70, 19.4), gauge.nilColor()));
    EXPECT_TRUE(near(positive.at(140, 19.4), gauge.nilColor()));

    gauge.setDeduzovoCredit(-1000);
    const Rendering negative(gauge, GetParam());
    EXPECT_TRUE(near(negative.at(100, 19.4), gauge.nilColor()));
    EXPECT_TRUE(near(negative.at(170, 19.4), gauge.overflowColor())) << "three eighths right of the centre";
    EXPECT_TRUE(near(negative.at(190, 19.4), gauge.nilColor()));
}

INSTANTIATE_TEST_SUITE_P(Ratios, ChartRenderTest, testing::Values(1.0, 2.0),
                         [](const auto& info) { return info.param > 1 ? "AtRatio2" : "AtRatio1"; });

TEST(ChartDrawingTest, AGaugeDrawnIntoATallerRectangleKeepsItsBarAboveTheRectanglesBottom)
{
    OVActivitiesChartView gauge;
    gauge.resize(200, 96);
    gauge.setDeduzovoCredit(200);
    QImage image(200, 300, QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::transparent);
    {
        QPainter painter(&image);
        painter.setRenderHint(QPainter::Antialiasing);
        gauge.draw(painter, QRectF(0, 50, 200, 200));
    }
    // The bar's top stands 96 - 9 = 87 above the rectangle's bottom at 250.
    EXPECT_TRUE(near(image.pixelColor(100, 173), gauge.positiveCreditColor()));
    EXPECT_EQ(image.pixelColor(100, 70).alpha(), 0);
    EXPECT_EQ(image.pixelColor(100, 60).alpha(), 0);
}

TEST(ChartDrawingTest, TheBarRendersIntoAnImageAtTheReportsScale)
{
    OVDeduzovoChartView bar;
    bar.resize(800, 85);
    bar.setDeduzovoGoal(2000);
    bar.setTotalDeduzovo(2500);
    const qreal scale = 300.0 / 72;
    const QImage image = bar.renderedToImageScaledBy(scale);
    EXPECT_EQ(image.size(), QSize(3333, 354));
    // With the total beside it the bar ends at 800 - 25 - 80 = 695; the overrun fills its last fifth.
    const auto at = [&](qreal x, qreal y) { return image.pixelColor(int(x * scale), int(y * scale)); };
    EXPECT_TRUE(near(at(650, justBelowTheMiddle), bar.overflowColor()));
    EXPECT_TRUE(near(at(300, justBelowTheMiddle), bar.otherColor())) << "no macronutrients: all of it is other";
    EXPECT_EQ(at(650, 40).alpha(), 0) << "a transparent ground";
}

} // namespace
