#pragma once

#include <QIcon>

class QIconEngine;
class QPainter;
class QRect;

// How an icon engine paints, as Qt's own engines do: its pixmap for the rectangle at the painter's device pixel
// ratio, drawn into the rectangle, which the icon has already fitted to the engine's actual size.
class IconEnginePainting
{
public:
    static void paintPixmap(QIconEngine& engine, QPainter* painter, const QRect& rect, QIcon::Mode mode,
                            QIcon::State state);
};
