/*
 * Implements a portion record that stores its weight, preset amount and sequence number itself,
 * but reads and writes its name and code through a related description record. Both ways of making
 * a portion go through insertPortion, which creates and links the two records, and then fill in
 * the numbers. Setters use setValue, whereas creation and the repairs made during validation write
 * primitive values. Access by key reaches the name and code through the overrides for undefined
 * keys.
 */
#include "model/OVFoodPortion.h"

#include "model/OVFood.h"
#include "model/OVFoodPortionDescription.h"
#include "platform/foundation/AssertionFailure.h"
#include "platform/foundation/StringTable.h"
#include "platform/store/FetchRequest.h"
#include "platform/store/ObjectContext.h"

namespace {

const QString portionWeightKey = QStringLiteral("portionWeight");
const QString defaultAmountKey = QStringLiteral("defaultAmount");
const QString sequenceNumberKey = QStringLiteral("sequenceNumber");
// Serves two records: on the portion it is the relationship to the description, on the description
// it is the name text.
const QString descriptionKey = QStringLiteral("foodPortionDescription");
const QString portionDescriptionKey = QStringLiteral("portionDescription");
const QString portionCodeKey = QStringLiteral("portionCode");

// Null or negative amounts become 0, without the change hook: validation runs while the context saves.
void replaceNullOrNegative(store::ManagedObject& record, const QString& key)
{
    const QVariant amount = record.value(key);
    // The null test is needed besides the comparison: a null variant converts to 0, would not
    // count as negative and would stay null.
    if (amount.isNull() || amount.toDouble() < 0)
        record.setPrimitiveValue(key, 0.0f);
}

} // namespace

qint64 OVFoodPortion::getNextDefaultFoodPortionId(store::ObjectContext* context)
{
    store::FetchRequest request(OVFoodPortionDescription::entityName);
    // Descending order with a limit of 1 yields just the record with the highest code; if that is
    // 41, the result is 42.
    request.sortDescriptors = {store::SortDescriptor{portionCodeKey, false}};
    request.fetchLimit = 1;
    const auto descriptions = context->execute(request);
    // The order matters: a failed fetch must be ruled out before the list is looked at, and an
    // empty list before first().
    if (!descriptions || descriptions->isEmpty() || descriptions->first()->value(portionCodeKey).isNull())
        return -1;
    return descriptions->first()->intValue(portionCodeKey) + 1;
}

OVFoodPortion* OVFoodPortion::insertNewDefaultFoodPortionIntoManagedObjectContext(store::ObjectContext* context,
                                                                                  qint64 portionCode)
{
    if (portionCode < 0)
        portionCode = getNextDefaultFoodPortionId(context);
    OVFoodPortion* portion =
        insertPortion(context, portionCode, StringTable::localizedString(QStringLiteral("My Portion")));
    portion->setPrimitiveValue(defaultAmountKey, 1.0f);
    portion->setPrimitiveValue(portionWeightKey, 0.0f);
    portion->setPrimitiveValue(sequenceNumberKey, 0.0);
    return portion;
}

OVFoodPortion* OVFoodPortion::insertCopyOfFoodPortion(const OVFoodPortion* foodPortion, store::ObjectContext* context)
{
    OV_ASSERT(foodPortion != nullptr, QStringLiteral("foodPortion != nil"));
    OV_ASSERT(context != nullptr, QStringLiteral("moc != nil"));
    // The copy gets a description record of its own, so renaming it later leaves the source alone.
    // The source must have a description, since portionDescription() asserts one.
    OVFoodPortion* copy = insertPortion(context, foodPortion->portionCode(), foodPortion->portionDescription());
    // Copied as stored variants, not through the float getters, so a null value is carried over as
    // null.
    for (const QString& key : {defaultAmountKey, portionWeightKey, sequenceNumberKey})
        copy->setPrimitiveValue(key, foodPortion->value(key));
    return copy;
}

float OVFoodPortion::portionWeight() const
{
    return floatValue(portionWeightKey);
}

// Goes through setValue so that the change hook sees the edit. A negative weight is accepted here
// and becomes 0 only at validation; setDefaultAmount works the same way.
void OVFoodPortion::setPortionWeight(float grams)
{
    setValue(portionWeightKey, grams);
}

float OVFoodPortion::defaultAmount() const
{
    return floatValue(defaultAmountKey);
}

void OVFoodPortion::setDefaultAmount(float amount)
{
    setValue(defaultAmountKey, amount);
}

double OVFoodPortion::sequenceNumber() const
{
    return doubleValue(sequenceNumberKey);
}

// Unlike the two amounts, this value is not touched by replaceInvalidValues, so a negative number
// stays.
void OVFoodPortion::setSequenceNumber(double sequenceNumber)
{
    setValue(sequenceNumberKey, sequenceNumber);
}

OVFood* OVFoodPortion::food() const
{
    return object<OVFood>(QStringLiteral("food"));
}

OVFoodPortionDescription* OVFoodPortion::foodPortionDescription() const
{
    return object<OVFoodPortionDescription>(descriptionKey);
}

