/*
 * Translates a predicate tree into a SQLite condition, with the joins it needs and the values to
 * bind, so that rows are chosen as evaluation in memory would choose them. Nodes become text
 * recursively: key paths and constants turn into operands tagged with a value kind, and the
 * operator methods combine these by kind. Whatever has no exact SQL form throws NotExpressible,
 * and translate() then gives up on the whole predicate. Joins and aliases pile up in the
 * translator during the walk. String operators and folding call custom SQL functions, so
 * registerFunctions must have run on the database before such a condition is used.
 */
#include "platform/store/PredicateSqlTranslator.h"

#include "platform/store/ColumnCodec.h"
#include "platform/store/EntityDescription.h"
#include "platform/store/EntityLayout.h"
#include "platform/store/ManagedObject.h"
#include "platform/store/ObjectID.h"

#include <SQLiteCpp/Database.h>
#include <sqlite3.h>

#include <array>
#include <memory>

namespace store {

namespace {

using Operator = PredicateComparison::Operator;
using Kind = StoreValue::Kind;

// Thrown inside the translator when a part of the predicate has no exact SQL form.
struct NotExpressible
{};

// Aliases are generated here and need no quoting; names come from the entity description and are
// quoted.
QString columnOf(const QString& alias, const QString& name)
{
    return alias + QLatin1Char('.') + EntityLayout::quoted(name);
}

Kind kindOf(AttributeType type)
{
    switch (type) {
    case AttributeType::String:
        return Kind::String;
    case AttributeType::Date:
        return Kind::Date;
    case AttributeType::Binary:
        return Kind::Binary;
    // Attribute types not named above count as numbers, among them integers, doubles and booleans.
    default:
        return Kind::Number;
    }
}

// The kinds that can be bound as one column value. Null and records are left out because the
// callers treat them separately.
bool isScalar(Kind kind)
{
    return kind == Kind::Number || kind == Kind::String || kind == Kind::Date || kind == Kind::Binary;
}

// A value is encoded by its own type, not by the column's: 5.5 compared with an integer column stays 5.5.
QVariant encode(const QVariant& value)
{
    switch (StoreValue::kind(value)) {
    case Kind::Number:
        // Booleans share the Number kind, so they are picked out before the integer test.
        if (value.metaType().id() == QMetaType::Bool)
            return ColumnCodec::toColumn(value, AttributeType::Boolean);
        return ColumnCodec::toColumn(value,
                                     StoreValue::isIntegral(value) ? AttributeType::Integer64 : AttributeType::Double);
    case Kind::String:
        return ColumnCodec::toColumn(value, AttributeType::String);
    case Kind::Date:
        return ColumnCodec::toColumn(value, AttributeType::Date);
    case Kind::Binary:
        return ColumnCodec::toColumn(value, AttributeType::Binary);
    default:
        throw NotExpressible();
    }
}

// The primary key a record argument binds as, when a stored row of the entity can be that record. An unsaved
// record or one of another entity matches no row.
std::optional<qint64> rowKeyOf(const QVariant& value, const EntityDescription* entity)
{
    const ObjectID& id = StoreValue::record(value)->objectID();
    // The entity has to match because a key alone is ambiguous: rows of two entities may both have
    // key 7.
    if (id.isTemporary() || !entity || id.entityName() != entity->name())
        return std::nullopt;
    return id.primaryKey();
}

// registerFunctions hands SQLite the addresses of these elements, so they must live as long as any
// connection that uses the functions. matchFunctions() keeps its array static for the same reason.
const std::array<StringMatcher::Options, 4> optionSets = {
    StringMatcher::Options(),
    StringMatcher::Options(StringMatcher::CaseInsensitive),
    StringMatcher::Options(StringMatcher::DiacriticInsensitive),
    StringMatcher::CaseInsensitive | StringMatcher::DiacriticInsensitive,
};

// No options give an empty suffix and both give "_cd". Registration and translation both build
// their function names through here, which keeps them in step.
QString optionsSuffix(StringMatcher::Options options)
{
    QString suffix;
    if (options)
        suffix += QLatin1Char('_');
    if (options & StringMatcher::CaseInsensitive)
        suffix += QLatin1Char('c');
    if (options & StringMatcher::DiacriticInsensitive)
        suffix += QLatin1Char('d');
    return suffix;
}

// What one registered SQL function stands for; SQLite passes it back to matchFunction as user
// data.
struct MatchFunction
{
    StringMatcher::Operation operation;
    StringMatcher::Options options;
};

const std::array<std::pair<StringMatcher::Operation, const char*>, 4> matchOperations = {{
    {StringMatcher::Operation::Like, "orvella_like"},
    {StringMatcher::Operation::Contains, "orvella_contains"},
    {StringMatcher::Operation::BeginsWith, "orvella_beginswith"},
    {StringMatcher::Operation::EndsWith, "orvella_endswith"},
}};

// Every operation with every option set, in the order of matchOperations and optionSets.
const std::array<MatchFunction, 16>& matchFunctions()
{
    static const std::array<MatchFunction, 16> functions = [] {
        std::array<MatchFunction, 16> all{};
        for (std::size_t op = 0; op < matchOperations.size(); ++op) {
            // Fills one block of four option sets for each operation: Contains is operation 1, so
            // with both options, set 3, it lands at 1 * 4 + 3 = 7.
            for (std::size_t set = 0; set < optionSets.size(); ++set)
                all[op * optionSets.size() + set] = MatchFunction{matchOperations[op].first, optionSets[set]};
        }
        return all;
    }();
    return functions;
}

QString matchFunctionName(StringMatcher::Operation operation, StringMatcher::Options options)
{
    for (const auto& [candidate, name] : matchOperations) {
        if (candidate == operation)
            return QString::fromLatin1(name) + optionsSuffix(options);
    }
    // Reached for an operation without a registered function.
    throw NotExpressible();
}

QString foldFunctionName(StringMatcher::Options options)
{
    return QStringLiteral("orvella_fold") + optionsSuffix(options);
}

QString textOf(sqlite3_value* value)
{
    // The byte length is passed along, so text with an embedded zero character is not cut short.
    // Callers make sure first that the value is text.
    return QString::fromUtf8(reinterpret_cast<const char*>(sqlite3_value_text(value)), sqlite3_value_bytes(value));
}

// orvella_<operation>[_c|_d|_cd](text, pattern): 1 when the text matches, 0 otherwise and for anything but text.
// The prepared matcher is kept with a constant pattern for the whole statement.
void matchFunction(sqlite3_context* context, int, sqlite3_value** arguments)
{
    // NULL also gives 0 here, never NULL, so string matches hold under NOT without a COALESCE.
    if (sqlite3_value_type(arguments[0]) != SQLITE_TEXT || sqlite3_value_type(arguments[1]) != SQLITE_TEXT) {
        sqlite3_result_int(context, 0);
        return;
    }
    const auto* function = static_cast<const MatchFunction*>(sqlite3_user_data(context));
    // SQLite keeps this data only while the pattern argument is constant. For a pattern read from
    // a column it is normally null, and a matcher is built for the row.
    auto* matcher = static_cast<StringMatcher*>(sqlite3_get_auxdata(context, 1));
    // Owns a newly built matcher until SQLite takes it over; `matcher` itself only borrows.
    std::unique_ptr<StringMatcher> prepared;
    if (!matcher) {
        prepared = std::make_unique<StringMatcher>(function->operation, textOf(arguments[1]), function->options);
        matcher = prepared.get();
    }
    // The match must come before the hand-over below, because sqlite3_set_auxdata may destroy the
    // matcher at once.
    sqlite3_result_int(context, matcher->matches(textOf(arguments[0])) ? 1 : 0);
    if (prepared)
        sqlite3_set_auxdata(context, 1, prepared.release(),
                            [](void* kept) { delete static_cast<StringMatcher*>(kept); });
}

// orvella_fold_c|_d|_cd(value): text in the form it compares in under the options; other values unchanged.
void foldFunction(sqlite3_context* context, int, sqlite3_value** arguments)
{
    // NULL stays NULL, so IS and the ordering operators still see an unset column as unset.
    if (sqlite3_value_type(arguments[0]) != SQLITE_TEXT) {
        sqlite3_result_value(context, arguments[0]);
        return;
    }
    const auto* options = static_cast<const StringMatcher::Options*>(sqlite3_user_data(context));
    const QByteArray folded = StringMatcher::fold(textOf(arguments[0]), *options).toUtf8();
    // SQLITE_TRANSIENT makes SQLite copy the bytes, which is needed because `folded` is gone when
    // this function returns.
    sqlite3_result_text(context, folded.constData(), static_cast<int>(folded.size()), SQLITE_TRANSIENT);
}

QString orderingText(Operator op)
{
    switch (op) {
    case Operator::Less:
        return QStringLiteral(" < ");
    case Operator::LessOrEqual:
        return QStringLiteral(" <= ");
    case Operator::Greater:
        return QStringLiteral(" > ");
    // Stands for >=; ordering() is called with the four ordering operators only.
    default:
        return QStringLiteral(" >= ");
    }
}

// `a < b` read from the other side: `b > a`.
Operator mirrored(Operator op)
{
    switch (op) {
    case Operator::Less:
        return Operator::Greater;
    case Operator::LessOrEqual:
        return Operator::GreaterOrEqual;
    case Operator::Greater:
        return Operator::Less;
    case Operator::GreaterOrEqual:
        return Operator::LessOrEqual;
    // Equality and inequality read the same from both sides.
    default:
        return op;
    }
}

} // namespace

// Appends text and bindings together. Placeholders are matched by position, so the nth "?" must
// always belong to the nth binding.
PredicateSqlTranslator::Sql& PredicateSqlTranslator::Sql::operator+=(const Sql& other)
{
    text += other.text;
    bindings += other.bindings;
    return *this;
}

// For text without placeholders. Whoever adds a "?" this way must append its binding as well, as
// equality() does for a record key.
PredicateSqlTranslator::Sql& PredicateSqlTranslator::Sql::operator+=(const QString& other)
{
    text += other;
    return *this;
}

PredicateSqlTranslator::PredicateSqlTranslator(const EntityDescription& entity)
    : m_root{&entity, QStringLiteral("t0"), {}, {}}
{}

std::optional<SqlFragment> PredicateSqlTranslator::translate(const PredicateNode& root, const EntityDescription& entity)
{
    try {
        PredicateSqlTranslator translator(entity);
        // This has to run before the joins are read, since translating the nodes is what collects
        // them. The top level need not be strict: WHERE drops a row for NULL just as for 0.
        const Sql where = translator.node(root, false);
        return SqlFragment{translator.m_root.joins.join(QLatin1Char(' ')), where.text, where.bindings};
    } catch (const NotExpressible&) {
        return std::nullopt;
    }
}

void PredicateSqlTranslator::registerFunctions(SQLite::Database& database)
{
    for (const MatchFunction& function : matchFunctions()) {
        const QByteArray name = matchFunctionName(function.operation, function.options).toLatin1();
        // Two arguments, and deterministic, so SQLite may reuse results for equal input. The cast
        // only fits the untyped user data parameter; the callback reads it back as const.
        database.createFunction(name.constData(), 2, true, const_cast<MatchFunction*>(&function), matchFunction);
    }
    for (const StringMatcher::Options& options : optionSets) {
        // Without options nothing is folded, and folded() never asks for such a function.
        if (!options)
            continue;
        const QByteArray name = foldFunctionName(options).toLatin1();
        database.createFunction(name.constData(), 1, true, const_cast<StringMatcher::Options*>(&options), foldFunction);
    }
}

// `strict` asks for 0 or 1 where SQL would give NULL, which is needed under NOT: NOT NULL is NULL, where memory
// turns a false comparison into true.
PredicateSqlTranslator::Sql PredicateSqlTranslator::node(const PredicateNode& node, bool strict)
{
    switch (node.kind()) {
    case PredicateNode::Kind::True:
        return {QStringLiteral("1"), {}};
    case PredicateNode::Kind::False:
        return {QStringLiteral("0"), {}};
    case PredicateNode::Kind::Not: {
        Sql sql{QStringLiteral("NOT ("), {}};
        // Strictness stays on for everything below. With a NULL in column a, NOT (a < 5) becomes
        // NOT (COALESCE(a < ?, 0)), which is NOT 0 and so selects the row; without it the result
        // would be NULL and the row would be lost.
        sql += this->node(*node.children().first(), true);
        return sql += QStringLiteral(")");
    }
    case PredicateNode::Kind::Comparison:
        return comparison(node.comparison(), strict);
    case PredicateNode::Kind::And:
    case PredicateNode::Kind::Or:
        break;
    }
    const QString separator =
        node.kind() == PredicateNode::Kind::And ? QStringLiteral(" AND ") : QStringLiteral(" OR ");
    Sql sql;
    // Each child gets parentheses, so an OR inside an AND keeps its grouping: "(x) AND ((y) OR
    // (z))".
    for (const PredicateNode::Pointer& child : node.children()) {
        if (!sql.text.isEmpty())
            sql += separator;
        sql += QStringLiteral("(");
        sql += this->node(*child, strict);
        sql += QStringLiteral(")");
    }
    return sql;
}

PredicateSqlTranslator::Sql PredicateSqlTranslator::comparison(const PredicateComparison& comparison, bool strict)
{
    // With no column on either side the answer is the same for each row, so it is worked out in
    // memory now.
    if (comparison.left().isConstant() && comparison.right().isConstant())
        return {comparison.evaluate(QVariant()) ? QStringLiteral("1") : QStringLiteral("0"), {}};
    // Strictness is not passed on because EXISTS yields 0 or 1, never NULL.
    if (comparison.modifier() != PredicateComparison::Modifier::Direct)
        return modified(comparison);
    return compare(operand(comparison.left(), m_root), comparison, strict);
}

// ANY/ALL/NONE over a to-many: its members are the rows of the destination whose inverse to-one points here.
PredicateSqlTranslator::Sql PredicateSqlTranslator::modified(const PredicateComparison& comparison)
{
    if (comparison.left().kind() != PredicateExpression::Kind::KeyPath)
        throw NotExpressible();
    const QStringList components = comparison.left().path().split(QLatin1Char('.'));
    // Follows the path up to its to-many. For "team.members.name", with team a to-one and members
    // a to-many, it joins team and stops at index 1, leaving "name" to be read from each member.
    const Position owner = followToOnes(components, components.size(), m_root);
    // When the whole path consists of to-ones the index equals the size, and there is no to-many
    // to look into.
    const RelationshipDescription* relationship =
        owner.index < components.size() ? owner.entity->relationship(components.at(owner.index)) : nullptr;
    const EntityDescription* destination = relationship ? owner.entity->destinationEntity(*relationship) : nullptr;
    const RelationshipDescription* inverse = destination ? owner.entity->inverseRelationship(*relationship) : nullptr;
    // Members are found through the inverse's column in their own table, so the inverse must exist
    // and be a to-one.
    if (!inverse || !relationship->toMany || inverse->toMany)
        throw NotExpressible();

    // Members get a scope of their own, so that joins needed to read them go inside the subquery
    // and not into the outer query.
    Scope members{destination, newAlias(), {}, {}};
    const QString rest = components.mid(owner.index + 1).join(QLatin1Char('.'));
    // ALL is written as "no member fails the test". The test then stands under NOT and must be
    // strict, or a member with NULL would not count as failing. With no members ANY is 0, while
    // ALL and NONE are 1.
    const bool all = comparison.modifier() == PredicateComparison::Modifier::All;
    // Must come before the joins below are written out, because resolving the rest of the path is
    // what adds them. An empty rest compares the member itself.
    const Sql test = compare(rest.isEmpty() ? rowOf(members) : column(rest, members), comparison, all);

    Sql sql{comparison.modifier() == PredicateComparison::Modifier::Any ? QStringLiteral("EXISTS (")
                                                                        : QStringLiteral("NOT EXISTS ("),
            {}};
    sql += QStringLiteral("SELECT 1 FROM ") + EntityLayout::quoted(destination->tableName()) + QLatin1Char(' ') +
           members.alias;
    for (const QString& memberJoin : members.joins)
        sql += QLatin1Char(' ') + memberJoin;
    // Ties the members to the outer row. If a to-one on the way is unset, the owner's key is NULL,
    // the equality never holds, and the to-many counts as empty.
    sql += QStringLiteral(" WHERE ") + columnOf(members.alias, inverse->name) + QStringLiteral(" = ") +
           columnOf(owner.alias, EntityDescription::primaryKeyColumn) +
           (all ? QStringLiteral(" AND NOT (") : QStringLiteral(" AND ("));
    sql += test;
    return sql += QStringLiteral("))");
}

PredicateSqlTranslator::Sql PredicateSqlTranslator::compare(Operand left, const PredicateComparison& comparison,
                                                            bool strict)
{
    Operator op = comparison.op();
    const StringMatcher::Options options = comparison.options();
    if (op == Operator::In || op == Operator::Between) {
        // The list or the bounds must be known now, since the SQL depends on how many elements
        // there are and of which kinds.
        if (!comparison.right().isConstant())
            throw NotExpressible();
        const QVariant collection = comparison.right().evaluate(QVariant());
        return op == Operator::In ? membership(left, collection, options, strict)
                                  : between(left, collection, options, strict);
    }
    // The right side is read from the root row even when the left side belongs to a member of a
    // to-many.
    Operand right = operand(comparison.right(), m_root);
    // Puts a constant on the right, so `5 < a` becomes `a > 5` and equality() has to look for
    // constants on one side only. String operators are left alone because text and pattern are not
    // interchangeable.
    if (left.constant && !right.constant && !PredicateComparison::isStringOperator(op)) {
        std::swap(left, right);
        op = mirrored(op);
    }
    switch (op) {
    case Operator::Equal:
    case Operator::NotEqual:
        return equality(left, op == Operator::Equal, right, options);
    case Operator::Less:
    case Operator::LessOrEqual:
    case Operator::Greater:
    case Operator::GreaterOrEqual:
        return ordering(left, op, right, options, strict);
    default:
        return stringMatch(left, op, right, options);
    }
}

PredicateSqlTranslator::Sql PredicateSqlTranslator::equality(const Operand& left, bool equal, const Operand& right,
                                                             StringMatcher::Options options)
{
    // IS treats NULL as an ordinary value and never yields NULL itself, so null equals null as in
    // memory and no strict form is needed.
    const QString is = equal ? QStringLiteral(" IS ") : QStringLiteral(" IS NOT ");
    // The answer when the two sides cannot be equal: 0 for ==, and 1 for !=, also where the column
    // is NULL.
    const Sql never{equal ? QStringLiteral("0") : QStringLiteral("1"), {}};
    if (right.kind == Kind::Null)
        return {left.sql.text + is + QStringLiteral("NULL"), left.sql.bindings};
    if (left.kind != right.kind) {
        // A column holds null or values of its own kind, never equal to a value of another kind.
        if (right.constant)
            return never;
        // Two columns of different kinds may still both be null in some row, so no fixed answer
        // would be right.
        throw NotExpressible();
    }
    Sql sql = left.sql;
    if (left.kind == Kind::Record) {
        if (!right.constant) {
            // Keys are comparable only within one entity; equal numbers from two entities do not
            // mean the same record.
            if (left.recordEntity != right.recordEntity)
                throw NotExpressible();
            sql += is;
            return sql += right.sql;
        }
        const std::optional<qint64> key = rowKeyOf(*right.constant, left.recordEntity);
        // A record without a usable key equals no row, so == is false and != is true throughout.
        if (!key)
            return never;
        sql += is + QLatin1Char('?');
        sql.bindings.append(*key);
        return sql;
    }
    if (!isScalar(left.kind))
        throw NotExpressible();
    // Both sides are folded the same way, so under [c] a stored "Anna" can equal the constant
    // "ANNA".
    sql = folded(left, options).sql;
    sql += is;
    return sql += folded(right, options).sql;
}

PredicateSqlTranslator::Sql PredicateSqlTranslator::ordering(const Operand& left, Operator op, const Operand& right,
                                                             StringMatcher::Options options, bool strict)
{
    // Serves all four operators, since null and mixed kinds have no order: neither < nor >= holds.
    const Sql never{QStringLiteral("0"), {}};
    if (left.kind == Kind::Null || right.kind == Kind::Null)
        return never;
    if (left.kind != right.kind) {
        if (left.constant || right.constant)
            return never;
        throw NotExpressible();
    }
    // Records and collections have no order that SQL could reproduce.
    if (!isScalar(left.kind))
        throw NotExpressible();
    // A NULL column makes the comparison NULL; the COALESCE turns that into 0 where the caller
    // needs a definite answer.
    Sql sql{strict ? QStringLiteral("COALESCE(") : QString(), {}};
    sql += folded(left, options).sql;
    sql += orderingText(op);
    sql += folded(right, options).sql;
    if (strict)
        sql += QStringLiteral(", 0)");
    return sql;
}

PredicateSqlTranslator::Sql PredicateSqlTranslator::stringMatch(const Operand& text, Operator op,
                                                                const Operand& pattern, StringMatcher::Options options)
{
    // No SQL function is registered for regular expressions.
    if (op == Operator::Matches)
        throw NotExpressible();
    // Memory gives false unless both sides are strings; a column of another type never holds one.
    if (text.kind != Kind::String || pattern.kind != Kind::String)
        return {QStringLiteral("0"), {}};
    // The options travel in the function name, so the operands are passed unfolded. The pattern
    // must stay the second argument, because matchFunction keeps its prepared matcher there.
    Sql sql{matchFunctionName(PredicateComparison::stringOperation(op), options) + QLatin1Char('('), {}};
    sql += text.sql;
    sql += QStringLiteral(", ");
    sql += pattern.sql;
    return sql += QStringLiteral(")");
}

PredicateSqlTranslator::Sql PredicateSqlTranslator::membership(const Operand& left, const QVariant& collection,
                                                               StringMatcher::Options options, bool strict)
{
    // `a IN 'abc'` asks whether the string contains a, so the sides change roles: the constant is
    // the text and the left side becomes the pattern.
    if (StoreValue::kind(collection) == Kind::String)
        return stringMatch(constantOperand(collection), Operator::Contains, left, options);
    if (!isScalar(left.kind) && left.kind != Kind::Record)
        throw NotExpressible();
    // Null is tracked apart from the list because SQL's `a IN (NULL)` is never true, not even
    // where a is NULL.
    bool withNull = false;
    QVariantList keys;
    for (const QVariant& element : StoreValue::elements(collection).value_or(QVariantList())) {
        const Kind kind = StoreValue::kind(element);
        if (kind == Kind::Null) {
            withNull = true;
        } else if (kind == left.kind && kind == Kind::Record) {
            // A record that no stored row can be is left out, as it could match nothing.
            if (const std::optional<qint64> key = rowKeyOf(element, left.recordEntity))
                keys.append(*key);
        } else if (kind == left.kind) {
            // Elements are folded like the column, one binding each. Elements of another kind fall
            // through all the branches and are dropped, since the column cannot equal them.
            keys.append(folded(constantOperand(element), options).sql.bindings);
        }
    }
    // At most two parts: the list and the null test. For a number column, `a IN {1, nil, 'x'}`
    // becomes `(a IN (?) OR a IS NULL)` with 1 bound, as 'x' is of another kind.
    QList<Sql> alternatives;
    if (!keys.isEmpty()) {
        QStringList marks(keys.size(), QStringLiteral("?"));
        Sql in{strict ? QStringLiteral("COALESCE(") : QString(), {}};
        in += folded(left, options).sql;
        in += QStringLiteral(" IN (") + marks.join(QStringLiteral(", ")) + QLatin1Char(')');
        // The marks follow the left side in the text, so their values follow its bindings.
        in.bindings += keys;
        if (strict)
            in += QStringLiteral(", 0)");
        alternatives.append(in);
    }
    // IS NULL yields 0 or 1 by itself and needs no COALESCE.
    if (withNull)
        alternatives.append({left.sql.text + QStringLiteral(" IS NULL"), left.sql.bindings});
    // An empty list, or one with no element that could match, selects nothing.
    if (alternatives.isEmpty())
        return {QStringLiteral("0"), {}};
    if (alternatives.size() == 1)
        return alternatives.first();
    Sql sql{QStringLiteral("("), {}};
    sql += alternatives.at(0);
    sql += QStringLiteral(" OR ");
    sql += alternatives.at(1);
    return sql += QStringLiteral(")");
}

// Both bounds are included: `a BETWEEN {1, 5}` becomes `(a >= ? AND a <= ?)` with 1 and 5 bound.
// Reversed bounds such as {5, 1} match nothing, and a null bound or one of another kind makes its
// half 0.
PredicateSqlTranslator::Sql PredicateSqlTranslator::between(const Operand& left, const QVariant& bounds,
                                                            StringMatcher::Options options, bool strict)
{
    const QVariantList limits = StoreValue::elements(bounds).value_or(QVariantList());
    // The parser refuses such bounds, but a tree built through the node factories may still hold
    // them.
    if (limits.size() != 2)
        return {QStringLiteral("0"), {}};
    Sql sql{QStringLiteral("("), {}};
    sql += ordering(left, Operator::GreaterOrEqual, constantOperand(limits.at(0)), options, strict);
    sql += QStringLiteral(" AND ");
    sql += ordering(left, Operator::LessOrEqual, constantOperand(limits.at(1)), options, strict);
    return sql += QStringLiteral(")");
}

// Only scalars get SQL text. For null, records and collections the text stays empty, so callers
// must settle these by kind before they use it. The raw value is kept for folding and for looking
// up a record's key.
PredicateSqlTranslator::Operand PredicateSqlTranslator::constantOperand(const QVariant& value)
{
    Operand constant{{}, StoreValue::kind(value), nullptr, value};
    if (isScalar(constant.kind))
        constant.sql = {QStringLiteral("?"), {encode(value)}};
    return constant;
}

// Under [c]/[d] a string column reads through the fold function and a string constant is folded here.
PredicateSqlTranslator::Operand PredicateSqlTranslator::folded(const Operand& operand, StringMatcher::Options options)
{
    if (!options || operand.kind != Kind::String)
        return operand;
    // Folding the constant once here saves a function call for each row; the result is bound like
    // any other string.
    if (operand.constant)
        return constantOperand(StringMatcher::fold(operand.constant->toString(), options));
    // Works on a copy, so the caller's operand stays usable without folding, as the IS NULL test
    // in membership() needs.
    Operand column = operand;
    column.sql.text = foldFunctionName(options) + QLatin1Char('(') + operand.sql.text + QLatin1Char(')');
    return column;
}

PredicateSqlTranslator::Operand PredicateSqlTranslator::operand(const PredicateExpression& expression, Scope& scope)
{
    if (expression.isConstant())
        return constantOperand(expression.evaluate(QVariant()));
    switch (expression.kind()) {
    case PredicateExpression::Kind::KeyPath:
        return column(expression.path(), scope);
    case PredicateExpression::Kind::Self:
        return rowOf(scope);
    // Covers aggregates whose elements depend on the row.
    default:
        throw NotExpressible();
    }
}

// The row itself, as a record: its primary key.
PredicateSqlTranslator::Operand PredicateSqlTranslator::rowOf(const Scope& scope)
{
    // A to-one column stores the primary key of its destination, so a row given this way can be
    // compared directly with such a column.
    return {{columnOf(scope.alias, EntityDescription::primaryKeyColumn), {}}, Kind::Record, scope.entity, std::nullopt};
}

// A key path of stored attributes and to-one relationships; each to-one on the way is a LEFT JOIN, so an unset
// one gives NULL as memory gives null.
PredicateSqlTranslator::Operand PredicateSqlTranslator::column(const QString& path, Scope& scope)
{
    const QStringList components = path.split(QLatin1Char('.'));
    const Position last = followToOnes(components, components.size() - 1, scope);
    // Something before the last component is a to-many, an attribute or an unknown name, and no
    // single column can stand for that.
    if (last.index != components.size() - 1)
        throw NotExpressible();
    const QString& name = components.last();
    if (const AttributeDescription* attribute = last.entity->attribute(name)) {
        // A transient attribute has no stored column to read.
        if (attribute->transient)
            throw NotExpressible();
        return {{columnOf(last.alias, name), {}}, kindOf(attribute->type), nullptr, std::nullopt};
    }
    const RelationshipDescription* relationship = last.entity->relationship(name);
    // A to-one at the end of the path is read from the column that refers to its destination, so
    // comparing it with a record needs no further join.
    const EntityDescription* destination = relationship ? last.entity->destinationEntity(*relationship) : nullptr;
    if (!destination || relationship->toMany)
        throw NotExpressible();
    return {{columnOf(last.alias, name), {}}, Kind::Record, destination, std::nullopt};
}

// Joins the to-ones the components start with, before `end`; stops early at a component that is no to-one.
PredicateSqlTranslator::Position PredicateSqlTranslator::followToOnes(const QStringList& components, qsizetype end,
                                                                      Scope& scope)
{
    // The returned index tells how many components were followed; callers compare it with the
    // length they expected. Alias and entity are those of the last row reached.
    Position position{scope.entity, scope.alias, 0};
    for (; position.index < end; ++position.index) {
        const QString& name = components.at(position.index);
        const RelationshipDescription* relationship = position.entity->relationship(name);
        const EntityDescription* destination =
            relationship ? position.entity->destinationEntity(*relationship) : nullptr;
        if (!destination || relationship->toMany)
            break;
        // The path so far identifies the join: "a.b.c" gives "a", then "a.b". Two paths to the
        // same entity through different relationships therefore stay separate.
        const QString prefix = components.mid(0, position.index + 1).join(QLatin1Char('.'));
        position.alias = join(scope, prefix, position.alias, *relationship, *destination);
        position.entity = destination;
    }
    return position;
}

QString PredicateSqlTranslator::join(Scope& scope, const QString& prefix, const QString& fromAlias,
                                     const RelationshipDescription& relationship, const EntityDescription& destination)
{
    // Comparisons that pass through the same to-one share a single join within a scope.
    if (const auto found = scope.joinAliases.constFind(prefix); found != scope.joinAliases.constEnd())
        return *found;
    const QString alias = newAlias();
    // The join is on the destination's primary key, so it adds at most one match and never repeats
    // a row. Joins are appended in path order, so `fromAlias` is already defined when it is used.
    scope.joins.append(QStringLiteral("LEFT JOIN ") + EntityLayout::quoted(destination.tableName()) + QLatin1Char(' ') +
                       alias + QStringLiteral(" ON ") + columnOf(alias, EntityDescription::primaryKeyColumn) +
                       QStringLiteral(" = ") + columnOf(fromAlias, relationship.name));
    scope.joinAliases.insert(prefix, alias);
    return alias;
}

QString PredicateSqlTranslator::newAlias()
{
    // One counter serves the root and the member scopes, so a subquery never hides an alias of the
    // outer query that it refers to.
    return QStringLiteral("t%1").arg(++m_aliasCount);
}

} // namespace store
