/*
 * Builds predicate trees, evaluates them against a value and writes them back as text. The
 * factories give each kind the children or comparison that evaluate and predicateFormat later read
 * without checking. Both walk the tree recursively and end at constants and comparisons. Nodes are
 * shared through pointers to const, so one subtree can stand in several trees.
 */
#include "platform/store/PredicateNode.h"

#include <QStringList>

#include <algorithm>

namespace store {

namespace {

// Children that are themselves compounds keep their parentheses, so the text reads back as the same tree.
QString childFormat(const PredicateNode::Pointer& child)
{
    const QString text = child->predicateFormat();
    // NOT needs no parentheses of its own because it binds tighter than AND and OR: And(Not(x), y)
    // gives "NOT x AND y".
    const bool compound = child->kind() == PredicateNode::Kind::And || child->kind() == PredicateNode::Kind::Or;
    return compound ? QLatin1Char('(') + text + QLatin1Char(')') : text;
}

} // namespace

PredicateNode::PredicateNode(Kind kind, QList<Pointer> children, std::optional<PredicateComparison> comparison)
    : m_kind(kind)
    , m_children(std::move(children))
    , m_comparison(std::move(comparison))
{}

PredicateNode::Pointer PredicateNode::constant(bool value)
{
    return std::make_shared<const PredicateNode>(value ? Kind::True : Kind::False, QList<Pointer>(), std::nullopt);
}

PredicateNode::Pointer PredicateNode::compound(Kind kind, QList<Pointer> children)
{
    if (children.isEmpty())
        return constant(kind == Kind::And);
    // The child comes back unwrapped, so a format with a single comparison yields a bare
    // comparison node and no parentheses appear around it.
    if (children.size() == 1)
        return children.first();
    return std::make_shared<const PredicateNode>(kind, std::move(children), std::nullopt);
}

PredicateNode::Pointer PredicateNode::negation(Pointer child)
{
    return std::make_shared<const PredicateNode>(Kind::Not, QList<Pointer>{std::move(child)}, std::nullopt);
}

PredicateNode::Pointer PredicateNode::comparison(PredicateComparison comparison)
{
    return std::make_shared<const PredicateNode>(Kind::Comparison, QList<Pointer>(), std::move(comparison));
}

bool PredicateNode::evaluate(const QVariant& self) const
{
    const auto holds = [&self](const Pointer& child) { return child->evaluate(self); };
    switch (m_kind) {
    case Kind::True:
        return true;
    case Kind::False:
        return false;
    case Kind::And:
        return std::all_of(m_children.begin(), m_children.end(), holds);
    case Kind::Or:
        return std::any_of(m_children.begin(), m_children.end(), holds);
    case Kind::Not:
        // Relies on exactly one child, which negation() supplies; a Not node made directly through
        // the constructor must keep to that.
        return !m_children.first()->evaluate(self);
    case Kind::Comparison:
        return m_comparison->evaluate(self);
    }
    // Each kind returns above; this only covers a value outside the enum.
    return false;
}

QString PredicateNode::predicateFormat() const
{
    switch (m_kind) {
    case Kind::True:
        return QStringLiteral("TRUEPREDICATE");
    case Kind::False:
        return QStringLiteral("FALSEPREDICATE");
    case Kind::Not:
        return QStringLiteral("NOT ") + childFormat(m_children.first());
    case Kind::Comparison:
        return m_comparison->predicateFormat();
    case Kind::And:
    case Kind::Or:
        break;
    }
    QStringList texts;
    for (const Pointer& child : m_children)
        texts.append(childFormat(child));
    return texts.join(m_kind == Kind::And ? QStringLiteral(" AND ") : QStringLiteral(" OR "));
}

} // namespace store
