/*
 * Loads an SVG into a renderer held by shared pointer, so copies of an image share one parsed
 * drawing.
 */
#include "platform/ui/SvgImage.h"

#include "platform/foundation/Log.h"

#include <QPainter>
#include <QSvgRenderer>

SvgImage SvgImage::named(const QString& name)
{
    return fromFile(resourcePath(name));
}

QString SvgImage::resourcePath(const QString& name)
{
    return QStringLiteral(":/images/%1.svg").arg(name);
}

SvgImage SvgImage::fromFile(const QString& path)
{
    auto renderer = std::make_shared<QSvgRenderer>(path);
    SvgImage image;
    // A file that fails to load is logged and leaves the image without a renderer; size then
    // returns an invalid size and draw does nothing.
    if (renderer->isValid())
        image.m_renderer = std::move(renderer);
    else
        Log::warning(lcFoundation, QStringLiteral("Could not load the image %1.").arg(path));
    return image;
}

QSizeF SvgImage::size() const
{
    return m_renderer ? QSizeF(m_renderer->defaultSize()) : QSizeF();
}

void SvgImage::draw(QPainter& painter, const QRectF& target) const
{
    if (m_renderer)
        m_renderer->render(&painter, target);
}
