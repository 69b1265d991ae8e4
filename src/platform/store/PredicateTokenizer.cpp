/*
 * Cuts a predicate format into typed tokens in one pass from left to right, moving a single
 * position that the readers share. tokenize() calls next() until it gives the End token; next()
 * skips white space, looks at one or two characters and hands over to the reader for that kind of
 * token. A reader remembers where it started, moves the position past its text and then calls
 * make(), which works out the length from the two. Errors go through fail(), which throws, so a
 * caller gets the full list or nothing.
 */
#include "platform/store/PredicateTokenizer.h"

#include "platform/store/PredicateError.h"

#include <QSet>
#include <QStringList>

#include <algorithm>

namespace store {

namespace {

// Entries must be in capitals, because isKeyword() converts the word to capitals before the
// lookup.
const QSet<QString>& keywords()
{
    static const QSet<QString> words = {
        QStringLiteral("AND"),
        QStringLiteral("OR"),
        QStringLiteral("NOT"),
        QStringLiteral("ANY"),
        QStringLiteral("SOME"),
        QStringLiteral("ALL"),
        QStringLiteral("NONE"),
        QStringLiteral("IN"),
        QStringLiteral("LIKE"),
        QStringLiteral("CONTAINS"),
        QStringLiteral("BEGINSWITH"),
        QStringLiteral("ENDSWITH"),
        QStringLiteral("MATCHES"),
        QStringLiteral("BETWEEN"),
        QStringLiteral("SELF"),
        QStringLiteral("NIL"),
        QStringLiteral("NULL"),
        QStringLiteral("YES"),
        QStringLiteral("NO"),
        QStringLiteral("TRUE"),
        QStringLiteral("FALSE"),
        QStringLiteral("TRUEPREDICATE"),
        QStringLiteral("FALSEPREDICATE"),
    };
    return words;
}

// ASCII digits only. A digit of another script directly after a number still counts for
// continuesIdentifier(), so readNumber() rejects it as malformed.
bool isDigit(QChar character)
{
    return character >= QLatin1Char('0') && character <= QLatin1Char('9');
}

bool startsIdentifier(QChar character)
{
    return character.isLetter() || character == QLatin1Char('_');
}

bool continuesIdentifier(QChar character)
{
    return character.isLetterOrNumber() || character == QLatin1Char('_');
}

} // namespace

// Keeps a reference to the format, not a copy, so the format must outlive the tokenizer;
// tokenize() uses it only within its own call.
PredicateTokenizer::PredicateTokenizer(const QString& format)
    : m_format(format)
{}

QList<PredicateTokenizer::Token> PredicateTokenizer::tokenize(const QString& format)
{
    PredicateTokenizer tokenizer(format);
    QList<Token> tokens;
    do {
        tokens.append(tokenizer.next());
    } while (tokens.last().type != Token::Type::End);
    return tokens;
}

bool PredicateTokenizer::isKeyword(const QString& word)
{
    return keywords().contains(word.toUpper());
}

// Past the end this gives a null character, which belongs to no character class tested here. That
// lets the readers look ahead and loop without checking the length.
QChar PredicateTokenizer::peek(qsizetype ahead) const
{
    const qsizetype index = m_position + ahead;
    return index < m_format.size() ? m_format.at(index) : QChar();
}

// Call it only after the position has moved past the token, since the length is the distance from
// start to the current position.
PredicateTokenizer::Token PredicateTokenizer::make(Token::Type type, qsizetype start, QString text,
                                                   QVariant value) const
{
    return Token{type, std::move(text), std::move(value), start, m_position - start};
}

void PredicateTokenizer::fail(const QString& problem, qsizetype position) const
{
    throw PredicateError(problem, position, m_format);
}

PredicateTokenizer::Token PredicateTokenizer::next()
{
    while (peek().isSpace())
        ++m_position;
    const QChar character = peek();
    if (character.isNull())
        return make(Token::Type::End, m_position);
    if (startsIdentifier(character) || character == QLatin1Char('#') || character == QLatin1Char('@'))
        return readWord();
    // A minus sign belongs to a number only when a digit follows directly; otherwise it reaches
    // readSymbol(), which knows no minus and fails.
    if (isDigit(character) || (character == QLatin1Char('-') && isDigit(peek(1))))
        return readNumber();
    if (character == QLatin1Char('\'') || character == QLatin1Char('"'))
        return readString();
    if (character == QLatin1Char('%'))
        return readArgument();
    if (character == QLatin1Char('['))
        return readOptions();
    if (character == QLatin1Char('$'))
        fail(QStringLiteral("variables ($name) are not supported"), m_position);
    return readSymbol();
}

QString PredicateTokenizer::readIdentifier()
{
    const qsizetype start = m_position;
    while (continuesIdentifier(peek()))
        ++m_position;
    return m_format.mid(start, m_position - start);
}

// A key path is components joined by dots; a component is a word, `#word` (a word that would be a keyword) or
// an aggregate such as `@count`.
PredicateTokenizer::Token PredicateTokenizer::readWord()
{
    const qsizetype start = m_position;
    QStringList components;
    bool firstEscaped = false;
    while (true) {
        const bool escaped = peek() == QLatin1Char('#');
        const bool aggregate = peek() == QLatin1Char('@');
        if (escaped || aggregate)
            ++m_position;
        // Checked after the prefix is skipped, so a lone `#` or `@` fails here instead of giving
        // an empty component.
        if (!startsIdentifier(peek()))
            fail(QStringLiteral("expected a key"), m_position);
        const QString identifier = readIdentifier();
        components.append(aggregate ? QLatin1Char('@') + identifier : identifier);
        // Only an escape on the first component matters, since only that one is compared with the
        // keywords: `name.in` is a plain key path without any `#`.
        firstEscaped = firstEscaped || (escaped && components.size() == 1);
        const QChar afterDot = peek(1);
        // A dot is taken only if another component can start after it. In `name. ` the path ends
        // before the dot, which readSymbol() then refuses.
        if (peek() != QLatin1Char('.') ||
            !(startsIdentifier(afterDot) || afterDot == QLatin1Char('#') || afterDot == QLatin1Char('@')))
            break;
        ++m_position;
    }
    if (!firstEscaped && isKeyword(components.first())) {
        const QString keyword = components.first().toUpper();
        if (components.size() == 1)
            return make(Token::Type::Keyword, start, keyword);
        // `SELF.name` becomes the path `name`, while `#SELF.name` skips this branch and keeps both
        // components. `SELF` alone has already been returned as a keyword.
        if (keyword != QLatin1String("SELF"))
            fail(QStringLiteral("the keyword %1 cannot start a key path").arg(keyword), start);
        components.removeFirst();
    }
    return make(Token::Type::KeyPath, start, components.join(QLatin1Char('.')));
}

PredicateTokenizer::Token PredicateTokenizer::readNumber()
{
    const qsizetype start = m_position;
    bool decimal = false;
    if (peek() == QLatin1Char('-'))
        ++m_position;
    while (isDigit(peek()))
        ++m_position;
    // The dot is left in place unless a digit follows, so that `1.` is caught by the malformed
    // check below.
    if (peek() == QLatin1Char('.') && isDigit(peek(1))) {
        decimal = true;
        ++m_position;
        while (isDigit(peek()))
            ++m_position;
    }
    // The exponent is consumed only when it has digits: `2e-3` moves past the sign and the 3,
    // whereas in `2e` the `e` stays and makes the number malformed.
    if (peek() == QLatin1Char('e') || peek() == QLatin1Char('E')) {
        const qsizetype sign = (peek(1) == QLatin1Char('+') || peek(1) == QLatin1Char('-')) ? 1 : 0;
        if (isDigit(peek(1 + sign))) {
            decimal = true;
            m_position += 1 + sign;
            while (isDigit(peek()))
                ++m_position;
        }
    }
    // Refuses text glued to the number, such as `12ab` or `1.2.3`, which would otherwise split
    // into several tokens.
    if (continuesIdentifier(peek()) || peek() == QLatin1Char('.'))
        fail(QStringLiteral("malformed number"), start);
    const QString text = m_format.mid(start, m_position - start);
    bool ok = false;
    // `300` gives a 64-bit integer, `3e2` and `300.0` a double. The text includes the minus sign,
    // so the lowest 64-bit value can be read; an integer beyond the range fails and does not turn
    // into a double.
    const QVariant value = decimal ? QVariant(text.toDouble(&ok)) : QVariant(text.toLongLong(&ok));
    if (!ok)
        fail(QStringLiteral("number out of range"), start);
    return make(Token::Type::Literal, start, text, value);
}

PredicateTokenizer::Token PredicateTokenizer::readString()
{
    const qsizetype start = m_position;
    const QChar quote = peek();
    ++m_position;
    QString text;
    // Only the quote that opened the string closes it, so the other kind can stand inside without
    // an escape.
    while (peek() != quote) {
        const QChar character = peek();
        if (character.isNull())
            fail(QStringLiteral("unterminated string"), start);
        // `'100%%'` gives `100%`. A single percent sign falls through and is kept as it is.
        if (character == QLatin1Char('%') && peek(1) == QLatin1Char('%')) {
            text += character;
            m_position += 2;
            continue;
        }
        ++m_position;
        if (character != QLatin1Char('\\')) {
            text += character;
            continue;
        }
        // The position is already past the backslash; stepping back by one makes the error point
        // at it.
        const qsizetype escapeAt = m_position - 1;
        const QChar escaped = peek();
        ++m_position;
        switch (escaped.unicode()) {
        case 'n':
            text += QLatin1Char('\n');
            break;
        case 't':
            text += QLatin1Char('\t');
            break;
        case 'r':
            text += QLatin1Char('\r');
            break;
        case '\\':
        case '\'':
        case '"':
            text += escaped;
            break;
        case 'u': {
            const QString digits = m_format.mid(m_position, 4);
            const bool hexadecimal = std::all_of(digits.begin(), digits.end(), [](QChar digit) {
                return QStringLiteral("0123456789abcdefABCDEF").contains(digit);
            });
            // The length needs its own check: mid() returns fewer characters near the end of the
            // format, and all_of() is true for an empty range.
            if (digits.size() != 4 || !hexadecimal)
                fail(QStringLiteral("\\u needs four hexadecimal digits"), escapeAt);
            text += QChar(static_cast<char16_t>(digits.toUInt(nullptr, 16)));
            m_position += 4;
            break;
        }
        default:
            fail(QStringLiteral("unknown escape sequence"), escapeAt);
        }
    }
    ++m_position;
    // The content goes into the value and the text stays empty, so a quoted `'AND'` cannot be
    // mistaken for a keyword or symbol by its text.
    return make(Token::Type::Literal, start, {}, text);
}

// %@ any value, %d %i %ld %lld %u an integer, %f %lf a floating-point number, %K a key path.
PredicateTokenizer::Token PredicateTokenizer::readArgument()
{
    const qsizetype start = m_position;
    ++m_position;
    const QChar first = peek();
    if (first == QLatin1Char('@') || first == QLatin1Char('K')) {
        ++m_position;
        return make(Token::Type::Argument, start, first);
    }
    if (first == QLatin1Char('%'))
        fail(QStringLiteral("a literal percent sign (%%) can only stand inside a quoted string"), start);
    // Length modifiers carry no meaning here and are skipped in any number, so `%lld` and `%d`
    // both give `d`, and `%lf` gives `f`.
    while (peek() == QLatin1Char('l'))
        ++m_position;
    const QChar conversion = peek();
    ++m_position;
    if (conversion == QLatin1Char('d') || conversion == QLatin1Char('i') || conversion == QLatin1Char('u'))
        return make(Token::Type::Argument, start, QStringLiteral("d"));
    if (conversion == QLatin1Char('f'))
        return make(Token::Type::Argument, start, QStringLiteral("f"));
    fail(QStringLiteral("unknown format specifier"), start);
}

// Takes whatever stands before the next `]` without checking the letters. For `[cd]` the text is
// `cd` and the length 4, brackets included.
PredicateTokenizer::Token PredicateTokenizer::readOptions()
{
    const qsizetype start = m_position;
    const qsizetype end = m_format.indexOf(QLatin1Char(']'), start);
    if (end < 0)
        fail(QStringLiteral("unterminated options"), start);
    m_position = end + 1;
    return make(Token::Type::Options, start, m_format.mid(start + 1, end - start - 1));
}

PredicateTokenizer::Token PredicateTokenizer::readSymbol()
{
    // The first match wins, so two-character spellings must come before the one-character ones
    // they start with. With `=` ahead of `=<`, the latter would split into `==` and `<`.
    static const QList<std::pair<QString, QString>> symbols = {
        {QStringLiteral("=="), QStringLiteral("==")}, {QStringLiteral("=<"), QStringLiteral("<=")},
        {QStringLiteral("=>"), QStringLiteral(">=")}, {QStringLiteral("!="), QStringLiteral("!=")},
        {QStringLiteral("<>"), QStringLiteral("!=")}, {QStringLiteral("<="), QStringLiteral("<=")},
        {QStringLiteral(">="), QStringLiteral(">=")}, {QStringLiteral("&&"), QStringLiteral("&&")},
        {QStringLiteral("||"), QStringLiteral("||")}, {QStringLiteral("="), QStringLiteral("==")},
        {QStringLiteral("<"), QStringLiteral("<")},   {QStringLiteral(">"), QStringLiteral(">")},
        {QStringLiteral("!"), QStringLiteral("!")},   {QStringLiteral("("), QStringLiteral("(")},
        {QStringLiteral(")"), QStringLiteral(")")},   {QStringLiteral("{"), QStringLiteral("{")},
        {QStringLiteral("}"), QStringLiteral("}")},   {QStringLiteral(","), QStringLiteral(",")},
    };
    const qsizetype start = m_position;
    for (const auto& [spelling, symbol] : symbols) {
        if (QStringView(m_format).mid(start).startsWith(spelling)) {
            // Advances by the spelling as written, not by the symbol it stands for: `=` moves one
            // character although its text becomes `==`.
            m_position += spelling.size();
            return make(Token::Type::Symbol, start, symbol);
        }
    }
    fail(QStringLiteral("unexpected character '%1'").arg(peek()), start);
}

} // namespace store
