#pragma once

#include "platform/ui/SvgImage.h"

#include <QHash>
#include <QIconEngine>
#include <QPixmap>

// The engine of an icon made of one of the application's drawings. It draws as Qt's own SVG icon engine would, pixel
// for pixel, without loading that engine's plugin: the drawing is parsed once, and each pixmap is drawn once per
// size and mode and kept. The drawing has no state of its own, so both states draw alike.
class SvgIconEngine : public QIconEngine
{
public:
    explicit SvgIconEngine(SvgImage drawing);

    void paint(QPainter* painter, const QRect& rect, QIcon::Mode mode, QIcon::State state) override;
    QSize actualSize(const QSize& size, QIcon::Mode mode, QIcon::State state) override;
    QPixmap pixmap(const QSize& size, QIcon::Mode mode, QIcon::State state) override;
    bool isNull() override;
    QString key() const override;
    QIconEngine* clone() const override;

private:
    struct PixmapKey
    {
        QSize size;
        QIcon::Mode mode;

        friend bool operator==(const PixmapKey&, const PixmapKey&) = default;
        friend size_t qHash(const PixmapKey& key, size_t seed)
        {
            return qHashMulti(seed, key.size.width(), key.size.height(), int(key.mode));
        }
    };

    QSize fittedSize(const QSize& size) const;
    QPixmap drawn(const QSize& size, QIcon::Mode mode) const;

    SvgImage m_drawing;
    QHash<PixmapKey, QPixmap> m_pixmaps;
};
