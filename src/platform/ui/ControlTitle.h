#pragma once

#include <QString>

// The title of a button, an action or a menu. Qt reads an "&" there as the mark of the next letter as a keyboard
// mnemonic, so a text with "&" in it ("Duplicate & Edit") would show an underlined letter instead of the "&".
// Every text that becomes such a title goes through here.
class ControlTitle
{
public:
    // The text with every "&" doubled: it is shown as written.
    static QString fromText(const QString& text);
    // The string table's text for the key, as a title.
    static QString localized(const QString& key);
};
