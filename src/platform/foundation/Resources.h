#pragma once

#include <QString>
#include <QStringList>

// The application's resource files: those compiled into the program (":/strings/...") and those in the resource
// folder on disk. A resource is found by file name ("<name>.<type>") anywhere below either root; a resource may
// also be a folder of files ("templates/Default.dietprinttemplate"). A localised resource lies in a folder named after
// its language ("strings/en/Localizable.json", "foodnames/de/FoodNames.txt").
class Resources
{
public:
    // Without a localisation: the English copy when there is one, else the first match by path. With one: only
    // a file in a folder of that name. An empty text when nothing matches.
    static QString pathForResource(const QString& name, const QString& type, const QString& localization = {});

    // The resource folder on disk: $ORVELLA_RESOURCES when set, else <executable folder>/../share/orvella when it
    // exists, else the source tree's resources folder (for programs run from the build tree).
    static QString folder();
    // The compiled-in resources first, then folder(); for a program run from the build tree, then the build
    // tree's generated resources (the shipped store).
    static QStringList roots();
};
