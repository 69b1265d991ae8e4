/*
 * Turns the entities of a model into SQL text; it returns the statements and runs none of them. A
 * new store gets the metadata table first, then each entity's table followed by its indexes, since
 * an index needs its table. New tables and upgrades share the same column definitions, so an added
 * column has the type and default it would have in a fresh store. Transient attributes and to-many
 * relationships have no column and are left out throughout.
 */
#include "platform/store/StoreSchema.h"

#include "platform/store/ColumnCodec.h"
#include "platform/store/EntityDescription.h"
#include "platform/store/EntityLayout.h"
#include "platform/store/ObjectModel.h"
#include "platform/store/ValueCoercion.h"

#include <array>
#include <charconv>
#include <cmath>

namespace store {

namespace {

QString columnType(AttributeType type)
{
    switch (type) {
    case AttributeType::Double:
    case AttributeType::Float:
        return QStringLiteral("REAL");
    case AttributeType::String:
        return QStringLiteral("TEXT");
    case AttributeType::Binary:
        return QStringLiteral("BLOB");
    // Types not named above are stored as INTEGER, so a new attribute type that needs another
    // column type must get its own case.
    default:
        return QStringLiteral("INTEGER");
    }
}

QString realLiteral(double number)
{
    // std::to_chars writes the shortest text that reads back as the same double, whatever the
    // locale. 0.1 gives "0.1", 5 gives "5" and then "5.0", and 1e+20 stays as it is because of its
    // exponent. The buffer is ample for that form.
    std::array<char, 64> buffer;
    const auto result = std::to_chars(buffer.data(), buffer.data() + buffer.size(), number);
    QString text = QString::fromLatin1(buffer.data(), result.ptr - buffer.data());
    // "5" would make an INTEGER default; the column is REAL either way, but the default should read as it does.
    if (!text.contains(QLatin1Char('.')) && !text.contains(QLatin1Char('e')))
        text += QStringLiteral(".0");
    return text;
}

} // namespace

QStringList StoreSchema::creationStatements(const ObjectModel& model)
{
    QStringList statements;
    statements.append(
        QStringLiteral("CREATE TABLE %1 (\"key\" TEXT, \"value\" TEXT)").arg(EntityLayout::quoted(metadataTable)));
    for (const EntityDescription& entity : model.entities()) {
        statements.append(createTable(entity));
        statements.append(createIndexes(entity));
    }
    return statements;
}

QString StoreSchema::createTable(const EntityDescription& entity)
{
    // AUTOINCREMENT keeps the keys of deleted rows from being handed out again, so an old URI never names a
    // new record.
    QStringList columns{EntityLayout::quoted(EntityDescription::primaryKeyColumn) +
                        QStringLiteral(" INTEGER PRIMARY KEY AUTOINCREMENT")};
    for (const AttributeDescription& attribute : entity.attributes()) {
        if (!attribute.transient)
            columns.append(attributeColumn(attribute));
    }
    for (const RelationshipDescription& relationship : entity.relationships()) {
        if (!relationship.toMany)
            columns.append(relationshipColumn(relationship));
    }
    return QStringLiteral("CREATE TABLE %1 (%2)")
        .arg(EntityLayout::quoted(entity.tableName()), columns.join(QStringLiteral(", ")));
}

QStringList StoreSchema::createIndexes(const EntityDescription& entity)
{
    QStringList statements;
    for (const AttributeDescription& attribute : entity.attributes()) {
        // This must agree with the test in createTable(), or the index would name a column that
        // the table lacks.
        if (attribute.indexed && !attribute.transient)
            statements.append(createIndex(entity, attribute.name));
    }
    for (const RelationshipDescription& relationship : entity.relationships()) {
        if (!relationship.toMany)
            statements.append(createIndex(entity, relationship.name));
    }
    return statements;
}

QStringList StoreSchema::addMissingColumns(const EntityDescription& entity,
                                           const std::function<bool(const QString&)>& hasColumn)
{
    // Only absent columns are handled: one whose type or default changed in the model stays as it
    // is, and one the model no longer has is not dropped. Existing rows read the new column's
    // default, or NULL without one. Indexes for the new columns come from createIndexes().
    QStringList statements;
    const QString prefix = QStringLiteral("ALTER TABLE %1 ADD COLUMN ").arg(EntityLayout::quoted(entity.tableName()));
    for (const AttributeDescription& attribute : entity.attributes()) {
        if (!attribute.transient && !hasColumn(attribute.name))
            statements.append(prefix + attributeColumn(attribute));
    }
    for (const RelationshipDescription& relationship : entity.relationships()) {
        if (!relationship.toMany && !hasColumn(relationship.name))
            statements.append(prefix + relationshipColumn(relationship));
    }
    return statements;
}

QString StoreSchema::attributeColumn(const AttributeDescription& attribute)
{
    QString column = EntityLayout::quoted(attribute.name) + QLatin1Char(' ') + columnType(attribute.type);
    const QString defaultValue = defaultLiteral(attribute);
    // An empty literal means no DEFAULT clause, hence NULL. A default that is an empty string
    // still gets its clause, because its literal is the two quotes ''.
    if (!defaultValue.isEmpty())
        column += QStringLiteral(" DEFAULT ") + defaultValue;
    return column;
}

QString StoreSchema::relationshipColumn(const RelationshipDescription& relationship)
{
    // Without a REFERENCES clause SQLite does not check that the related record exists.
    return EntityLayout::quoted(relationship.name) + QStringLiteral(" INTEGER");
}

QString StoreSchema::defaultLiteral(const AttributeDescription& attribute)
{
    // The default takes the same form as a stored value of the column, and the type after that
    // conversion, not the attribute's type, selects the literal below.
    const QVariant value =
        ColumnCodec::toColumn(ValueCoercion::coerce(attribute.defaultValue, attribute.type), attribute.type);
    switch (value.metaType().id()) {
    case QMetaType::LongLong:
        return QString::number(value.toLongLong());
    case QMetaType::Double: {
        const double number = value.toDouble();
        // Infinity and NaN have no plain SQL literal, so such a default is dropped.
        return std::isfinite(number) ? realLiteral(number) : QString();
    }
    case QMetaType::QString:
        // Quotes within the text are doubled: O'Brien becomes 'O''Brien'.
        return QLatin1Char('\'') + value.toString().replace(QLatin1Char('\''), QStringLiteral("''")) +
               QLatin1Char('\'');
    case QMetaType::QByteArray:
        // The bytes 01 AB become X'01ab'.
        return QStringLiteral("X'%1'").arg(QString::fromLatin1(value.toByteArray().toHex()));
    default:
        return {};
    }
}

QString StoreSchema::createIndex(const EntityDescription& entity, const QString& column)
{
    // Index names are shared by the whole database, so the table's name is part of them: table
    // Note and column title give Note_title_index. IF NOT EXISTS goes by that name alone, so the
    // statements can be run again on a store that has some of the indexes.
    return QStringLiteral("CREATE INDEX IF NOT EXISTS %1 ON %2 (%3)")
        .arg(EntityLayout::quoted(entity.tableName() + QLatin1Char('_') + column + QStringLiteral("_index")),
             EntityLayout::quoted(entity.tableName()), EntityLayout::quoted(column));
}

} // namespace store
