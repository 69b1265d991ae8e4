#pragma once

#include "platform/store/PredicateNode.h"
#include "platform/store/PredicateTokenizer.h"

#include <QList>
#include <QString>
#include <QVariantList>

namespace store {

// Reads a predicate format with its arguments into a predicate tree. Precedence from loose to tight: OR (||),
// AND (&&), NOT (!), then comparisons and parentheses.
class PredicateParser
{
public:
    // Throws PredicateError for a malformed format or arguments that do not fit it.
    static PredicateNode::Pointer parse(const QString& format, const QVariantList& arguments);

private:
    using Token = PredicateTokenizer::Token;

    PredicateParser(const QString& format, const QVariantList& arguments);

    PredicateNode::Pointer parseAll();
    PredicateNode::Pointer parseOr();
    PredicateNode::Pointer parseAnd();
    PredicateNode::Pointer parseUnary();
    PredicateNode::Pointer parsePrimary();
    PredicateNode::Pointer parseComparison();
    PredicateComparison::Operator parseOperator();
    StringMatcher::Options parseOptions();
    PredicateExpression parseExpression();
    PredicateExpression parseAggregate();
    PredicateExpression parseArgument(const Token& token);
    void checkComparison(const PredicateComparison& comparison, qsizetype leftAt, qsizetype rightAt) const;

    const Token& peek() const { return m_tokens.at(m_next); }
    Token take() { return m_tokens.at(m_next++); }
    bool accept(Token::Type type, QStringView text);
    void expect(Token::Type type, QStringView text);
    [[noreturn]] void fail(const QString& problem, qsizetype position) const;

    const QString& m_format;
    const QVariantList& m_arguments;
    QList<Token> m_tokens;
    qsizetype m_next = 0;
    qsizetype m_nextArgument = 0;
};

} // namespace store
