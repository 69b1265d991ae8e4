#pragma once

#include "platform/store/PredicateExpression.h"
#include "platform/store/StringMatcher.h"

#include <QString>
#include <QVariant>

#include <memory>

namespace store {

// `left operator right`, optionally with [c]/[d] options and an ANY/ALL/NONE modifier over a collection on
// the left.
class PredicateComparison
{
public:
    enum class Operator
    {
        Equal,
        NotEqual,
        Less,
        LessOrEqual,
        Greater,
        GreaterOrEqual,
        Like,
        Contains,
        BeginsWith,
        EndsWith,
        Matches,
        In,
        Between,
    };
    enum class Modifier
    {
        Direct,
        Any,
        All,
        None
    };

    PredicateComparison(PredicateExpression left, Operator op, PredicateExpression right,
                        Modifier modifier = Modifier::Direct, StringMatcher::Options options = {});

    const PredicateExpression& left() const { return m_left; }
    const PredicateExpression& right() const { return m_right; }
    Operator op() const { return m_operator; }
    Modifier modifier() const { return m_modifier; }
    StringMatcher::Options options() const { return m_options; }

    bool evaluate(const QVariant& self) const;
    QString predicateFormat() const;

    // The comparison of two values without a modifier: null equals only null, ordering with null or between
    // values of different kinds is false, string operators need two strings, [c]/[d] fold strings first.
    static bool compareValues(const QVariant& left, Operator op, const QVariant& right, StringMatcher::Options options);
    // The string operation of a string operator.
    static StringMatcher::Operation stringOperation(Operator op);
    static bool isStringOperator(Operator op);

private:
    // compareValues() with the matcher of the constant pattern on the right.
    bool compareWithPattern(const QVariant& left) const;

    PredicateExpression m_left;
    Operator m_operator;
    PredicateExpression m_right;
    Modifier m_modifier;
    StringMatcher::Options m_options;
    // For a string operator with a constant string on the right: its matcher, made once.
    std::shared_ptr<const StringMatcher> m_patternMatcher;
};

} // namespace store
