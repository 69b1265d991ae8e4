#pragma once

#include <QList>
#include <QString>
#include <QVariant>

namespace store {

// Splits a predicate format into tokens. Words are case-insensitive keywords unless written with a leading `#`;
// dotted words are key paths (a leading `SELF.` is dropped). Quoted strings take backslash escapes, and `%%` in
// them stands for one percent sign.
class PredicateTokenizer
{
public:
    struct Token
    {
        enum class Type
        {
            End,
            KeyPath,  // text: the key path
            Keyword,  // text: the keyword in capitals
            Literal,  // value: the string or number
            Argument, // text: "@", "d", "f" or "K"
            Symbol,   // text: an operator or punctuation, "<>" given as "!=", "=" as "==", "=<" as "<=", "=>" as ">="
            Options,  // text: the letters between [ and ]
        };

        Type type = Type::End;
        QString text;
        QVariant value;
        qsizetype position = 0;
        qsizetype length = 0;

        bool is(Type wanted, QStringView wantedText) const { return type == wanted && text == wantedText; }
    };

    // Throws PredicateError.
    static QList<Token> tokenize(const QString& format);
    static bool isKeyword(const QString& word);

private:
    explicit PredicateTokenizer(const QString& format);

    Token next();
    Token readWord();
    Token readNumber();
    Token readString();
    Token readArgument();
    Token readOptions();
    Token readSymbol();
    QString readIdentifier();
    QChar peek(qsizetype ahead = 0) const;
    Token make(Token::Type type, qsizetype start, QString text = {}, QVariant value = {}) const;
    [[noreturn]] void fail(const QString& problem, qsizetype position) const;

    const QString& m_format;
    qsizetype m_position = 0;
};

} // namespace store
