/*
 * Checks how portions are added to a food, ordered, reduced to unique ones, filled in by default,
 * derived for grams and millilitres, repaired by validation and copied. The table-driven tests
 * make one food, add the rows of a case with rising codes and compare the resulting portions as
 * text. The single tests cover behaviour that needs its own setup, such as a second context or a
 * food used by the journal. Whether a food has been saved matters throughout, because saving gives
 * a food without portions its four defaults.
 */
#include "FoodFixture.h"

#include "model/OVFood.h"
#include "model/OVFoodPortion.h"
#include "model/OVFoodPortionDescription.h"
#include "platform/foundation/AssertionFailure.h"
#include "platform/store/ObjectContext.h"
#include "support/LogCapture.h"
#include "support/QtPrinters.h"

#include <ostream>
#include <vector>

namespace {

using FoodPortionTest = FoodFixture;

// One food code and the log entries that adding a portion to that food must leave, in order.
struct AddedPortionCase
{
    const char* name;
    qint64 foodCode;
    QStringList expectedChanges;

    friend void PrintTo(const AddedPortionCase& testCase, std::ostream* out) { *out << testCase.name; }
};

class FoodAddedPortionTest : public FoodFixture, public testing::WithParamInterface<AddedPortionCase>
{};

TEST_P(FoodAddedPortionTest, NewPortionComesLastAndIsLogged)
{
    OVFood* food = makeFood(GetParam().foodCode);
    // The save must come before the new portion. Validation then finds a food without portions and
    // adds four, so the slice gets sequence number 4 + 1 = 5. Saving quietly also keeps those
    // defaults out of the pending changes compared below.
    saveQuietly(); // with the four default portions
    OVFoodPortion* slice = food->addFoodPortionWithPortionDescription("slice", 30.0f, 77);
    EXPECT_EQ(slice->sequenceNumber(), 5.0);
    EXPECT_EQ(slice->defaultAmount(), 1.0f);
    EXPECT_EQ(food->orderedFoodPortions().last(), slice);
    EXPECT_EQ(pendingChanges(), GetParam().expectedChanges);
}

// For own food 12 the insertion of portion 77 is the whole log. For database food 200001 an update
// of the food itself follows it, and the comparison of lists checks that order too.
INSTANTIATE_TEST_SUITE_P(
    Foods, FoodAddedPortionTest,
    testing::Values(AddedPortionCase{"OwnFoodOnlyThePortion", 12, {"0/10/77 foodCode=12"}},
                    AddedPortionCase{"DatabaseFoodAlsoTheFood", 200001, {"0/10/77 foodCode=200001", "1/8/200001"}}),
    [](const testing::TestParamInfo<AddedPortionCase>& info) { return std::string(info.param.name); });

// A portion to add to the food under test. The sequence number matters to the ordering cases; the
// metric test ignores it, so its rows carry 0 there.
struct PortionRow
{
    QString name;
    float grams;
    double sequenceNumber;
};

struct OrderCase
{
    const char* name;
    std::vector<PortionRow> portions; // codes 10, 11, ... in this order
    QStringList expectedOrdered;
    QStringList expectedUnique;

