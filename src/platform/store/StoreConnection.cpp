#include "platform/store/StoreConnection.h"

#include "platform/store/EntityLayout.h"
#include "platform/store/Predicate.h"

#include <SQLiteCpp/Database.h>

namespace store {

StoreConnection::StoreConnection(std::unique_ptr<SQLite::Database> database)
    : m_database(std::move(database))
{
    Predicate::registerSqlFunctions(*m_database);
}

StoreConnection::~StoreConnection()
{
    // Statements are finalised before the database they belong to is closed.
    m_statements.clear();
    // As SQLite advises before a connection closes: statistics for the tables its queries used where they are
    // missing or out of date, so that the planner takes the narrow index (a day's entries by their day, not by
    // their user). Mostly there is nothing to do; a failure (a read-only or busy store) leaves them as they were.
    m_database->tryExec("PRAGMA analysis_limit=400");
    m_database->tryExec("PRAGMA optimize");
}

StoreConnection::Statement& StoreConnection::statement(const QString& sql)
{
    std::shared_ptr<Statement>& slot = m_statements[sql];
    if (!slot)
        slot = std::make_shared<Statement>(m_database->getHandle(), sql);
    else
        slot->prepared.reset();
    return *slot;
}

StoreConnection::Statement& StoreConnection::rowStatement(const QString& sql, const EntityLayout& entity)
{
    Statement& result = statement(sql);
    if (result.mappedEntity == &entity)
        return result;
    result.columns.clear();
    const int count = result.prepared.columnCount();
    for (int column = 0; column < count; ++column) {
        const QString name = result.prepared.columnName(column);
        ColumnTarget target;
        if (name == EntityDescription::primaryKeyColumn) {
            target.kind = ColumnTarget::Kind::PrimaryKey;
        } else if (const EntityLayout::Property* property = entity.property(name)) {
            if (property->kind == EntityLayout::Kind::Attribute && !entity.attribute(property->slot).transient) {
                target = {ColumnTarget::Kind::Attribute, property->slot, entity.attribute(property->slot).type};
            } else if (property->kind == EntityLayout::Kind::ToOne) {
                target = {ColumnTarget::Kind::ToOne, property->slot, AttributeType::Integer64};
            }
        }
        result.columns.push_back(target);
    }
    result.mappedEntity = &entity;
    return result;
}

} // namespace store
