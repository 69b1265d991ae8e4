#include "platform/ui/Icons.h"
#include "platform/ui/NamedIconEngine.h"
#include "platform/ui/SvgImage.h"

#include <gtest/gtest.h>

#include <QImage>
#include <QPainter>

#include <ostream>

namespace {

// The finder of the counting engine: the application's drawing of the name, counted.
int findings = 0;

QIcon countedDrawing(const QString& name)
{
    ++findings;
    return QIcon(SvgImage::resourcePath(name));
}

bool alwaysPresent(const QString&)
{
    return true;
}

QIcon countingIcon(const QString& name)
{
    return QIcon(new NamedIconEngine(name, &countedDrawing, &alwaysPresent));
}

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
    findings = 0;
    QIcon icon = countingIcon(QStringLiteral("edit-undo"));
    const QIcon copy = icon;
    EXPECT_FALSE(icon.isNull());
    EXPECT_EQ(findings, 0) << "making, copying and asking whether it is null find nothing";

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
};

void PrintTo(const DrawingCase& drawingCase, std::ostream* out)
{
    *out << drawingCase.label << ": " << drawingCase.name << " at " << drawingCase.ratio
         << (drawingCase.mode == QIcon::Disabled ? " disabled" : "");
}

class IconsDrawingTest : public testing::TestWithParam<DrawingCase>
{};

TEST_P(IconsDrawingTest, DrawsAsTheApplicationsDrawingAtTheDevicesRatio)
{
    const DrawingCase drawingCase = GetParam();
    const QString name = QString::fromLatin1(drawingCase.name);
    const QIcon drawing(SvgImage::resourcePath(name));
    const QIcon icon = Icons::named(name);

    const QImage pixmap = icon.pixmap(QSize(16, 16), drawingCase.ratio, drawingCase.mode).toImage();
    EXPECT_EQ(pixmap.size(), QSize(16, 16) * drawingCase.ratio) << "crisp: one pixel per device pixel";
    EXPECT_EQ(pixmap, drawing.pixmap(QSize(16, 16), drawingCase.ratio, drawingCase.mode).toImage());
    EXPECT_EQ(paintedAt(icon, drawingCase.ratio), paintedAt(drawing, drawingCase.ratio));
}

INSTANTIATE_TEST_SUITE_P(NamesAndRatios, IconsDrawingTest,
                         testing::Values(DrawingCase{"AtRatio1", "orvella-meals", 1.0, QIcon::Normal},
                                         DrawingCase{"AtRatio2", "orvella-meals", 2.0, QIcon::Normal},
                                         DrawingCase{"DisabledAtRatio2", "orvella-weight", 2.0, QIcon::Disabled},
                                         DrawingCase{"AtAFractionalRatio", "orvella", 1.5, QIcon::Normal}),
                         [](const testing::TestParamInfo<DrawingCase>& info) { return info.param.label; });

TEST(IconsTest, ANameWithoutThemeIconOrDrawingIsNull)
{
    EXPECT_TRUE(Icons::named(QStringLiteral("orvella-no-such-icon")).isNull());
    EXPECT_FALSE(Icons::named(QStringLiteral("orvella-meals")).isNull());
}

} // namespace
