/*
 * Draws charts into images and checks them in three ways: by the positions the renderer reports,
 * by the colour of chosen pixels, and by comparing whole pictures with stored ones. A test fills a
 * data set with ticks and series, hands it to a renderer and draws; the origin, tick positions and
 * clickable outlines are read only after that, since drawing computes them. Expected positions are
 * worked out from the same font the renderer measures with. Heights count from the bottom of the
 * view upwards, and the helpers turn them round for image rows.
 */
#include "platform/drawing/NamedColors.h"
#include "platform/drawing/SystemFont.h"
#include "platform/foundation/AssertionFailure.h"
#include "reports/charts/OVBarChartRenderer.h"
#include "reports/charts/OVLineChartRenderer.h"
#include "support/TestData.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFontDatabase>
#include <QFontMetricsF>
#include <QGuiApplication>
#include <QImage>
#include <QLocale>
#include <QPainter>

#include <algorithm>
#include <cmath>
#include <functional>
#include <limits>
#include <ostream>
#include <vector>

namespace {

// The chart takes a whole view 440 x 330: a plot 400 wide, 300 high, of which the ticks use 285.
constexpr qreal viewWidth = 440;
constexpr qreal viewHeight = 330;
const QRectF wholeView(0, 0, viewWidth, viewHeight);
constexpr qreal plotRight = 400;
// On y ticks from 0 to 2500 a value stands value * 285 / 2500 above the origin, so 1000 is 114 up
// and 2500 is at the full 285.
constexpr qreal usableHeight = 285;

QList<OVScaleMapper> ticks(std::initializer_list<float> values)
{
    QList<OVScaleMapper> result;
    for (float value : values)
        result.append(OVScaleMapper::scaleMapperWithValue(value));
    return result;
}

// A week of energy: x ticks 1 to 7, y ticks 0 to 2500 by 500.
std::shared_ptr<OVChartDataSet> weekOfEnergy()
{
    auto set = std::make_shared<OVChartDataSet>();
    set->setXScaleValues(ticks({1, 2, 3, 4, 5, 6, 7}));
    set->setYScaleValues(ticks({0, 500, 1000, 1500, 2000, 2500}));
    return set;
}

// Keeps the points in the order given, so a test can add them out of x order on purpose.
OVChartDataSeries seriesOf(std::initializer_list<std::pair<float, float>> points)
{
    OVChartDataSeries series;
    for (const auto& [x, y] : points)
        series.addPoint(OVChartPoint::pointWithX(x, y));
    return series;
}

// Expected positions are built from this measured width, with size 12 for tick labels and 11 for
// callouts, so no text width is written down as a number.
qreal widthOf(const QString& text, int size)
{
    return QFontMetricsF(SystemFont::regular(size)).horizontalAdvance(text);
}

// The renderers measure their text in DejaVu Sans, whatever fonts the machine has.
class ChartRendererTest : public testing::Test
{
public:
    static void SetUpTestSuite()
    {
        // The id is negative when the font cannot be loaded. The check has to come before the
        // family list is read, because taking the first entry of an empty list is not allowed.
        const int font =
            QFontDatabase::addApplicationFont(QStringLiteral("/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf"));
        ASSERT_GE(font, 0) << "DejaVu Sans is missing: scripts/install installs fonts-dejavu-core";
        QGuiApplication::setFont(QFont(QFontDatabase::applicationFontFamilies(font).constFirst()));
    }

protected:
    // Tick and band labels contain decimals, so they are formatted in the C locale during a test.
    void SetUp() override { QLocale::setDefault(QLocale::c()); }
    void TearDown() override { QLocale::setDefault(QLocale::system()); }

    // Draws on a transparent image of the view at a device pixel ratio.
    QImage draw(OVChartRenderer& renderer, qreal ratio = 1, const QRectF& rect = wholeView)
    {
        // The image has ratio times as many pixels, and its ratio is set before the painter is
        // opened, so the renderer draws in view units either way. The transparent fill lets alpha
        // 0 mean that nothing was drawn at a place.
        QImage image((QSizeF(viewWidth, viewHeight) * ratio).toSize(), QImage::Format_ARGB32_Premultiplied);
        image.setDevicePixelRatio(ratio);
        image.fill(Qt::transparent);
        QPainter painter(&image);
        renderer.drawChartInRect(painter, rect, viewHeight);
        return image;
    }

