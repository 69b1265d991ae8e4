/*
 * Finds a translation file for a localisation and splits it into lines of "##"-separated pieces.
 * Malformed lines are kept, so a caller checks usable() before it takes code() and text().
 */
#include "fooddatabases/OVTranslationFile.h"

#include "platform/foundation/Resources.h"
#include "platform/foundation/TextDecoding.h"

#include <QDir>
#include <QFile>

QString OVTranslationFile::path(const QString& name, const QString& localization, const QString& folder)
{
    if (folder.isEmpty())
        return Resources::pathForResource(name, QStringLiteral("txt"), localization);
    return QDir(folder).filePath(localization + QLatin1Char('/') + name + QStringLiteral(".txt"));
}

std::optional<QList<OVTranslationFile::Line>> OVTranslationFile::read(const QString& path)
{
    QFile file(path);
    if (path.isEmpty() || !file.open(QIODevice::ReadOnly))
        return std::nullopt;
    const std::optional<QString> text = TextDecoding::decodeUtf8(file.readAll());
    if (!text)
        return std::nullopt;
    QList<Line> lines;
    // A carriage return stays in the last piece. "7##a##b" gives three pieces and is therefore not
    // usable.
    for (const QString& line : text->split(QLatin1Char('\n')))
        lines.append({line.split(QStringLiteral("##"))});
    return lines;
}
