#pragma once

#include <QFont>

// The desktop's font at a size given in points of the drawings, which are logical pixels: the same size at every
// screen resolution and device pixel ratio.
class SystemFont
{
public:
    static QFont regular(qreal size);
    static QFont bold(qreal size);
};