    friend void PrintTo(const OrderCase& testCase, std::ostream* out) { *out << testCase.name; }
};

class FoodPortionOrderTest : public FoodFixture, public testing::WithParamInterface<OrderCase>
{};

TEST_P(FoodPortionOrderTest, OrderedAndUniquePortions)
{
    // The food is not saved here, so no default portions mix with the rows of the case.
    OVFood* food = makeFood(12);
    qint64 code = 10;
    // The sequence number is overwritten after the portion has been added, since adding assigns
    // one of its own. This lets a case put the order of the numbers at odds with the order of
    // insertion.
    for (const PortionRow& row : GetParam().portions)
        food->addFoodPortionWithPortionDescription(row.name, row.grams, code++)->setSequenceNumber(row.sequenceNumber);
    EXPECT_EQ(summary(food->orderedFoodPortions()), GetParam().expectedOrdered);
    // Two portions count as the same when both name and weight match, and the one with the lower
    // sequence number stays. With slice/30 as code 10 at number 2 and as code 11 at number 1, code
    // 11 comes first and code 10 is dropped. Names are compared with case, so "slice" and "Slice"
    // both remain.
    EXPECT_EQ(summary(food->orderedUniqueFoodPortions()), GetParam().expectedUnique);
    // With portions present, the default is simply the first in order.
    EXPECT_EQ(food->defaultFoodPortion(), food->orderedFoodPortions().first());
    EXPECT_EQ(food->defaultFoodPortionCode(), food->orderedFoodPortions().first()->portionCode());
}

INSTANTIATE_TEST_SUITE_P(Portions, FoodPortionOrderTest,
                         testing::Values(OrderCase{"BySequenceNumber",
                                                   {{"cup", 240, 3}, {"slice", 30, 1}, {"piece", 50, 2}},
                                                   {"slice/30/11", "piece/50/12", "cup/240/10"},
                                                   {"slice/30/11", "piece/50/12", "cup/240/10"}},
                                         OrderCase{"SameNameAndWeightKeepsTheFirst",
                                                   {{"slice", 30, 2}, {"slice", 30, 1}, {"cup", 240, 3}},
                                                   {"slice/30/11", "slice/30/10", "cup/240/12"},
                                                   {"slice/30/11", "cup/240/12"}},
                                         OrderCase{"OnlyTheWeightDiffersKeepsBoth",
                                                   {{"slice", 30, 1}, {"slice", 35, 2}},
                                                   {"slice/30/10", "slice/35/11"},
                                                   {"slice/30/10", "slice/35/11"}},
                                         OrderCase{"OnlyTheNameDiffersKeepsBoth",
                                                   {{"slice", 30, 1}, {"Slice", 30, 2}},
                                                   {"slice/30/10", "Slice/30/11"},
                                                   {"slice/30/10", "Slice/30/11"}}),
                         [](const testing::TestParamInfo<OrderCase>& info) { return std::string(info.param.name); });

TEST_F(FoodPortionTest, FoodWithoutPortionsReceivesTheDefaultsOnFirstUseOfItsDefaultPortion)
{
    OVFood* food = makeFood(12, 1, "Broth");
    // The capture has to exist before the first request for the default portion, because that
    // request writes the log line.
    LogCapture capture;
    // This getter changes the food: finding no portions, it adds the four defaults, remembers the
    // gram portion as the default and returns it.
    OVFoodPortion* portion = food->defaultFoodPortion();
    EXPECT_EQ(capture.lines(), QStringList{"no portion for food: Broth"});
    EXPECT_EQ(summary({portion}), QStringList{"1 gram portion/1/1"});
    EXPECT_EQ(food->value("defaultFoodPortion").value<store::ManagedObject*>(), portion);
    EXPECT_EQ(food->foodPortions().size(), 4);
    EXPECT_EQ(food->foodPortionsWithPortionCode1Count(), 1);
    // A second request returns the same object and adds nothing, so the size stays at 4.
    EXPECT_EQ(food->defaultFoodPortion(), portion);
    EXPECT_EQ(food->foodPortions().size(), 4);
}

// The portions a food starts with and the texts of those that must be added to them; an empty list
// means nothing may be added.
struct MetricCase
{
    const char* name;
    std::vector<PortionRow> portions;
    QStringList expectedAdded;

