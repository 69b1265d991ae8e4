#include "platform/store/StringMatcher.h"

#include <QRegularExpression>

namespace store {

namespace {

// `*` matches any run of characters, `?` exactly one; characters are code points.
bool matchesLikePattern(const QList<uint>& text, const QList<uint>& pattern)
{
    qsizetype t = 0;
    qsizetype p = 0;
    qsizetype starAt = -1;
    qsizetype starText = 0;
    while (t < text.size()) {
        if (p < pattern.size() && pattern.at(p) == '*') {
            starAt = p++;
            starText = t;
        } else if (p < pattern.size() && (pattern.at(p) == '?' || pattern.at(p) == text.at(t))) {
            ++p;
            ++t;
        } else if (starAt >= 0) {
            p = starAt + 1;
            t = ++starText;
        } else {
            return false;
        }
    }
    while (p < pattern.size() && pattern.at(p) == '*')
        ++p;
    return p == pattern.size();
}

QRegularExpression regularExpression(const QString& pattern, StringMatcher::Options options)
{
    QRegularExpression::PatternOptions patternOptions = QRegularExpression::UseUnicodePropertiesOption;
    if (options & StringMatcher::CaseInsensitive)
        patternOptions |= QRegularExpression::CaseInsensitiveOption;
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
    if (operation == Operation::Like)
        m_likePattern = m_pattern.toUcs4();
}

bool StringMatcher::matches(const QString& text) const
{
    switch (m_operation) {
    case Operation::Like:
        return matchesLikePattern(fold(text, m_options).toUcs4(), m_likePattern);
    case Operation::Contains:
        return fold(text, m_options).contains(m_pattern);
    case Operation::BeginsWith:
        return fold(text, m_options).startsWith(m_pattern);
    case Operation::EndsWith:
        return fold(text, m_options).endsWith(m_pattern);
    case Operation::Matches:
        return regularExpression(m_pattern, m_options).match(fold(text, m_options & DiacriticInsensitive)).hasMatch();
    }
    return false;
}

QString StringMatcher::fold(const QString& text, Options options)
{
    if (!options)
        return text;
    QString folded;
    if (options & DiacriticInsensitive) {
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
    return expression.isValid() ? QString() : expression.errorString();
}

} // namespace store
