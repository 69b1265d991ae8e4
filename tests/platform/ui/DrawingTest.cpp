#include "platform/drawing/AngledGradient.h"
#include "platform/drawing/BottomLeftGeometry.h"
#include "platform/drawing/DeviceLayer.h"
#include "platform/drawing/NamedColors.h"
#include "platform/drawing/Shadow.h"
#include "platform/drawing/SystemFont.h"
#include "platform/ui/CachedPicture.h"

#include <gtest/gtest.h>

#include <QGuiApplication>
#include <QImage>
#include <QPainter>
#include <QWidget>

#include <ostream>

namespace {

TEST(BottomLeftGeometryTest, MapsRectanglesAndPointsBetweenTheTwoOrigins)
{
    // A view 100 high: the original's rectangle at the bottom edge lies at Qt's bottom edge.
    EXPECT_EQ(BottomLeftGeometry::toQt(QRectF(10, 0, 30, 20), 100), QRectF(10, 80, 30, 20));
    EXPECT_EQ(BottomLeftGeometry::toQt(QRectF(0, 80, 5, 20), 100), QRectF(0, 0, 5, 20));
    EXPECT_EQ(BottomLeftGeometry::toQt(QPointF(3, 25), 100), QPointF(3, 75));
    const QRectF rect(7, 12, 40, 9);
    EXPECT_EQ(BottomLeftGeometry::fromQt(BottomLeftGeometry::toQt(rect, 50), 50), rect);
}

TEST(BottomLeftGeometryTest, TextStandsOnItsPointWithItsBaselineADescentHigher)
{
    // In a view 100 high a text at y 20 has its line's bottom at Qt's 80 and its baseline 3 above.
    EXPECT_EQ(BottomLeftGeometry::textBaseline(QPointF(10, 20), 3, 100), QPointF(10, 77));
}

// Renders a black-to-white gradient over a square image at a device pixel ratio and reads the grey level at a
// logical point.
class GradientImage
{
public:
    GradientImage(qreal angle, qreal ratio, QGradientStops stops = {{0, Qt::black}, {1, Qt::white}})
        : m_image(QSize(40, 40) * ratio, QImage::Format_ARGB32_Premultiplied)
    {
        m_image.setDevicePixelRatio(ratio);
        m_image.fill(Qt::red);
        QPainter painter(&m_image);
        AngledGradient(std::move(stops), angle).fill(painter, QRectF(0, 0, 40, 40));
    }

