#pragma once

#include <QString>
#include <QVariant>

class Utils
{
public:
    static inline const QString installationCodeKey = QStringLiteral("APP_CODE");

    // A new UUID in its 36-character form, upper-case hexadecimal digits.
    static QString stringWithUUID();
    // Escapes "%", "+", "&", "?" and "/" (in this order) and nothing else.
    static QString urlencode(const QString& text);
    // A number (or a text that reads as one) as id text: no fraction digits, no grouping (94210231, 2).
    static QString getEntityIdString(const QVariant& number);
    // The installation's UUID, kept in the main context's settings under "APP_CODE" and made on first use.
    static QString getInstallationCode();
    // The hardware address that identifies this computer, "aa:bb:cc:dd:ee:ff"; a null text when there is none.
    static QString getMACAddr();
};
