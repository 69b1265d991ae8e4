/*
 * Paints the page into an image without showing a window, at one and at two device pixels per
 * point, and compares single pixels with the expected colours of the bands.
 */
#include "journal/ui/OVMainContentView.h"

#include <gtest/gtest.h>

#include <QImage>

namespace {

// The diet page painted alone, 400 x 300 points, at a device pixel ratio.
QImage paintedPage(qreal ratio)
{
    OVMainContentView page;
    page.resize(400, 300);
    // The image is sized in device pixels, 800 x 600 at ratio 2, while painting and sampling stay
    // in points.
    QImage image(page.size() * ratio, QImage::Format_ARGB32_Premultiplied);
    image.setDevicePixelRatio(ratio);
    image.fill(Qt::transparent);
    // Empty render flags leave out the window background, which would otherwise fill the middle
    // that must stay transparent.
    page.render(&image, QPoint(), QRegion(), QWidget::RenderFlags());
    return image;
}

void expectColor(const QImage& image, QPointF point, const QColor& expected, const char* where)
{
    const qreal ratio = image.devicePixelRatio();
    const QColor found = image.pixelColor(int(point.x() * ratio), int(point.y() * ratio));
    EXPECT_NEAR(found.redF(), expected.redF(), 0.03) << where << " at ratio " << ratio;
    EXPECT_NEAR(found.greenF(), expected.greenF(), 0.03) << where << " at ratio " << ratio;
    EXPECT_NEAR(found.blueF(), expected.blueF(), 0.03) << where << " at ratio " << ratio;
}

TEST(MainContentView, DrawsALightBandAtTheTopWithItsLineAndABlueGreyBandAtTheBottom)
{
    for (const qreal ratio : {1.0, 2.0}) {
        const QImage image = paintedPage(ratio);
        // One device pixel in points. At ratio 2 it is 0.5, so 34 - 0.5 lands in pixel row 67, the
        // band's last, and 34 + 0.25 in row 68, the line.
        const qreal pixel = 1 / ratio;
        expectColor(image, {200, pixel / 2}, QColor::fromRgbF(0.9, 0.9, 0.9), "the top band's top edge");
        expectColor(image, {200, 34 - pixel}, QColor::fromRgbF(0.78, 0.78, 0.78), "the top band's bottom edge");
        expectColor(image, {200, 34 + pixel / 2}, QColor::fromRgbF(0.49, 0.49, 0.49), "the line under it");
        expectColor(image, {200, 300 - 120 + pixel / 2}, QColor::fromRgbF(0.28, 0.30, 0.35),
                    "the bottom band's dark edge");
        expectColor(image, {200, 300 - 120 * 0.96}, QColor::fromRgbF(0.42, 0.47, 0.54), "4 % down the bottom band");
        expectColor(image, {200, 300 - pixel / 2}, QColor::fromRgbF(0.54, 0.59, 0.65), "the bottom band's bottom edge");
        const QColor between = image.pixelColor(int(200 * ratio), int(100 * ratio));
        EXPECT_EQ(between.alpha(), 0) << "the journal's area is the journal's to draw";
    }
}

} // namespace
