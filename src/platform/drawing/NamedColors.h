#pragma once

#include <QColor>

// The colours the drawings are given in: grey levels ("calibrated white"), red, green and blue components or hue,
// saturation and brightness from 0 to 1, and the named greys of the desktop palette they were designed on.
class NamedColors
{
public:
    static QColor white(qreal level, qreal alpha = 1) { return QColor::fromRgbF(level, level, level, alpha); }
    static QColor rgb(qreal red, qreal green, qreal blue, qreal alpha = 1)
    {
        return QColor::fromRgbF(red, green, blue, alpha);
    }
    // The hue as a fraction of the full circle: 80 degrees is 80.0 / 360.
    static QColor hsb(qreal hue, qreal saturation, qreal brightness, qreal alpha = 1)
    {
        return QColor::fromHsvF(hue, saturation, brightness, alpha);
    }

    static QColor black() { return white(0); }
    static QColor darkGray() { return white(1.0 / 3); }
    static QColor gray() { return white(0.5); }
    static QColor lightGray() { return white(2.0 / 3); }
    static QColor clear() { return white(0, 0); }
};
