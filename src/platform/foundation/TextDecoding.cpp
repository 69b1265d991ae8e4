#include "platform/foundation/TextDecoding.h"

#include <QStringDecoder>

namespace {

// Stateless: a sequence cut off at the end of the input is an error rather than kept for more input.
bool decodesCleanly(QByteArrayView bytes, QString* text = nullptr)
{
    QStringDecoder decoder(QStringConverter::Utf8, QStringConverter::Flag::Stateless);
    QString decoded = decoder.decode(bytes);
    if (text)
        *text = std::move(decoded);
    return !decoder.hasError();
}

// A line feed byte never occurs inside a multi-byte UTF-8 sequence, so each line can be checked on its own.
int lineOfFirstInvalidByte(QByteArrayView bytes)
{
    int line = 1;
    qsizetype start = 0;
    while (start <= bytes.size()) {
        qsizetype end = bytes.indexOf('\n', start);
        if (end < 0)
            end = bytes.size();
        if (!decodesCleanly(bytes.sliced(start, end - start)))
            return line;
        ++line;
        start = end + 1;
    }
    return 0;
}

} // namespace

std::optional<QString> TextDecoding::decodeUtf8(const QByteArray& bytes, int* badLine)
{
    QString text;
    if (decodesCleanly(bytes, &text))
        return text;
    if (badLine)
        *badLine = lineOfFirstInvalidByte(bytes);
    return std::nullopt;
}
