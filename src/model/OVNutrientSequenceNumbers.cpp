/*
 * Looks up display positions in a table parsed from a property list. The static local keeps
 * whatever the first call read, an empty table after a failure included, so later calls do not try
 * the file again.
 */
#include "model/OVNutrientSequenceNumbers.h"

#include "platform/foundation/Log.h"
#include "platform/foundation/Resources.h"

#include <QFile>
#include <QXmlStreamReader>

int OVNutrientSequenceNumbers::sequenceNumberForKey(const QString& nutrientKey)
{
    static const QHash<QString, int> numbers =
        readDictionary(Resources::pathForResource(QStringLiteral("NutrientSequenceNumbers"), QStringLiteral("plist")));
    return numbers.value(nutrientKey, 0);
}

QHash<QString, int> OVNutrientSequenceNumbers::readDictionary(const QString& path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) {
        Log::warning(lcModel, QStringLiteral("Could not read the property list %1.").arg(path));
        return {};
    }
    QXmlStreamReader xml(&file);
    const bool isDictionary = xml.readNextStartElement() && xml.name() == QLatin1String("plist") &&
                              xml.readNextStartElement() && xml.name() == QLatin1String("dict");
    QHash<QString, int> dictionary;
    QString key;
    // Keys and values are siblings, so a key is held until the next element: "energy" followed by
    // the integer 1 stores energy -> 1.
    while (isDictionary && xml.readNextStartElement()) {
        if (xml.name() == QLatin1String("key")) {
            key = xml.readElementText();
            continue;
        }
        bool isNumber = false;
        // Another type is skipped with its whole content, so keys inside a nested dictionary are
        // not taken for keys of this one.
        const int number = xml.name() == QLatin1String("integer") ? xml.readElementText().trimmed().toInt(&isNumber)
                                                                  : (xml.skipCurrentElement(), 0);
        if (isNumber && !key.isNull())
            dictionary.insert(key, number);
        key = QString();
    }
    // An error midway discards the entries read so far.
    if (!isDictionary || xml.hasError()) {
        Log::warning(lcModel,
                     QStringLiteral("The property list %1 is not a dictionary: %2.").arg(path, xml.errorString()));
        return {};
    }
    return dictionary;
}
