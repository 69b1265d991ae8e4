/*
 * Parses a predicate format by recursive descent, with one method for each precedence level, from
 * parseOr down to parseExpression. The methods share a cursor into the token list and a second one
 * into the arguments, so placeholders take their arguments in the order they are read. Problems
 * end in fail(), which throws with a position in the format, so no partial tree is returned.
 * Comparisons are also checked for operands that could not work before they become nodes.
 */
#include "platform/store/PredicateParser.h"

#include "platform/store/PredicateError.h"
#include "platform/store/StoreValue.h"

#include <QHash>

namespace store {

namespace {

using Operator = PredicateComparison::Operator;
using Type = PredicateTokenizer::Token::Type;

// The spelling is compared with the whole token text, so "<" standing before "<=" in the list does
// no harm.
const QList<std::pair<QString, Operator>>& operatorSpellings()
{
    static const QList<std::pair<QString, Operator>> spellings = {
        {QStringLiteral("=="), Operator::Equal},
        {QStringLiteral("!="), Operator::NotEqual},
        {QStringLiteral("<"), Operator::Less},
        {QStringLiteral("<="), Operator::LessOrEqual},
        {QStringLiteral(">"), Operator::Greater},
        {QStringLiteral(">="), Operator::GreaterOrEqual},
        {QStringLiteral("LIKE"), Operator::Like},
        {QStringLiteral("CONTAINS"), Operator::Contains},
        {QStringLiteral("BEGINSWITH"), Operator::BeginsWith},
        {QStringLiteral("ENDSWITH"), Operator::EndsWith},
        {QStringLiteral("MATCHES"), Operator::Matches},
        {QStringLiteral("IN"), Operator::In},
        {QStringLiteral("BETWEEN"), Operator::Between},
    };
    return spellings;
}

QString describe(const PredicateTokenizer::Token& token, const QString& format)
{
    if (token.type == Type::End)
        return QStringLiteral("the end");
    return QLatin1Char('\'') + format.mid(token.position, token.length) + QLatin1Char('\'');
}

// Formats and %K key paths are mostly the program's own texts, read again for every fetch (a synchronisation
// looks records up thousands of times with one format): their tokens are kept, for a few hundred texts per thread.
QList<PredicateTokenizer::Token> tokensOf(const QString& format)
{
    // A full cache is emptied rather than trimmed: the 257th distinct text clears the 256 kept
    // ones and is then stored alone.
    constexpr qsizetype mostFormatsKept = 256;
    // One cache for each thread, so lookups and inserts need no lock.
    thread_local QHash<QString, QList<PredicateTokenizer::Token>> kept;
    // Returns a copy of the list, so a parser still at work keeps its tokens when a later call
    // clears the cache.
    if (const auto found = kept.constFind(format); found != kept.cend())
        return *found;
    // When tokenizing throws, nothing has been stored yet, and the same text is tokenized again
    // next time.
    QList<PredicateTokenizer::Token> tokens = PredicateTokenizer::tokenize(format);
    if (kept.size() >= mostFormatsKept)
        kept.clear();
    kept.insert(format, tokens);
    return tokens;
}

} // namespace

// The parser holds references to the format and the arguments, so both must outlive it. parse()
// ensures this by using a temporary parser within one expression.
PredicateParser::PredicateParser(const QString& format, const QVariantList& arguments)
    : m_format(format)
    , m_arguments(arguments)
    , m_tokens(tokensOf(format))
{}

PredicateNode::Pointer PredicateParser::parse(const QString& format, const QVariantList& arguments)
{
    return PredicateParser(format, arguments).parseAll();
}

void PredicateParser::fail(const QString& problem, qsizetype position) const
{
    throw PredicateError(problem, position, m_format);
}

// Moves the cursor only on a match, which lets callers try several spellings in a row.
bool PredicateParser::accept(Token::Type type, QStringView text)
{
    if (!peek().is(type, text))
        return false;
    ++m_next;
    return true;
}

void PredicateParser::expect(Token::Type type, QStringView text)
{
    if (!accept(type, text))
        fail(QStringLiteral("expected '%1' but found %2").arg(text, describe(peek(), m_format)), peek().position);
}

PredicateNode::Pointer PredicateParser::parseAll()
{
    PredicateNode::Pointer root = parseOr();
    // The grammar stops at the first token it cannot use, so in "a == 1 )" the stray parenthesis
    // is noticed only here.
    if (peek().type != Type::End)
        fail(QStringLiteral("unexpected %1").arg(describe(peek(), m_format)), peek().position);
    // Too many arguments can be told only once the whole format is read; too few are caught in
    // parseArgument. No token is to blame, so the position is the end of the format.
    if (m_nextArgument < m_arguments.size()) {
        fail(QStringLiteral("%1 arguments given but the format uses %2").arg(m_arguments.size()).arg(m_nextArgument),
             m_format.size());
    }
    return root;
}

// Each operand is a complete AND chain, which makes AND bind tighter: "a == 1 OR b == 2 AND c ==
// 3" becomes Or(a == 1, And(b == 2, c == 3)). A chain of ORs becomes one flat node, and a single
// operand is returned as it is.
PredicateNode::Pointer PredicateParser::parseOr()
{
    QList<PredicateNode::Pointer> children{parseAnd()};
    while (accept(Type::Keyword, u"OR") || accept(Type::Symbol, u"||"))
        children.append(parseAnd());
    return PredicateNode::compound(PredicateNode::Kind::Or, std::move(children));
}

PredicateNode::Pointer PredicateParser::parseAnd()
{
    QList<PredicateNode::Pointer> children{parseUnary()};
    while (accept(Type::Keyword, u"AND") || accept(Type::Symbol, u"&&"))
        children.append(parseUnary());
    return PredicateNode::compound(PredicateNode::Kind::And, std::move(children));
}

// The operand of NOT is another unary, not an AND chain: "NOT a == 1 AND b == 2" becomes And(Not(a
// == 1), b == 2). The recursion also allows repeated NOTs.
PredicateNode::Pointer PredicateParser::parseUnary()
{
    if (accept(Type::Keyword, u"NOT") || accept(Type::Symbol, u"!"))
        return PredicateNode::negation(parseUnary());
    return parsePrimary();
}

PredicateNode::Pointer PredicateParser::parsePrimary()
{
    if (accept(Type::Symbol, u"(")) {
        // Parentheses start again at the loosest level and leave no node behind; the shape of the
        // tree carries the grouping.
        PredicateNode::Pointer inner = parseOr();
        expect(Type::Symbol, u")");
        return inner;
    }
    if (accept(Type::Keyword, u"TRUEPREDICATE"))
        return PredicateNode::constant(true);
    if (accept(Type::Keyword, u"FALSEPREDICATE"))
        return PredicateNode::constant(false);
    return parseComparison();
}

PredicateNode::Pointer PredicateParser::parseComparison()
{
    using Modifier = PredicateComparison::Modifier;
    Modifier modifier = Modifier::Direct;
    if (accept(Type::Keyword, u"ANY") || accept(Type::Keyword, u"SOME"))
        modifier = Modifier::Any;
    else if (accept(Type::Keyword, u"ALL"))
        modifier = Modifier::All;
    else if (accept(Type::Keyword, u"NONE"))
        modifier = Modifier::None;
    // The start of each operand is noted before it is consumed, so that checkComparison can still
    // point at it afterwards.
    const qsizetype leftAt = peek().position;
    PredicateExpression left = parseExpression();
    const Operator op = parseOperator();
    const StringMatcher::Options options = parseOptions();
    const qsizetype rightAt = peek().position;
    // Of these arguments only parseExpression moves the cursor, so the order in which the compiler
    // evaluates them does not matter.
    PredicateComparison comparison(std::move(left), op, parseExpression(), modifier, options);
    checkComparison(comparison, leftAt, rightAt);
    return PredicateNode::comparison(std::move(comparison));
}

PredicateComparison::Operator PredicateParser::parseOperator()
{
    const Token& token = peek();
    if (token.type == Type::Symbol || token.type == Type::Keyword) {
        for (const auto& [spelling, op] : operatorSpellings()) {
            if (token.text == spelling) {
                // The cursor passes the token only on a match, so a failure below still describes
                // the token that was found.
                ++m_next;
                return op;
            }
        }
    }
    fail(QStringLiteral("expected a comparison operator but found %1").arg(describe(token, m_format)), token.position);
}

StringMatcher::Options PredicateParser::parseOptions()
{
    StringMatcher::Options options;
    if (peek().type != Type::Options)
        return options;
    const Token token = take();
    // Letters count in either case and repeats are harmless: "cd" and "DC" both set the two flags.
    for (const QChar letter : token.text) {
        if (letter.toLower() == QLatin1Char('c'))
            options |= StringMatcher::CaseInsensitive;
        else if (letter.toLower() == QLatin1Char('d'))
            options |= StringMatcher::DiacriticInsensitive;
        else
            fail(QStringLiteral("unknown option '%1' (options are c and d)").arg(letter), token.position);
    }
    return options;
}

PredicateExpression PredicateParser::parseExpression()
{
    // The token is taken before it is checked. Taking the end token moves the cursor past the
    // list, which is harmless because that type always reaches fail() below and nothing peeks
    // again.
    const Token token = take();
    switch (token.type) {
    case Type::KeyPath:
        return PredicateExpression::keyPath(token.text);
    case Type::Literal:
        return PredicateExpression::constant(token.value);
    case Type::Argument:
        return parseArgument(token);
    case Type::Keyword:
        if (token.text == QLatin1String("SELF"))
            return PredicateExpression::self();
        // An invalid QVariant stands for null.
        if (token.text == QLatin1String("NIL") || token.text == QLatin1String("NULL"))
            return PredicateExpression::constant(QVariant());
        if (token.text == QLatin1String("YES") || token.text == QLatin1String("TRUE"))
            return PredicateExpression::constant(true);
        if (token.text == QLatin1String("NO") || token.text == QLatin1String("FALSE"))
            return PredicateExpression::constant(false);
        break;
    case Type::Symbol:
        if (token.text == QLatin1String("{"))
            return parseAggregate();
        break;
    case Type::Options:
    case Type::End:
        break;
    }
    fail(QStringLiteral("expected a key path or a value but found %1").arg(describe(token, m_format)), token.position);
}

// Elements are full expressions, so key paths, placeholders and nested braces may appear. "{}"
// gives an empty aggregate, while "{1, }" fails because a comma must be followed by another
// expression.
PredicateExpression PredicateParser::parseAggregate()
{
    QList<PredicateExpression> elements;
    if (!accept(Type::Symbol, u"}")) {
        do {
            elements.append(parseExpression());
        } while (accept(Type::Symbol, u","));
        expect(Type::Symbol, u"}");
    }
    return PredicateExpression::aggregate(std::move(elements));
}

PredicateExpression PredicateParser::parseArgument(const Token& token)
{
    if (m_nextArgument >= m_arguments.size()) {
        fail(QStringLiteral("the format needs more than the %1 arguments given").arg(m_arguments.size()),
             token.position);
    }
    // Messages count arguments from 1, while the cursor counts from 0.
    const qsizetype number = m_nextArgument + 1;
    const QVariant argument = m_arguments.at(m_nextArgument++);
    const StoreValue::Kind kind = StoreValue::kind(argument);
    // %@ takes the argument unchanged, whatever its type.
    if (token.text == QLatin1String("@"))
        return PredicateExpression::constant(argument);
    if (token.text == QLatin1String("d")) {
        if (!StoreValue::isIntegral(argument))
            fail(QStringLiteral("argument %1 for %d is not an integer").arg(number), token.position);
        return PredicateExpression::constant(argument.toLongLong());
    }
    // %f also takes integers and widens them, so 3 becomes 3.0; %d above does not take 5.5.
    if (token.text == QLatin1String("f")) {
        if (kind != StoreValue::Kind::Number)
            fail(QStringLiteral("argument %1 for %f is not a number").arg(number), token.position);
        return PredicateExpression::constant(argument.toDouble());
    }
    // %K: the argument is read as a key path of its own.
    QList<Token> keyTokens;
    // A text that cannot be tokenized leaves the list empty and so reaches the failure at the end.
    // The error then points at %K in the outer format, not into the argument.
    try {
        if (kind == StoreValue::Kind::String)
            keyTokens = tokensOf(argument.toString());
    } catch (const PredicateError&) {
        keyTokens.clear();
    }
    // Two tokens mean one key path and the end token. Anything longer, such as "a == 1", is
    // refused, so an argument cannot bring in operators.
    if (keyTokens.size() == 2 && keyTokens.first().type == Type::KeyPath)
        return PredicateExpression::keyPath(keyTokens.first().text);
    if (keyTokens.size() == 2 && keyTokens.first().is(Type::Keyword, u"SELF"))
        return PredicateExpression::self();
    fail(QStringLiteral("argument %1 for %K is not a key path").arg(number), token.position);
}

// Mistakes that the grammar lets through but that no evaluation could make sense of.
void PredicateParser::checkComparison(const PredicateComparison& comparison, qsizetype leftAt, qsizetype rightAt) const
{
    const PredicateExpression& left = comparison.left();
    const PredicateExpression& right = comparison.right();
    if (comparison.modifier() != PredicateComparison::Modifier::Direct && left.isConstant())
        fail(QStringLiteral("ANY, ALL and NONE need a key path or SELF on the left"), leftAt);
    // A right side that depends on the evaluated object has no value yet, so the checks below
    // cover constants only.
    if (!right.isConstant())
        return;
    // The value of a constant does not depend on the object, so an empty one will do.
    const QVariant value = right.evaluate(QVariant());
    switch (comparison.op()) {
    case Operator::Between:
        // A value that is no collection counts as zero elements, so it fails here just as {1, 5,
        // 9} does.
        if (StoreValue::elements(value).value_or(QVariantList()).size() != 2)
            fail(QStringLiteral("BETWEEN needs two bounds such as {1, 5}"), rightAt);
        break;
    case Operator::In:
        // A string is allowed as well, since IN then looks for the left side as a substring.
        if (!StoreValue::elements(value) && StoreValue::kind(value) != StoreValue::Kind::String)
            fail(QStringLiteral("IN needs a collection such as {1, 2, 3}"), rightAt);
        break;
    case Operator::Matches:
        // A bad constant pattern is reported once, with its position, instead of surfacing during
        // evaluation. Patterns that are not strings pass through.
        if (StoreValue::kind(value) == StoreValue::Kind::String) {
            const QString error = StringMatcher::regularExpressionError(value.toString());
            if (!error.isEmpty())
                fail(QStringLiteral("invalid regular expression (%1)").arg(error), rightAt);
        }
        break;
    default:
        break;
    }
}

} // namespace store
