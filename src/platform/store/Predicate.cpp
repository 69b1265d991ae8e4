/*
 * Wraps a shared, constant tree of nodes as a value that can be built from text, combined,
 * evaluated or turned into SQL. The combinators put a new node above the roots of their operands,
 * so predicates share subtrees instead of copying them. Most calls pass straight to the tree, the
 * parser or the translator; the analysis done here is the search for required equalities.
 */
#include "platform/store/Predicate.h"

#include "platform/store/ManagedObject.h"
#include "platform/store/PredicateNode.h"
#include "platform/store/PredicateParser.h"
#include "platform/store/PredicateSqlTranslator.h"

namespace store {

Predicate::Predicate()
    : m_root(PredicateNode::constant(true))
{}

Predicate::Predicate(std::shared_ptr<const PredicateNode> root)
    : m_root(std::move(root))
{}

Predicate Predicate::format(const QString& format, const QVariantList& arguments)
{
    return Predicate(PredicateParser::parse(format, arguments));
}

Predicate Predicate::withValue(bool value)
{
    return Predicate(PredicateNode::constant(value));
}

Predicate Predicate::andPredicates(const QList<Predicate>& predicates)
{
    return Predicate(PredicateNode::compound(PredicateNode::Kind::And, rootsOf(predicates)));
}

Predicate Predicate::orPredicates(const QList<Predicate>& predicates)
{
    return Predicate(PredicateNode::compound(PredicateNode::Kind::Or, rootsOf(predicates)));
}

QList<std::shared_ptr<const PredicateNode>> Predicate::rootsOf(const QList<Predicate>& predicates)
{
    QList<std::shared_ptr<const PredicateNode>> roots;
    for (const Predicate& predicate : predicates)
        roots.append(predicate.m_root);
    return roots;
}

Predicate Predicate::notPredicate(const Predicate& predicate)
{
    return Predicate(PredicateNode::negation(predicate.m_root));
}

QString Predicate::predicateFormat() const
{
    return m_root->predicateFormat();
}

bool Predicate::evaluate(const ManagedObject* object) const
{
    // The variant has to carry a ManagedObject*; a pointer to const would be stored under a
    // different meta type.
    return m_root->evaluate(QVariant::fromValue(const_cast<ManagedObject*>(object)));
}

QList<Predicate::Equality> Predicate::requiredEqualities() const
{
    // A root other than AND counts as its own single member. A member that is itself an AND or OR
    // is no comparison and is skipped.
    const QList<PredicateNode::Pointer> members =
        m_root->kind() == PredicateNode::Kind::And ? m_root->children() : QList<PredicateNode::Pointer>{m_root};
    QList<Equality> equalities;
    for (const PredicateNode::Pointer& member : members) {
        if (member->kind() != PredicateNode::Kind::Comparison)
            continue;
        const PredicateComparison& comparison = member->comparison();
        // Options and modifiers loosen the test: name ==[c] "Ann" also accepts "ann", so the key
        // need not equal the constant.
        if (comparison.op() != PredicateComparison::Operator::Equal ||
            comparison.modifier() != PredicateComparison::Modifier::Direct || comparison.options())
            continue;
        // Both orders are tried, so 5 == age reports the same equality as age == 5; user.name ==
        // "x" reports none, having two keys.
        for (const auto& [key, constant] :
             {std::pair(&comparison.left(), &comparison.right()), std::pair(&comparison.right(), &comparison.left())}) {
            if (key->isSingleKey() && constant->kind() == PredicateExpression::Kind::Constant) {
                equalities.append({key->path(), constant->evaluate({})});
                break;
            }
        }
    }
    return equalities;
}

bool Predicate::evaluateWithValue(const QVariant& value) const
{
    return m_root->evaluate(value);
}

std::optional<SqlFragment> Predicate::toSql(const EntityDescription& entity) const
{
    return PredicateSqlTranslator::translate(*m_root, entity);
}

void Predicate::registerSqlFunctions(SQLite::Database& database)
{
    PredicateSqlTranslator::registerFunctions(database);
}

} // namespace store
