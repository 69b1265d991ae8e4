#include "platform/foundation/Resources.h"

#include <QCoreApplication>
#include <QDir>
#include <QDirIterator>
#include <QFileInfo>
#include <QHash>
#include <QMultiHash>
#include <QMutex>

#include <optional>

namespace {

const QString developmentLocalization = QStringLiteral("en");

QString parentFolderName(const QString& path)
{
    return QFileInfo(path).dir().dirName();
}

QString compiledInRoot()
{
    return QStringLiteral(":/");
}

// Every file and folder below the root, by name. Folders too: a bundle of files (a print template) is one
// resource. The names are compared by the caller, not given to the iterator as a filter: the iterator would
// compile a regular expression for it, which takes longer than walking the few resource folders.
QMultiHash<QString, QString> walkedByName(const QString& root)
{
    QMultiHash<QString, QString> byName;
    QDirIterator files(root, QDir::Files | QDir::Dirs | QDir::NoDotAndDotDot, QDirIterator::Subdirectories);
    while (files.hasNext()) {
        const QString path = files.next();
        byName.insert(files.fileName(), path);
    }
    return byName;
}

// The compiled-in resources cannot change while the program runs: they are walked once, at the first look-up. Qt
// keeps its own (several hundred: style images, dialog icons) below its reserved folder, which is left out.
const QMultiHash<QString, QString>& compiledInByName()
{
    static const QMultiHash<QString, QString> entries = [] {
        QMultiHash<QString, QString> byName;
        const QString qtsOwn = QStringLiteral("qt-project.org");
        QDirIterator topLevel(compiledInRoot(), QDir::Files | QDir::Dirs | QDir::NoDotAndDotDot);
        while (topLevel.hasNext()) {
            const QString path = topLevel.next();
            if (topLevel.fileName() == qtsOwn)
                continue;
            byName.insert(topLevel.fileName(), path);
            if (topLevel.fileInfo().isDir())
                byName.unite(walkedByName(path));
        }
        return byName;
    }();
    return entries;
}

// The folders on disk as last walked, by root. What they list is taken only while it exists; a look-up that
// finds nothing suitable there walks the folder again, so that a file put there later is found. Resources are
// looked up from several threads.
struct DiskFolders
{
    QMutex lock;
    QHash<QString, QMultiHash<QString, QString>> byRoot;
};

DiskFolders& diskFolders()
{
    static DiskFolders folders;
    return folders;
}

// The match a look-up takes, if any: the copy in the wanted localisation's folder, else without a localisation
// the first by path.
std::optional<QString> chosenMatch(QStringList matches, const QString& localization)
{
    matches.sort();
    const QString wantedFolder = localization.isEmpty() ? developmentLocalization : localization;
    for (const QString& match : std::as_const(matches)) {
        if (parentFolderName(match) == wantedFolder)
            return match;
    }
    if (localization.isEmpty() && !matches.isEmpty())
        return matches.first();
    return std::nullopt;
}

QStringList existing(QStringList paths)
{
    paths.removeIf([](const QString& path) { return !QFileInfo::exists(path); });
    return paths;
}

// The match of a file or folder name below a root, if any.
std::optional<QString> matchBelow(const QString& root, const QString& fileName, const QString& localization)
{
    if (root == compiledInRoot())
        return chosenMatch(compiledInByName().values(fileName), localization);
    DiskFolders& folders = diskFolders();
    const QMutexLocker locker(&folders.lock);
    const auto listed = folders.byRoot.constFind(root);
    if (listed != folders.byRoot.cend()) {
        if (std::optional<QString> match = chosenMatch(existing(listed->values(fileName)), localization))
            return match;
    }
    const auto walked = folders.byRoot.insert(root, walkedByName(root));
    return chosenMatch(walked->values(fileName), localization);
}

// What earlier look-ups found, by the roots searched, the file name and the localisation: a found file is taken
// again while it exists, without a walk of the folders on disk. A look-up that found nothing walks them again
// each time, so that a file put there later is found. Resources are looked up from several threads.
// Made on first use, not with the program's globals, which may themselves look up a resource.
struct FoundPaths
{
    QMutex lock;
    QHash<QString, QString> byKey;
};

FoundPaths& foundPaths()
{
    static FoundPaths found;
    return found;
}

std::optional<QString> foundBefore(const QString& key)
{
    FoundPaths& found = foundPaths();
    const QMutexLocker locker(&found.lock);
    const auto path = found.byKey.constFind(key);
    if (path == found.byKey.cend() || !QFileInfo::exists(*path))
        return std::nullopt;
    return *path;
}

QString remember(const QString& key, const QString& path)
{
    FoundPaths& found = foundPaths();
    const QMutexLocker locker(&found.lock);
    found.byKey.insert(key, path);
    return path;
}

} // namespace

QString Resources::pathForResource(const QString& name, const QString& type, const QString& localization)
{
    const QString fileName = type.isEmpty() ? name : name + u'.' + type;
    const QStringList searched = roots();
    const QString key = searched.join(u'\n') + u'\n' + fileName + u'\n' + localization;
    if (const std::optional<QString> found = foundBefore(key))
        return *found;
    for (const QString& root : searched) {
        if (const std::optional<QString> match = matchBelow(root, fileName, localization))
            return remember(key, *match);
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
    QStringList roots{compiledInRoot(), onDisk};
    // Run from the build tree: what the build makes (the shipped store) lies in the build tree, not the sources.
    if (onDisk == QLatin1String(ORVELLA_SOURCE_RESOURCES))
        roots.append(QStringLiteral(ORVELLA_BUILT_RESOURCES));
    return roots;
}
