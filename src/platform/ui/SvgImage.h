#pragma once

#include <QRectF>
#include <QSizeF>
#include <QString>

#include <memory>

class QPainter;
class QSvgRenderer;

// One of the application's own drawings, the SVG ":/images/<name>.svg" (resources/images), drawn as vectors at
// any size, so it stays crisp at every device pixel ratio. Copies share the drawing.
class SvgImage
{
public:
    // A null image.
    SvgImage() = default;
    // A null image, with a warning in the log, when there is no such drawing.
    static SvgImage named(const QString& name);
    static SvgImage fromFile(const QString& path);
    // Where the drawing of that name is found.
    static QString resourcePath(const QString& name);

    bool isNull() const { return !m_renderer; }
    // The natural size, in points: the drawing's width and height; empty for a null image.
    QSizeF size() const;
    // Draws the image into the rectangle, in the painter's coordinates, at the painter's opacity.
    void draw(QPainter& painter, const QRectF& target) const;

private:
    std::shared_ptr<QSvgRenderer> m_renderer;
};
