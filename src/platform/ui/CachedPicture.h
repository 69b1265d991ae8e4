#pragma once

#include "platform/drawing/DeviceLayer.h"

#include <QTransform>
#include <QVariantList>

#include <optional>

// A picture that stays the same from one painting to the next (the outline, the gloss and the shadow of a bar,
// whatever fills it): painted once into a layer at the device's pixel ratio, and again only when what it shows
// (its key), the painter's transform or the ratio change. A transform that only moves the picture by whole pixels
// of the device moves the kept layer instead (one bar drawn at many places).
class CachedPicture
{
public:
    using Drawing = DeviceLayer::Drawing;

    // The drawing must stay inside `area` (in the painter's coordinates) and paint the same for the same key.
    void draw(QPainter& painter, const QRectF& area, const QVariantList& key, const Drawing& drawing);

private:
    QVariantList m_key;
    QTransform m_transform;
    qreal m_ratio = 0;
    std::optional<DeviceLayer> m_layer;
};
