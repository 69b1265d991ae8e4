#pragma once

#include "platform/store/PredicateNode.h"
#include "platform/store/SqlFragment.h"
#include "platform/store/StoreValue.h"

#include <QHash>
#include <QString>
#include <QStringList>
#include <QVariantList>

#include <optional>

namespace SQLite {
class Database;
}

namespace store {

class EntityDescription;
struct RelationshipDescription;

// Turns a predicate tree into SQL over the entity's table (alias t0) that selects exactly the rows the predicate
// holds for in memory. Null handling follows memory: equality is IS / IS NOT, ordering with null is false, and
// under NOT every comparison yields 0 or 1 (never NULL). To-one paths become LEFT JOINs, ANY/ALL/NONE over a
// to-many become EXISTS subqueries over the inverse to-one. String operators call functions registered by
// registerFunctions(), which run the same matcher as memory. Values are always bound, never written into the
// text. What cannot be expressed exactly (MATCHES, aggregates, transient attributes, comparisons between values
// of different kinds read from two columns) gives nullopt.
class PredicateSqlTranslator
{
public:
    static std::optional<SqlFragment> translate(const PredicateNode& root, const EntityDescription& entity);
    static void registerFunctions(SQLite::Database& database);

private:
    struct Sql
    {
        QString text;
        QVariantList bindings;

        Sql& operator+=(const Sql& other);
        Sql& operator+=(const QString& other);
    };
    struct Scope
    {
        const EntityDescription* entity;
        QString alias;
        QStringList joins;
        QHash<QString, QString> joinAliases; // key path prefix -> alias of its joined table
    };
    // A column read by a key path, or a constant value.
    struct Operand
    {
        Sql sql;
        StoreValue::Kind kind = StoreValue::Kind::Null;
        const EntityDescription* recordEntity = nullptr; // the entity of a record column
        std::optional<QVariant> constant;
    };

    // Where a walk along a key path has arrived: the table (entity and alias) and the next component.
    struct Position
    {
        const EntityDescription* entity;
        QString alias;
        qsizetype index;
    };

    explicit PredicateSqlTranslator(const EntityDescription& entity);

    Sql node(const PredicateNode& node, bool strict);
    Sql comparison(const PredicateComparison& comparison, bool strict);
    Sql modified(const PredicateComparison& comparison);
    Sql compare(Operand left, const PredicateComparison& comparison, bool strict);
    Sql equality(const Operand& left, bool equal, const Operand& right, StringMatcher::Options options);
    Sql ordering(const Operand& left, PredicateComparison::Operator op, const Operand& right,
                 StringMatcher::Options options, bool strict);
    Sql stringMatch(const Operand& text, PredicateComparison::Operator op, const Operand& pattern,
                    StringMatcher::Options options);
    Sql membership(const Operand& left, const QVariant& collection, StringMatcher::Options options, bool strict);
    Sql between(const Operand& left, const QVariant& bounds, StringMatcher::Options options, bool strict);

    static Operand constantOperand(const QVariant& value);
    static Operand folded(const Operand& operand, StringMatcher::Options options);
    Operand operand(const PredicateExpression& expression, Scope& scope);
    static Operand rowOf(const Scope& scope);
    Operand column(const QString& path, Scope& scope);
    Position followToOnes(const QStringList& components, qsizetype end, Scope& scope);
    QString join(Scope& scope, const QString& prefix, const QString& fromAlias,
                 const RelationshipDescription& relationship, const EntityDescription& destination);
    QString newAlias();

    Scope m_root;
    int m_aliasCount = 0;
};

} // namespace store
