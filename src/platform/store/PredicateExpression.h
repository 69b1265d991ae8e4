#pragma once

#include <QList>
#include <QString>
#include <QVariant>

namespace store {

// One side of a comparison: a constant, a key path of the evaluated object, the object itself (SELF), or an
// aggregate `{a, b, ...}` of expressions.
class PredicateExpression
{
public:
    enum class Kind
    {
        Constant,
        KeyPath,
        Self,
        Aggregate
    };

    static PredicateExpression constant(QVariant value);
    static PredicateExpression keyPath(QString path);
    static PredicateExpression self();
    static PredicateExpression aggregate(QList<PredicateExpression> elements);

    Kind kind() const { return m_kind; }
    const QString& path() const { return m_path; }
    // A key path of one key, read straight from a record.
    bool isSingleKey() const { return m_singleKey; }

    // True when the value does not depend on the evaluated object.
    bool isConstant() const;
    // SELF is `self`; key paths are read from it when it is a record or a list of records.
    QVariant evaluate(const QVariant& self) const;
    QString predicateFormat() const;

    // The text form of a value as predicateFormat() writes it.
    static QString formatValue(const QVariant& value);

private:
    explicit PredicateExpression(Kind kind);

    Kind m_kind;
    QVariant m_constant;
    QString m_path;
    bool m_singleKey = false; // a key path of one key, no aggregate: read straight from a record
    QList<PredicateExpression> m_elements;
};

} // namespace store
