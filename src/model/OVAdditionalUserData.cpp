/*
 * Resolves the owning user of a key/value extra through its relationship.
 */
#include "model/OVAdditionalUserData.h"

#include "model/OVUser.h"

OVUser* OVAdditionalUserData::user() const
{
    return object<OVUser>(QStringLiteral("user"));
}
