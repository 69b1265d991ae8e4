#include "platform/ui/Icons.h"

#include "platform/ui/NamedIconEngine.h"
#include "platform/ui/SvgIconEngine.h"
#include "platform/ui/SvgImage.h"

#include <QCoreApplication>
#include <QFile>
#include <QHash>

namespace {

// The icons made of the application's SVG files, by name. They are let go with the application, since an icon
// may not outlive it.
QHash<QString, QIcon>& drawings()
{
    static QHash<QString, QIcon> made;
    static bool clearedAtExit = false;
    if (!clearedAtExit) {
        qAddPostRoutine([] {
            made.clear();
            clearedAtExit = false;
        });
        clearedAtExit = true;
    }
    return made;
}

bool hasDrawing(const QString& name)
{
    return QFile::exists(SvgImage::resourcePath(name));
}

// The icon of the application's drawing of the name, a null icon when there is none.
QIcon drawingIcon(const QString& name)
{
    if (!hasDrawing(name))
        return {};
    return QIcon(new SvgIconEngine(SvgImage::named(name)));
}

// The theme's icon of the name when the theme has one, else the application's drawing of it. Making an icon of a
// drawing parses it, and the drawings never change: each is made once, on the GUI thread, which alone makes icons.
QIcon themedOrDrawn(const QString& name)
{
    QHash<QString, QIcon>& made = drawings();
    auto drawing = made.constFind(name);
    if (drawing == made.constEnd())
        drawing = made.insert(name, drawingIcon(name));
    return QIcon::fromTheme(name, *drawing);
}

} // namespace

QIcon Icons::named(const QString& name)
{
    // The theme is asked when the icon is first drawn, not when it is made, so that it is asked only for icons that
    // are shown, and each new icon asks anew, so that a change of theme is followed.
    return QIcon(new NamedIconEngine(name, &themedOrDrawn, &hasDrawing));
}

QIcon Icons::application()
{
    return named(QStringLiteral("orvella"));
}
