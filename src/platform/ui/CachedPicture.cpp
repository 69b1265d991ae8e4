#include "platform/ui/CachedPicture.h"

#include <QPainter>

void CachedPicture::draw(QPainter& painter, const QRectF& area, const QVariantList& key, const Drawing& drawing)
{
    const qreal ratio = DeviceLayer::devicePixelRatio(painter);
    if (!m_layer || key != m_key || painter.worldTransform() != m_transform || ratio != m_ratio) {
        m_layer = DeviceLayer::paint(painter, area, drawing);
        m_key = key;
        m_transform = painter.worldTransform();
        m_ratio = ratio;
    }
    m_layer->drawOn(painter);
}
