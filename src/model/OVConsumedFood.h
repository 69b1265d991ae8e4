#pragma once

#include "model/OVSynchronizableManagedObject.h"

#include <QDateTime>
#include <QList>
#include <QString>
#include <QStringList>
#include <QVariantMap>

class Error;
class OVFood;
class OVFoodPortion;
class OVMeal;
class OVNutrientDescription;
class OVUser;

namespace store {
class ManagedObject;
class ObjectContext;
} // namespace store

// An amount of portions of one food that a user ate on one day in one meal.
//
// The consumed grams and the 44 consumed nutrient amounts ("consumed" + the nutrient key with its first letter
// upper-cased) are not stored: each is worked out at every read from the selected portion's weight, the amount and
// the food's values per 100 g. A change of the amount or the portion is announced (didChangeValueForKey) as a
// change of "consumedGrams" and of every consumed nutrient; a change of the food as one of every consumed
// nutrient.
//
// Derived keys (value()): consumedGrams, consumed<Nutrient>, consumedFoodId (also setValue()), mainDescription,
// additionalDescriptions, foodPortions.
class OVConsumedFood : public OVSynchronizableManagedObject
{
public:
    static inline const QString entityName = QStringLiteral("ConsumedFood");
    static inline const QString consumedGramsKey = QStringLiteral("consumedGrams");

    // The day key: "yyyy-MM-dd" in the local time zone.
    static QString dayIdFromDate(const QDateTime& date);

    QString consumedFoodId() const { return orvellaId(); }
    void setConsumedFoodId(const QString& id) { setOrvellaId(id); }
    QString consumedOnDay() const;
    void setConsumedOnDay(const QString& day);
    float consumedAmount() const;
    void setConsumedAmount(float amount);
    qint64 sequenceNumber() const;
    void setSequenceNumber(qint64 sequenceNumber);

    OVFood* food() const;
    // Announced as a change of "food"; a food given is used once more (incrementReferenceCount).
    void setFood(OVFood* food);
    OVFoodPortion* selectedFoodPortion() const;
    void setSelectedFoodPortion(OVFoodPortion* portion);
    OVMeal* meal() const;
    void setMeal(OVMeal* meal);
    OVUser* user() const;
    void setUser(OVUser* user);

    // The portion's weight x the amount; 0 without a portion.
    float consumedGrams() const;
    // (consumedGrams x the food's value of the nutrient per 100 g) / 100; 0 without a food or its values.
    float consumedNutrient(const QString& nutrientKey) const;

    QString mainDescription() const;
    QStringList additionalDescriptions() const;
    QList<OVFoodPortion*> foodPortions() const;

    // The clipboard form: "consumedAmount", "consumedOnDay", "sequenceNumber" and the URIs of the food, meal and
    // portion ("foodUriRepresentation", "mealUriRepresentation", "selectedFoodPortionUriRepresentation"); a
    // missing value gives no entry. Valid only within the running store.
    QVariantMap dictionaryRepresentation() const;
    // Takes the values of the clipboard form and the records its URIs name in this record's context (null for a
    // URI that names none); the food is set through setFood().
    void initFromDictionaryRepresentation(const QVariantMap& dictionary);

    // The clipboard form's record under that URI key, when the URI names a record of the context's own store.
    static store::ManagedObject* recordNamedIn(const QVariantMap& dictionary, const QString& uriKey,
                                               store::ObjectContext* context);
    static inline const QString foodUriKey = QStringLiteral("foodUriRepresentation");
    static inline const QString mealUriKey = QStringLiteral("mealUriRepresentation");
    static inline const QString portionUriKey = QStringLiteral("selectedFoodPortionUriRepresentation");

    // The text form: one line of cells per consumed food, under a header line. Columns: the day, the meal's
    // stored name, the food's name, the amount, the portion and then each of `nutrients` with its consumed amount;
    // numbers in the decimal style of the default locale with at most three decimals. A comma cell is its value in
    // double quotes (a quote inside doubled) followed by a comma, a tab cell its value followed by a tab; a line
    // drops its last character. Something missing (a portion, a meal) is an empty cell.
    enum class CellFormat
    {
        Comma,
        Tab
    };
    // The header line and a line feed, then each consumed food's line and a line feed.
    static QString textualRepresentationForConsumedFoods(const QList<OVConsumedFood*>& consumedFoods, CellFormat format,
                                                         const QList<OVNutrientDescription*>& nutrients);
    // Without a line feed.
    static QString textualRepresentationHeaderWithFormat(CellFormat format,
                                                         const QList<OVNutrientDescription*>& nutrients);
    static QString textualRepresentationForConsumedFood(const OVConsumedFood* consumedFood, CellFormat format,
                                                        const QList<OVNutrientDescription*>& nutrients);

    void awakeFromInsert() override;
    void didChangeValueForKey(const QString& key) override;
    // A missing or negative amount becomes 0; the record is always valid.
    bool validateForInsert(Error* error) override;
    bool validateForUpdate(Error* error) override;

protected:
    QVariant valueForUndefinedKey(const QString& key) const override;
    void setValueForUndefinedKey(const QString& key, const QVariant& value) override;

private:
    void announce(const QString& key);
    void announceConsumedNutrients();
    void replaceInvalidAmount();
};