    // The colour at a point given from the view's bottom-left.
    static QColor at(const QImage& image, qreal x, qreal y)
    {
        // Turns a height from the bottom into an image row and view units into device pixels: y =
        // 20 is row 330 - 20 = 310 at ratio 1 and 620 at ratio 2.
        const qreal ratio = image.devicePixelRatio();
        return image.pixelColor(int(x * ratio), int((viewHeight - y) * ratio));
    }
};

// originX is the part that does not depend on the font; the test adds the measured label width
// when the chart has y ticks.
struct OriginCase
{
    const char* name;
    QRectF rect;
    bool yTicks;
    bool horizontalTicks;
    // Without the widest y tick label ("2500").
    qreal originX;
    qreal originY;
};

void PrintTo(const OriginCase& c, std::ostream* out)
{
    *out << c.name;
}

class OriginTest : public ChartRendererTest, public testing::WithParamInterface<OriginCase>
{};

// initOrigin() works from the data set, the tick style and the chart rectangle, so all three are
// set before it is called.
TEST_P(OriginTest, TheYAxisStandsRightOfTheWidestTickLabel)
{
    const OriginCase& c = GetParam();
    auto set = weekOfEnergy();
    if (!c.yTicks)
        set->setYScaleValues({});
    OVLineChartRenderer renderer;
    renderer.setDataSet(set);
    renderer.setShowHorizontalTicks(c.horizontalTicks);
    renderer.setChartRect(c.rect);
    renderer.initOrigin();
    EXPECT_DOUBLE_EQ(renderer.originX(), c.originX + (c.yTicks ? widthOf("2500", 12) : 0));
    EXPECT_DOUBLE_EQ(renderer.originY(), c.originY);
}

// With the grid starting at the axis, the axis stands 35 plus the label width from the left; with
// ticks drawn left of it, 20 plus that width. Without y ticks it stands at 34. Moving the
// rectangle by 16 and 8 moves the origin by the same: 35 + 16 = 51 and 20 + 8 = 28.
INSTANTIATE_TEST_SUITE_P(Charts, OriginTest,
                         testing::Values(OriginCase{"GridFromTheAxis", wholeView, true, false, 35, 20},
                                         OriginCase{"GridAsTicksLeftOfTheAxis", wholeView, true, true, 20, 20},
                                         OriginCase{"NoYTicks", wholeView, false, false, 34, 20},
                                         OriginCase{"MovedRectangle", QRectF(16, 8, 400, 300), true, false, 51, 28}),
                         [](const testing::TestParamInfo<OriginCase>& info) { return info.param.name; });

// Seven ticks leave six gaps. The coordinates are measured from the origin and not from the view's
// edge, so the first is 0 and the last is plotRight - originX.
TEST_F(ChartRendererTest, XTicksStandEvenlyFromTheAxisToThePlotsRightEnd)
{
    OVLineChartRenderer renderer;
    renderer.setDataSet(weekOfEnergy());
    renderer.setChartRect(wholeView);
    renderer.initOrigin();
    // Needs the origin from the call before, as the width left for the ticks depends on it.
    renderer.initXScaleCoordinates();
    const qreal step = (plotRight - renderer.originX()) / 6;
    ASSERT_EQ(renderer.xScaleCoordinates().size(), 7);
    for (int tick = 0; tick < 7; ++tick)
        EXPECT_NEAR(renderer.xScaleCoordinates().at(tick), tick * step, 1e-9) << "tick " << tick;

    // Drawing gives the same positions.
    draw(renderer);
    EXPECT_NEAR(renderer.xScaleCoordinates().at(6), plotRight - renderer.originX(), 1e-9);
}

// Each outline is checked against one worked out by hand, and the last two checks make sure that
// the outlines are not mixed up between the points.
TEST_F(ChartRendererTest, ACalloutStandsCentredJustAboveItsPointAndIsClickable)
{
    auto set = weekOfEnergy();
    // Added out of x order: the callouts follow the x order.
    OVChartDataSeries series = seriesOf({{4, 2000}, {1, 1000}});
    series.setShowValuesHighlighting(true);
    series.setShowValuePointers(true);
    set->addDataSeries(series);
    OVLineChartRenderer renderer;
    renderer.setDataSet(set);
    draw(renderer);

    const QFontMetricsF metrics(SystemFont::regular(11));
    const qreal step = (plotRight - renderer.originX()) / 6;
    // The first tick is x = 1, hence x - 1 steps. The label is centred on the point, with its
    // bottom 3 above it, and the outline adds 6 on either side. Heights grow upwards here, so
    // top() of the rectangle, its smallest y, is the lower edge: the tip of the pointer. For 1000
    // that is 114 above the origin, at the point itself.
    const auto expectedOutline = [&](const QString& text, float x, float y) {
        const qreal width = metrics.horizontalAdvance(text);
        const qreal left = renderer.originX() + (x - 1) * step - width / 2;
        const qreal bottom = renderer.originY() + y * usableHeight / 2500 + 3;
        // From the pointer's tip, 3 below the label's bottom, to the top of the callout.
        return QRectF(left - 6, bottom - 3, width + 12, metrics.height() + 3);
    };
    ASSERT_EQ(renderer.clickablePaths().size(), 2);
    // The point at x = 1 was added second but comes first here.
    const QRectF first = renderer.clickablePaths().at(0).boundingRect();
    const QRectF expectedFirst = expectedOutline("1000", 1, 1000);
    EXPECT_NEAR(first.left(), expectedFirst.left(), 1e-6);
    EXPECT_NEAR(first.bottom(), expectedFirst.bottom(), 1e-6);
    EXPECT_NEAR(first.width(), expectedFirst.width(), 1e-6);
    EXPECT_NEAR(first.top(), expectedFirst.top(), 1e-6);
    const QRectF second = renderer.clickablePaths().at(1).boundingRect();
    EXPECT_NEAR(second.left(), expectedOutline("2000", 4, 2000).left(), 1e-6);
    // A click in the middle of the second callout has to hit that one and miss the first.
    EXPECT_TRUE(renderer.clickablePaths().at(1).contains(expectedOutline("2000", 4, 2000).center()));
    EXPECT_FALSE(renderer.clickablePaths().at(0).contains(expectedOutline("2000", 4, 2000).center()));
}

// The point is at 2000, but its label height of 1000 decides where the callout goes. The label's
// bottom is 114 - 5 = 109 above the origin, and the outline starts another 3 lower, at 106. The
// width comes from the given text "20" and not from the value.
TEST_F(ChartRendererTest, ALabelWithItsOwnHeightStandsFiveBelowIt)
{
    auto set = weekOfEnergy();
    OVChartDataSeries series;
    OVChartPoint point = OVChartPoint::pointWithX(1, 2000);
    point.setLabelY(1000);
    point.setLabel(QStringLiteral("20"));
    series.addPoint(point);
    series.setShowValuesHighlighting(true);
    set->addDataSeries(series);
    OVLineChartRenderer renderer;
    renderer.setDataSet(set);
    draw(renderer);
    ASSERT_EQ(renderer.clickablePaths().size(), 1);
    const qreal bottom = renderer.originY() + 1000 * usableHeight / 2500 - 5;
    EXPECT_NEAR(renderer.clickablePaths().at(0).boundingRect().top(), bottom - 3, 1e-6);
    EXPECT_NEAR(renderer.clickablePaths().at(0).boundingRect().width(), widthOf("20", 11) + 12, 1e-6);
}

// One series and the callouts expected from it; a label of nullptr leaves the point to be labelled
// by its value.
struct CalloutCase
{
    const char* name;
    // Points at x = 1, 2, ...; a label of its own where given.
    std::vector<std::pair<float, const char*>> points;
    bool showZeroValues;
    bool showOnlyEndValue;
    // The values of the points whose callouts are outlined, in order, and the number of empty markers.
    std::vector<float> outlinedValues;
    // An empty path in the list stands for a point whose label is an empty text.
    int emptyMarkers;
};

void PrintTo(const CalloutCase& c, std::ostream* out)
{
    *out << c.name;
}

class CalloutTest : public ChartRendererTest, public testing::WithParamInterface<CalloutCase>
{};

// Draws the series and turns the clickable paths back into values, so the cases can state their
// expectation in chart units. A lower edge 114 above the origin becomes 114 * 2500 / 285 = 1000;
// rounding takes away the small error of the calculation.
TEST_P(CalloutTest, EachLabelledPointHasOneClickableEntry)
{
    const CalloutCase& c = GetParam();
    auto set = weekOfEnergy();
    OVChartDataSeries series;
    for (size_t index = 0; index < c.points.size(); ++index) {
        // The index starts at 0 but the ticks at 1, so the first point is placed on the first
        // tick.
        OVChartPoint point = OVChartPoint::pointWithX(float(index + 1), c.points[index].first);
        if (c.points[index].second)
            point.setLabel(QString::fromUtf8(c.points[index].second));
        series.addPoint(point);
    }
    series.setShowValuesHighlighting(true);
    series.setShowOnlyEndValue(c.showOnlyEndValue);
    set->addDataSeries(series);
    // A series without callouts adds no entries.
    set->addDataSeries(seriesOf({{1, 500}, {2, 600}}));
    OVLineChartRenderer renderer;
    renderer.setShowZeroValues(c.showZeroValues);
    renderer.setDataSet(set);
    draw(renderer);

    std::vector<float> outlined;
    int empty = 0;
    for (const QPainterPath& path : renderer.clickablePaths()) {
        // Empty paths have no usable bounds, so they are counted and left out of the calculation
        // below.
        if (path.isEmpty()) {
            ++empty;
            continue;
        }
        // The pointer's tip is 3 below the label's bottom, which is 3 above the point.
        outlined.push_back(float(std::round((path.boundingRect().top() - renderer.originY()) * 2500 / usableHeight)));
    }
    EXPECT_EQ(outlined, c.outlinedValues);
    EXPECT_EQ(empty, c.emptyMarkers);
}

// Leaving something out happens in two ways. A zero value that is not shown gives no entry at all,
// while an empty label gives an empty path, so the entries after it keep their index. With only
// the end value shown, the callout belongs to the last point, 1500, and not to the highest, 2000.
INSTANTIATE_TEST_SUITE_P(
    Series, CalloutTest,
    testing::Values(
        CalloutCase{"ZeroValuesShown", {{100, nullptr}, {0, nullptr}, {120, nullptr}}, true, false, {100, 0, 120}, 0},
        CalloutCase{"ZeroValuesLeftOut", {{100, nullptr}, {0, nullptr}, {120, nullptr}}, false, false, {100, 120}, 0},
        CalloutCase{"EmptyLabelsKeepTheirPlace", {{1000, "20"}, {0, ""}, {1500, "30"}}, true, false, {1000, 1500}, 1},
        CalloutCase{"OnlyTheEndValue", {{1000, nullptr}, {2000, nullptr}, {1500, nullptr}}, true, true, {1500}, 0}),
    [](const testing::TestParamInfo<CalloutCase>& info) { return info.param.name; });

// Drawing writes to the data set: missing band edges are filled in from the y ticks, here 0 and
// 2500, and the texts for both edges are stored. The values are therefore read after draw().
TEST_F(ChartRendererTest, ANormalBandWithoutEdgesCoversTheYExtentAndKeepsItsLabels)
{
    auto set = weekOfEnergy();
    set->setShowNormalityBand(true);
    OVLineChartRenderer renderer;
    renderer.setDataSet(set);
    draw(renderer);
    EXPECT_EQ(set->minNormalValue(), 0);
    EXPECT_EQ(set->maxNormalValue(), 2500);
    EXPECT_EQ(set->minValueString(), QStringLiteral("0"));
    EXPECT_EQ(set->maxValueString(), QStringLiteral("2500"));

    auto weights = weekOfEnergy();
    weights->setYScaleValues(ticks({60, 70, 80}));
    weights->setShowNormalityBand(true);
    weights->setMinNormalValue(62.45f);
    weights->setMaxNormalValue(78.04f);
    // The same renderer is used for a second data set, so nothing of the first may show in the
    // result.
    renderer.setDataSet(weights);
    const QImage image = draw(renderer);
    // The edges are named with at most one decimal: 62.45 becomes "62.5", and 78.04 becomes "78"
    // without a trailing zero.
    EXPECT_EQ(weights->minValueString(), QStringLiteral("62.5"));
    EXPECT_EQ(weights->maxValueString(), QStringLiteral("78"));
    // Green inside the band, nothing below it.
    const qreal middle = renderer.originY() + (70 - 60) * usableHeight / 20;
    EXPECT_GT(at(image, 200, middle).green(), 0);
    // 5 above the origin is about 60.35 on this scale, still under the band's lower edge of 62.45.
    EXPECT_EQ(at(image, 200, renderer.originY() + 5).alpha(), 0);
}

// In each case one axis cannot be scaled: a single y tick, an endless maximum, or a single x tick.
// The series asks for callouts, an area and the band together, so every part that scales a value
// is reached. Drawing has to finish without clickable paths and with finite tick positions.
TEST_F(ChartRendererTest, AnAxisWithoutExtentDrawsNoSeriesAndDividesByNothing)
{
    struct Case
    {
        const char* name;
        QList<OVScaleMapper> xTicks;
        QList<OVScaleMapper> yTicks;
    };
    const std::vector<Case> cases{
        {"NoWeightEntries", ticks({1, 2, 3, 4, 5, 6, 7}), ticks({0})},
        {"InfiniteMaximum", ticks({1, 2, 3, 4, 5, 6, 7}), ticks({0, std::numeric_limits<float>::infinity()})},
        {"OneXTick", ticks({1}), ticks({0, 2500})},
    };
    for (const Case& c : cases) {
        auto set = std::make_shared<OVChartDataSet>();
        set->setXScaleValues(c.xTicks);
        set->setYScaleValues(c.yTicks);
        set->setShowNormalityBand(true);
        OVChartDataSeries goal = seriesOf({{1, 68}, {7, 68}});
        goal.setShowValuesHighlighting(true);
        goal.setDrawSeriesGradient(true);
        set->addDataSeries(goal);
        OVLineChartRenderer renderer;
        renderer.setDataSet(set);
        draw(renderer);
        EXPECT_TRUE(renderer.clickablePaths().isEmpty()) << c.name;
        for (qreal offset : renderer.xScaleCoordinates())
            EXPECT_TRUE(std::isfinite(offset)) << c.name;
    }
}

// Both renderers report a missing data set by throwing, so a caller has to set one before the
// first drawing.
TEST_F(ChartRendererTest, DrawingWithoutADataSetIsAProgrammingError)
{
    OVLineChartRenderer line;
    EXPECT_THROW(draw(line), AssertionFailure);
    OVBarChartRenderer bar;
    EXPECT_THROW(draw(bar), AssertionFailure);
}

TEST_F(ChartRendererTest, ADataSetWithoutSeriesDrawsItsGridAndLabels)
{
    // Once with the grid starting at the axis and once with lines that reach out to the left as
    // ticks.
    for (const bool horizontalTicks : {false, true}) {
        OVLineChartRenderer renderer;
        renderer.setShowHorizontalTicks(horizontalTicks);
        renderer.setDataSet(weekOfEnergy());
        const QImage image = draw(renderer, 2);
        EXPECT_TRUE(renderer.clickablePaths().isEmpty());
        // The grid line of 2500 at the top of the usable height, in white at 0.3, two device pixels high; as a
        // tick it starts 10 left of the axis, right of the labels.
        const qreal gridLine = renderer.originY() + usableHeight;
        // White at 0.3 has an alpha of about 77 out of 255; the bounds leave room for how the line
        // falls on the pixels.
        const QColor grid = at(image, 200, gridLine);
        EXPECT_GT(grid.alpha(), 40);
        EXPECT_LT(grid.alpha(), 120);
        // 5 left of the axis lies within the 10 of a tick, so the same alpha is expected there
        // with ticks and nothing without them.
        EXPECT_EQ(at(image, renderer.originX() - 5, gridLine).alpha(), horizontalTicks ? grid.alpha() : 0);
    }
}

// The series with the value 1000 is there on purpose: this renderer draws the x labels but no bar
// for it, and the column above the axis has to stay transparent.
TEST_F(ChartRendererTest, TheBarRendererPlacesItsOriginAndDrawsOnlyXLabels)
{
    OVBarChartRenderer renderer;
    auto set = weekOfEnergy();
    set->addDataSeries(seriesOf({{1, 1000}}));
    renderer.setDataSet(set);
    const QImage image = draw(renderer, 1, QRectF(10, 5, 430, 325));
    // The origin is 20 to the right of the rectangle's left edge and 30 above its bottom: 10 + 20
    // and 5 + 30. No label width enters into it, unlike in the line chart.
    EXPECT_EQ(renderer.originX(), 30);
    EXPECT_EQ(renderer.originY(), 35);
    // The label "1" of the first tick stands centred on the origin, 20 below it; nothing is drawn above the axis.
    bool labelled = false;
    // Searches a small box and not one pixel, because which pixels the digit covers depends on the
    // shape of the glyph.
    for (int x = 25; x <= 35; ++x) {
        for (int y = 15; y <= 30; ++y)
            labelled = labelled || at(image, x, y).alpha() > 0;
    }
    EXPECT_TRUE(labelled);
    for (int y = 40; y < int(viewHeight); y += 5)
        EXPECT_EQ(at(image, 30, y).alpha(), 0) << y;
}

// The parameter is the device pixel ratio, so each painting test has to hold at both densities.
class ChartPaintingTest : public ChartRendererTest, public testing::WithParamInterface<qreal>
{};

// A series 1000 high all week: its area reaches from the line down to the x axis.
TEST_P(ChartPaintingTest, TheAreaRunsFromTheFirstStopAtTheLineToTheLastAtTheAxisWithStopsBeyondOneClamped)
{
    auto set = weekOfEnergy();
    OVChartDataSeries series = seriesOf({{1, 1000}, {7, 1000}});
    series.setShowPointValues(false);
    series.setDrawSeriesGradient(true);
    // A stop beyond 1, as an energy goal below 0 gives: Qt would drop it and leave the area red.
    series.setGradient({{0, Qt::red}, {1.25, Qt::blue}});
    set->addDataSeries(series);
    OVLineChartRenderer renderer;
    renderer.setDataSet(set);
    const QImage image = draw(renderer, GetParam());
    // The line is 114 above the origin. The samples are taken 3 below it and 2 above the axis, so
    // neither the line nor the axis is hit.
    const qreal top = renderer.originY() + 1000 * usableHeight / 2500;
    const QColor nearTheLine = at(image, 200, top - 3);
    const QColor nearTheAxis = at(image, 200, renderer.originY() + 2);
    EXPECT_GT(nearTheLine.red(), 200);
    EXPECT_LT(nearTheLine.blue(), 60);
    EXPECT_GT(nearTheAxis.blue(), 200);
    EXPECT_LT(nearTheAxis.red(), 60);
    // The area ends at the axis and does not run on into the space for the labels.
    EXPECT_EQ(at(image, 200, renderer.originY() - 3).alpha(), 0);
}

// Three stacked series over the week: each band has the colour of the series on its top edge.
TEST_P(ChartPaintingTest, BandsBetweenSeriesTakeTheColourOfTheSeriesAbove)
{
    // The lower series is added first; the bands are filled between one series and the next in
    // that order, the first down to the axis.
    auto set = weekOfEnergy();
    OVChartDataSeries lower = seriesOf({{1, 1000}, {7, 1000}});
    lower.setSeriesColor(Qt::red);
    lower.setShowPointValues(false);
    OVChartDataSeries upper = seriesOf({{1, 2000}, {7, 2000}});
    upper.setSeriesColor(Qt::blue);
    upper.setShowPointValues(false);
    upper.setLineWidth(3);
    set->addDataSeries(lower);
    set->addDataSeries(upper);
    OVLineChartRenderer renderer;
    renderer.setDrawGradientsBetweenSeries(true);
    renderer.setDataSet(set);
    const QImage image = draw(renderer, GetParam());
    // 500 and 1500 lie in the middle of the two bands, and 2200 is above the upper series, where
    // nothing may be filled.
    const auto heightOf = [&](float value) { return renderer.originY() + value * usableHeight / 2500; };
    EXPECT_EQ(at(image, 200, heightOf(500)), QColor(Qt::red));
    EXPECT_EQ(at(image, 200, heightOf(1500)), QColor(Qt::blue));
    EXPECT_EQ(at(image, 200, heightOf(2200)).alpha(), 0);
    // The lines are dark grey over the bands.
    const QColor line = at(image, 200, heightOf(2000));
    // In the blue band red and blue would be 255 apart. A small difference shows that the grey
    // line was drawn after the band and covers it.
    EXPECT_LT(std::abs(line.red() - line.blue()), 40) << line.name().toStdString();
}

// Net energy of -300 then 1000 over y ticks from -500: the area closes at the axis or at the height of 0.
TEST_P(ChartPaintingTest, AnAreaFromZeroShadesNegativeValuesUpToZeroAndNotDownToTheAxis)
{
    // Both styles draw the same points, and the two samples have to swap: filling from the bottom
    // covers -450, which lies between the axis and the line, and filling from zero covers -150,
    // between the line and 0.
    for (const GradientDrawingStyle style : {GradientDrawingStyleFromBottom, GradientDrawingStyleFromZeroIfExists}) {
        auto set = weekOfEnergy();
        set->setYScaleValues(ticks({-500, 0, 500, 1000, 1500, 2000}));
        OVChartDataSeries series = seriesOf({{1, -300}, {2, -300}, {3, 1000}});
        series.setShowPointValues(false);
        series.setDrawSeriesGradient(true);
        // Both stops have the same opaque colour, so the alpha is 255 wherever the area reaches,
        // at any height.
        series.setGradient({{0, Qt::blue}, {1, Qt::blue}});
        series.setGradientDrawingStyle(style);
        set->addDataSeries(series);
        OVLineChartRenderer renderer;
        // Without grid lines a sample is either filled or untouched.
        renderer.setShowHorizontalLines(false);
        renderer.setShowVerticalLines(false);
        renderer.setDataSet(set);
        const QImage image = draw(renderer, GetParam());
        // The ticks begin at -500, so 500 is added first: 0 stands 57 above the origin, -150 about
        // 40 and -450 about 6.
        const auto heightOf = [&](float value) { return renderer.originY() + (value + 500) * usableHeight / 2500; };
        // Halfway between the first two points, both at -300.
        const qreal x = renderer.originX() + (plotRight - renderer.originX()) / 12;
        const bool fromZero = style == GradientDrawingStyleFromZeroIfExists;
        EXPECT_EQ(at(image, x, heightOf(-150)).alpha(), fromZero ? 255 : 0) << style;
        EXPECT_EQ(at(image, x, heightOf(-450)).alpha(), fromZero ? 0 : 255) << style;
    }
}

// The names are written out because a test name may hold letters, digits and underscores but no
// decimal point.
INSTANTIATE_TEST_SUITE_P(Ratios, ChartPaintingTest, testing::Values(1.0, 2.0),
                         [](const testing::TestParamInfo<qreal>& info) {
                             return info.param == 1 ? std::string("Ratio1") : std::string("Ratio2");
                         });

// A year of daily points drawn as the report's charts draw them, compared with the pictures the renderer has
// always drawn (tests/data/reports/charts). Any change to how the charts are painted must leave them alike: the
// renderer draws long lines and areas in strips, and a strip that showed at its edges would show here. Set
// ORVELLA_UPDATE_PICTURES to write the pictures anew after a change meant to alter them.
namespace year {

// The length of the year with 1 January as day 1, so the points run from x = 1 to x = 365.
constexpr int days = 365;
const QSize chartSize(900, 240);

// Gives the x axis a tick at the start of each month and the y axis the given values, which name
// themselves.
std::shared_ptr<OVChartDataSet> withTicks(const std::vector<float>& yValues)
{
    static const char* const months[] = {"Jan", "Feb", "Mar", "Apr", "May", "Jun",
                                         "Jul", "Aug", "Sep", "Oct", "Nov", "Dec"};
    // The day of the year on which each month begins, in a year without a leap day: 1 February is
    // 32 and 1 March is 60. The ticks are therefore unevenly spaced. The last is 335, so most of
    // the December points lie beyond it.
    static const int firstDays[] = {1, 32, 60, 91, 121, 152, 182, 213, 244, 274, 305, 335};
    auto set = std::make_shared<OVChartDataSet>();
    QList<OVScaleMapper> xTicks;
    for (int month = 0; month < 12; ++month)
        xTicks.append(OVScaleMapper::scaleMapperWithValue(float(firstDays[month]), QString::fromLatin1(months[month])));
    set->setXScaleValues(xTicks);
    QList<OVScaleMapper> yTicks;
    for (float value : yValues)
        yTicks.append(OVScaleMapper::scaleMapperWithValue(value));
    set->setYScaleValues(yTicks);
    return set;
}

// Calls the function for each day from 1 to 365 and uses the day itself as x.
OVChartDataSeries daily(const std::function<float(int)>& valueOfDay)
{
    OVChartDataSeries series;
    for (int day = 1; day <= days; ++day)
        series.addPoint(OVChartPoint::pointWithX(float(day), valueOfDay(day)));
    return series;
}

// Two points are enough for a level line across the whole year; the label is shown at its right
// end alone.
OVChartDataSeries goal(float value)
{
    OVChartDataSeries series = seriesOf({{1, value}, {days, value}});
    series.setSeriesColor(Qt::red);
    series.setValueColor(Qt::red);
    series.setLineWidth(2);
    series.setShowOnlyEndValue(true);
    return series;
}

// Takes the series by value, so a new one can be passed straight in and comes back with its
// settings.
OVChartDataSeries withCallouts(OVChartDataSeries series, const QGradientStops& area)
{
    series.setDrawSeriesGradient(true);
    series.setGradient(area);
    series.setShowValuesHighlighting(true);
    series.setShowValuePointers(true);
    series.setValueColor(NamedColors::lightGray());
    return series;
}

// Energy between about 1300 and 2500 kcal with the goal line, and every grid line and label.
void energy(OVLineChartRenderer&, OVChartDataSet& set)
{
    // A slow wave of about 30 days with a quick one of about 5 on top. The sines use fixed factors
    // and no random numbers, so each run draws the same picture.
    OVChartDataSeries eaten =
        withCallouts(daily([](int day) { return 1900 + 450 * std::sin(day * 0.21f) + 160 * std::sin(day * 1.3f); }),
                     {{0, NamedColors::rgb(1, 0, 0, 0.43)},
                      {0.2, NamedColors::rgb(0.984, 0.462, 0.301, 0.35)},
                      {1, NamedColors::rgb(0.984, 0.776, 0.172, 0.2)}});
    eaten.setSeriesColor(NamedColors::gray());
    set.addDataSeries(eaten);
    set.addDataSeries(goal(2100));
}

// Weight with a day missing now and then, the goal line and the normal band, as the weight chart draws them.
void weight(OVLineChartRenderer& renderer, OVChartDataSet& set)
{
    renderer.setShowVerticalLines(false);
    renderer.setShowXScaleValues(false);
    renderer.setShowZeroValues(false);
    set.addDataSeries(goal(68));
    // Every ninth day has the value 0, which stands for no entry and is left out because zero
    // values are switched off above. The other days stay between about 69.6 and 74.4, inside the
    // ticks and the band.
    OVChartDataSeries weighed =
        withCallouts(daily([](int day) {
                         return day % 9 == 0 ? 0.0f : 72 + 2 * std::sin(day / 50.0f) + 0.4f * std::sin(day * 0.9f);
                     }),
                     {{0, NamedColors::rgb(0.988, 0.615, 0.082, 0.8)},
                      {0.3, NamedColors::rgb(0.988, 0.615, 0.082, 0.2)},
                      {1, NamedColors::rgb(0.988, 0.615, 0.082, 0)}});
    weighed.setSeriesColor(NamedColors::white(0.75));
    set.addDataSeries(weighed);
    set.setShowNormalityBand(true);
    set.setMinNormalValue(62.4f);
    set.setMaxNormalValue(78.1f);
    set.setNormalityString(QStringLiteral("normal"));
}

// Three stacked shares in percent, the bands between them and the shadowed lines of the composition chart.
void composition(OVLineChartRenderer& renderer, OVChartDataSet& set)
{
    renderer.setShowVerticalLines(false);
    renderer.setShowXScaleValues(false);
    renderer.setDrawGradientsBetweenSeries(true);
    renderer.setShowHorizontalTicks(true);
    const QColor colors[] = {NamedColors::rgb(0.2, 0.4, 0.9), NamedColors::rgb(0.9, 0.3, 0.2),
                             NamedColors::rgb(1, 0.8, 0.2)};
    // The middle heights add up to 30, then 30 + 22 = 52, then 52 + 14 = 66. Each wave moves by at
    // most 4, so neighbouring series come no closer than 6 and never cross, which keeps each band
    // filled from bottom to top.
    float offset = 0;
    for (int band = 0; band < 3; ++band) {
        offset += 30 - 8 * band;
        const float base = offset;
        OVChartDataSeries share = daily([base, band](int day) { return base + 4 * std::sin(day / (9.0f + band)); });
        share.setSeriesColor(colors[band]);
        share.setShowPointValues(false);
        share.setLineWidth(1.5f);
        set.addDataSeries(share);
    }
}

} // namespace year

// The name is also the name of the stored picture, so changing it means renaming that file too.
// prepare sets up the renderer and adds the series.
struct PictureCase
{
    const char* name;
    std::function<void(OVLineChartRenderer&, OVChartDataSet&)> prepare;
    std::vector<float> yTicks;
    qreal ratio;
};

void PrintTo(const PictureCase& c, std::ostream* out)
{
    *out << c.name;
}

class YearChartPictureTest : public ChartRendererTest, public testing::WithParamInterface<PictureCase>
{
protected:
    // prepare has to run before drawing, as it changes both the renderer and the set. Unlike
    // draw(), the image gets an opaque dark background, so the half-transparent areas are compared
    // as they look on it.
    static QImage drawYear(const PictureCase& c)
    {
        OVLineChartRenderer renderer;
        auto set = year::withTicks(c.yTicks);
        c.prepare(renderer, *set);
        renderer.setDataSet(set);
        QImage image(year::chartSize * c.ratio, QImage::Format_ARGB32_Premultiplied);
        image.setDevicePixelRatio(c.ratio);
        image.fill(NamedColors::rgb(0.15, 0.17, 0.2));
        QPainter painter(&image);
        // Leaves 2 free on the left and right and 10 at the bottom: a rectangle of 896 by 230 in
        // the view of 900 by 240.
        renderer.drawChartInRect(painter, QRectF(QPointF(2, 10), QSizeF(year::chartSize) - QSizeF(4, 10)),
                                 year::chartSize.height());
        return image;
    }
};

// Draws the chart, compares it with the stored picture pixel by pixel and reports one failure with
// the number of differing pixels and the place of the first, not one message for each.
TEST_P(YearChartPictureTest, LooksAsItAlwaysHas)
{
    const PictureCase& c = GetParam();
    const QString expectedPath = TestData::path(QStringLiteral("reports/charts/%1.png").arg(QLatin1String(c.name)));
    const QImage actual = drawYear(c);
    // In this mode the drawing replaces the stored picture and the test is reported as skipped,
    // since a comparison with a file just written would prove nothing.
    if (qEnvironmentVariableIsSet("ORVELLA_UPDATE_PICTURES")) {
        // The smallest file: the pictures are kept in the repository.
        ASSERT_TRUE(actual.save(expectedPath, "PNG", 0));
        GTEST_SKIP() << "wrote " << expectedPath.toStdString();
    }
    // Brought to the format of the drawing, because the rows below are read as plain 32-bit
    // pixels. A picture that cannot be loaded has no size, so the next check fails and names the
    // path.
    const QImage expected = QImage(expectedPath).convertToFormat(QImage::Format_ARGB32_Premultiplied);
    // Has to end the test when it fails: the loops read both images by the size of the drawing and
    // would run past the end of a smaller picture.
    ASSERT_EQ(expected.size(), actual.size()) << expectedPath.toStdString();

    // The callouts' corners are flattened a little differently from QPainter's own, which moves their
    // anti-aliased pixels by a few levels; anything more is a changed picture.
    constexpr int tolerance = 6;
    int differing = 0;
    QPoint first;
    for (int y = 0; y < actual.height(); ++y) {
        const auto* actualRow = reinterpret_cast<const QRgb*>(actual.constScanLine(y));
        const auto* expectedRow = reinterpret_cast<const QRgb*>(expected.constScanLine(y));
        for (int x = 0; x < actual.width(); ++x) {
            const QRgb a = actualRow[x];
            const QRgb e = expectedRow[x];
            // The largest difference among the four channels counts, so a pixel that is 6 off in
            // all of them passes and one that is 7 off in a single channel does not.
            const int difference = std::max({std::abs(qRed(a) - qRed(e)), std::abs(qGreen(a) - qGreen(e)),
                                             std::abs(qBlue(a) - qBlue(e)), std::abs(qAlpha(a) - qAlpha(e))});
            // The counter goes up only for pixels over the tolerance, and the place is kept when
            // it was still 0: the topmost differing row, and the leftmost pixel in it.
            if (difference > tolerance && differing++ == 0)
                first = QPoint(x, y);
        }
    }
    if (differing > 0) {
        // The drawing goes to the temporary folder for a look by eye; the stored picture stays as
        // it is.
        const QString actualPath = QDir::temp().filePath(QStringLiteral("%1-actual.png").arg(QLatin1String(c.name)));
        actual.save(actualPath);
        ADD_FAILURE() << differing << " pixels differ from " << expectedPath.toStdString() << ", the first at ("
                      << first.x() << ", " << first.y() << "); the drawing is in " << actualPath.toStdString();
    }
}

// Three charts at two densities. The ratio is part of the name because each density has a stored
// picture of its own, with four times as many pixels at ratio 2.
INSTANTIATE_TEST_SUITE_P(
    Charts, YearChartPictureTest,
    testing::Values(PictureCase{"YearOfEnergyRatio1", year::energy, {0, 500, 1000, 1500, 2000, 2500, 3000}, 1},
                    PictureCase{"YearOfEnergyRatio2", year::energy, {0, 500, 1000, 1500, 2000, 2500, 3000}, 2},
                    PictureCase{"YearOfWeightRatio1", year::weight, {60, 70, 80}, 1},
                    PictureCase{"YearOfWeightRatio2", year::weight, {60, 70, 80}, 2},
                    PictureCase{"YearOfCompositionRatio1", year::composition, {0, 25, 50, 75, 100}, 1},
                    PictureCase{"YearOfCompositionRatio2", year::composition, {0, 25, 50, 75, 100}, 2}),
    [](const testing::TestParamInfo<PictureCase>& info) { return info.param.name; });

} // namespace
