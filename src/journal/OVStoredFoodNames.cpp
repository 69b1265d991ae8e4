#include "journal/OVStoredFoodNames.h"

#include "model/OVAdditionalFoodDescription.h"
#include "model/OVFood.h"
#include "model/OVMainFoodDescription.h"
#include "platform/store/EntityDescription.h"
#include "platform/store/EntityLayout.h"
#include "platform/store/RelationshipPrefetcher.h"
#include "platform/store/StoreError.h"
#include "platform/store/StoreFileInspector.h"
#include "platform/store/StoreSnapshot.h"

#include <SQLiteCpp/Column.h>
#include <SQLiteCpp/Exception.h>
#include <SQLiteCpp/Statement.h>

namespace {

QString quoted(const QString& identifier)
{
    return store::EntityLayout::quoted(identifier);
}

// A query over the foods a search offers, "Food f" joined as given: those of the databases in the JSON array of
// its one parameter, without the hidden ones; in the order of the fetch (the primary key) unless given.
QString offeredFoodsSql(const QString& columns, const QString& joins, const QString& order)
{
    return QStringLiteral("SELECT %1 FROM %2 f %3 WHERE f.%4 IN (SELECT value FROM json_each(?)) AND f.%5 >= 0 "
                          "ORDER BY %6")
        .arg(columns, quoted(OVFood::entityName), joins, quoted(QStringLiteral("foodDatabase")),
             quoted(QStringLiteral("referenceCount")), order);
}

QString foodsWithMainNamesSql()
{
    const QString key = quoted(store::EntityDescription::primaryKeyColumn);
    const QString mainName = quoted(QStringLiteral("mainFoodDescription"));
    return offeredFoodsSql(
        QStringLiteral("f.%1, m.%2").arg(key, mainName),
        QStringLiteral("LEFT JOIN %1 m ON m.%2 = f.%3").arg(quoted(OVMainFoodDescription::entityName), key, mainName),
        QStringLiteral("f.") + key);
}

// The to-many gives each food's additional names in the order of their primary keys.
QString additionalNamesSql()
{
    const QString key = quoted(store::EntityDescription::primaryKeyColumn);
    const QString food = quoted(QStringLiteral("food"));
    return offeredFoodsSql(
        QStringLiteral("a.%1, a.%2").arg(food, quoted(QStringLiteral("additionalFoodDescription"))),
        QStringLiteral("JOIN %1 a ON a.%2 = f.%3").arg(quoted(OVAdditionalFoodDescription::entityName), food, key),
        QStringLiteral("f.%1, a.%1").arg(key));
}

QByteArrayView utf8Text(const SQLite::Column& column)
{
    const char* text = column.getText();
    return {text, column.getBytes()};
}

} // namespace

std::optional<OVStoredFoodNames> OVStoredFoodNames::read(const QString& storePath, const QList<qint64>& databaseKeys,
                                                         Error* error)
{
    try {
        store::StoreSnapshot snapshot(storePath);
        const std::string databases = store::RelationshipPrefetcher::keysAsJson(databaseKeys).toStdString();
        OVStoredFoodNames names;
        SQLite::Statement foods(snapshot.database(), foodsWithMainNamesSql().toStdString());
        foods.bind(1, databases);
        while (foods.executeStep()) {
            names.mainNames.push_back(
                OVSearchableFoods::Name::fromUtf8(qsizetype(names.foodKeys.size()), utf8Text(foods.getColumn(1))));
            names.foodKeys.push_back(foods.getColumn(0).getInt64());
        }
        SQLite::Statement additionalNames(snapshot.database(), additionalNamesSql().toStdString());
        additionalNames.bind(1, databases);
        // Both come in the order of the foods' keys: the food of a name is at or after the food of the one before.
        qsizetype foodIndex = 0;
        while (additionalNames.executeStep()) {
            const qint64 foodKey = additionalNames.getColumn(0).getInt64();
            while (names.foodKeys[size_t(foodIndex)] != foodKey)
                ++foodIndex;
            names.additionalNames.push_back(
                OVSearchableFoods::Name::fromUtf8(foodIndex, utf8Text(additionalNames.getColumn(1))));
        }
        return names;
    } catch (const SQLite::Exception& exception) {
        store::StoreError::report(error, store::StoreFileInspector::errorFor(exception, storePath));
        return std::nullopt;
    }
}
