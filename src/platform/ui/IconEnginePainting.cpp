/*
 * Asks the engine for a pixmap in device pixels and draws it into the logical rectangle: 16 by 16
 * at ratio 2 requests 32 by 32.
 */
#include "platform/ui/IconEnginePainting.h"

#include <QIconEngine>
#include <QPainter>
#include <QPixmap>

void IconEnginePainting::paintPixmap(QIconEngine& engine, QPainter* painter, const QRect& rect, QIcon::Mode mode,
                                     QIcon::State state)
{
    QSize pixmapSize = rect.size();
    if (painter->device())
        pixmapSize *= painter->device()->devicePixelRatio();
    painter->drawPixmap(rect, engine.pixmap(pixmapSize, mode, state));
}
