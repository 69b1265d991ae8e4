#pragma once

#include "model/AbstractManagedObject.h"

// A synchronised record identified by a UUID text of its own.
class OVSynchronizableManagedObject : public AbstractManagedObject
{
public:
    static inline const QString orvellaIdKey = QStringLiteral("orvellaId");

    QString orvellaId() const { return stringValue(orvellaIdKey); }
    void setOrvellaId(const QString& orvellaId) { setValue(orvellaIdKey, orvellaId); }
};
