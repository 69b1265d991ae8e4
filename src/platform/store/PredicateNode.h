#pragma once

#include "platform/store/PredicateComparison.h"

#include <QList>
#include <QString>
#include <QVariant>

#include <memory>
#include <optional>

namespace store {

// One node of an immutable predicate tree: a constant truth value, AND / OR of children, NOT of one child, or a
// comparison.
class PredicateNode
{
public:
    enum class Kind
    {
        True,
        False,
        And,
        Or,
        Not,
        Comparison
    };
    using Pointer = std::shared_ptr<const PredicateNode>;

    static Pointer constant(bool value);
    // AND of no children is true, OR of none is false; one child stands for itself.
    static Pointer compound(Kind kind, QList<Pointer> children);
    static Pointer negation(Pointer child);
    static Pointer comparison(PredicateComparison comparison);

    Kind kind() const { return m_kind; }
    const QList<Pointer>& children() const { return m_children; }
    // Only for Kind::Comparison.
    const PredicateComparison& comparison() const { return *m_comparison; }

    bool evaluate(const QVariant& self) const;
    QString predicateFormat() const;

    // Use the factories above; public for std::make_shared.
    PredicateNode(Kind kind, QList<Pointer> children, std::optional<PredicateComparison> comparison);

private:
    Kind m_kind;
    QList<Pointer> m_children;
    std::optional<PredicateComparison> m_comparison;
};

} // namespace store
