#pragma once

#include <QString>
#include <QVariant>

class Utils
{
public:
    // A new UUID in its 36-character form, upper-case hexadecimal digits.
    static QString stringWithUUID();
    // Escapes "%", "&", "?" and "/" (in this order) and nothing else.
    static QString urlencode(const QString& text);
    // A number (or a text that reads as one) as id text: no fraction digits, no grouping (94210231, 2).
    static QString getEntityIdString(const QVariant& number);
};
