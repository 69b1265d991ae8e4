#include "platform/ui/Icons.h"

#include "platform/ui/SvgImage.h"

#include <QCoreApplication>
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

} // namespace

QIcon Icons::named(const QString& name)
{
    // Making an icon of an SVG file parses the file, and the drawings never change: each is made once, on the GUI
    // thread, which alone makes icons. The theme is asked every time, so that a change of theme is followed.
    QHash<QString, QIcon>& made = drawings();
    auto drawing = made.constFind(name);
    if (drawing == made.constEnd())
        drawing = made.insert(name, QIcon(SvgImage::resourcePath(name)));
    return QIcon::fromTheme(name, *drawing);
}

QIcon Icons::application()
{
    return named(QStringLiteral("orvella"));
}
