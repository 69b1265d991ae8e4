#pragma once

#include <QString>
#include <QStringList>

#include <functional>

namespace store {

class EntityDescription;
class ObjectModel;
struct AttributeDescription;
struct RelationshipDescription;

// The SQL that makes a store's tables. Every entity has a table named after it with the primary key "_pk" and a
// column per stored attribute and per to-one relationship. There are no UNIQUE and no NOT NULL constraints; a
// column's DEFAULT is its attribute's default value. Attributes and to-ones marked indexed get an index, and so
// does every to-one column (to-manys are found through it).
class StoreSchema
{
public:
    static inline const QString metadataTable = QStringLiteral("_metadata");

    // The metadata table, every table and every index of the model.
    static QStringList creationStatements(const ObjectModel& model);
    static QString createTable(const EntityDescription& entity);
    static QStringList createIndexes(const EntityDescription& entity);
    // ALTER TABLE statements for the columns of the entity that the table lacks, by hasColumn(column name).
    static QStringList addMissingColumns(const EntityDescription& entity,
                                         const std::function<bool(const QString&)>& hasColumn);

private:
    static QString attributeColumn(const AttributeDescription& attribute);
    static QString relationshipColumn(const RelationshipDescription& relationship);
    static QString defaultLiteral(const AttributeDescription& attribute);
    static QString createIndex(const EntityDescription& entity, const QString& column);
};

} // namespace store
