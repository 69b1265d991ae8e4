/*
 * Checks a food record from the choice of its code to its deletion: numbering, the contents of a
 * new food, hiding and use counts, copying and renaming. Numbering draws on the codes in the store
 * and on marks kept in the settings, which remember the last code given out. The use count carries
 * two facts at once, its size being the count and a negative sign meaning hidden. The tests build
 * their starting state, run the model's operations and compare the pending changes, where 0 stands
 * for an insertion, 1 for an update and 2 for a deletion.
 */
#include "FoodFixture.h"

#include "model/EntityIdUtil.h"
#include "model/OVFood.h"
#include "model/OVFoodPortion.h"
#include "model/OVNutrientKeys.h"
#include "model/OVNutrientValues.h"
#include "model/OVSettings.h"
#include "platform/foundation/AssertionFailure.h"
#include "platform/store/FetchRequest.h"
#include "platform/store/ObjectContext.h"
#include "platform/store/StoreCoordinator.h"
#include "support/QtPrinters.h"

#include <optional>
#include <ostream>
#include <vector>

namespace {

// The starting state and the codes expected next. A mark without a value is not written at all,
// which differs from a mark of 0.
struct FoodCodeCase
{
    const char* name;
    std::vector<qint64> storedCodes;
    std::optional<qint64> customMark;
    std::optional<qint64> defaultMark;
    qint64 expectedCustomCode;
    qint64 expectedDefaultCode;

    friend void PrintTo(const FoodCodeCase& testCase, std::ostream* out) { *out << testCase.name; }
};

using FoodRecordTest = FoodFixture;

class FoodCodeTest : public FoodFixture, public testing::WithParamInterface<FoodCodeCase>
{};

TEST_P(FoodCodeTest, NewCodesLieAboveMarkAndStoreAndBecomeTheMarks)
{
    for (qint64 code : GetParam().storedCodes)
        insert("Food", {{"foodCode", code}});
    if (GetParam().customMark)
        OVSettings::putInt(EntityIdUtil::customFoodCodeKey, *GetParam().customMark, m_context);
    if (GetParam().defaultMark)
        OVSettings::putInt(EntityIdUtil::defaultFoodCodeKey, *GetParam().defaultMark, m_context);

    // The result is the larger of two numbers: the highest stored candidate plus 2, and the mark
    // plus 1. Codes 1 and 2 without a mark give 4; code 1 with mark 50 gives 51. Own codes
    // consider stored codes below 100000, so 200001 does not affect them. Database codes consider
    // the own ones as well, which is why 1 and 2 also lead to 4 there.
    EXPECT_EQ(EntityIdUtil::getNextCustomFoodCode(), GetParam().expectedCustomCode);
    EXPECT_EQ(EntityIdUtil::getInt(EntityIdUtil::customFoodCodeKey), GetParam().expectedCustomCode);
    EXPECT_EQ(EntityIdUtil::getNextDefaultFoodCode(), GetParam().expectedDefaultCode);
    EXPECT_EQ(EntityIdUtil::getInt(EntityIdUtil::defaultFoodCodeKey), GetParam().expectedDefaultCode);
    // A code once handed out is never handed out again.
    EXPECT_EQ(EntityIdUtil::getNextCustomFoodCode(), GetParam().expectedCustomCode + 1);
}

// The empty store is the special case: with neither food nor mark, the first own code is 2 and the
// first database code 0.
INSTANTIATE_TEST_SUITE_P(
    Stores, FoodCodeTest,
    testing::Values(FoodCodeCase{"EmptyStore", {}, std::nullopt, std::nullopt, 2, 0},
                    FoodCodeCase{"CustomCodesOneAndTwo", {1, 2}, std::nullopt, std::nullopt, 4, 4},
                    FoodCodeCase{
                        "DatabaseFoodsDoNotRaiseCustomCodes", {5, 200001}, std::nullopt, std::nullopt, 7, 200003},
                    FoodCodeCase{"Code100000IsNoOwnFoodCodeCandidate", {100000}, std::nullopt, std::nullopt, 2, 100002},
                    FoodCodeCase{"MarksAboveTheStore", {1, 200001}, 50, 300000, 51, 300001},
                    FoodCodeCase{"MarksBelowTheStore", {30, 200001}, 3, 7, 32, 200003}),
    [](const testing::TestParamInfo<FoodCodeCase>& info) { return std::string(info.param.name); });

TEST_F(FoodRecordTest, CodeTellsOwnFoodsFromDatabaseFoods)
{
    // The border lies between 100000, still an own food, and 100001, the first database code. Both
    // sides are listed so that a shifted comparison shows up.
    const struct
    {
        qint64 code;
        bool isDefault;
    } cases[] = {{1, false}, {100000, false}, {100001, true}, {94210231, true}};
    for (const auto& row : cases) {
        auto* food = static_cast<OVFood*>(insert("Food", {{"foodCode", row.code}}));
        EXPECT_EQ(food->isDefault(), row.isDefault) << row.code;
        EXPECT_EQ(food->isCustom(), !row.isDefault) << row.code;
        // The lookup by key has to agree with the method.
        EXPECT_EQ(food->value("isDefault").toBool(), row.isDefault) << row.code;
    }
}

TEST_F(FoodRecordTest, NewOwnFoodIsLoggedOnceWithItsDefaultPortionsAndZeroValues)
{
    OVFood* food = OVFood::insertCustomFoodIntoManagedObjectContext(m_context);
    EXPECT_EQ(food->foodCode(), 2);
    EXPECT_EQ(OVFood::nextCustomFoodCode(), 3);
    EXPECT_EQ(food->referenceCount(), 1);
    EXPECT_EQ(food->mainDescription(), "New Food");
    EXPECT_EQ(summary(food->orderedFoodPortions()),
              (QStringList{"1 gram portion/1/1", "1 millilitre portion/1/2", "1 ounce portion/28.3495/3",
                           "1 fluid ounce/29.5735/4"}));
    ASSERT_NE(food->nutrientValues(), nullptr);
    // The values must be real zeros: an absent value would be an invalid QVariant, which does not
    // equal 0.0f.
    for (const QString& key : OVNutrientKeys::allKeys())
        EXPECT_EQ(food->nutrientValues()->value(key), QVariant(0.0f)) << key.toStdString();
    // The portions travel with the food's insertion.
    EXPECT_EQ(pendingChanges(), QStringList{"0/8/2"});
    EXPECT_TRUE(m_context->save());
}

TEST_F(FoodRecordTest, NewOwnFoodOfAWorkerTakesItsCodeThereAndIsNotLogged)
{
    insert("Food", {{"foodCode", 40}});
    store::ObjectContext worker(m_stack->persistentStoreCoordinator());
    OVFood* food = OVFood::insertCustomFoodIntoManagedObjectContext(&worker, false);
    EXPECT_EQ(food->foodCode(), 2); // the main context's unsaved food 40 is not in the worker's store
    // The mark is written in the context that was passed in. The worker has not saved, so the main
    // context still finds no mark and reads -1.
    EXPECT_EQ(EntityIdUtil::getInt(EntityIdUtil::customFoodCodeKey, &worker), 2);
    EXPECT_EQ(EntityIdUtil::getInt(EntityIdUtil::customFoodCodeKey), -1);
    EXPECT_TRUE(pendingChanges().isEmpty());
}

// The operations a case can replay. Hide and Show change the sign of the use count, Use and Remove
// its size, while Delete either removes the food or hides it.
enum class Step
{
    Delete,
    Hide,
    Show,
    Use,
    Remove
};

// A starting count, whether the journal uses the food, and the steps to run in order. Negative
// counts here start the food hidden.
struct UseCountCase
{
    const char* name;
    qint64 foodCode;
    qint64 referenceCount;
    bool usedByJournal;
    std::vector<Step> steps;
    std::optional<qint64> expectedCount; // nothing: the food is gone
    QStringList expectedChanges;

