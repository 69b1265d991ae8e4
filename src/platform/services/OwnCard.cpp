/*
 * Reads a name and a birthday out of a vCard file. The bytes are decoded, unfolded into logical
 * lines and split into name and value, and the value of N is cut further into components. parse()
 * skips all lines before BEGIN:VCARD, collects fields after it and returns at the first END:VCARD,
 * so nothing collected is handed out from a card without an end. A problem is reported through
 * `error` with a code of its own domain.
 */
#include "platform/services/OwnCard.h"

#include "platform/foundation/TextDecoding.h"
#include "platform/foundation/UserDefaults.h"

#include <QFile>
#include <QFileInfo>
#include <QStringList>

namespace {

const QString ownCardDomain = QStringLiteral("OwnCard");

enum ErrorCode
{
    Unreadable = 1,
    NotUtf8,
    NoCard,
};

void report(Error* error, ErrorCode code, const QString& description)
{
    if (error)
        *error = Error(ownCardDomain, code, description);
}

struct ContentLine
{
    QString name; // upper case, without a group prefix
    QString value;
};

// A line that starts with a blank or a tab continues the one before it, without that first character.
QStringList unfoldedLines(const QString& text)
{
    QStringList lines;
    for (QString line : text.split(u'\n')) {
        // The carriage return has to go before the next line is joined on, or it would end up
        // inside the value. "BDAY:1975\r\n -11-03" becomes "BDAY:1975-11-03".
        if (line.endsWith(u'\r'))
            line.chop(1);
        // A first line that starts with a blank has nothing to continue and stays a line of its
        // own.
        if (!lines.isEmpty() && (line.startsWith(u' ') || line.startsWith(u'\t')))
            lines.last().append(QStringView(line).mid(1));
        else
            lines.append(line);
    }
    return lines;
}

// "item1.N;CHARSET=UTF-8:value" -> {"N", "value"}; the name part ends at the first colon outside quotes.
std::optional<ContentLine> contentLine(const QString& line)
{
    // Quoted parameters may hold colons: in `N;X="a:b":Last;First` the value starts after the
    // second colon, giving "Last;First". A line without a colon outside quotes yields nothing, and
    // parse() passes over it.
    bool quoted = false;
    for (qsizetype i = 0; i < line.size(); ++i) {
        if (line[i] == u'"')
            quoted = !quoted;
        else if (line[i] == u':' && !quoted) {
            QString name = line.left(i).section(u';', 0, 0);
            // Section -1 is the piece after the last dot, so "item1.N" gives "N" and a name
            // without a dot stays whole.
            name = name.section(u'.', -1).trimmed().toUpper();
            return ContentLine{name, line.mid(i + 1)};
        }
    }
    return std::nullopt;
}

// The value's components split at unescaped semicolons, with "\\," "\\;" "\\n" "\\\\" resolved.
QStringList components(const QString& value)
{
    // Starting with one empty part means that even an empty value yields one component. "a\;b;c"
    // gives "a;b" and "c"; a backslash at the very end has nothing to escape and is kept.
    QStringList parts{QString()};
    for (qsizetype i = 0; i < value.size(); ++i) {
        const QChar c = value[i];
        if (c == u'\\' && i + 1 < value.size()) {
            const QChar next = value[++i];
            parts.last().append(next == u'n' || next == u'N' ? QChar(u'\n') : next);
        } else if (c == u';') {
            parts.append(QString());
        } else {
            parts.last().append(c);
        }
    }
    return parts;
}

std::optional<QString> nonEmpty(const QString& text)
{
    const QString trimmed = text.trimmed();
    if (trimmed.isEmpty())
        return std::nullopt;
    return trimmed;
}

// "1975-11-03", "19751103", either with a time after "T"; nothing for other forms (a birthday without a year).
std::optional<QDate> birthday(const QString& value)
{
    // A value without "T" is its own first section, so "19751103T120000Z" and "19751103" both
    // leave "19751103".
    const QString datePart = value.trimmed().section(u'T', 0, 0);
    for (const QString& format : {QStringLiteral("yyyy-MM-dd"), QStringLiteral("yyyyMMdd")}) {
        const QDate date = QDate::fromString(datePart, format);
        if (date.isValid())
            return date;
    }
    return std::nullopt;
}

void takeFormattedName(const QString& value, OwnCardDetails& details)
{
    // FN is one text, not a list, so semicolons that split it are put back and only the escapes
    // stay resolved. simplified() turns line breaks and runs of blanks into single blanks, so the
    // last blank parts two words: "Anna Maria Berg" gives "Anna Maria" and "Berg", a single word
    // only a first name.
    const QString name = components(value).join(u';').simplified();
    const qsizetype lastBlank = name.lastIndexOf(u' ');
    if (lastBlank < 0) {
        details.firstName = nonEmpty(name);
        return;
    }
    details.firstName = nonEmpty(name.left(lastBlank));
    details.lastName = nonEmpty(name.mid(lastBlank + 1));
}

} // namespace

