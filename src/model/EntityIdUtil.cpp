#include "model/EntityIdUtil.h"

#include "model/OVSettings.h"
#include "model/OVStoreStack.h"

#include <algorithm>

qint64 EntityIdUtil::getInt(const QString& key)
{
    return OVSettings::getInt(key).value_or(-1);
}

qint64 EntityIdUtil::nextId(const QString& markKey, qint64 storeValue)
{
    const qint64 id = std::max(getInt(markKey), storeValue) + 1;
    OVSettings::putInt(markKey, id, OVStoreStack::shared().managedObjectContext());
    return id;
}
