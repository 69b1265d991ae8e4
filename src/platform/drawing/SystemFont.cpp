#include "platform/drawing/SystemFont.h"

#include <QGuiApplication>

#include <algorithm>

QFont SystemFont::regular(qreal size)
{
    QFont font = QGuiApplication::font();
    font.setPixelSize(std::max(1, qRound(size)));
    return font;
}

QFont SystemFont::bold(qreal size)
{
    QFont font = regular(size);
    font.setBold(true);
    return font;
}