    friend void PrintTo(const UseCountCase& testCase, std::ostream* out) { *out << testCase.name; }
};

class FoodUseCountTest : public FoodFixture, public testing::WithParamInterface<UseCountCase>
{};

TEST_P(FoodUseCountTest, StepsGiveTheUseCountAndTheLoggedChanges)
{
    OVFood* food = makeFood(GetParam().foodCode, GetParam().referenceCount);
    // The journal entry, not the count, decides what Delete does in these cases: an unused food
    // with count 1 is removed, while a used one with count 3 stays as -3.
    if (GetParam().usedByJournal)
        useFood(food);
    // The save has to precede the steps, so that the setup is stored and the pending changes hold
    // only what the steps logged.
    saveQuietly(); // validation gives the food its default portions

    for (Step step : GetParam().steps) {
        switch (step) {
        case Step::Delete:
            OVFood::deleteFood(food, m_context);
            break;
        case Step::Hide:
            food->setHidden(true);
            break;
        case Step::Show:
            food->setHidden(false);
            break;
        case Step::Use:
            food->incrementReferenceCount();
            break;
        case Step::Remove:
            food->decrementReferenceCount();
            break;
        }
    }
    // Delete logs a deletion even when the food is merely hidden, and once more when repeated.
    // Hide, Show, Use and Remove leave no entry.
    EXPECT_EQ(pendingChanges(), GetParam().expectedChanges);
    ASSERT_TRUE(m_context->save());

    if (GetParam().expectedCount) {
        // The food may be touched only in this branch. In the other one it has been deleted and
        // the deletion saved, so the checks there count stored records instead.
        EXPECT_EQ(food->referenceCount(), *GetParam().expectedCount);
        EXPECT_EQ(food->hidden(), *GetParam().expectedCount < 0);
        EXPECT_EQ(food->foodPortions().size(), 4);
    } else {
        EXPECT_EQ(countOf("Food"), 0);
        // The food's parts go with it; portion descriptions may serve other portions and stay.
        EXPECT_EQ(countOf("MainFoodDescription"), 0);
        EXPECT_EQ(countOf("NutrientValues"), 0);
        EXPECT_EQ(countOf("FoodPortion"), 0);
    }
}

// Zero has no negative, so a food with count 0 cannot be hidden. Removal therefore stops before
// the sign would be lost: a visible 1 goes to 0 and stays there, and a hidden -1 stays -1. Use
// moves away from zero on either side, from 0 to 1 and from -2 to -3.
INSTANTIATE_TEST_SUITE_P(
    Foods, FoodUseCountTest,
    testing::Values(UseCountCase{"UnusedOwnFoodIsDeleted", 12, 1, false, {Step::Delete}, std::nullopt, {"2/8/12"}},
                    UseCountCase{
                        "UnusedDatabaseFoodIsDeleted", 200001, 0, false, {Step::Delete}, std::nullopt, {"2/8/200001"}},
                    UseCountCase{"UsedFoodIsHiddenKeepingItsSize", 12, 3, true, {Step::Delete}, -3, {"2/8/12"}},
                    UseCountCase{"UsedFoodDeletedTwiceStaysHiddenAndIsLoggedTwice",
                                 200001,
                                 2,
                                 true,
                                 {Step::Delete, Step::Delete},
                                 -2,
                                 {"2/8/200001", "2/8/200001"}},
                    UseCountCase{"HidingAndShowingRestoresTheCount", 12, 2, false, {Step::Hide, Step::Show}, 2, {}},
                    UseCountCase{"HidingTwiceNegatesOnce", 12, 2, false, {Step::Hide, Step::Hide}, -2, {}},
                    UseCountCase{"CountZeroCannotBeHidden", 12, 0, false, {Step::Hide}, 0, {}},
                    UseCountCase{"UseOfAVisibleFood", 12, 0, false, {Step::Use}, 1, {}},
                    UseCountCase{"UseOfAHiddenFoodKeepsItHidden", 12, -2, false, {Step::Use}, -3, {}},
                    UseCountCase{"RemovalShrinksAVisibleCount", 12, 2, false, {Step::Remove}, 1, {}},
                    UseCountCase{"RemovalNeverHidesAVisibleFood", 12, 1, false, {Step::Remove, Step::Remove}, 0, {}},
                    UseCountCase{"RemovalShrinksAHiddenCount", 12, -3, false, {Step::Remove}, -2, {}},
                    UseCountCase{"RemovalNeverShowsAHiddenFood", 12, -1, false, {Step::Remove}, -1, {}}),
    [](const testing::TestParamInfo<UseCountCase>& info) { return std::string(info.param.name); });

TEST_F(FoodRecordTest, CopyTakesNameValuesAndPortionsAndIsLoggedAsOneInsertion)
{
    OVFood* source = makeFood(200001, 5, "Rye bread");
    // makeFood has switched logging on again, so it goes off once more for the portions and
    // values. Both portions are added before the first save, which keeps validation from adding
    // the four defaults.
    m_changes->disableLogging();
    source->addFoodPortionWithPortionDescription("slice", 30.0f, 77);
    source->addFoodPortionWithPortionDescription("loaf", 500.0f, 78);
    source->nutrientValues()->setNutrientValue("energy", 950.0f);
    source->nutrientValues()->setNutrientValue("zinc", 2.5f);
    m_changes->enableLogging();
    saveQuietly();

    OVFood* copy = OVFood::insertCopyOfFood(source, m_context);
    EXPECT_EQ(copy->mainDescription(), "Rye bread");
    // The copy of a database food is an own food with a code of its own, and it starts at count 1
    // instead of taking over the source's 5.
    EXPECT_TRUE(copy->isCustom());
    EXPECT_EQ(copy->referenceCount(), 1);
    EXPECT_EQ(summary(copy->orderedFoodPortions()), (QStringList{"slice/30/77", "loaf/500/78"}));
    EXPECT_EQ(copy->nutrientValues()->nutrientValue("energy"), 950.0f);
    EXPECT_EQ(copy->nutrientValues()->nutrientValue("zinc"), 2.5f);
    // The source must keep its portions: copying makes new ones and does not move them. That gives
    // the 2 + 2 = 4 portions counted after the save.
    EXPECT_EQ(summary(source->orderedFoodPortions()), (QStringList{"slice/30/77", "loaf/500/78"}));
    EXPECT_EQ(pendingChanges(), QStringList{"0/8/" + QString::number(copy->foodCode())});
    ASSERT_TRUE(m_context->save());
    EXPECT_EQ(countOf("FoodPortion"), 4);
}

TEST_F(FoodRecordTest, RenamingAFoodRecordsOneUpdate)
{
    OVFood* food = makeFood(12);
    food->setMainDescription("Tomato soup");
    // The second change goes through the lookup by key instead of the setter. Both reach the same
    // name, and together they leave a single pending update.
    food->setValue("mainDescription", "Tomato soup, creamy");
    EXPECT_EQ(food->mainDescription(), "Tomato soup, creamy");
    EXPECT_EQ(pendingChanges(), QStringList{"1/8/12"});
    // A null name breaks the setter's precondition and throws.
    EXPECT_THROW(food->setMainDescription(QString()), AssertionFailure);
}

} // namespace