std::optional<OwnCardDetails> OwnCard::read(UserDefaults& defaults, Error* error)
{
    const QString path = defaults.stringForKey(pathKey);
    // Neither case sets `*error`: having no card is a normal state.
    if (path.isEmpty() || !QFileInfo::exists(path))
        return std::nullopt;
    return readFile(path, error);
}

std::optional<OwnCardDetails> OwnCard::readFile(const QString& path, Error* error)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) {
        report(error, Unreadable, QStringLiteral("The card %1 cannot be read: %2").arg(path, file.errorString()));
        return std::nullopt;
    }
    return parse(file.readAll(), error);
}

std::optional<OwnCardDetails> OwnCard::parse(const QByteArray& bytes, Error* error)
{
    int badLine = 0;
    const std::optional<QString> text = TextDecoding::decodeUtf8(bytes, &badLine);
    if (!text) {
        report(error, NotUtf8, QStringLiteral("The card is not UTF-8 text (line %1).").arg(badLine));
        return std::nullopt;
    }

    bool inCard = false;
    OwnCardDetails details;
    std::optional<QString> formattedName;
    bool hasStructuredName = false;
    for (const QString& line : unfoldedLines(*text)) {
        const std::optional<ContentLine> content = contentLine(line);
        if (!content)
            continue;
        const QString value = content->value.trimmed();
        if (!inCard) {
            inCard = content->name == u"BEGIN" && value.compare(u"VCARD", Qt::CaseInsensitive) == 0;
            continue;
        }
        if (content->name == u"END" && value.compare(u"VCARD", Qt::CaseInsensitive) == 0) {
            // FN is used only here because N may come after it; the choice has to wait until the
            // whole card has been seen.
            if (!hasStructuredName && formattedName)
                takeFormattedName(*formattedName, details);
            return details;
        }
        if (content->name == u"N") {
            // The untrimmed, still escaped value goes in, and value() gives an empty text for a
            // part that does not exist, so "N:Berg" sets only the last name. A second N line
            // replaces the first.
            const QStringList parts = components(content->value);
            details.lastName = nonEmpty(parts.value(0));
            details.firstName = nonEmpty(parts.value(1));
            // "N:;;;;" has neither name, so the flag stays false and FN can step in.
            hasStructuredName = details.lastName || details.firstName;
        } else if (content->name == u"FN") {
            formattedName = content->value;
        } else if (content->name == u"BDAY") {
            // A date in another form leaves the birthday empty and does not fail the card.
            details.birthday = birthday(content->value);
        }
    }
    report(error, NoCard,
           inCard ? QStringLiteral("The card ends before its END:VCARD line.")
                  : QStringLiteral("The file holds no vCard (no BEGIN:VCARD line)."));
    return std::nullopt;
}
