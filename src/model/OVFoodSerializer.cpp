/*
 * Turns a food with its nutrient values and portions into a nested map, and builds a new food from
 * such a map. Plain fields go through the base class, nested forms through the two member
 * serializers. Reading runs through insertFood: the food is created first, then its fields, values
 * and portions are filled in. readPortions links the portions to the food and picks the default
 * one before repeated codes are replaced.
 */
#include "model/OVFoodSerializer.h"

#include "model/OVFood.h"
#include "model/OVFoodDatabase.h"
#include "model/OVFoodPortion.h"
#include "model/OVNutrientValues.h"

#include <QSet>

#include <algorithm>

namespace {

const QString foodCodeKey = QStringLiteral("foodCode");
const QString isDefaultKey = QStringLiteral("isDefault");
const QString mainDescriptionKey = QStringLiteral("mainDescription");
const QString defaultPortionCodeKey = QStringLiteral("defaultFoodPortionCode");

// The parameter type turns a pointer to a derived record into the base pointer before it is
// wrapped.
SerializableObject objectOf(store::ManagedObject* record)
{
    return record;
}

} // namespace

QStringList OVFoodSerializer::serializableFields() const
{
    return {foodCodeKey, isDefaultKey, mainDescriptionKey, defaultPortionCodeKey};
}

QStringList OVFoodSerializer::deserializableFields() const
{
    // The default portion code is matched against the portions read; the code cannot be set on its own.
    return {foodCodeKey, mainDescriptionKey};
}

int OVFoodSerializer::typeForField(const QString& name) const
{
    return name == isDefaultKey ? BooleanField : NoConversion;
}

bool OVFoodSerializer::canSerialize(const SerializableObject& object) const
{
    return recordOf<OVFood>(object) != nullptr;
}

bool OVFoodSerializer::canDeserialize(const QString& className) const
{
    return className == OVFood::entityName;
}

QVariantMap OVFoodSerializer::serializeEntity(const SerializableObject& object, const QStringList& excludedFields,
                                              bool urlEncode) const
{
    QVariantMap dictionary = OVEntitySerializer::serializeEntity(object, excludedFields, urlEncode);
    const OVFood* food = recordOf<OVFood>(object);
    // An object that is not a food keeps just what the base class wrote.
    if (!food)
        return dictionary;
    OVNutrientValues* values = food->nutrientValues();
    // A food without values leaves the key out, whereas a food without portions still gets an
    // empty list below.
    if (values && !excludedFields.contains(nutrientValuesField))
        dictionary.insert(nutrientValuesField, m_nutrientValuesSerializer.serializeEntity(objectOf(values)));
    if (!excludedFields.contains(foodPortionsField)) {
        QVariantList portions;
        // The food's exclusions are not passed on: an excluded key applies to the food's level,
        // and the portions are written in full.
        for (OVFoodPortion* portion : food->orderedFoodPortions())
            portions.append(m_foodPortionSerializer.serializeEntity(objectOf(portion), {}, urlEncode));
        dictionary.insert(foodPortionsField, portions);
    }
    return dictionary;
}

SerializableObject OVFoodSerializer::deserializeEntity(const QVariantMap& dictionary,
                                                       const QStringList& excludedFields) const
{
    return objectOf(insertFood(dictionary, mainContext(), excludedFields));
}

OVFood* OVFoodSerializer::insertFood(const QVariantMap& dictionary, store::ObjectContext* context,
                                     const QStringList& excludedFields) const
{
    OVFood* food = OVFood::insertCustomFoodIntoManagedObjectContext(context, false);
    // Looked up in the same context as the new food, since the two records are linked.
    food->setFoodDatabase(OVFoodDatabase::findFoodDatabaseWithId(OVFoodDatabase::customFoodsIdentifier, context));
    SerializableObject object = objectOf(food);
    updateEntityFields(object, dictionary, excludedFields);
    const QVariant values = dictionary.value(nutrientValuesField);
    // A missing, null or differently typed entry fails this test, and the food keeps the values it
    // was created with.
    if (values.typeId() == QMetaType::QVariantMap && !excludedFields.contains(nutrientValuesField)) {
        SerializableObject valuesObject = objectOf(food->nutrientValues());
        m_nutrientValuesSerializer.updateEntityFields(valuesObject, values.toMap());
    }
    const QVariant portions = dictionary.value(foodPortionsField);
    if (portions.typeId() == QMetaType::QVariantList && !excludedFields.contains(foodPortionsField))
        readPortions(food, portions.toList(), dictionary.value(defaultPortionCodeKey));
    return food;
}