    friend void PrintTo(const MetricCase& testCase, std::ostream* out) { *out << testCase.name; }
};

class FoodMetricPortionTest : public FoodFixture, public testing::WithParamInterface<MetricCase>
{};

TEST_P(FoodMetricPortionTest, AddsTheGramAndMillilitrePortionsThatCanBeDerived)
{
    OVFood* food = makeFood(200001);
    qint64 code = 10;
    for (const PortionRow& row : GetParam().portions)
        food->addFoodPortionWithPortionDescription(row.name, row.grams, code++);
    // Taking the count first lets mid() cut off the starting rows. That works because the derived
    // portions are ordered behind them: with one cup, before is 1 and the gram and millilitre
    // portions are what remains.
    const qsizetype before = food->foodPortions().size();
    food->addMetricFoodPortions();
    EXPECT_EQ(summary(food->orderedFoodPortions().mid(before)), GetParam().expectedAdded);
}

// The millilitre's weight is the weight of the volume portion times a factor for its unit: 240 *
// 0.004226752837730375 is about 1.01442. The result is cast to float, the type in which the row
// weights are passed.
const QString cupMillilitre = QString::number(static_cast<float>(240 * 0.004226752837730375));
const QString fluidOunceMillilitre = QString::number(static_cast<float>(30 * 0.033814022701843));

// A gram or millilitre portion already present is not added again. A cup of weight 0 offers
// nothing to derive a millilitre from, and a slice is no volume, so it leads to the gram portion
// alone.
INSTANTIATE_TEST_SUITE_P(
    Portions, FoodMetricPortionTest,
    testing::Values(
        MetricCase{"CupGivesMillilitre", {{"cup", 240, 0}}, {"1 gram portion/1/1", "ml/" + cupMillilitre + "/2"}},
        MetricCase{"FluidOunceGoesBeforeCup",
                   {{"cup", 240, 0}, {"fl oz", 30, 0}},
                   {"1 gram portion/1/1", "ml/" + fluidOunceMillilitre + "/2"}},
        MetricCase{"GramAndMillilitrePresent", {{"g", 1, 0}, {"ml", 1, 0}, {"cup", 240, 0}}, {}},
        MetricCase{"NoVolumePortionGivesOnlyTheGram", {{"slice", 30, 0}}, {"1 gram portion/1/1"}},
        MetricCase{"WeightlessCupGivesNoMillilitre", {{"g", 1, 0}, {"cup", 0, 0}}, {}}),
    [](const testing::TestParamInfo<MetricCase>& info) { return std::string(info.param.name); });

TEST_F(FoodPortionTest, ValidationReplacesBadValuesAndTheSaveSucceeds)
{
    OVFood* food = makeFood(12);
    OVFoodPortion* negative = food->addFoodPortionWithPortionDescription("slice", 30.0f, 10);
    // The setters are given bad values on purpose; by the time the save has succeeded, both have
    // become 0 instead of making it fail.
    negative->setPortionWeight(-5.0f);
    negative->setDefaultAmount(-1.0f);
    OVFoodPortion* unnamed = food->addFoodPortionWithPortionDescription("", 10.0f, 11);
    // This description belongs to no portion, so only its own validation can name it. That is why
    // its text is fixed, while the unnamed portion may end up with either of two.
    auto* bare = static_cast<OVFoodPortionDescription*>(m_context->insertObject("FoodPortionDescription"));
    ASSERT_TRUE(m_context->save());
    EXPECT_EQ(negative->portionWeight(), 0.0f);
    EXPECT_EQ(negative->defaultAmount(), 0.0f);
    // Whichever of the portion and its description is validated first names it.
    EXPECT_TRUE((QStringList{"- Portion Name Not Specified -", "- Not specified portion name -"})
                    .contains(unnamed->portionDescription()))
        << unnamed->portionDescription().toStdString();
    EXPECT_EQ(bare->foodPortionDescription(), "- Not specified portion name -");
}

TEST_F(FoodPortionTest, NewPortionsTakeTheNextFreeCodeAndCopiesKeepTheirs)
{
    // With no portions stored the answer is -1. After a portion with the explicit code 40, the
    // next one made without a code gets 41.
    EXPECT_EQ(OVFoodPortion::getNextDefaultFoodPortionId(m_context), -1);
    OVFoodPortion* first = OVFoodPortion::insertNewDefaultFoodPortionIntoManagedObjectContext(m_context, 40);
    OVFoodPortion* next = OVFoodPortion::insertNewDefaultFoodPortionIntoManagedObjectContext(m_context);
    EXPECT_EQ(summary({first, next}), (QStringList{"My Portion/0/40", "My Portion/0/41"}));
    EXPECT_EQ(next->defaultAmount(), 1.0f);
    EXPECT_EQ(next->food(), nullptr);

    first->setPortionWeight(12.5f);
    // The first portion has not been saved, so the second context cannot read it from the store.
    // The copy must take its values, code included, from the object passed in, and must belong to
    // the worker context.
    store::ObjectContext worker(m_stack->persistentStoreCoordinator());
    OVFoodPortion* copy = OVFoodPortion::insertCopyOfFoodPortion(first, &worker);
    EXPECT_EQ(copy->context(), &worker);
    EXPECT_EQ(copy->dictionaryRepresentation(), first->dictionaryRepresentation());
    EXPECT_THROW(OVFoodPortion::insertCopyOfFoodPortion(nullptr, m_context), AssertionFailure);
}

TEST_F(FoodPortionTest, PortionIsReferencedWhileAConsumedFoodSelectsIt)
{
    OVFood* food = makeFood(12);
    OVFoodPortion* slice = food->addFoodPortionWithPortionDescription("slice", 30.0f, 10);
    OVFoodPortion* cup = food->addFoodPortionWithPortionDescription("cup", 240.0f, 11);
    // The consumed food points at the food and at the slice. The cup stays unreferenced although
    // its food is in use, so a portion is judged by its own selection and not by that of its food.
    useFood(food, slice);
    EXPECT_TRUE(slice->referenced());
    EXPECT_FALSE(cup->referenced());
    EXPECT_TRUE(food->referenced());
}

} // namespace
