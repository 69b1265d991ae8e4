/*
 * Matches text against one prepared pattern for the operators LIKE, CONTAINS, BEGINSWITH, ENDSWITH
 * and MATCHES. The constructor folds the pattern once and derives what its operator needs: a code
 * point list and two flags for LIKE, a compiled expression for MATCHES. matches() then folds each
 * text the same way, so both sides are compared in one form, and hands LIKE on to a wildcard
 * matcher that works on UTF-16 units or on code points.
 */
#include "platform/store/StringMatcher.h"

#include <algorithm>

namespace store {

namespace {

// `*` matches any run of characters, `?` exactly one; characters are code points (Text and Pattern are lists of
// code points, or UTF-16 views of strings without surrogates, where each unit is one).
uint at(QStringView text, qsizetype index)
{
    return text[index].unicode();
}

uint at(const QList<uint>& codePoints, qsizetype index)
{
    return codePoints[index];
}

// Greedy matching that remembers just the latest `*`. For text "aab" and pattern "*ab", the star
// first takes nothing, "a" matches, then "b" fails against the second "a"; the star takes one more
// character and "ab" matches the rest.
template <typename Text, typename Pattern> bool matchesLikePattern(const Text& text, const Pattern& pattern)
{
    qsizetype t = 0;
    qsizetype p = 0;
    qsizetype starAt = -1;
    qsizetype starText = 0;
    while (t < qsizetype(text.size())) {
        if (p < qsizetype(pattern.size()) && at(pattern, p) == '*') {
            starAt = p++;
            starText = t;
        } else if (p < qsizetype(pattern.size()) && (at(pattern, p) == '?' || at(pattern, p) == at(text, t))) {
            ++p;
            ++t;
        } else if (starAt >= 0) {
            // Earlier stars need no second try: whatever they could take instead, the latest star
            // can take as well.
            p = starAt + 1;
            t = ++starText;
        } else {
            return false;
        }
    }
    // The text is used up, so what is left of the pattern must match nothing: "ab*" matches "ab",
    // "ab?" does not.
    while (p < qsizetype(pattern.size()) && at(pattern, p) == '*')
        ++p;
    return p == qsizetype(pattern.size());
}

bool hasSurrogates(QStringView text)
{
    return std::any_of(text.begin(), text.end(), [](QChar character) { return character.isSurrogate(); });
}

QRegularExpression regularExpression(const QString& pattern, StringMatcher::Options options)
{
    QRegularExpression::PatternOptions patternOptions = QRegularExpression::UseUnicodePropertiesOption;
    if (options & StringMatcher::CaseInsensitive)
        patternOptions |= QRegularExpression::CaseInsensitiveOption;
    // Anchoring makes the expression cover the whole text, also for alternatives: "a|b" does not
    // match "ab".
    return QRegularExpression(QRegularExpression::anchoredPattern(pattern), patternOptions);
}

} // namespace

StringMatcher::StringMatcher(Operation operation, const QString& pattern, Options options)
    : m_operation(operation)
    , m_options(options)
{
    // A regular expression folds case itself; folding its text would change escapes such as \S.
    m_pattern =
        operation == Operation::Matches ? fold(pattern, options & DiacriticInsensitive) : fold(pattern, options);
    if (operation == Operation::Like) {
        m_likePattern = m_pattern.toUcs4();
        m_likeIsLiteral = !m_pattern.contains(QLatin1Char('*')) && !m_pattern.contains(QLatin1Char('?'));
        m_likePatternHasSurrogates = hasSurrogates(m_pattern);
    } else if (operation == Operation::Matches) {
        m_expression = regularExpression(m_pattern, m_options);
    }
}

bool StringMatcher::matchesLike(const QString& folded) const
{
    if (m_likeIsLiteral)
        return folded == m_pattern;
    // Code points are UTF-16 units when neither side has a surrogate pair.
    if (!m_likePatternHasSurrogates && !hasSurrogates(folded))
        return matchesLikePattern(QStringView(folded), QStringView(m_pattern));
    // As code points, a character outside the BMP is one element, so `?` takes it whole and not
    // half of its surrogate pair.
    return matchesLikePattern(folded.toUcs4(), m_likePattern);
}

bool StringMatcher::matches(const QString& text) const
{
    switch (m_operation) {
    case Operation::Like:
        return matchesLike(fold(text, m_options));
    case Operation::Contains:
        return fold(text, m_options).contains(m_pattern);
    case Operation::BeginsWith:
        return fold(text, m_options).startsWith(m_pattern);
    case Operation::EndsWith:
        return fold(text, m_options).endsWith(m_pattern);
    case Operation::Matches:
        return m_expression.match(fold(text, m_options & DiacriticInsensitive)).hasMatch();
    }
    return false;
}

QString StringMatcher::fold(const QString& text, Options options)
{
    // Without options nothing is normalized: a composed "é" and "e" with a combining accent stay
    // different.
    if (!options)
        return text;
    QString folded;
    if (options & DiacriticInsensitive) {
        // NFD turns "é" into "e" and U+0301, and dropping the mark leaves "e". Going through UCS-4
        // lets isMark() see marks beyond U+FFFF as one code point.
        const QList<uint> codePoints = text.normalized(QString::NormalizationForm_D).toUcs4();
        QList<uint> kept;
        kept.reserve(codePoints.size());
        for (uint codePoint : codePoints) {
            if (!QChar::isMark(codePoint))
                kept.append(codePoint);
        }
        folded = QString::fromUcs4(reinterpret_cast<const char32_t*>(kept.constData()), kept.size());
    } else {
        folded = text.normalized(QString::NormalizationForm_C);
    }
    return options & CaseInsensitive ? folded.toCaseFolded() : folded;
}

QString StringMatcher::regularExpressionError(const QString& pattern)
{
    const QRegularExpression expression = regularExpression(pattern, {});
    // errorString() returns a text for a valid expression too, hence the test.
    return expression.isValid() ? QString() : expression.errorString();
}

} // namespace store
