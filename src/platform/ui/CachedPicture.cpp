#include "platform/ui/CachedPicture.h"

#include <QPainter>

#include <cmath>

namespace {

// How far the transform moves what it maps beyond what the kept one did, when it differs from it by that move alone
// and the move is a whole number of the device's pixels: then the kept picture serves, moved.
std::optional<QPointF> wholePixelMove(const QTransform& kept, const QTransform& now, qreal ratio)
{
    if (kept.m11() != now.m11() || kept.m12() != now.m12() || kept.m21() != now.m21() || kept.m22() != now.m22() ||
        kept.m13() != 0 || kept.m23() != 0 || now.m13() != 0 || now.m23() != 0)
        return std::nullopt;
    const QPointF move(now.dx() - kept.dx(), now.dy() - kept.dy());
    const QPointF pixels = move * ratio;
    if (pixels.x() != std::round(pixels.x()) || pixels.y() != std::round(pixels.y()))
        return std::nullopt;
    return move;
}

} // namespace

void CachedPicture::draw(QPainter& painter, const QRectF& area, const QVariantList& key, const Drawing& drawing)
{
    const qreal ratio = DeviceLayer::devicePixelRatio(painter);
    std::optional<QPointF> move;
    if (m_layer && key == m_key && ratio == m_ratio)
        move = wholePixelMove(m_transform, painter.worldTransform(), ratio);
    if (!move) {
        m_layer = DeviceLayer::paint(painter, area, drawing);
        m_key = key;
        m_transform = painter.worldTransform();
        m_ratio = ratio;
        move = QPointF();
    }
    m_layer->drawOn(painter, *move);
}
