/*
 * Represents one operand of a comparison, which can give its value for an evaluated object and its
 * text form. The factory functions fill the fields that belong to their kind, and the other
 * methods switch on that kind. Aggregates hold further expressions, so evaluation, formatting and
 * the test for constancy recurse through them.
 */
#include "platform/store/PredicateExpression.h"

#include "platform/store/KeyValueCoding.h"
#include "platform/store/ManagedObject.h"
#include "platform/store/ObjectID.h"
#include "platform/store/PredicateTokenizer.h"
#include "platform/store/StoreValue.h"

#include <QDateTime>
#include <QStringList>

#include <algorithm>
#include <array>
#include <charconv>

namespace store {

namespace {

// Each character is escaped once in a single pass, so a"b becomes "a\"b" and the added backslash
// is not escaped again.
QString quoted(const QString& text)
{
    QString result = QStringLiteral("\"");
    for (const QChar character : text) {
        switch (character.unicode()) {
        case '"':
            result += QStringLiteral("\\\"");
            break;
        case '\\':
            result += QStringLiteral("\\\\");
            break;
        case '\n':
            result += QStringLiteral("\\n");
            break;
        case '\r':
            result += QStringLiteral("\\r");
            break;
        case '\t':
            result += QStringLiteral("\\t");
            break;
        default:
            result += character;
        }
    }
    return result + QLatin1Char('"');
}

// The shortest text that reads back as the same number.
template <typename Floating> QString shortestNumber(Floating number)
{
    // 64 characters are more than the shortest form of a float or double can take, so the
    // conversion cannot run out of room.
    std::array<char, 64> buffer;
    const auto [end, error] = std::to_chars(buffer.data(), buffer.data() + buffer.size(), number);
    return QString::fromLatin1(buffer.data(), end - buffer.data());
}

QString formatNumber(const QVariant& value)
{
    switch (value.metaType().id()) {
    case QMetaType::Bool:
        return value.toBool() ? QStringLiteral("YES") : QStringLiteral("NO");
    // Kept apart from Double: the float 0.1 is written as 0.1, but widened to double first it
    // would become 0.10000000149011612.
    case QMetaType::Float:
        return shortestNumber(value.toFloat());
    case QMetaType::Double:
        return shortestNumber(value.toDouble());
    // Read as unsigned, because values above the signed 64-bit maximum do not fit the default
    // branch.
    case QMetaType::UInt:
    case QMetaType::ULong:
    case QMetaType::ULongLong:
        return QString::number(value.toULongLong());
    default:
        return QString::number(value.toLongLong());
    }
}

QString braced(const QStringList& texts)
{
    return QLatin1Char('{') + texts.join(QStringLiteral(", ")) + QLatin1Char('}');
}

QString formatKeyPath(const QString& path)
{
    QStringList components = path.split(QLatin1Char('.'));
    for (QString& component : components) {
        // The mark keeps a key that is spelled like a keyword from being read as one: a component
        // IN is written #IN. Each component is checked alone.
        if (PredicateTokenizer::isKeyword(component))
            component.prepend(QLatin1Char('#'));
    }
    return components.join(QLatin1Char('.'));
}

} // namespace

PredicateExpression::PredicateExpression(Kind kind)
    : m_kind(kind)
{}

PredicateExpression PredicateExpression::constant(QVariant value)
{
    PredicateExpression expression(Kind::Constant);
    expression.m_constant = std::move(value);
    return expression;
}

PredicateExpression PredicateExpression::keyPath(QString path)
{
    PredicateExpression expression(Kind::KeyPath);
    // Must come before the move, which takes the text out of path. "name" is a single key;
    // "user.name", "@count" and an empty path are not.
    expression.m_singleKey = !path.isEmpty() && !path.contains(QLatin1Char('.')) && !path.startsWith(QLatin1Char('@'));
    expression.m_path = std::move(path);
    return expression;
}

PredicateExpression PredicateExpression::self()
{
    return PredicateExpression(Kind::Self);
}

PredicateExpression PredicateExpression::aggregate(QList<PredicateExpression> elements)
{
    PredicateExpression expression(Kind::Aggregate);
    expression.m_elements = std::move(elements);
    return expression;
}

bool PredicateExpression::isConstant() const
{
    switch (m_kind) {
    case Kind::Constant:
        return true;
    // {1, 2} is constant and {1, age} is not; an empty aggregate counts as constant.
    case Kind::Aggregate:
        return std::all_of(m_elements.begin(), m_elements.end(),
                           [](const PredicateExpression& element) { return element.isConstant(); });
    case Kind::KeyPath:
    case Kind::Self:
        break;
    }
    return false;
}

QVariant PredicateExpression::evaluate(const QVariant& self) const
{
    switch (m_kind) {
    case Kind::Constant:
        return m_constant;
    case Kind::Self:
        return self;
    case Kind::KeyPath:
        // The shortcut holds for a plain key on a record; a list, a plain value or a longer path
        // needs the general lookup.
        if (m_singleKey && StoreValue::kind(self) == StoreValue::Kind::Record)
            return StoreValue::record(self)->value(m_path);
        return KeyValueCoding::valueForKeyPath(self, m_path);
    // Elements are evaluated against the same object and keep their order, which BETWEEN {low,
    // high} relies on when its bounds are key paths.
    case Kind::Aggregate: {
        QVariantList values;
        for (const PredicateExpression& element : m_elements)
            values.append(element.evaluate(self));
        return values;
    }
    }
    return {};
}

QString PredicateExpression::predicateFormat() const
{
    switch (m_kind) {
    case Kind::Constant:
        return formatValue(m_constant);
    case Kind::Self:
        return QStringLiteral("SELF");
    case Kind::KeyPath:
        return formatKeyPath(m_path);
    case Kind::Aggregate: {
        QStringList texts;
        for (const PredicateExpression& element : m_elements)
            texts.append(element.predicateFormat());
        return braced(texts);
    }
    }
    return {};
}

QString PredicateExpression::formatValue(const QVariant& value)
{
    switch (StoreValue::kind(value)) {
    case StoreValue::Kind::Null:
        return QStringLiteral("nil");
    case StoreValue::Kind::Number:
        return formatNumber(value);
    case StoreValue::Kind::String:
        return quoted(value.toString());
    case StoreValue::Kind::Date:
        // Converted to UTC so that one moment has one text whatever its time zone: 10:00 at +02:00
        // is written with 08:00:00.000Z.
        return quoted(value.toDateTime().toUTC().toString(Qt::ISODateWithMs));
    case StoreValue::Kind::Binary:
        // Two hex digits per byte: the bytes 10 and 255 give <0aff>.
        return QLatin1Char('<') + QString::fromLatin1(value.toByteArray().toHex()) + QLatin1Char('>');
    case StoreValue::Kind::Record:
        return StoreValue::record(value)->objectID().uriRepresentation().toString();
    case StoreValue::Kind::List: {
        QStringList texts;
        // Dereferenced without a check, so elements() must return a list for every value whose
        // kind is List.
        const QVariantList elements = *StoreValue::elements(value);
        for (const QVariant& element : elements)
            texts.append(formatValue(element));
        return braced(texts);
    }
    case StoreValue::Kind::Other:
        break;
    }
    // Reached by kind Other alone; a type that QVariant cannot convert to a string is written as
    // empty quotes.
    return quoted(value.toString());
}

} // namespace store
