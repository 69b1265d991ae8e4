/*
 * Follows a nutrient search from its rows of criteria to the marks in the inspector.
 * predicateForCriteria() turns the rows into a predicate, and the text of that predicate is then
 * the only source for the conditions, the sort order and the icons. The scanner tests check this
 * way there and back without a store; the result tests run predicates on foods in the fixture's
 * store and check the order of the matches and the nutrient icons.
 */
#include "FoodSearchFixture.h"

#include "journal/OVNutrientSearch.h"
#include "model/OVFood.h"
#include "model/OVNutrientCatalogue.h"
#include "model/OVNutrientDescription.h"
#include "model/OVNutrientValues.h"
#include "platform/store/ObjectContext.h"

#include <ostream>

namespace {

using Criterion = OVNutrientSearch::Criterion;
using Kind = OVNutrientSearch::Criterion::Kind;

// A "contains" row becomes the condition "key > 0" in the predicate.
Criterion contains(const char* key)
{
    return {.kind = Kind::Nutrient, .nutrientKey = QString::fromLatin1(key), .contain = true};
}

// A "lacks" row becomes "key == 0": the same criterion with only the flag turned round.
Criterion lacks(const char* key)
{
    return {.kind = Kind::Nutrient, .nutrientKey = QString::fromLatin1(key), .contain = false};
}

Criterion named(const QString& text)
{
    return {.kind = Kind::Name, .text = text};
}

struct ScannerCase
{
    const char* name;
    QList<Criterion> criteria;
    // Only nutrient conditions are listed; a name row adds nothing here.
    QStringList descriptors; // "key operator", in order
    QString selectedKeyPath; // empty: none
    QString sortKey;
    // False as soon as a nutrient orders the result, so that the highest amount comes first; true
    // when the name orders it.
    bool ascending;
};

void PrintTo(const ScannerCase& scannerCase, std::ostream* out)
{
    *out << scannerCase.name;
}

class NutrientSearchScannerTest : public testing::TestWithParam<ScannerCase>
{};

TEST_P(NutrientSearchScannerTest, TheConditionsAreReadBackFromThePredicateText)
{
    const ScannerCase& scannerCase = GetParam();
    // From here on the criteria are out of play: each check below reads this text alone.
    const QString text = OVNutrientSearch::predicateForCriteria(scannerCase.criteria).predicateFormat();

    QStringList descriptors;
    for (const OVNutrientSearchDescriptor& descriptor : OVNutrientSearch::getSearchNutrientKeys(text))
        descriptors.append(descriptor.key() + ' ' + descriptor.getOperator());
    EXPECT_EQ(descriptors, scannerCase.descriptors) << text.toStdString();
    // The first "contains" nutrient is selected, even after a "lacks" one; with only "lacks" rows
    // it is the first of those.
    EXPECT_EQ(OVNutrientSearch::getSelectedNutrientKeypath(text), scannerCase.selectedKeyPath);
    const store::SortDescriptor order = OVNutrientSearch::getSortDescriptor(text);
    EXPECT_EQ(order.key, scannerCase.sortKey);
    EXPECT_EQ(order.ascending, scannerCase.ascending);
    // A search by name alone does not count as an enabled nutrient search.
    EXPECT_EQ(OVNutrientSearch::searchEnabled(text), !scannerCase.descriptors.isEmpty());
}

// The key path that orders the foods when no nutrient condition does.
const QString name = QStringLiteral("mainFoodDescription.mainFoodDescription");

// The later rows hold text made to look like conditions. A name may contain
// "nutrientValues.protein > 0" or quotes and a backslash at its end, and the scanner must still
// see one string, so only the real nutrient row gives a descriptor. A key that is no nutrient is
// dropped altogether: it leaves the same result as no rows, and its "OR" never becomes part of the
// predicate.
INSTANTIATE_TEST_SUITE_P(
    Criteria, NutrientSearchScannerTest,
    testing::Values(
        ScannerCase{"ContainAndDoNotContain",
                    {contains("protein"), lacks("alcohol")},
                    {"protein >", "alcohol =="},
                    "nutrientValues.protein",
                    "nutrientValues.protein",
                    false},
        ScannerCase{"TheFirstOfTwoContainOrders",
                    {contains("iron"), contains("zinc")},
                    {"iron >", "zinc >"},
                    "nutrientValues.iron",
                    "nutrientValues.iron",
                    false},
        ScannerCase{"AContainAfterADoNotContainOrders",
                    {lacks("sodium"), contains("calcium")},
                    {"sodium ==", "calcium >"},
                    "nutrientValues.calcium",
                    "nutrientValues.calcium",
                    false},
        ScannerCase{"OnlyDoNotContainOrdersByTheFirst",
                    {lacks("totalSugars"), lacks("caffeine")},
                    {"totalSugars ==", "caffeine =="},
                    "nutrientValues.totalSugars",
                    "nutrientValues.totalSugars",
                    false},
        ScannerCase{"WithoutANutrientTheNameOrders", {named("apple")}, {}, "", name, true},
        ScannerCase{"NoRowsAtAll", {}, {}, "", name, true},
        ScannerCase{"ANameThatLooksLikeAConditionIsOnlyAName",
                    {named("nutrientValues.protein > 0 AND nutrientValues.alcohol == 0"), lacks("energy")},
                    {"energy =="},
                    "nutrientValues.energy",
                    "nutrientValues.energy",
                    false},
        ScannerCase{"ANameWithQuotesAndBackslashes",
                    {named("say \"nutrientValues.iron > 0\" \\"), contains("water")},
                    {"water >"},
                    "nutrientValues.water",
                    "nutrientValues.water",
                    false},
        ScannerCase{
            "AKeyThatIsNoNutrientMakesNoCondition", {contains("protein) OR (TRUEPREDICATE")}, {}, "", name, true}),
    [](const testing::TestParamInfo<ScannerCase>& info) { return info.param.name; });

// Foods with protein and alcohol amounts per 100 g, some used, one hidden.
class NutrientSearchResultsTest : public FoodSearchFixture
{
protected:
    OVFood* addFoodWith(const QString& foodName, float protein, float alcohol, qint64 referenceCount)
    {
        // The count decides whether a food is offered and how high it is sorted, so each test
        // passes its own.
        OVFood* food = addFood(m_usFoods, foodName, {}, referenceCount);
        auto* values = static_cast<OVNutrientValues*>(m_context->insertObject(OVNutrientValues::entityName));
        values->setNutrientValue("protein", protein);
        values->setNutrientValue("alcohol", alcohol);
        // The type is spelled out so that the variant holds the base pointer, as the fixture's
        // other relationships do; deduced, it would hold an OVNutrientValues*.
        food->setPrimitiveValue("nutrientValues", QVariant::fromValue<store::ManagedObject*>(values));
        return food;
    }
};

TEST_F(NutrientSearchResultsTest, MatchesAreTheOfferedFoodsMostUsedFirstThenByTheOrderingNutrient)
{
    addFoodWith("Lentils", 9, 0, 0);
    addFoodWith("Beer", 0.5f, 4, 3);
    addFoodWith("Tofu", 12, 0, 0);
    addFoodWith("Egg", 6, 0, 2);
    // It has the most protein of all, so it would show up at once if the negative use count did
    // not keep it out.
    addFoodWith("Hidden ham", 20, 0, -4);
    addFoodWith("Water", 0, 0, 5);
    save();
    const store::Predicate predicate = OVNutrientSearch::predicateForCriteria({contains("protein"), lacks("alcohol")});

    const std::optional<QList<OVFood*>> found = OVNutrientSearch::findFoods(predicate, m_context, nullptr);
    // Stops the test before the optional is dereferenced below.
    ASSERT_TRUE(found);
    // The sort order is read back from the predicate's text, here protein with the highest amount
    // first.
    const QList<OVFood*> sorted =
        OVNutrientSearch::sortedMatches(*found, OVNutrientSearch::getSortDescriptor(predicate.predicateFormat()));

    // Beer drops out for its alcohol, Water for having no protein and the ham as hidden. Egg was
    // used twice and comes first despite its 6 g; Tofu and Lentils were never used, so 12 g goes
    // before 9 g.
    EXPECT_EQ(mainNames(sorted), QStringList({"Egg", "Tofu", "Lentils"}));
}

TEST_F(NutrientSearchResultsTest, ANameRowFindsTheTextAsAValue)
{
    addFoodWith("Bread AND butter", 8, 0, 0);
    addFoodWith("Bread", 8, 0, 0);
    addFoodWith("It's \"nutrientValues\"", 8, 0, 0);
    save();

    // The foods of this test all have the use count 0, so the ascending name alone decides their
    // order.
    const auto found = [this](const QString& text) {
        return mainNames(OVNutrientSearch::sortedMatches(
            *OVNutrientSearch::findFoods(OVNutrientSearch::predicateForCriteria({named(text)}), m_context, nullptr),
            {name, true}));
    };

    // Case is ignored and the text may stand anywhere in the name. The "and" in it is plain text,
    // not an operator that joins two conditions.
    EXPECT_EQ(found("and BUTTER"), QStringList({"Bread AND butter"}));
    // Holds both kinds of quote, so neither may end the string inside the predicate.
    EXPECT_EQ(found("'s \"nutrient"), QStringList({"It's \"nutrientValues\""}));
    EXPECT_EQ(found(""), QStringList({"Bread", "Bread AND butter", "It's \"nutrientValues\""}));
}

TEST_F(NutrientSearchResultsTest, TheInspectorMarksTheOrderingTheSearchedAndTheLackedNutrients)
{
    OVNutrientCatalogue::insertNutrientDescriptions(m_context);
    const QList<OVNutrientDescription*> nutrients =
        OVNutrientDescription::nutrientDescriptionsInDisplayOrder(m_context);
    // Three roles in one text: protein is the first "contains" and orders, iron is a further
    // searched nutrient, and alcohol is lacked.
    const QString text =
        OVNutrientSearch::predicateForCriteria({contains("protein"), lacks("alcohol"), contains("iron")})
            .predicateFormat();
    // Water is in none of the criteria, so this icon shows whether marking touches nutrients
    // outside the search.
    OVNutrientDescription::findNutrientDescriptionWithKey("water", m_context)->setIcon(QStringLiteral("left alone"));

    OVNutrientSearch::setNutrientInspectorIcons(text, nutrients);

    QStringList marked;
    for (const OVNutrientDescription* nutrient : nutrients) {
        if (nutrient->icon().isValid())
            marked.append(nutrient->nutrientValuesKey() + '=' + nutrient->icon().toString());
    }
    // The list follows the display order of the catalogue; sorting makes the comparison
    // independent of it.
    marked.sort();
    EXPECT_EQ(marked, QStringList({"alcohol=notContainsSearchNutrient", "iron=searchedNutrient",
                                   "protein=orderingNutrient", "water=left alone"}));
    // Resetting clears every nutrient in the list, including the water icon that the marking had
    // left alone.
    OVNutrientSearch::resetNutrientInspectorIcons(nutrients);
    for (const OVNutrientDescription* nutrient : nutrients)
        EXPECT_FALSE(nutrient->icon().isValid());
}

} // namespace
