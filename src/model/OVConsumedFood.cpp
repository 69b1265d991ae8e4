/*
 * Stores what was eaten as a few attributes and relations and works out grams and nutrient amounts
 * from them at each read. Getters and setters go through the record's key-based storage; reads of
 * derived keys arrive in valueForUndefinedKey(), and didChangeValueForKey() tells observers which
 * derived keys a stored change touches. The clipboard form names related records by URI and finds
 * them again in this record's context. The text form builds its header and rows with the same
 * TextLine helper, from the same nutrient list, so their columns line up.
 */
#include "model/OVConsumedFood.h"

#include "model/OVDateUtil.h"
#include "model/OVFood.h"
#include "model/OVFoodPortion.h"
#include "model/OVMeal.h"
#include "model/OVNutrientDescription.h"
#include "model/OVNutrientKeys.h"
#include "model/OVNutrientValues.h"
#include "model/OVUser.h"
#include "model/Utils.h"
#include "platform/foundation/StringTable.h"
#include "platform/store/ObjectContext.h"

#include <QHash>
#include <QLocale>
#include <QUrl>

namespace {

const QString consumedOnDayKey = QStringLiteral("consumedOnDay");
const QString consumedAmountKey = QStringLiteral("consumedAmount");
const QString sequenceNumberKey = QStringLiteral("sequenceNumber");
const QString foodKey = QStringLiteral("food");
const QString selectedFoodPortionKey = QStringLiteral("selectedFoodPortion");
const QString mealKey = QStringLiteral("meal");
const QString userKey = QStringLiteral("user");
const QString consumedFoodIdKey = QStringLiteral("consumedFoodId");
// Aliases of the public keys, so the clipboard form is written and read here under the same names
// that callers use.
const QString& foodUriKey = OVConsumedFood::foodUriKey;
const QString& mealUriKey = OVConsumedFood::mealUriKey;
const QString& portionUriKey = OVConsumedFood::portionUriKey;
constexpr qsizetype listCapacity = 10000;
constexpr qsizetype lineCapacity = 4000;
constexpr int textFormDecimals = 3;

// "consumedEnergy" -> "energy" for the 44 nutrient keys.
const QHash<QString, QString>& nutrientKeysByConsumedKey()
{
    // Built on the first call and shared by later ones, since derived keys are looked up on every
    // change of a value.
    static const QHash<QString, QString> keys = [] {
        QHash<QString, QString> byConsumedKey;
        const QStringList& nutrientKeys = OVNutrientKeys::allKeys();
        // The two lists are paired by position: they must have the same order, and the consumed
        // list must be at least as long, or a key would map to the wrong nutrient.
        for (qsizetype index = 0; index < nutrientKeys.size(); ++index)
            byConsumedKey.insert(OVNutrientKeys::allConsumedKeys().at(index), nutrientKeys.at(index));
        return byConsumedKey;
    }();
    return keys;
}

// True for keys whose value is calculated and that didChangeValueForKey() must therefore keep from
// the synchronizing base class.
bool isDerivedKey(const QString& key)
{
    return key == OVConsumedFood::consumedGramsKey || nutrientKeysByConsumedKey().contains(key);
}

// Collects the cells of one line. Each cell ends with exactly one separator character, which is
// what lets text() drop the last one by cutting a single character.
class TextLine
{
public:
    TextLine(OVConsumedFood::CellFormat format, qsizetype capacity)
        : m_format(format)
    {
        // The capacity only saves reallocations; a longer line still grows.
        m_text.reserve(capacity);
    }

    void addCell(const QString& value)
    {
        // Tab cells are written as they are, without quoting or escaping.
        if (m_format == OVConsumedFood::CellFormat::Tab) {
            m_text += value + QLatin1Char('\t');
            return;
        }
        // Inner quotes are doubled before the outer ones are added: 5" roll becomes "5"" roll" and
        // then the comma.
        QString quoted = value;
        quoted.replace(QLatin1Char('"'), QLatin1String("\"\""));
        m_text += QLatin1Char('"') + quoted + QLatin1String("\",");
    }

