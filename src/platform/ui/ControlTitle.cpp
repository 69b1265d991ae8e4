/*
 * Doubles every "&" in a copy of the text: "Cut & Paste" becomes "Cut && Paste".
 */
#include "platform/ui/ControlTitle.h"

#include "platform/foundation/StringTable.h"

QString ControlTitle::fromText(const QString& text)
{
    QString title = text;
    return title.replace(u'&', QStringLiteral("&&"));
}

QString ControlTitle::localized(const QString& key)
{
    return fromText(StringTable::localizedString(key));
}
