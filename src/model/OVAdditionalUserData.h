#pragma once

#include "platform/store/ManagedObject.h"

#include <QString>

class OVUser;

// A key/value extra of a user, such as the scale account ("withingsPublicKey", "withingsUserId",
// "withingsLastUpdate").
class OVAdditionalUserData : public store::ManagedObject
{
public:
    static inline const QString entityName = QStringLiteral("AdditionalUserData");

    QString key() const { return stringValue(QStringLiteral("key")); }
    // A null text when the row has no value.
    QString dataValue() const { return value(QStringLiteral("value")).toString(); }
    void setDataValue(const QString& text) { setValue(QStringLiteral("value"), text); }
    OVUser* user() const;
};
