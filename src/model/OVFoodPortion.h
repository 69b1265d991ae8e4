#pragma once

#include "model/AbstractManagedObject.h"

#include <QString>
#include <QVariantMap>

namespace store {
class ObjectContext;
}

class Error;
class OVFood;
class OVFoodPortionDescription;

// A named amount of a food with its weight in grams. The name and the portion code live in the portion's
// description; a portion is identified by its code together with its food's code.
//
// Derived keys (value() and setValue()): portionDescription, portionCode.
class OVFoodPortion : public AbstractManagedObject
{
public:
    static inline const QString entityName = QStringLiteral("FoodPortion");

    // The highest portion code of all portion descriptions in the context + 1; -1 when there is none or the fetch
    // fails.
    static qint64 getNextDefaultFoodPortionId(store::ObjectContext* context);
    // A portion without a food on a new description named with the localised "My Portion": one portion preset,
    // 0 g, sequence number 0. A negative code takes the next free one. Nothing is recorded in the change log.
    static OVFoodPortion* insertNewDefaultFoodPortionIntoManagedObjectContext(store::ObjectContext* context,
                                                                              qint64 portionCode = -1);
    // A portion without a food with the source's code, name, preset amount, weight and sequence number.
    static OVFoodPortion* insertCopyOfFoodPortion(const OVFoodPortion* foodPortion, store::ObjectContext* context);

    float portionWeight() const;
    void setPortionWeight(float grams);
    float defaultAmount() const;
    void setDefaultAmount(float amount);
    double sequenceNumber() const;
    void setSequenceNumber(double sequenceNumber);
    OVFood* food() const;
    OVFoodPortionDescription* foodPortionDescription() const;

    // The name; asserts that the portion has a description.
    QString portionDescription() const;
    void setPortionDescription(const QString& name);
    // 0 without a description.
    qint64 portionCode() const;
    // Does nothing without a description.
    void setPortionCode(qint64 portionCode);

    // Whether some consumed food (of this portion's context) has this portion selected.
    bool referenced() const;
    // "portionWeight", "portionDescription", "defaultAmount", "portionCode".
    QVariantMap dictionaryRepresentation() const;

    // A missing or negative weight or preset amount becomes 0, an empty name the localised
    // "- Portion Name Not Specified -"; the record is always valid.
    bool validateForInsert(Error* error) override;
    bool validateForUpdate(Error* error) override;

protected:
    QVariant valueForUndefinedKey(const QString& key) const override;
    void setValueForUndefinedKey(const QString& key, const QVariant& value) override;

private:
    static OVFoodPortion* insertPortion(store::ObjectContext* context, qint64 portionCode, const QString& name);
    void replaceInvalidValues();
};
