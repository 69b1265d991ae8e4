#pragma once

#include <QString>

// The application's texts: tables of key -> text in JSON files "strings/<language>/<table>.json" among the
// resources (a flat JSON object). English is the only language so far.
class StringTable
{
public:
    // The text for `key` in `table`, or the key itself when the table or the key is missing. Tables are read
    // once, on first use; safe to call from any thread.
    static QString localizedString(const QString& key, const QString& table = QStringLiteral("Localizable"));

    // Makes the next lookups read their tables again.
    static void forgetTablesForTesting();
};
