/*
 * Decides whether one comparison of a predicate holds for an evaluated object, and writes it back
 * as text. evaluate() gets the values of the sides from their expressions, applies the modifier to
 * the members of the left one and leaves each pair to compareValues(), which chooses equality,
 * ordering, text matching or membership. For a text operator with a constant string on the right,
 * the constructor prepares a matcher and evaluate() goes through compareWithPattern() instead. The
 * two paths must agree, so a change to the text rules in one belongs in the other too.
 */
#include "platform/store/PredicateComparison.h"

#include "platform/store/StoreValue.h"
#include "platform/store/ValueComparison.h"

#include <QVariantList>

#include <algorithm>

namespace store {

namespace {

QString operatorText(PredicateComparison::Operator op)
{
    using Operator = PredicateComparison::Operator;
    switch (op) {
    case Operator::Equal:
        return QStringLiteral("==");
    case Operator::NotEqual:
        return QStringLiteral("!=");
    case Operator::Less:
        return QStringLiteral("<");
    case Operator::LessOrEqual:
        return QStringLiteral("<=");
    case Operator::Greater:
        return QStringLiteral(">");
    case Operator::GreaterOrEqual:
        return QStringLiteral(">=");
    case Operator::Like:
        return QStringLiteral("LIKE");
    case Operator::Contains:
        return QStringLiteral("CONTAINS");
    case Operator::BeginsWith:
        return QStringLiteral("BEGINSWITH");
    case Operator::EndsWith:
        return QStringLiteral("ENDSWITH");
    case Operator::Matches:
        return QStringLiteral("MATCHES");
    case Operator::In:
        return QStringLiteral("IN");
    case Operator::Between:
        return QStringLiteral("BETWEEN");
    }
    return {};
}

// The texts end in a blank because predicateFormat() puts the left side directly after them;
// Direct adds nothing.
QString modifierText(PredicateComparison::Modifier modifier)
{
    switch (modifier) {
    case PredicateComparison::Modifier::Direct:
        break;
    case PredicateComparison::Modifier::Any:
        return QStringLiteral("ANY ");
    case PredicateComparison::Modifier::All:
        return QStringLiteral("ALL ");
    case PredicateComparison::Modifier::None:
        return QStringLiteral("NONE ");
    }
    return {};
}

QString optionsText(StringMatcher::Options options)
{
    if (!options)
        return {};
    QString text = QStringLiteral("[");
    if (options & StringMatcher::CaseInsensitive)
        text += QLatin1Char('c');
    if (options & StringMatcher::DiacriticInsensitive)
        text += QLatin1Char('d');
    return text + QLatin1Char(']');
}

// Values other than strings pass unchanged, so options on a number or date have no effect.
QVariant folded(const QVariant& value, StringMatcher::Options options)
{
    if (!options || StoreValue::kind(value) != StoreValue::Kind::String)
        return value;
    return StringMatcher::fold(value.toString(), options);
}

bool ordered(const QVariant& left, PredicateComparison::Operator op, const QVariant& right)
{
    // Null or mixed kinds fail every ordering operator, so both 5 < "6" and 5 >= "6" are false,
    // and NOT (a < b) is not the same as a >= b.
    const StoreValue::Kind kind = StoreValue::kind(left);
    if (kind == StoreValue::Kind::Null || kind != StoreValue::kind(right))
        return false;
    const int order = ValueComparison::compare(left, right);
    switch (op) {
    case PredicateComparison::Operator::Less:
        return order < 0;
    case PredicateComparison::Operator::LessOrEqual:
        return order <= 0;
    case PredicateComparison::Operator::Greater:
        return order > 0;
    // Stands for GreaterOrEqual; compareValues() passes only the four ordering operators.
    default:
        return order >= 0;
    }
}

bool containsElement(const QVariantList& elements, const QVariant& value, StringMatcher::Options options)
{
    // The wanted value is folded once, each element as it is reached. An empty list contains
    // nothing, not even null.
    const QVariant wanted = folded(value, options);
    return std::any_of(elements.begin(), elements.end(), [&](const QVariant& element) {
        return ValueComparison::equal(folded(element, options), wanted);
    });
}

bool matchesString(const QVariant& text, PredicateComparison::Operator op, const QVariant& pattern,
                   StringMatcher::Options options)
{
    // Numbers are not turned into text: 12 CONTAINS "1" is false.
    if (StoreValue::kind(text) != StoreValue::Kind::String || StoreValue::kind(pattern) != StoreValue::Kind::String)
        return false;
    return StringMatcher(PredicateComparison::stringOperation(op), pattern.toString(), options)
        .matches(text.toString());
}

// A modifier ranges over the members of a collection; a single value counts as a collection of one, and a null
// (a to-one on the way was unset) as an empty one.
QVariantList modifierMembers(const QVariant& value)
{
    if (const std::optional<QVariantList> elements = StoreValue::elements(value))
        return *elements;
    if (StoreValue::isNull(value))
        return {};
    return {value};
}

} // namespace

PredicateComparison::PredicateComparison(PredicateExpression left, Operator op, PredicateExpression right,
                                         Modifier modifier, StringMatcher::Options options)
    : m_left(std::move(left))
    , m_operator(op)
    , m_right(std::move(right))
    , m_modifier(modifier)
    , m_options(options)
{
    // Reads the members, since the parameters left and right have been moved from. A constant that
    // is not a string gets no matcher, and evaluate() then uses compareValues(), which still finds
    // a number in a collection for CONTAINS 5. Copies of the comparison share the matcher.
    if (isStringOperator(m_operator) && m_right.kind() == PredicateExpression::Kind::Constant) {
        const QVariant pattern = m_right.evaluate({});
        if (StoreValue::kind(pattern) == StoreValue::Kind::String)
            m_patternMatcher =
                std::make_shared<const StringMatcher>(stringOperation(m_operator), pattern.toString(), m_options);
    }
}

bool PredicateComparison::compareWithPattern(const QVariant& left) const
{
    // CONTAINS on a collection asks for a member.
    if (m_operator == Operator::Contains && StoreValue::elements(left))
        return compareValues(left, m_operator, m_right.evaluate({}), m_options);
    // Needs m_patternMatcher, which evaluate() checks before it calls. The kind test keeps the
    // rule of matchesString(): a null or a number on the left never matches.
    return StoreValue::kind(left) == StoreValue::Kind::String && m_patternMatcher->matches(left.toString());
}

bool PredicateComparison::evaluate(const QVariant& self) const
{
    const QVariant left = m_left.evaluate(self);
    // The right side is not evaluated here: its constant pattern is already in the matcher.
    if (m_patternMatcher && m_modifier == Modifier::Direct)
        return compareWithPattern(left);
    // Evaluated once against the object itself, not against each member, so a key path on the
    // right belongs to the object.
    const QVariant right = m_right.evaluate(self);
    if (m_modifier == Modifier::Direct)
        return compareValues(left, m_operator, right, m_options);
    const QVariantList members = modifierMembers(left);
    const auto test = [&](const QVariant& member) {
        return m_patternMatcher ? compareWithPattern(member) : compareValues(member, m_operator, right, m_options);
    };
    // For members {1, 5} and > 3, ANY is true while ALL and NONE are false. With no members ANY is
    // false, but ALL and NONE are true, also when the left side was null.
    switch (m_modifier) {
    case Modifier::Any:
        return std::any_of(members.begin(), members.end(), test);
    case Modifier::All:
        return std::all_of(members.begin(), members.end(), test);
    case Modifier::None:
    // Direct has returned above and is listed only to complete the switch; the return below serves
    // NONE.
    case Modifier::Direct:
        break;
    }
    return std::none_of(members.begin(), members.end(), test);
}

bool PredicateComparison::compareValues(const QVariant& left, Operator op, const QVariant& right,
                                        StringMatcher::Options options)
{
    switch (op) {
    case Operator::Equal:
        return ValueComparison::equal(folded(left, options), folded(right, options));
    // The exact opposite of Equal, so null != 5 is true although every ordering of null is false.
    case Operator::NotEqual:
        return !ValueComparison::equal(folded(left, options), folded(right, options));
    case Operator::Less:
    case Operator::LessOrEqual:
    case Operator::Greater:
    case Operator::GreaterOrEqual:
        return ordered(folded(left, options), op, folded(right, options));
    case Operator::Contains:
        // CONTAINS on a collection asks for a member.
        if (const std::optional<QVariantList> elements = StoreValue::elements(left))
            return containsElement(*elements, right, options);
        return matchesString(left, op, right, options);
    case Operator::Like:
    case Operator::BeginsWith:
    case Operator::EndsWith:
    case Operator::Matches:
        return matchesString(left, op, right, options);
    // The sides swap: "ell" IN "hello" is tested as "hello" CONTAINS "ell". A right side that is
    // neither a string nor a list, such as null, gives false.
    case Operator::In:
        // IN a string asks for a substring.
        if (StoreValue::kind(right) == StoreValue::Kind::String)
            return matchesString(right, Operator::Contains, left, options);
        if (const std::optional<QVariantList> elements = StoreValue::elements(right))
            return containsElement(*elements, left, options);
        return false;
    // Both bounds count: 5 BETWEEN {1, 5} is true. The bounds are not sorted, so {5, 1} accepts
    // nothing, and a null bound or a list of another length gives false.
    case Operator::Between: {
        const std::optional<QVariantList> bounds = StoreValue::elements(right);
        if (!bounds || bounds->size() != 2)
            return false;
        return compareValues(left, Operator::GreaterOrEqual, bounds->at(0), options) &&
               compareValues(left, Operator::LessOrEqual, bounds->at(1), options);
    }
    }
    return false;
}

StringMatcher::Operation PredicateComparison::stringOperation(Operator op)
{
    switch (op) {
    case Operator::Like:
        return StringMatcher::Operation::Like;
    case Operator::BeginsWith:
        return StringMatcher::Operation::BeginsWith;
    case Operator::EndsWith:
        return StringMatcher::Operation::EndsWith;
    case Operator::Matches:
        return StringMatcher::Operation::Matches;
    // Covers Contains, but also any operator that is not a text operator, so callers must check
    // the operator first.
    default:
        return StringMatcher::Operation::Contains;
    }
}

// IN is left out although it can search a string: its pattern is on the left, and the constructor
// would otherwise make a matcher from the text to be searched.
bool PredicateComparison::isStringOperator(Operator op)
{
    return op == Operator::Like || op == Operator::Contains || op == Operator::BeginsWith || op == Operator::EndsWith ||
           op == Operator::Matches;
}

QString PredicateComparison::predicateFormat() const
{
    return modifierText(m_modifier) + m_left.predicateFormat() + QLatin1Char(' ') + operatorText(m_operator) +
           optionsText(m_options) + QLatin1Char(' ') + m_right.predicateFormat();
}

} // namespace store
