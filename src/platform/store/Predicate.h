#pragma once

#include "platform/store/SqlFragment.h"

#include <QList>
#include <QString>
#include <QVariant>
#include <QVariantList>

#include <memory>
#include <optional>

namespace SQLite {
class Database;
}

namespace store {

class EntityDescription;
class ManagedObject;
class PredicateNode;

// A condition on records, read from a format string with arguments:
//   Predicate::format("(consumedOnDay = %@) AND (user = %@)", {day, user})
// Comparisons = == != <> < <= > >= =< =>, LIKE (* and ?), CONTAINS, BEGINSWITH, ENDSWITH, MATCHES, each with
// [c] [d] [cd]; IN, BETWEEN; AND && OR || NOT !; parentheses; TRUEPREDICATE, FALSEPREDICATE; ANY/SOME, ALL,
// NONE over a to-many key path. Operands are key paths, SELF, literals ('text', "text", 12, 1.5, nil, NULL, YES,
// NO, TRUE, FALSE, {1, 2}) and arguments %@ (any value; a record as ManagedObject*; a list), %d %i %ld (an
// integer), %f (a number), %K (a key path). Keywords are case-insensitive.
// A Predicate is an immutable value: copies are cheap and may be used on any thread.
class Predicate
{
public:
    // TRUEPREDICATE.
    Predicate();

    // Throws PredicateError naming the problem and its position.
    static Predicate format(const QString& format, const QVariantList& arguments = {});
    static Predicate withValue(bool value);
    // AND of none is true and OR of none false.
    static Predicate andPredicates(const QList<Predicate>& predicates);
    static Predicate orPredicates(const QList<Predicate>& predicates);
    static Predicate notPredicate(const Predicate& predicate);

    // The text form with arguments written in: strings quoted, numbers plain, dates as quoted ISO 8601 UTC,
    // records as their URI.
    QString predicateFormat() const;

    bool evaluate(const ManagedObject* object) const;

    // A key of the evaluated record and the value it must equal.
    struct Equality
    {
        QString key;
        QVariant value;
    };
    // Equalities that every record the predicate accepts meets: the predicate itself or members of its outermost
    // AND that compare one key with a constant by = or ==, without options or a modifier.
    QList<Equality> requiredEqualities() const;
    // For predicates over plain values, such as "SELF MATCHES %@" on strings: SELF is the value.
    bool evaluateWithValue(const QVariant& value) const;

    // The same condition as SQL for a fetch of the entity, or nullopt when it cannot be expressed exactly (then
    // the caller evaluates every record in memory).
    std::optional<SqlFragment> toSql(const EntityDescription& entity) const;
    // Registers the SQL functions toSql() uses; once per connection.
    static void registerSqlFunctions(SQLite::Database& database);

private:
    explicit Predicate(std::shared_ptr<const PredicateNode> root);
    static QList<std::shared_ptr<const PredicateNode>> rootsOf(const QList<Predicate>& predicates);

    std::shared_ptr<const PredicateNode> m_root;
};

} // namespace store
