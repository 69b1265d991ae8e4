#pragma once

#include "journal/OVNutrientSearchDescriptor.h"
#include "platform/store/Predicate.h"
#include "platform/store/SortDescriptor.h"

#include <QList>
#include <QString>

#include <optional>

class Error;
class OVFood;
class OVNutrientDescription;

namespace store {
class ObjectContext;
}

// The logic of the nutrient search: the criteria rows and the predicate they make, the conditions read back from
// the predicate's text, the order of the results and the marks of the searched nutrients.
class OVNutrientSearch
{
public:
    static inline const QString nutrientValuesPrefix = QStringLiteral("nutrientValues.");
    static inline const QString nameKeyPath = QStringLiteral("mainFoodDescription.mainFoodDescription");
    // The images the nutrient inspector shows beside a nutrient (its icon).
    static inline const QString orderingIcon = QStringLiteral("orderingNutrient");
    static inline const QString searchedIcon = QStringLiteral("searchedNutrient");
    static inline const QString notContainsIcon = QStringLiteral("notContainsSearchNutrient");

    // One row of the criteria: the food's name contains a text, or the food contains (or does not contain) a
    // nutrient.
    struct Criterion
    {
        enum class Kind
        {
            Name,
            Nutrient
        };
        Kind kind = Kind::Nutrient;
        QString text;        // Name
        QString nutrientKey; // Nutrient: a nutrient's value key
        bool contain = true; // Nutrient

        bool operator==(const Criterion&) const = default;
    };

    // The rows a new or cleared search starts with: an empty name row and a row that asks for the nutrient.
    static QList<Criterion> initialCriteria(const QString& firstNutrientKey);
    // The rows joined by AND: "nutrientValues.<key> > 0" for contain, "== 0" for do not contain, and a
    // case- and diacritic-insensitive CONTAINS on the name for a name row with a text (the text is a value,
    // never part of the format). A key that is no nutrient's makes no condition.
    static store::Predicate predicateForCriteria(const QList<Criterion>& criteria);

    // The nutrient conditions in the predicate's text, in order; quoted texts (a name) are skipped.
    static QList<OVNutrientSearchDescriptor> getSearchNutrientKeys(const QString& predicateText);
    // "nutrientValues.<key>" of the first contain condition, else of the first condition; empty without one.
    static QString getSelectedNutrientKeypath(const QString& predicateText);
    // The simple name of the nutrient of that key path; empty without one.
    static QString getSelectedNutrientName(const QString& predicateText,
                                           const QList<OVNutrientDescription*>& nutrientDescriptions);
    // Descending on the selected key path; without one, ascending on the name.
    static store::SortDescriptor getSortDescriptor(const QString& predicateText);
    // At least one nutrient condition.
    static bool searchEnabled(const QString& predicateText);

    // The foods matching the predicate that the journal offers (hidden foods are not).
    static std::optional<QList<OVFood*>> findFoods(const store::Predicate& predicate, store::ObjectContext* context,
                                                   Error* error);
    // Most used first, then by the sort descriptor.
    static QList<OVFood*> sortedMatches(QList<OVFood*> foods, const store::SortDescriptor& sortDescriptor);

    // The icon of each nutrient: the ordering image for the contain nutrient that orders the results, the
    // searched image for another contain nutrient, the not-contains image for a do-not-contain nutrient; others
    // keep theirs.
    static void setNutrientInspectorIcons(const QString& predicateText,
                                          const QList<OVNutrientDescription*>& nutrientDescriptions);
    static void resetNutrientInspectorIcons(const QList<OVNutrientDescription*>& nutrientDescriptions);
};
