#pragma once

#include "platform/store/ManagedObject.h"

#include <QString>

class OVFood;

// One further description line of a food; the lines are ordered by their sequence number.
class OVAdditionalFoodDescription : public store::ManagedObject
{
public:
    static inline const QString entityName = QStringLiteral("AdditionalFoodDescription");

    QString additionalFoodDescription() const;
    void setAdditionalFoodDescription(const QString& text);
    qint64 sequenceNumber() const;
    void setSequenceNumber(qint64 sequenceNumber);
    OVFood* food() const;
};
