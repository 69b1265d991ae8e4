#pragma once

#include "model/OVEntitySerializer.h"
#include "model/OVFoodPortionSerializer.h"
#include "model/OVNutrientValuesSerializer.h"

namespace store {
class ObjectContext;
}

class OVFood;
class OVFoodPortion;

// The JSON form of a food: "foodCode", "isDefault" (written only), "mainDescription", "defaultFoodPortionCode",
// "nutrientValues" (the nutrient values' form, never URL-encoded) and "foodPortions" (the portions' forms in
// sequence order, encoded as the food is).
//
// A food read from the form is always a new own food of the database of own foods: made as every new own food is
// (recorded as inserted) without portions, then given the form's code, name, values and portions. The portion
// whose code is "defaultFoodPortionCode" becomes its stored default portion; a portion whose code an earlier
// portion of the form already has gets one above the food's highest.
class OVFoodSerializer : public OVEntitySerializer
{
public:
    static inline const QString nutrientValuesField = QStringLiteral("nutrientValues");
    static inline const QString foodPortionsField = QStringLiteral("foodPortions");

    QStringList serializableFields() const override;
    QStringList deserializableFields() const override;
    int typeForField(const QString& name) const override;
    bool canSerialize(const SerializableObject& object) const override;
    bool canDeserialize(const QString& className) const override;

    QVariantMap serializeEntity(const SerializableObject& object, const QStringList& excludedFields = {},
                                bool urlEncode = false) const override;
    // A new food of the main context.
    SerializableObject deserializeEntity(const QVariantMap& dictionary,
                                         const QStringList& excludedFields = {}) const override;

    OVFood* insertFood(const QVariantMap& dictionary, store::ObjectContext* context,
                       const QStringList& excludedFields = {}) const;

protected:
    QVariant readField(const SerializableObject& object, const QString& keyPath) const override;

private:
    void readPortions(OVFood* food, const QVariantList& forms, const QVariant& defaultPortionCode) const;
    static void giveRepeatedCodesNewOnes(const QList<OVFoodPortion*>& portions);

    OVNutrientValuesSerializer m_nutrientValuesSerializer;
    OVFoodPortionSerializer m_foodPortionSerializer;
};