// Works out the default portion code, and leaves every other field to the base class. A food
// without portions gives a null variant, not a code of 0.
QVariant OVFoodSerializer::readField(const SerializableObject& object, const QString& keyPath) const
{
    if (keyPath != defaultPortionCodeKey)
        return OVEntitySerializer::readField(object, keyPath);
    // The first portion in sequence order, as OVFood::defaultFoodPortion() has it, but without giving a food
    // that has no portions its default ones: writing a form changes nothing.
    const OVFood* food = recordOf<OVFood>(object);
    const QList<OVFoodPortion*> portions = food ? food->orderedFoodPortions() : QList<OVFoodPortion*>();
    return portions.isEmpty() ? QVariant() : QVariant(portions.first()->portionCode());
}

// Starts the provisional codes at 1 when no code is found, as the lookup then returns -1. Each
// portion is inserted in the context of the food, which therefore must belong to one.
void OVFoodSerializer::readPortions(OVFood* food, const QVariantList& forms, const QVariant& defaultPortionCode) const
{
    QList<OVFoodPortion*> portions;
    portions.reserve(forms.size());
    OVFoodPortion* defaultPortion = nullptr;
    // The next free code is fetched once and then counted up past every code read: a fetch per portion would
    // read all portion descriptions each time.
    qint64 nextCode = std::max<qint64>(OVFoodPortion::getNextDefaultFoodPortionId(food->context()), 1);
    for (const QVariant& form : forms) {
        OVFoodPortion* portion = m_foodPortionSerializer.insertPortion(form.toMap(), food->context(), nextCode);
        // With 50 as the next code, a form with code 80 moves it to 81, one with code 7 leaves it
        // at 50, and one without a code takes 50 and moves it to 51.
        nextCode = std::max(nextCode, portion->portionCode() + 1);
        portion->setObject(QStringLiteral("food"), food);
        // The first portion with the code wins; without a code in the form no default is set.
        if (!defaultPortion && !defaultPortionCode.isNull() &&
            portion->portionCode() == defaultPortionCode.toLongLong())
            defaultPortion = portion;
        portions.append(portion);
    }
    if (defaultPortion)
        food->setObject(QStringLiteral("defaultFoodPortion"), defaultPortion);
    // Comes after the match, which must see the codes as read: with codes 5 and 5 and default 6,
    // renumbering first would turn the second into 6 and make it the default by accident.
    giveRepeatedCodesNewOnes(portions);
}

// Keeps the first holder of each code and renumbers later ones, so 3, 5, 3, 3 becomes 3, 5, 6, 7.
// Each portion needs its own description, as insertPortion gives it; with a shared one, a new code
// would change the earlier portion as well.
void OVFoodSerializer::giveRepeatedCodesNewOnes(const QList<OVFoodPortion*>& portions)
{
    qint64 highest = 0;
    // The highest code is taken over all portions beforehand, so a new code cannot collide with
    // one further down the list.
    for (const OVFoodPortion* portion : portions)
        highest = std::max(highest, portion->portionCode());
    QSet<qint64> taken;
    for (OVFoodPortion* portion : portions) {
        if (taken.contains(portion->portionCode()))
            portion->setPortionCode(++highest);
        // Reads the code again, so that a newly given one is recorded too.
        taken.insert(portion->portionCode());
    }
}