    int greyAt(int x, int y) const
    {
        const qreal ratio = m_image.devicePixelRatio();
        return qGray(m_image.pixel(int(x * ratio), int(y * ratio)));
    }

private:
    QImage m_image;
};

struct GradientCase
{
    const char* name;
    qreal angle;
    QPoint darkEnd;  // where the first stop lies
    QPoint lightEnd; // where the last stop lies
    friend void PrintTo(const GradientCase& testCase, std::ostream* out) { *out << testCase.name; }
};

class AngledGradientTest : public testing::TestWithParam<std::tuple<GradientCase, qreal>>
{};

TEST_P(AngledGradientTest, PutsTheFirstStopAtTheEdgeTheAngleComesFrom)
{
    const auto& [testCase, ratio] = GetParam();
    const GradientImage image(testCase.angle, ratio);
    EXPECT_LT(image.greyAt(testCase.darkEnd.x(), testCase.darkEnd.y()), 20);
    EXPECT_GT(image.greyAt(testCase.lightEnd.x(), testCase.lightEnd.y()), 235);
    EXPECT_NEAR(image.greyAt(20, 20), 128, 12) << "the middle is half way";
}

INSTANTIATE_TEST_SUITE_P(Angles, AngledGradientTest,
                         testing::Combine(testing::Values(GradientCase{"LeftToRight", 0, {0, 20}, {39, 20}},
                                                          GradientCase{"TopDown", -90, {20, 0}, {20, 39}},
                                                          GradientCase{"BottomUp", 90, {20, 39}, {20, 0}},
                                                          GradientCase{"RightToLeft", 180, {39, 20}, {0, 20}},
                                                          GradientCase{"Diagonal", 45, {0, 39}, {39, 0}}),
                                          testing::Values(1.0, 2.0)),
                         [](const auto& info) {
                             return std::string(std::get<0>(info.param).name) +
                                    (std::get<1>(info.param) > 1 ? "AtRatio2" : "AtRatio1");
                         });

TEST(AngledGradientStopsTest, StopsOutsideTheRangeAreClampedNotDropped)
{
    // Qt drops a stop at 1.2; clamped, the end is white rather than the last kept stop's black.
    const GradientImage image(0, 1, {{-0.3, Qt::black}, {0.5, Qt::black}, {1.2, Qt::white}});
    EXPECT_GT(image.greyAt(39, 20), 235);
    EXPECT_LT(image.greyAt(0, 20), 20);
}

TEST(AngledGradientStopsTest, TwoStopsAtOneLocationMakeAHardEdge)
{
    // Qt keeps only the last of two stops at 0.5: the left half would fade from black to white.
    const GradientImage image(0, 1, {{0, Qt::black}, {0.5, Qt::black}, {0.5, Qt::white}, {1, Qt::white}});
    EXPECT_LT(image.greyAt(18, 20), 20);
    EXPECT_GT(image.greyAt(21, 20), 235);
}

// The font is kept from one call to the next: a kept one that outlived a change of the application's font, or
// of the size asked for, would draw in the wrong font.
TEST(SystemFontTest, FollowsTheApplicationsFontAndTheSizeAskedFor)
{
    const QFont original = QGuiApplication::font();
    QFont serif(QStringLiteral("Serif"));
    QGuiApplication::setFont(serif);
    EXPECT_EQ(SystemFont::regular(11).family(), serif.family());
    EXPECT_EQ(SystemFont::regular(11).pixelSize(), 11);
    EXPECT_EQ(SystemFont::regular(12.4).pixelSize(), 12);
    EXPECT_TRUE(SystemFont::bold(11).bold());
    EXPECT_FALSE(SystemFont::regular(11).bold());

    QFont italic = serif;
    italic.setItalic(true);
    QGuiApplication::setFont(italic);
    EXPECT_TRUE(SystemFont::regular(12).italic());
    QGuiApplication::setFont(original);
    EXPECT_EQ(SystemFont::regular(12).italic(), original.italic());
    EXPECT_EQ(SystemFont::regular(12).family(), original.family());
}

TEST(NamedColorsTest, GreysAndComponentsAreFractions)
{
    EXPECT_EQ(NamedColors::white(0.2).red(), 51);
    EXPECT_EQ(NamedColors::lightGray().red(), 170);
    EXPECT_EQ(NamedColors::darkGray().green(), 85);
    EXPECT_EQ(NamedColors::rgb(0.24, 0.65, 0.86, 0.5), QColor::fromRgbF(0.24f, 0.65f, 0.86f, 0.5f));
    // Hue 120 degrees at full saturation and brightness is pure green.
    EXPECT_EQ(NamedColors::hsb(120.0 / 360, 1, 1).toRgb(), QColor(0, 255, 0));
    EXPECT_EQ(NamedColors::hsb(0, 0, 0.5, 0.25).toRgb(), QColor::fromRgbF(0.5f, 0.5f, 0.5f, 0.25f));
}

class ShadowTest : public testing::TestWithParam<qreal>
{};

// A 10-point white square at (10, 10) with a red shadow 6 points to the right and 6 points down (the original's
// y grows upwards), on a transparent image.
TEST_P(ShadowTest, FallsAtTheOffsetUnderTheDrawingAtEveryPixelRatio)
{
    const qreal ratio = GetParam();
    QImage image(QSize(40, 40) * ratio, QImage::Format_ARGB32_Premultiplied);
    image.setDevicePixelRatio(ratio);
    image.fill(Qt::transparent);
    {
        QPainter painter(&image);
        Shadow(QPointF(6, -6), 0, Qt::red).draw(painter, QRectF(10, 10, 10, 10), [](QPainter& target) {
            target.fillRect(QRectF(10, 10, 10, 10), Qt::white);
        });
    }
    const auto at = [&](int x, int y) { return image.pixelColor(int(x * ratio), int(y * ratio)); };
    EXPECT_EQ(at(15, 15), QColor(Qt::white)) << "the drawing stays on top";
    EXPECT_EQ(at(23, 23), QColor(Qt::red)) << "the shadow lies right and below";
    EXPECT_EQ(at(5, 5).alpha(), 0) << "nothing on the other side";
    EXPECT_EQ(at(23, 12).alpha(), 0) << "nothing above the moved square";
}

TEST_P(ShadowTest, BlurSpreadsTheShadowBeyondItsEdge)
{
    const qreal ratio = GetParam();
    QImage image(QSize(40, 40) * ratio, QImage::Format_ARGB32_Premultiplied);
    image.setDevicePixelRatio(ratio);
    image.fill(Qt::transparent);
    {
        QPainter painter(&image);
        Shadow(QPointF(0, 0), 4, Qt::black).draw(painter, QRectF(15, 15, 10, 10), [](QPainter& target) {
            target.fillRect(QRectF(15, 15, 10, 10), Qt::black);
        });
    }
    const auto alphaAt = [&](int x) { return image.pixelColor(int(x * ratio), int(20 * ratio)).alpha(); };
    EXPECT_EQ(alphaAt(20), 255);
    EXPECT_GT(alphaAt(26), 0) << "just outside the square";
    EXPECT_GT(alphaAt(26), alphaAt(28)) << "fading outwards";
    EXPECT_EQ(alphaAt(35), 0) << "well beyond the blur";
}

INSTANTIATE_TEST_SUITE_P(Ratios, ShadowTest, testing::Values(1.0, 2.0),
                         [](const auto& info) { return info.param > 1 ? "AtRatio2" : "AtRatio1"; });

// Paints a cached square, half a point off the pixel grid, and counts how often the square is painted anew.
class CachedSquare
{
public:
    QImage paint(qreal ratio, const QVariantList& key, const QTransform& transform = {})
    {
        QImage image(QSize(30, 30) * ratio, QImage::Format_ARGB32_Premultiplied);
        image.setDevicePixelRatio(ratio);
        image.fill(Qt::transparent);
        QPainter painter(&image);
        painter.setRenderHint(QPainter::Antialiasing);
        painter.setTransform(transform);
        m_picture.draw(painter, QRectF(5, 5, 20, 20), key, [this](QPainter& target) {
            ++paintings;
            target.fillRect(QRectF(5.5, 5.5, 10, 10), Qt::blue);
        });
        return image;
    }

