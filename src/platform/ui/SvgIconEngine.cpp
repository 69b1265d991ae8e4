/*
 * Turns a drawing into icon pixmaps: a request is looked up by size and mode, and on a miss the
 * drawing is fitted, rendered and, for modes other than normal, restyled. Painting takes the same
 * path through the shared helper, so it fills and uses the same store.
 */
#include "platform/ui/SvgIconEngine.h"

#include "platform/ui/IconEnginePainting.h"

#include <QApplication>
#include <QGuiApplication>
#include <QImage>
#include <QPainter>
#include <QStyle>
#include <QStyleOption>

#include <utility>

SvgIconEngine::SvgIconEngine(SvgImage drawing)
    : m_drawing(std::move(drawing))
{}

void SvgIconEngine::paint(QPainter* painter, const QRect& rect, QIcon::Mode mode, QIcon::State state)
{
    IconEnginePainting::paintPixmap(*this, painter, rect, mode, state);
}

QSize SvgIconEngine::actualSize(const QSize& size, QIcon::Mode, QIcon::State)
{
    return fittedSize(size);
}

QPixmap SvgIconEngine::pixmap(const QSize& size, QIcon::Mode mode, QIcon::State)
{
    // The state is left out of the key, so on and off share a pixmap.
    const PixmapKey key{size, mode};
    auto kept = m_pixmaps.constFind(key);
    if (kept == m_pixmaps.constEnd())
        kept = m_pixmaps.insert(key, drawn(size, mode));
    return *kept;
}

bool SvgIconEngine::isNull()
{
    return m_drawing.isNull();
}

QString SvgIconEngine::key() const
{
    return QStringLiteral("SvgIconEngine");
}

QIconEngine* SvgIconEngine::clone() const
{
    // The copy takes along the pixmaps made so far.
    return new SvgIconEngine(*this);
}

// The drawing's natural size fitted into the size, keeping its proportions; empty when nothing would show.
QSize SvgIconEngine::fittedSize(const QSize& size) const
{
    QSize fitted = m_drawing.size().toSize();
    // Scaling a size of 0 by 0 would return the whole target, so it is left alone and ends up
    // empty.
    if (!fitted.isNull())
        fitted.scale(size, Qt::KeepAspectRatio);
    // A 20 by 10 drawing in 32 by 32 becomes 32 by 16; a 100 by 1 drawing in 16 by 16 rounds to
    // height 0 and counts as empty.
    return fitted.isEmpty() ? QSize() : fitted;
}

QPixmap SvgIconEngine::drawn(const QSize& size, QIcon::Mode mode) const
{
    const QSize fitted = fittedSize(size);
    if (fitted.isEmpty())
        return {};
    QImage image(fitted, QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::transparent);
    QPainter painter(&image);
    m_drawing.draw(painter, QRectF(QPointF(), fitted));
    painter.end();
    QPixmap pixmap = QPixmap::fromImage(std::move(image));
    // The other modes are the style's rendering of the normal one, as for any icon drawn in one mode only.
    if (mode != QIcon::Normal && qobject_cast<QApplication*>(QCoreApplication::instance())) {
        // Styles need a QApplication, hence the check above. If the style returns nothing, the
        // normal pixmap stands.
        QStyleOption option;
        option.palette = QGuiApplication::palette();
        const QPixmap generated = QApplication::style()->generatedIconPixmap(mode, pixmap, &option);
        if (!generated.isNull())
            pixmap = generated;
    }
    return pixmap;
}
