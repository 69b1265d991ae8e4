/*
 * Reads a country's stored id and name by key; the lookup by id relies on OVModelUtil giving
 * OVCountry records, as its cast is unchecked.
 */
#include "model/OVCountry.h"

#include "model/OVModelUtil.h"

OVCountry* OVCountry::findCountryWithId(qint64 countryId, store::ObjectContext* context)
{
    return static_cast<OVCountry*>(OVModelUtil::findEntityWithId(countryId, context, entityName));
}

qint64 OVCountry::countryId() const
{
    return intValue(QStringLiteral("id"));
}

QString OVCountry::name() const
{
    return stringValue(QStringLiteral("name"));
}

QString OVCountry::localizedName() const
{
    return name();
}
