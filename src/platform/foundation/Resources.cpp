#include "platform/foundation/Resources.h"

#include <QCoreApplication>
#include <QDir>
#include <QDirIterator>
#include <QFileInfo>

namespace {

const QString developmentLocalization = QStringLiteral("en");

QString parentFolderName(const QString& path)
{
    return QFileInfo(path).dir().dirName();
}

// The names are compared here, not given to the iterator as a filter: the iterator would compile a regular
// expression for it, which takes longer than walking the few resource folders.
QStringList matchesBelow(const QString& root, const QString& fileName)
{
    QStringList matches;
    // Folders too: a bundle of files (a print template) is one resource.
    QDirIterator files(root, QDir::Files | QDir::Dirs | QDir::NoDotAndDotDot, QDirIterator::Subdirectories);
    while (files.hasNext()) {
        const QString path = files.next();
        if (files.fileName() == fileName)
            matches.append(path);
    }
    matches.sort();
    return matches;
}

} // namespace

QString Resources::pathForResource(const QString& name, const QString& type, const QString& localization)
{
    const QString fileName = type.isEmpty() ? name : name + u'.' + type;
    const QString wantedFolder = localization.isEmpty() ? developmentLocalization : localization;
    for (const QString& root : roots()) {
        const QStringList matches = matchesBelow(root, fileName);
        for (const QString& match : matches) {
            if (parentFolderName(match) == wantedFolder)
                return match;
        }
        if (localization.isEmpty() && !matches.isEmpty())
            return matches.first();
    }
    return {};
}

QString Resources::folder()
{
    const QString configured = qEnvironmentVariable("ORVELLA_RESOURCES");
    if (!configured.isEmpty())
        return configured;
    const QString installed = QDir(QCoreApplication::applicationDirPath()).filePath(QStringLiteral("../share/orvella"));
    if (QFileInfo(installed).isDir())
        return QDir::cleanPath(installed);
    return QStringLiteral(ORVELLA_SOURCE_RESOURCES);
}

QStringList Resources::roots()
{
    const QString onDisk = folder();
    QStringList roots{QStringLiteral(":/"), onDisk};
    // Run from the build tree: what the build makes (the shipped store) lies in the build tree, not the sources.
    if (onDisk == QLatin1String(ORVELLA_SOURCE_RESOURCES))
        roots.append(QStringLiteral(ORVELLA_BUILT_RESOURCES));
    return roots;
}
