#include "platform/drawing/SystemFont.h"

#include <QGuiApplication>

#include <algorithm>

QFont SystemFont::regular(qreal size)
{
    // Copies of one font share what Qt finds for it, its engine and metrics; a font made anew for every label of
    // a chart would have Qt look them up for each. The last one is kept while the application's font stays.
    thread_local QFont applicationFont;
    thread_local QFont last;
    const int pixelSize = std::max(1, qRound(size));
    const QFont current = QGuiApplication::font();
    if (last.pixelSize() != pixelSize || current != applicationFont) {
        applicationFont = current;
        last = current;
        last.setPixelSize(pixelSize);
    }
    return last;
}

QFont SystemFont::bold(qreal size)
{
    QFont font = regular(size);
    font.setBold(true);
    return font;
}
