#pragma once

#include <QByteArray>
#include <QString>

#include <optional>

// Strict reading of text files: unlike QString::fromUtf8, invalid bytes are an error, not a replacement character.
class TextDecoding
{
public:
    // The text when `bytes` are valid UTF-8 (a leading byte-order mark is dropped). Otherwise empty, and
    // `*badLine` (when given) is the 1-based line of the first invalid byte, for the error message.
    static std::optional<QString> decodeUtf8(const QByteArray& bytes, int* badLine = nullptr);
};