    // In the default locale's decimal style, with grouping and at most three decimals.
    void addNumberCell(double value)
    {
        // In an English locale 1234.5 first becomes 1,234.500 and is then trimmed to 1,234.5. In
        // comma format the cell's quotes keep a grouping or decimal comma from splitting it.
        QString text = m_locale.toString(value, 'f', textFormDecimals);
        // Zeros are cut only behind a decimal point. The loop stops at the point, so 100.000 turns
        // into "100." and then 100, not 1.
        if (text.contains(m_decimalPoint)) {
            while (text.endsWith(QLatin1Char('0')))
                text.chop(1);
            if (text.endsWith(m_decimalPoint))
                text.chop(m_decimalPoint.size());
        }
        // A tiny negative value such as -0.0001 can be trimmed down to "-0", which is shown as
        // plain 0.
        if (text == QLatin1String("-0"))
            text = QStringLiteral("0");
        addCell(text);
    }

    // Without the separator after the last cell.
    QString text() const { return m_text.chopped(m_text.isEmpty() ? 0 : 1); }

private:
    OVConsumedFood::CellFormat m_format;
    QLocale m_locale;
    // Initialized from m_locale, so it must stay declared after it: members are initialized in the
    // order of their declaration.
    QString m_decimalPoint = m_locale.decimalPoint();
    QString m_text;
};

} // namespace

QString OVConsumedFood::dayIdFromDate(const QDateTime& date)
{
    return OVDateUtil::getDateStringForDate(date);
}

QString OVConsumedFood::consumedOnDay() const
{
    return stringValue(consumedOnDayKey);
}

void OVConsumedFood::setConsumedOnDay(const QString& day)
{
    setValue(consumedOnDayKey, day);
}

float OVConsumedFood::consumedAmount() const
{
    return floatValue(consumedAmountKey);
}

void OVConsumedFood::setConsumedAmount(float amount)
{
    setValue(consumedAmountKey, amount);
}

qint64 OVConsumedFood::sequenceNumber() const
{
    return intValue(sequenceNumberKey);
}

void OVConsumedFood::setSequenceNumber(qint64 sequenceNumber)
{
    setValue(sequenceNumberKey, sequenceNumber);
}

OVFood* OVConsumedFood::food() const
{
    return object<OVFood>(foodKey);
}

// The count goes up on each call with a food, even when that food is already the one set. Passing
// null clears the relation and touches no count. Code that sets the "food" relation by key does
// not pass through here and so counts nothing.
void OVConsumedFood::setFood(OVFood* food)
{
    setObject(foodKey, food);
    if (food)
        food->incrementReferenceCount();
}

OVFoodPortion* OVConsumedFood::selectedFoodPortion() const
{
    return object<OVFoodPortion>(selectedFoodPortionKey);
}

void OVConsumedFood::setSelectedFoodPortion(OVFoodPortion* portion)
{
    setObject(selectedFoodPortionKey, portion);
}

OVMeal* OVConsumedFood::meal() const
{
    return object<OVMeal>(mealKey);
}

void OVConsumedFood::setMeal(OVMeal* meal)
{
    setObject(mealKey, meal);
}

OVUser* OVConsumedFood::user() const
{
    return object<OVUser>(userKey);
}

void OVConsumedFood::setUser(OVUser* user)
{
    setObject(userKey, user);
}

float OVConsumedFood::consumedGrams() const
{
    const OVFoodPortion* portion = selectedFoodPortion();
    // A portion of 30 g eaten 2.5 times gives 75 g. Without a portion the result is 0, and so is
    // each consumed nutrient.
    return portion ? portion->portionWeight() * consumedAmount() : 0.0f;
}

float OVConsumedFood::consumedNutrient(const QString& nutrientKey) const
{
    const OVFood* food = this->food();
    const OVNutrientValues* values = food ? food->nutrientValues() : nullptr;
    if (!values)
        return 0.0f;
    // Food values are per 100 g: 75 g of a food with 12 per 100 g gives 75 x 12 / 100 = 9.
    return (consumedGrams() * values->nutrientValue(nutrientKey)) / 100.0f;
}

QString OVConsumedFood::mainDescription() const
{
    const OVFood* food = this->food();
    return food ? food->mainDescription() : QString();
}

QStringList OVConsumedFood::additionalDescriptions() const
{
    const OVFood* food = this->food();
    return food ? food->additionalDescriptions() : QStringList();
}

QList<OVFoodPortion*> OVConsumedFood::foodPortions() const
{
    const OVFood* food = this->food();
    return food ? food->orderedFoodPortions() : QList<OVFoodPortion*>();
}

