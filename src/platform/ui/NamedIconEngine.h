#pragma once

#include <QIcon>
#include <QIconEngine>
#include <QString>

#include <optional>

// The engine of an icon known by its name, which finds the icon the name stands for only when it is first drawn,
// measured or asked about. A window makes many icons that are not drawn at once (menu items, pages not shown),
// and finding one reads and parses a file. Everything is answered by the icon found, so it draws as that icon
// would, at every size and device pixel ratio.
class NamedIconEngine : public QIconEngine
{
public:
    // Finds the icon of a name; asked once per engine, on the GUI thread.
    using Finder = QIcon (*)(const QString& name);
    // Tells whether the icon of a name is known to exist without finding it (a drawing of that name is there).
    using Presence = bool (*)(const QString& name);

    NamedIconEngine(QString name, Finder find, Presence knownToExist);

    void paint(QPainter* painter, const QRect& rect, QIcon::Mode mode, QIcon::State state) override;
    QSize actualSize(const QSize& size, QIcon::Mode mode, QIcon::State state) override;
    QPixmap pixmap(const QSize& size, QIcon::Mode mode, QIcon::State state) override;
    QPixmap scaledPixmap(const QSize& size, QIcon::Mode mode, QIcon::State state, qreal scale) override;
    QList<QSize> availableSizes(QIcon::Mode mode, QIcon::State state) override;
    QString iconName() override;
    bool isNull() override;
    QString key() const override;
    QIconEngine* clone() const override;

private:
    const QIcon& found();

    QString m_name;
    Finder m_find;
    Presence m_knownToExist;
    std::optional<QIcon> m_found;
};
