/*
 * Answers text look-ups by table and key from tables kept in memory. The first look-up of a table
 * finds its JSON resource and reads it; later ones use the kept copy. One mutex guards the tables
 * for look-ups and for forgetting them.
 */
#include "platform/foundation/StringTable.h"

#include "platform/foundation/Log.h"
#include "platform/foundation/Resources.h"

#include <QFile>
#include <QHash>
#include <QJsonDocument>
#include <QJsonObject>
#include <QMutex>

namespace {

const QString language = QStringLiteral("en");

QMutex tablesMutex;
QHash<QString, QHash<QString, QString>> loadedTables;

QHash<QString, QString> readTable(const QString& table)
{
    QHash<QString, QString> texts;
    const QString path = Resources::pathForResource(table, QStringLiteral("json"), language);
    if (path.isEmpty())
        return texts;
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) {
        Log::warning(lcFoundation, QStringLiteral("Could not read the string table %1.").arg(path));
        return texts;
    }
    QJsonParseError error;
    const QJsonObject entries = QJsonDocument::fromJson(file.readAll(), &error).object();
    if (error.error != QJsonParseError::NoError)
        Log::warning(lcFoundation,
                     QStringLiteral("The string table %1 is not valid JSON: %2.").arg(path, error.errorString()));
    // Invalid JSON gives an empty object, so nothing is added; values that are not strings are
    // left out.
    for (auto entry = entries.begin(); entry != entries.end(); ++entry) {
        if (entry.value().isString())
            texts.insert(entry.key(), entry.value().toString());
    }
    return texts;
}

} // namespace

QString StringTable::localizedString(const QString& key, const QString& table)
{
    // Held while the file is read too, so two threads cannot both load the same table.
    QMutexLocker locker(&tablesMutex);
    auto loaded = loadedTables.find(table);
    // A table that could not be read is kept as empty, so its keys come back as themselves without
    // another try.
    if (loaded == loadedTables.end())
        loaded = loadedTables.insert(table, readTable(table));
    return loaded->value(key, key);
}

void StringTable::forgetTablesForTesting()
{
    QMutexLocker locker(&tablesMutex);
    loadedTables.clear();
}
