#include "platform/ui/NamedIconEngine.h"

#include "platform/ui/IconEnginePainting.h"

#include <QPixmap>

#include <utility>

NamedIconEngine::NamedIconEngine(QString name, Finder find, Presence knownToExist)
    : m_name(std::move(name))
    , m_find(find)
    , m_knownToExist(knownToExist)
{}

const QIcon& NamedIconEngine::found()
{
    if (!m_found)
        m_found = m_find(m_name);
    return *m_found;
}

void NamedIconEngine::paint(QPainter* painter, const QRect& rect, QIcon::Mode mode, QIcon::State state)
{
    // Not the found icon's paint, which would fit the rectangle, already fitted, once more and, its size rounded
    // down each time, draw a drawing that is not square smaller than it is.
    IconEnginePainting::paintPixmap(*this, painter, rect, mode, state);
}

QSize NamedIconEngine::actualSize(const QSize& size, QIcon::Mode mode, QIcon::State state)
{
    return found().actualSize(size, mode, state);
}

QPixmap NamedIconEngine::pixmap(const QSize& size, QIcon::Mode mode, QIcon::State state)
{
    // A ratio of 1 hands the size to the found icon's engine as it stands.
    return found().pixmap(size, 1.0, mode, state);
}

QPixmap NamedIconEngine::scaledPixmap(const QSize& size, QIcon::Mode mode, QIcon::State state, qreal scale)
{
    // The size is in device pixels already; the found icon takes it in points with the ratio.
    return scale > 1.0 ? found().pixmap(size / scale, scale, mode, state) : pixmap(size, mode, state);
}

QList<QSize> NamedIconEngine::availableSizes(QIcon::Mode mode, QIcon::State state)
{
    return found().availableSizes(mode, state);
}

QString NamedIconEngine::iconName()
{
    return found().name();
}

bool NamedIconEngine::isNull()
{
    // Layouts ask this of every button they measure, shown or not.
    if (!m_found && m_knownToExist(m_name))
        return false;
    return found().isNull();
}

QString NamedIconEngine::key() const
{
    return QStringLiteral("NamedIconEngine");
}

QIconEngine* NamedIconEngine::clone() const
{
    auto* copy = new NamedIconEngine(m_name, m_find, m_knownToExist);
    copy->m_found = m_found;
    return copy;
}
