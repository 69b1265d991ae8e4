/*
 * Draws a picture with a blurred, coloured copy of its shape beneath it. The shape is first
 * painted into a transparent image with the painter's own transform, then tinted, blurred and
 * placed at the offset, and at last the picture itself is painted on top. The drawing function
 * therefore runs twice per call and must paint the same both times.
 */
#include "platform/ui/Shadow.h"

#include <QImage>
#include <QPaintDevice>
#include <QPainter>

#include <algorithm>
#include <cmath>
#include <vector>

namespace {

constexpr int blurPasses = 3;

// One box blur of the premultiplied pixels along a row (step 1) or a column (step = the row length).
void boxBlurLine(QRgb* pixels, int count, int step, int radius, std::vector<QRgb>& line)
{
    // The pixels are overwritten while the window still needs their old values, so it reads from
    // this copy. The caller's buffer is reused from line to line.
    line.resize(count);
    for (int i = 0; i < count; ++i)
        line[i] = pixels[i * step];
    const int width = 2 * radius + 1;
    int sums[4] = {0, 0, 0, 0};
    const auto add = [&sums](QRgb pixel, int sign) {
        sums[0] += sign * qAlpha(pixel);
        sums[1] += sign * qRed(pixel);
        sums[2] += sign * qGreen(pixel);
        sums[3] += sign * qBlue(pixel);
    };
    // Beyond both ends counts as transparent, so the blur fades out there.
    const auto at = [&line, count](int i) { return i < 0 || i >= count ? QRgb(0) : line[i]; };
    for (int i = -radius; i <= radius; ++i)
        add(at(i), 1);
    // At the top of each turn the sums cover i - radius to i + radius; moving on adds one pixel
    // and drops one. With radius 1, a lone alpha of 90 becomes 30, 30, 30.
    for (int i = 0; i < count; ++i) {
        pixels[i * step] = qRgba(sums[1] / width, sums[2] / width, sums[3] / width, sums[0] / width);
        add(at(i + radius + 1), 1);
        add(at(i - radius), -1);
    }
}

} // namespace

Shadow::Shadow(QPointF offset, qreal blurRadius, QColor color)
    : m_offset(offset)
    , m_blurRadius(std::max<qreal>(blurRadius, 0))
    , m_color(std::move(color))
{}

void Shadow::draw(QPainter& painter, const QRectF& area, const Drawing& drawing) const
{
    const qreal ratio = painter.device() ? painter.device()->devicePixelRatioF() : 1;
    // Room for the blur to spread: a radius of 8 at ratio 1 gives boxes of radius 4, which reach
    // 12 pixels in three passes, within the margin of 17.
    const qreal margin = 2 * m_blurRadius + 1;
    const QRect deviceArea =
        painter.worldTransform().mapRect(area).adjusted(-margin, -margin, margin, margin).toAlignedRect();

    QImage shape(deviceArea.size() * ratio, QImage::Format_ARGB32_Premultiplied);
    shape.setDevicePixelRatio(ratio);
    shape.fill(Qt::transparent);
    {
        QPainter shapePainter(&shape);
        shapePainter.setRenderHints(painter.renderHints());
        shapePainter.translate(-deviceArea.topLeft());
        // Combined with the translation, not replacing it: points go through the painter's
        // transform first, then shift to the image's corner.
        shapePainter.setWorldTransform(painter.worldTransform(), true);
        drawing(shapePainter);
        // Keep the drawing's coverage, in the shadow's colour.
        shapePainter.resetTransform();
        shapePainter.setCompositionMode(QPainter::CompositionMode_SourceIn);
        shapePainter.fillRect(QRectF(QPointF(), QSizeF(deviceArea.size())), m_color);
    }
    blur(shape, m_blurRadius * ratio);

    painter.save();
    painter.resetTransform();
    // With the transform reset, the offset is neither scaled nor rotated. Its y is negated, so a
    // positive one moves the shadow up.
    painter.drawImage(QPointF(deviceArea.topLeft()) + QPointF(m_offset.x(), -m_offset.y()), shape);
    painter.restore();
    drawing(painter);
}

void Shadow::blur(QImage& image, qreal radiusInPixels)
{
    // Three passes of a box this wide have the variance of a Gaussian whose sigma is half the radius.
    const qreal sigma = radiusInPixels / 2;
    // Solves (width * width - 1) / 4 = sigma * sigma for width = 2 * boxRadius + 1. A radius of 8
    // gives 3.53, rounded to 4; a radius of 1 gives 0.21, rounded to 0, and no blur.
    const int boxRadius = int(std::lround((std::sqrt(4 * sigma * sigma + 1) - 1) / 2));
    if (boxRadius < 1 || image.isNull())
        return;
    image.convertTo(QImage::Format_ARGB32_Premultiplied);
    const int width = image.width();
    const int height = image.height();
    auto* pixels = reinterpret_cast<QRgb*>(image.bits());
    const int rowLength = int(image.bytesPerLine() / sizeof(QRgb));
    std::vector<QRgb> line;
    for (int pass = 0; pass < blurPasses; ++pass) {
        for (int y = 0; y < height; ++y)
            boxBlurLine(pixels + y * rowLength, width, 1, boxRadius, line);
        for (int x = 0; x < width; ++x)
            boxBlurLine(pixels + x, height, rowLength, boxRadius, line);
    }
}