    static QImage paintDirectly(qreal ratio, const QTransform& transform = {})
    {
        QImage image(QSize(30, 30) * ratio, QImage::Format_ARGB32_Premultiplied);
        image.setDevicePixelRatio(ratio);
        image.fill(Qt::transparent);
        QPainter painter(&image);
        painter.setRenderHint(QPainter::Antialiasing);
        painter.setTransform(transform);
        painter.fillRect(QRectF(5.5, 5.5, 10, 10), Qt::blue);
        return image;
    }

    int paintings = 0;

private:
    CachedPicture m_picture;
};

TEST(CachedPictureTest, PaintsAsTheDrawingWouldAndAnewOnlyWhenKeyTransformOrRatioChange)
{
    CachedSquare square;
    EXPECT_EQ(square.paint(2, {1}), CachedSquare::paintDirectly(2)) << "crisp at the device's ratio";
    EXPECT_EQ(square.paint(2, {1}), CachedSquare::paintDirectly(2)) << "the kept picture";
    EXPECT_EQ(square.paintings, 1);
    square.paint(2, {2});
    EXPECT_EQ(square.paintings, 2) << "another key";
    EXPECT_EQ(square.paint(1, {2}), CachedSquare::paintDirectly(1));
    EXPECT_EQ(square.paintings, 3) << "another ratio";
    square.paint(1, {2}, QTransform::fromTranslate(3, 0.5));
    EXPECT_EQ(square.paintings, 4) << "moved off the pixel grid";
    square.paint(1, {2}, QTransform::fromScale(1.5, 1.5));
    EXPECT_EQ(square.paintings, 5) << "another scale";
}

TEST(CachedPictureTest, AMoveByWholePixelsMovesTheKeptPicture)
{
    CachedSquare square;
    square.paint(2, {1});
    const QTransform move = QTransform::fromTranslate(3, 4.5);
    EXPECT_EQ(square.paint(2, {1}, move), CachedSquare::paintDirectly(2, move)) << "9 pixels down at ratio 2";
    EXPECT_EQ(square.paintings, 1);
}

// Notes the pixel ratio a drawing sees while the widget paints.
class RatioRecordingWidget : public QWidget
{
public:
    qreal seenRatio = 0;

protected:
    void paintEvent(QPaintEvent*) override
    {
        QPainter painter(this);
        seenRatio = DeviceLayer::devicePixelRatio(painter);
    }
};

TEST(DeviceLayerTest, AWidgetRenderedIntoAnImagePaintsAtTheImagesRatio)
{
    RatioRecordingWidget widget;
    widget.resize(10, 10);
    QImage image(QSize(10, 10) * 2, QImage::Format_ARGB32_Premultiplied);
    image.setDevicePixelRatio(2);
    widget.render(&image);
    EXPECT_EQ(widget.seenRatio, 2);
}

} // namespace
