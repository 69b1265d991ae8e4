#pragma once

#include <QJsonObject>
#include <QString>

// Checks one entry of a stored change log before it becomes a change: a field of the wrong type would otherwise be
// coerced (the text "7" or the number 7.6 into the id 7) and the change would name another record.
class OVChangeFormCheck
{
public:
    // Why the entry cannot be a change; a null text when it can.
    static QString problemOf(const QJsonObject& form);
};
