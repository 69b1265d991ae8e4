#pragma once

#include "model/AbstractManagedObject.h"

#include <QList>
#include <QString>
#include <QStringList>

#include <optional>

namespace store {
class ObjectContext;
class ObjectModel;
} // namespace store

class Error;
class OVChangesManager;
class OVFoodDatabase;
class OVFoodPortion;
class OVMainFoodDescription;
class OVNutrientValues;

// A food: its name, its nutrient values per 100 g, its portions and the database it belongs to. Codes up to
// 100000 are the user's own foods, codes above belong to a food database.
//
// The use count (referenceCount) grows with every consumed food set to the food; a negative count marks a hidden
// food. Uses and removals change the count's size and keep its sign, and never take it across zero.
//
// Derived keys (value()): mainDescription (also settable), localizedName, isDefault, isCustom, hidden.
class OVFood : public AbstractManagedObject
{
public:
    static inline const QString entityName = QStringLiteral("Food");
    static constexpr qint64 highestCustomFoodCode = 100000;

    // Declares the foods with their names, nutrient values, portions, databases, companies and countries.
    static void addEntities(store::ObjectModel& model);

    // The highest own-food code below 100000 in the context + 1; 1 when there is none.
    static qint64 nextCustomFoodCode(store::ObjectContext* context);
    static qint64 nextCustomFoodCode();
    // The highest food code in the context + 1; -1 when there is no food or the fetch fails. Searches under a lock.
    static qint64 getNextDefaultFoodId(store::ObjectContext* context);
    // A new own food named with the localised "New Food", a new own-food code, a use count of 1, nutrient values
    // at 0 and, when asked, the default portions; recorded as inserted. The caller sets its database.
    static OVFood* insertCustomFoodIntoManagedObjectContext(store::ObjectContext* context,
                                                            bool insertFoodPortions = true);
    // A new own food made a copy of `food` (updateFromFood()).
    static OVFood* insertCopyOfFood(const OVFood* food, store::ObjectContext* context);
    // Hides a food that a consumed food uses, deletes any other; recorded as deleted in both cases.
    static void deleteFood(OVFood* food, store::ObjectContext* context);

    qint64 foodCode() const;
    void setFoodCode(qint64 foodCode);
    qint64 referenceCount() const;
    // One more use.
    void incrementReferenceCount();
    // One use less; a count at 0 or -1 stays.
    void decrementReferenceCount();

    OVMainFoodDescription* mainFoodDescription() const;
    OVNutrientValues* nutrientValues() const;
    OVFoodDatabase* foodDatabase() const;
    void setFoodDatabase(OVFoodDatabase* database);
    // Unordered.
    QList<OVFoodPortion*> foodPortions() const;

    QString mainDescription() const;
    QString localizedName() const { return mainDescription(); }
    // Announced as a change of "mainDescription".
    void setMainDescription(const QString& text);
    // A database food.
    bool isDefault() const;
    bool isCustom() const { return !isDefault(); }
    bool hidden() const;
    // Negates the use count when the state differs: a food with a count of 0 cannot be hidden.
    void setHidden(bool hidden);
    // Whether some consumed food (of this food's context) uses the food.
    bool referenced() const;
    // "referenced-image" for a used database food, "custom-food-image" for a used own food, else a null text.
    QString referencedImageName() const;

    // Written by the text search; not stored.
    bool searchHit() const;
    void setSearchHit(bool searchHit);
    float relevance() const;
    void setRelevance(float relevance);

    // Ascending by sequence number.
    QList<OVFoodPortion*> orderedFoodPortions() const;
    // The ordered portions without a later portion of the same name and weight.
    QList<OVFoodPortion*> orderedUniqueFoodPortions() const;
    // The texts of the additional descriptions in their order; read once per record.
    QStringList additionalDescriptions() const;
    // The first ordered portion; a food without portions receives the default portions first.
    OVFoodPortion* defaultFoodPortion();
    qint64 defaultFoodPortionCode();
    int foodPortionsWithPortionCode1Count() const;
    // Any portion whose name is LIKE the pattern; null when none is.
    OVFoodPortion* foodPortionNamed(const QString& pattern) const;

    // Gram, millilitre, ounce and fluid-ounce portions (codes 1 to 4).
    void addDefaultFoodPortions();
    // A gram portion when none is named "g"; a millilitre portion derived from a "fl oz" or "cup" portion when
    // none is named "ml".
    void addMetricFoodPortions();
    // A new portion after the present ones, preset to one portion; recorded as inserted, and for a database food
    // as an update of the food.
    OVFoodPortion* addFoodPortionWithPortionDescription(const QString& name, float portionWeight, qint64 portionCode);
    // A database food whose portions changed is recorded as updated (an own food's changes record themselves).
    void logPortionsChanged();
    // This food's name, portions (replaced by copies of the source's) and nutrient values become the source's.
    void updateFromFood(const OVFood* food);

    // Ensure a default portion first.
    bool validateForInsert(Error* error) override;
    bool validateForUpdate(Error* error) override;

protected:
    QVariant valueForUndefinedKey(const QString& key) const override;
    void setValueForUndefinedKey(const QString& key, const QVariant& value) override;

private:
    void setReferenceCount(qint64 referenceCount);

    mutable std::optional<QStringList> m_additionalDescriptions;
};