// The record's own id and its user are left out, so a record filled from this map does not take
// over the identity of the one copied.
QVariantMap OVConsumedFood::dictionaryRepresentation() const
{
    QVariantMap dictionary;
    for (const QString& key : {consumedAmountKey, consumedOnDayKey, sequenceNumberKey}) {
        // Read as a raw variant, because the typed getters could not tell a missing value from a
        // stored one.
        const QVariant copy = value(key);
        if (!copy.isNull())
            dictionary.insert(key, copy);
    }
    const std::pair<QString, QString> relations[] = {
        {foodKey, foodUriKey}, {mealKey, mealUriKey}, {selectedFoodPortionKey, portionUriKey}};
    for (const auto& [relation, uriKey] : relations) {
        if (const store::ManagedObject* related = object(relation))
            dictionary.insert(uriKey, related->objectID().uriRepresentation());
    }
    return dictionary;
}

// Overwrites all six values, so this is no merge: whatever the map lacks is cleared on the record.
void OVConsumedFood::initFromDictionaryRepresentation(const QVariantMap& dictionary)
{
    // A missing entry is passed on as an invalid variant. If that happens to the amount,
    // validation later turns it into 0.
    for (const QString& key : {consumedAmountKey, consumedOnDayKey, sequenceNumberKey})
        setValue(key, dictionary.value(key));
    const auto resolve = [this, &dictionary](const QString& uriKey) {
        return recordNamedIn(dictionary, uriKey, context());
    };
    // The casts are checked at run time: a URI that names a record of another class gives null
    // instead of a wrongly typed pointer.
    setFood(dynamic_cast<OVFood*>(resolve(foodUriKey)));
    setMeal(dynamic_cast<OVMeal*>(resolve(mealUriKey)));
    setSelectedFoodPortion(dynamic_cast<OVFoodPortion*>(resolve(portionUriKey)));
}

// The context must not be null. An absent entry is looked up as an empty URL, and a URI that
// yields no id gives null.
store::ManagedObject* OVConsumedFood::recordNamedIn(const QVariantMap& dictionary, const QString& uriKey,
                                                    store::ObjectContext* context)
{
    const std::optional<store::ObjectID> id = context->objectIDForURI(dictionary.value(uriKey).toUrl());
    return id ? context->existingObject(*id) : nullptr;
}

// An empty list still gives the header line. The listed records and nutrients must not be null.
QString OVConsumedFood::textualRepresentationForConsumedFoods(const QList<OVConsumedFood*>& consumedFoods,
                                                              CellFormat format,
                                                              const QList<OVNutrientDescription*>& nutrients)
{
    QString text;
    text.reserve(listCapacity);
    text += textualRepresentationHeaderWithFormat(format, nutrients) + QLatin1Char('\n');
    for (const OVConsumedFood* consumedFood : consumedFoods)
        text += textualRepresentationForConsumedFood(consumedFood, format, nutrients) + QLatin1Char('\n');
    return text;
}

QString OVConsumedFood::textualRepresentationHeaderWithFormat(CellFormat format,
                                                              const QList<OVNutrientDescription*>& nutrients)
{
    TextLine line(format, lineCapacity);
    // These five labels must stay in the order in which textualRepresentationForConsumedFood()
    // adds its cells; nothing else ties a heading to its column.
    for (const char* key : {"Date", "Meal", "Food", "Amount", "Portion"})
        line.addCell(StringTable::localizedString(QString::fromLatin1(key)));
    for (const OVNutrientDescription* nutrient : nutrients)
        line.addCell(nutrient->localizedName());
    return line.text();
}

QString OVConsumedFood::textualRepresentationForConsumedFood(const OVConsumedFood* consumedFood, CellFormat format,
                                                             const QList<OVNutrientDescription*>& nutrients)
{
    TextLine line(format, lineCapacity);
    line.addCell(consumedFood->consumedOnDay());
    const OVMeal* meal = consumedFood->meal();
    // A missing meal still adds its empty cell, as a missing portion does below; skipping it would
    // shift the later columns to the left.
    line.addCell(meal ? meal->name() : QString());
    line.addCell(consumedFood->mainDescription());
    line.addNumberCell(consumedFood->consumedAmount());
    const OVFoodPortion* portion = consumedFood->selectedFoodPortion();
    line.addCell(portion ? portion->portionDescription() : QString());
    // Runs through the nutrients in the same order as the header, but uses the key for the amount
    // where the header uses the localized name.
    for (const OVNutrientDescription* nutrient : nutrients)
        line.addNumberCell(consumedFood->consumedNutrient(nutrient->nutrientValuesKey()));
    return line.text();
}

