#pragma once

#include "platform/store/AttributeDescription.h"
#include "platform/store/PreparedStatement.h"

#include <QHash>
#include <QString>

#include <memory>
#include <vector>

namespace SQLite {
class Database;
}

namespace store {

class EntityLayout;

// One context's connection to the store with the statements it has prepared, each kept for reuse under its SQL
// text. A connection belongs to the thread that made it.
class StoreConnection
{
public:
    // Where a result column of a fetch goes in a record; worked out once per statement.
    struct ColumnTarget
    {
        enum class Kind : quint8
        {
            Ignore,
            PrimaryKey,
            Attribute,
            ToOne
        };
        Kind kind = Kind::Ignore;
        int slot = -1;
        AttributeType type = AttributeType::String;
    };

    struct Statement
    {
        Statement(sqlite3* database, const QString& sql)
            : prepared(database, sql)
        {}
        PreparedStatement prepared;
        const EntityLayout* mappedEntity = nullptr;
        std::vector<ColumnTarget> columns;
    };

    explicit StoreConnection(std::unique_ptr<SQLite::Database> database);
    ~StoreConnection();

    StoreConnection(const StoreConnection&) = delete;
    StoreConnection& operator=(const StoreConnection&) = delete;

    SQLite::Database& database() { return *m_database; }

    // The statement for the SQL text, prepared on first use, reset and with its bindings cleared.
    Statement& statement(const QString& sql);
    // The same with the result columns mapped onto the entity's record slots (for "SELECT t0.*" statements).
    Statement& rowStatement(const QString& sql, const EntityLayout& entity);

private:
    std::unique_ptr<SQLite::Database> m_database;
    QHash<QString, std::shared_ptr<Statement>> m_statements;
};

} // namespace store
