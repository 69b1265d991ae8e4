/*
 * Typed read access to a stored company: the getters read its attributes and its country by key,
 * and the lookup by id goes through OVModelUtil.
 */
#include "model/OVCompany.h"

#include "model/OVCountry.h"
#include "model/OVModelUtil.h"

OVCompany* OVCompany::findCompanyWithId(qint64 companyId, store::ObjectContext* context)
{
    // The cast is unchecked, so it relies on a lookup with entityName giving OVCompany records.
    return static_cast<OVCompany*>(OVModelUtil::findEntityWithId(companyId, context, entityName));
}

qint64 OVCompany::companyId() const
{
    return intValue(QStringLiteral("id"));
}

QString OVCompany::name() const
{
    return stringValue(QStringLiteral("name"));
}

QString OVCompany::website() const
{
    return stringValue(QStringLiteral("website"));
}

OVCountry* OVCompany::country() const
{
    return object<OVCountry>(QStringLiteral("country"));
}