void OVConsumedFood::awakeFromInsert()
{
    OVSynchronizableManagedObject::awakeFromInsert();
    // Gives each newly inserted record its own UUID, after the base class has done its part.
    setPrimitiveValue(orvellaIdKey, Utils::stringWithUUID());
}

void OVConsumedFood::didChangeValueForKey(const QString& key)
{
    // This branch also ends the chain: announce() calls back into this method with derived keys,
    // which return here and announce nothing further.
    if (isDerivedKey(key)) {
        // Not stored, so there is nothing for the change log to send.
        store::ManagedObject::didChangeValueForKey(key);
        return;
    }
    // The stored change is passed on first, so the derived keys are announced after the change
    // that caused them.
    OVSynchronizableManagedObject::didChangeValueForKey(key);
    // Both factors of the grams change the nutrients too. A new food changes only the nutrients,
    // because grams depend on portion and amount alone.
    if (key == consumedAmountKey || key == selectedFoodPortionKey) {
        announce(consumedGramsKey);
        announceConsumedNutrients();
    } else if (key == foodKey) {
        announceConsumedNutrients();
    }
}

bool OVConsumedFood::validateForInsert(Error* error)
{
    // The amount is repaired before the base class checks the record, so that check already sees
    // the corrected value.
    replaceInvalidAmount();
    return OVSynchronizableManagedObject::validateForInsert(error);
}

bool OVConsumedFood::validateForUpdate(Error* error)
{
    replaceInvalidAmount();
    return OVSynchronizableManagedObject::validateForUpdate(error);
}

// Makes calculated values readable by key like stored ones. Keys not handled here go on to the
// base class.
QVariant OVConsumedFood::valueForUndefinedKey(const QString& key) const
{
    if (key == consumedGramsKey)
        return consumedGrams();
    if (const auto nutrient = nutrientKeysByConsumedKey().constFind(key);
        nutrient != nutrientKeysByConsumedKey().cend())
        return consumedNutrient(*nutrient);
    // An alias of the id key; setValueForUndefinedKey() maps it the same way, so reading and
    // writing reach the same stored value.
    if (key == consumedFoodIdKey)
        return value(orvellaIdKey);
    if (key == QLatin1String("mainDescription"))
        return mainDescription();
    if (key == QLatin1String("additionalDescriptions"))
        return additionalDescriptions();
    if (key == QLatin1String("foodPortions")) {
        // The list is rebuilt with base class pointers because a variant keeps the exact list
        // type: readers must ask for QList<store::ManagedObject*>, not a list of OVFoodPortion.
        QList<store::ManagedObject*> portions;
        for (OVFoodPortion* portion : foodPortions())
            portions.append(portion);
        return QVariant::fromValue(portions);
    }
    return OVSynchronizableManagedObject::valueForUndefinedKey(key);
}

void OVConsumedFood::setValueForUndefinedKey(const QString& key, const QVariant& value)
{
    if (key == consumedFoodIdKey)
        setValue(orvellaIdKey, value);
    else
        OVSynchronizableManagedObject::setValueForUndefinedKey(key, value);
}

// Nothing is stored between the two calls. They only tell observers to read the key again, and
// that read calculates the new value.
void OVConsumedFood::announce(const QString& key)
{
    willChangeValueForKey(key);
    didChangeValueForKey(key);
}

void OVConsumedFood::announceConsumedNutrients()
{
    // Every change of an amount announces them all: their texts are made once.
    for (const QString& key : OVNutrientKeys::allConsumedKeys())
        announce(key);
}

// Null and -2 both become 0, while a stored 0 or a positive amount is left alone.
void OVConsumedFood::replaceInvalidAmount()
{
    const QVariant amount = value(consumedAmountKey);
    if (amount.isNull() || amount.toFloat() < 0)
        setPrimitiveValue(consumedAmountKey, 0.0f);
}
