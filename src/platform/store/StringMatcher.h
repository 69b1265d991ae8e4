#pragma once

#include <QFlags>
#include <QList>
#include <QRegularExpression>
#include <QString>

namespace store {

// The string operators of predicates. Evaluation in memory and the SQL functions registered for fetches both
// use this class, so both give the same answer.
class StringMatcher
{
public:
    enum class Operation
    {
        Like,
        Contains,
        BeginsWith,
        EndsWith,
        Matches
    };

    enum Option
    {
        CaseInsensitive = 0x1,      // [c]
        DiacriticInsensitive = 0x2, // [d]
    };
    Q_DECLARE_FLAGS(Options, Option)

    StringMatcher(Operation operation, const QString& pattern, Options options);

    bool matches(const QString& text) const;

    // The form in which text is compared under options: [d] decomposes (NFD) and drops combining marks, [c]
    // folds case after composing (NFC), so canonically equivalent spellings are alike under either option.
    static QString fold(const QString& text, Options options);
    // An empty string when the MATCHES pattern is a valid regular expression, else what is wrong with it.
    static QString regularExpressionError(const QString& pattern);

private:
    bool matchesLike(const QString& folded) const;

    Operation m_operation;
    Options m_options;
    QString m_pattern;
    QList<uint> m_likePattern;
    bool m_likeIsLiteral = false; // a LIKE pattern without * or ?: the same as equality
    bool m_likePatternHasSurrogates = false;
    QRegularExpression m_expression; // MATCHES, compiled once
};

} // namespace store

Q_DECLARE_OPERATORS_FOR_FLAGS(store::StringMatcher::Options)
