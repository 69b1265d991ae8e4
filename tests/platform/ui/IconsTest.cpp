/*
 * Checks that icons asked for by name look like the application's own drawings, and that they are
 * found and drawn no more often than needed. The first test gives NamedIconEngine a counting
 * finder, so that each search shows in a shared counter. The others compare pixels with a QIcon
 * made from the drawing's resource, compare cache keys to tell a kept pixmap from a new one, and
 * look at the process for a loaded plugin.
 */
#include "platform/ui/Icons.h"
#include "platform/ui/NamedIconEngine.h"
#include "platform/ui/SvgIconEngine.h"
#include "platform/ui/SvgImage.h"

#include <gtest/gtest.h>

#include <QFile>
#include <QImage>
#include <QPainter>

#include <ostream>

namespace {

// The finder of the counting engine: the application's drawing of the name, counted.
int findings = 0;

// The engine gets this as a plain function with no object to count in, hence the counter outside
// it.
QIcon countedDrawing(const QString& name)
{
    ++findings;
    return QIcon(SvgImage::resourcePath(name));
}

// Says yes without touching the counter, so a question about presence is not mistaken for a
// search.
bool alwaysPresent(const QString&)
{
    return true;
}

// The QIcon takes ownership of the engine, so nothing here deletes it.
QIcon countingIcon(const QString& name)
{
    return QIcon(new NamedIconEngine(name, &countedDrawing, &alwaysPresent));
}

// The icon fills 24 by 24 logical points whatever the ratio; at 1.5 the image has 36 by 36 pixels.
// The transparent fill gives both sides of a comparison the same background.
QImage paintedAt(const QIcon& icon, qreal ratio)
{
    QImage image(QSize(24, 24) * ratio, QImage::Format_ARGB32_Premultiplied);
    image.setDevicePixelRatio(ratio);
    image.fill(Qt::transparent);
    QPainter painter(&image);
    icon.paint(&painter, QRect(0, 0, 24, 24));
    return image;
}

TEST(NamedIconEngineTest, FindsItsIconOnlyWhenFirstDrawnAndThenOnce)
{
    // The counter outlives a single test run, so it starts again from zero here.
    findings = 0;
    QIcon icon = countingIcon(QStringLiteral("edit-undo"));
    const QIcon copy = icon;
    EXPECT_FALSE(icon.isNull());
    EXPECT_EQ(findings, 0) << "making, copying and asking whether it is null find nothing";

    // Another size, another ratio and a copy made before the first drawing must all get by with
    // one search.
    icon.pixmap(QSize(16, 16), 2.0);
    paintedAt(icon, 1.0);
    EXPECT_EQ(copy.pixmap(QSize(16, 16)).size(), QSize(16, 16));
    EXPECT_EQ(findings, 1) << "copies share what the first drawing found";

    icon.detach(); // a copy of its own clones the engine, with what it found
    paintedAt(icon, 2.0);
    EXPECT_EQ(findings, 1);
}

struct DrawingCase
{
    const char* label;
    const char* name;
    qreal ratio;
    QIcon::Mode mode;
    QIcon::State state = QIcon::Off;
};

// Describes the case in words when a test fails; the mode and state appear only where they differ
// from the usual.
void PrintTo(const DrawingCase& drawingCase, std::ostream* out)
{
    *out << drawingCase.label << ": " << drawingCase.name << " at " << drawingCase.ratio
         << (drawingCase.mode == QIcon::Disabled ? " disabled" : "")
         << (drawingCase.mode == QIcon::Selected ? " selected" : "") << (drawingCase.state == QIcon::On ? " on" : "");
}

class IconsDrawingTest : public testing::TestWithParam<DrawingCase>
{};

TEST_P(IconsDrawingTest, DrawsAsTheApplicationsDrawingAtTheDevicesRatio)
{
    const DrawingCase drawingCase = GetParam();
    const QString name = QString::fromLatin1(drawingCase.name);
    // The reference comes straight from the resource file through Qt, while the icon below takes
    // the application's path by name.
    const QIcon drawing(SvgImage::resourcePath(name));
    const QIcon icon = Icons::named(name);

    const QImage pixmap = icon.pixmap(QSize(16, 16), drawingCase.ratio, drawingCase.mode, drawingCase.state).toImage();
    // A drawing that is not square keeps its proportions inside the box: one of 20 by 10 at ratio
    // 1.5 fits the 24 by 24 pixels as 24 by 12.
    const QSize naturalSize = SvgImage::named(name).size().toSize();
    EXPECT_EQ(pixmap.size(), naturalSize.scaled(QSize(16, 16) * drawingCase.ratio, Qt::KeepAspectRatio))
        << "crisp: one pixel per device pixel";
    EXPECT_EQ(pixmap, drawing.pixmap(QSize(16, 16), drawingCase.ratio, drawingCase.mode, drawingCase.state).toImage());
    EXPECT_EQ(paintedAt(icon, drawingCase.ratio), paintedAt(drawing, drawingCase.ratio));
}

INSTANTIATE_TEST_SUITE_P(NamesAndRatios, IconsDrawingTest,
                         testing::Values(DrawingCase{"AtRatio1", "orvella-meals", 1.0, QIcon::Normal},
                                         DrawingCase{"AtRatio2", "orvella-meals", 2.0, QIcon::Normal},
                                         DrawingCase{"DisabledAtRatio2", "orvella-weight", 2.0, QIcon::Disabled},
                                         DrawingCase{"AtAFractionalRatio", "orvella", 1.5, QIcon::Normal},
                                         DrawingCase{"SelectedAtRatio1", "orvella-meals", 1.0, QIcon::Selected},
                                         DrawingCase{"OnAtRatio2", "edit-undo", 2.0, QIcon::Normal, QIcon::On},
                                         DrawingCase{"NotSquareAtAFractionalRatio", "arrow_down", 1.5, QIcon::Normal}),
                         [](const testing::TestParamInfo<DrawingCase>& info) { return info.param.label; });

TEST(SvgIconEngineTest, DrawsEachPixmapOncePerSizeAndModeForBothStates)
{
    const QIcon icon(new SvgIconEngine(SvgImage::named(QStringLiteral("orvella-meals"))));
    // Equal cache keys mean the very same pixmap content was handed out again; a fresh drawing
    // would have a new key even with equal pixels.
    const qint64 normal = icon.pixmap(QSize(16, 16)).cacheKey();

    EXPECT_EQ(icon.pixmap(QSize(16, 16)).cacheKey(), normal);
    EXPECT_EQ(icon.pixmap(QSize(16, 16), QIcon::Normal, QIcon::On).cacheKey(), normal);
    EXPECT_NE(icon.pixmap(QSize(24, 24)).cacheKey(), normal);
    // Asked for after other sizes and states, and then once more, the disabled pixmap must have a
    // key of its own and keep it.
    const qint64 disabled = icon.pixmap(QSize(16, 16), QIcon::Disabled).cacheKey();
    EXPECT_NE(disabled, normal);
    EXPECT_EQ(icon.pixmap(QSize(16, 16), QIcon::Disabled).cacheKey(), disabled);
    // A square drawing in a box of 40 by 20 is limited by the height, hence 20 by 20.
    EXPECT_EQ(icon.actualSize(QSize(40, 20)), QSize(20, 20));
    EXPECT_FALSE(icon.isNull());
}

// Loading Qt's SVG icon engine plugin is a cost of the application's start that its own engine spares.
TEST(IconsTest, DrawsWithoutLoadingAnIconEnginePlugin)
{
    // On Linux this file lists the libraries mapped into the process, and Qt keeps icon engine
    // plugins in a folder named iconengines. If it cannot be opened, the answer is false.
    const auto pluginLoaded = [] {
        QFile maps(QStringLiteral("/proc/self/maps"));
        return maps.open(QIODevice::ReadOnly) && maps.readAll().contains("/iconengines/");
    };
    // A plugin stays mapped once loaded, and icons made from an SVG file, as in the drawing tests,
    // can load it. The check then says nothing about this icon.
    if (pluginLoaded())
        GTEST_SKIP() << "an earlier test of this process loaded the plugin";

    // Painting and a disabled pixmap are both requested, since merely naming an icon need not draw
    // anything.
    const QIcon icon = Icons::named(QStringLiteral("orvella-meals"));
    paintedAt(icon, 2.0);
    icon.pixmap(QSize(16, 16), 1.0, QIcon::Disabled);
    EXPECT_FALSE(icon.isNull());
    EXPECT_FALSE(pluginLoaded());
}

TEST(IconsTest, ANameWithoutThemeIconOrDrawingIsNull)
{
    EXPECT_TRUE(Icons::named(QStringLiteral("orvella-no-such-icon")).isNull());
    EXPECT_FALSE(Icons::named(QStringLiteral("orvella-meals")).isNull());
}

} // namespace
