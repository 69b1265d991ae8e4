#pragma once

#include <QIcon>
#include <QString>

// The icons of buttons, actions and windows. A name is a freedesktop icon name ("edit-undo") or one of the
// application's own ("orvella-feedback"): the desktop theme's icon of that name when the theme has one, else the
// application's own drawing of it, the SVG ":/images/<name>.svg", which exists for every name in use. Which one it
// is, and the drawing itself, are found when the icon is first drawn: an icon that is never shown reads nothing.
class Icons
{
public:
    static QIcon named(const QString& name);
    // The application's icon, "orvella", also the icon of its desktop entry.
    static QIcon application();
};
