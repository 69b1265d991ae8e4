#pragma once

#include "platform/store/ManagedObject.h"

#include <QString>

namespace store {
class ObjectContext;
}

class OVCountry;

// The vendor or manufacturer of a brand food.
class OVCompany : public store::ManagedObject
{
public:
    static inline const QString entityName = QStringLiteral("Company");

    // Null when there is none or the fetch fails.
    static OVCompany* findCompanyWithId(qint64 companyId, store::ObjectContext* context);

    qint64 companyId() const;
    QString name() const;
    QString website() const;
    OVCountry* country() const;
};
