#pragma once

#include "platform/store/ManagedObject.h"

#include <QString>

namespace store {
class ObjectContext;
}

// The country of a food or a company: 224 for the US database's foods, 82 for the brand foods, 1 for the national
// databases.
class OVCountry : public store::ManagedObject
{
public:
    static inline const QString entityName = QStringLiteral("Country");

    // Null when there is none or the fetch fails.
    static OVCountry* findCountryWithId(qint64 countryId, store::ObjectContext* context);

    qint64 countryId() const;
    QString name() const;
    // The name as stored.
    QString localizedName() const;
};