QString OVFoodPortion::portionDescription() const
{
    const OVFoodPortionDescription* description = foodPortionDescription();
    OV_ASSERT(description != nullptr, QStringLiteral("Food portion may not be nil."));
    return description->foodPortionDescription();
}

// The name is written to the description, so other portions that share this description are
// renamed too. The same holds for the code in setPortionCode.
void OVFoodPortion::setPortionDescription(const QString& name)
{
    OVFoodPortionDescription* description = foodPortionDescription();
    OV_ASSERT(description != nullptr, QStringLiteral("Food portion may not be nil."));
    description->setFoodPortionDescription(name);
}

qint64 OVFoodPortion::portionCode() const
{
    const OVFoodPortionDescription* description = foodPortionDescription();
    return description ? description->portionCode() : 0;
}

void OVFoodPortion::setPortionCode(qint64 portionCode)
{
    if (OVFoodPortionDescription* description = foodPortionDescription())
        description->setPortionCode(portionCode);
}

bool OVFoodPortion::referenced() const
{
    store::FetchRequest request(QStringLiteral("ConsumedFood"));
    // The predicate's variant carries a non-const record pointer, hence the cast; the portion is
    // only compared.
    request.predicate =
        store::Predicate::format(QStringLiteral("selectedFoodPortion == %@"),
                                 {QVariant::fromValue<store::ManagedObject*>(const_cast<OVFoodPortion*>(this))});
    // One match settles the question, so there is no need to count further.
    request.fetchLimit = 1;
    const std::optional<int> count = context()->count(request);
    // An empty result means that the count failed, which must not pass for "not referenced".
    OV_ASSERT(count.has_value(), QStringLiteral("consumedFoods != nil"));
    return *count > 0;
}

// The weight and amount are the stored variants and may be null; the name needs a description, or
// the assertion in portionDescription() fails.
QVariantMap OVFoodPortion::dictionaryRepresentation() const
{
    return {{portionWeightKey, value(portionWeightKey)},
            {portionDescriptionKey, portionDescription()},
            {defaultAmountKey, value(defaultAmountKey)},
            {portionCodeKey, portionCode()}};
}

bool OVFoodPortion::validateForInsert(Error* error)
{
    // Runs before the base class validates, so that it sees the repaired values; validateForUpdate
    // keeps the same order.
    replaceInvalidValues();
    return AbstractManagedObject::validateForInsert(error);
}

bool OVFoodPortion::validateForUpdate(Error* error)
{
    replaceInvalidValues();
    return AbstractManagedObject::validateForUpdate(error);
}

QVariant OVFoodPortion::valueForUndefinedKey(const QString& key) const
{
    // The description is tested first because portionDescription() asserts it. Without one, both
    // derived keys give a null variant, so a caller can tell a missing code from the 0 that
    // portionCode() returns.
    if (key == portionDescriptionKey)
        return foodPortionDescription() ? QVariant(portionDescription()) : QVariant();
    if (key == portionCodeKey)
        return foodPortionDescription() ? QVariant(portionCode()) : QVariant();
    return AbstractManagedObject::valueForUndefinedKey(key);
}

void OVFoodPortion::setValueForUndefinedKey(const QString& key, const QVariant& value)
{
    // Without a description, setting the name fails its assertion, whereas setting the code is
    // ignored. A code that cannot be converted to a number arrives as 0.
    if (key == portionDescriptionKey)
        setPortionDescription(value.toString());
    else if (key == portionCodeKey)
        setPortionCode(value.toLongLong());
    else
        AbstractManagedObject::setValueForUndefinedKey(key, value);
}

// Creates the description first so that the portion can be linked to it. The weight, amount,
// sequence number and food are left to the caller.
OVFoodPortion* OVFoodPortion::insertPortion(store::ObjectContext* context, qint64 portionCode, const QString& name)
{
    // Primitive values throughout: a new portion reaches the change log as an insertion, by whoever adds it.
    auto* description =
        static_cast<OVFoodPortionDescription*>(context->insertObject(OVFoodPortionDescription::entityName));
    description->setPrimitiveValue(portionCodeKey, portionCode);
    description->setPrimitiveValue(descriptionKey, name);
    auto* portion = static_cast<OVFoodPortion*>(context->insertObject(entityName));
    OV_ASSERT(portion != nullptr, QStringLiteral("foodPortion != nil"));
    // The variant must hold the base pointer type, because QVariant tells pointer types apart;
    // referenced() wraps its record the same way.
    portion->setPrimitiveValue(descriptionKey, QVariant::fromValue<store::ManagedObject*>(description));
    return portion;
}

void OVFoodPortion::replaceInvalidValues()
{
    replaceNullOrNegative(*this, portionWeightKey);
    replaceNullOrNegative(*this, defaultAmountKey);
    OVFoodPortionDescription* description = foodPortionDescription();
    // This repairs the related record, not the portion. OVFoodPortionDescription has a different
    // placeholder for an empty name, so whichever record is validated first decides the text: the
    // other then finds the name filled.
    if (description && description->foodPortionDescription().isEmpty())
        description->setPrimitiveValue(descriptionKey,
                                       StringTable::localizedString(QStringLiteral("- Portion Name Not Specified -")));
}
