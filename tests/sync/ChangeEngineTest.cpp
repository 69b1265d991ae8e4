/*
 * Runs received changes through the change engine and checks what the store holds afterwards. One
 * test applies a large batch twice and expects the same records both times. A table of edge cases
 * pairs a function that prepares the store and returns changes with one that describes the result
 * as text, which is compared before and after a save. The remaining tests cover the shared list of
 * changed foods and the translation of received food names. Where a batch is applied in the first
 * two, the change log has to stay empty.
 */
#include "ChangeEngineFixture.h"

#include "fooddatabases/FoodDescriptionLocalizationManager.h"
#include "model/OVAccountPreference.h"
#include "model/OVActivity.h"
#include "model/OVActivityType.h"
#include "model/OVBodyData.h"
#include "model/OVConsumedFood.h"
#include "model/OVEntityTypeMapper.h"
#include "model/OVFood.h"
#include "model/OVFoodDatabase.h"
#include "model/OVFoodPortion.h"
#include "model/OVMeal.h"
#include "model/OVNutrientUserGoals.h"
#include "model/OVNutrientValues.h"
#include "model/OVSettings.h"
#include "model/OVUser.h"
#include "platform/foundation/UserDefaults.h"
#include "support/QtPrinters.h"
#include "support/TestData.h"
#include "sync/ChangeHandlerFactory.h"

#include <gtest/gtest.h>

#include <functional>
#include <ostream>

namespace {

using enum OVEntityTypeMapper::EntityTypeCode;

// One pull of every kind, in the pull's order: a new food with a portion, a second portion of it, an activity type,
// a custom meal, a preference, a user, and that user's body data, activity and consumed food.
QList<Change> pullOfEveryKind()
{
    // Weights, amounts and energies arrive as integers in thousandths, so the 250000 here stands
    // for 250. Codes, sequence numbers and minutes are sent as they are.
    const QVariantMap portion = {{"portionCode", 900},
                                 {"foodPortionDescription", "bowl"},
                                 {"portionWeight", 250000},
                                 {"defaultAmount", 1000},
                                 {"sequenceNumber", 0}};
    // The order matters, because later changes refer to earlier ones: the second portion and the
    // consumed food need food 5, the activity needs type 50, and the last three need user 2. A
    // portion change carries its food code in the properties, while the consumed food has it in
    // the form.
    return {
        ChangeEngineFixture::received(Change::New, FoodType, "5",
                                      {{"foodCode", 5},
                                       {"mainDescription", QStringLiteral("Porridge & Äpfel")},
                                       {"nutrientValues", QVariantMap{{"energy", 1500000}, {"protein", 4500}}},
                                       {"foodPortions", QVariantList{portion}},
                                       {"defaultFoodPortionCode", 900}}),
        ChangeEngineFixture::received(Change::New, FoodPortionType, "901",
                                      {{"portionCode", 901},
                                       {"foodPortionDescription", "spoon"},
                                       {"portionWeight", 15000},
                                       {"defaultAmount", 2000},
                                       {"sequenceNumber", 1}},
                                      {{"foodCode", 5}}),
        ChangeEngineFixture::received(Change::New, NutrientValuesType, "5", {{"energy", 1}}, {{"foodCode", 5}}),
        ChangeEngineFixture::received(
            Change::New, ActivityTypeType, "50",
            {{"orvellaActivityTypeId", 50}, {"name", "Rowing"}, {"deduzovoPerHour", 7000}, {"isDefault", false}}),
        ChangeEngineFixture::received(Change::New, MealType, "5",
                                      {{"sequenceNumber", 5},
                                       {"name", "Brunch"},
                                       {"startHour", "10:00"},
                                       {"endHour", "11:00"},
                                       {"isCustom", true}}),
        ChangeEngineFixture::received(Change::Updated, PreferenceType, "OVWeightUnitKey",
                                      {{"key", "OVWeightUnitKey"}, {"value", "1"}, {"type", 1}}),
        ChangeEngineFixture::received(Change::New, UserType, "2",
                                      {{"orvellaUserId", 2},
                                       {"firstName", "Ben"},
                                       {"lastName", "Berg"},
                                       {"gender", 1},
                                       {"height", 180},
                                       {"weightGoal", 80000},
                                       {"energyGoal", 9000000}}),
        ChangeEngineFixture::received(Change::New, BodyDataType, "B-1",
                                      {{"bodyDataId", "B-1"},
                                       {"orvellaUserId", 2},
                                       {"consumedOnDay", "2026-12-01"},
                                       {"sequenceNumber", 0},
                                       {"weight", 80500}}),
        ChangeEngineFixture::received(Change::New, ActivityType, "A-1",
                                      {{"activityId", "A-1"},
                                       {"orvellaUserId", 2},
                                       {"orvellaActivityTypeId", 50},
                                       {"consumedOnDay", "2026-12-01"},
                                       {"timeAmountInMinutes", 30},
                                       {"burnedDeduzovo", 300000}}),
        ChangeEngineFixture::received(Change::New, ConsumedFoodType, "C-1",
                                      {{"consumedFoodId", "C-1"},
                                       {"orvellaUserId", 2},
                                       {"foodCode", 5},
                                       {"mealSequenceNumber", 5},
                                       {"selectedFoodPortionCode", 901},
                                       {"consumedOnDay", "2026-12-01"},
                                       {"consumedAmount", 1500},
                                       {"sequenceNumber", 0}}),
    };
}

// Adds nothing to the fixture; it gives these tests a suite name of their own.
class ChangeEngineTest : public ChangeEngineFixture
{};

TEST_F(ChangeEngineTest, ReceivedChangesOfEveryKindApplyOnceEvenWhenReceivedTwice)
{
    // The fixture already holds records of these kinds, so the checks below use differences. Body
    // data, activities and consumed foods start at none and are checked as plain counts.
    const QMap<QString, qint64> before = {{"Food", countOf("Food")},
                                          {"FoodPortion", countOf("FoodPortion")},
                                          {"ActivityType", countOf("ActivityType")},
                                          {"Meal", countOf("Meal")},
                                          {"User", countOf("User")}};
    // The second pass sends the same New changes to a store that already has the records. Both
    // passes are held to the same counts, so a New change with a known id must not insert a second
    // record.
    for (int pass = 1; pass <= 2; ++pass) {
        SCOPED_TRACE(pass);
        apply(pullOfEveryKind());
        save();
        EXPECT_EQ(countOf("Food"), before["Food"] + 1);
        // Two more: the bowl nested in the food's form and the spoon that came as a change of its
        // own.
        EXPECT_EQ(countOf("FoodPortion"), before["FoodPortion"] + 2);
        EXPECT_EQ(countOf("ActivityType"), before["ActivityType"] + 1);
        EXPECT_EQ(countOf("Meal"), before["Meal"] + 1);
        EXPECT_EQ(countOf("User"), before["User"] + 1);
        EXPECT_EQ(countOf("BodyData"), 1);
        EXPECT_EQ(countOf("Activity"), 1);
        EXPECT_EQ(countOf("ConsumedFood"), 1);

        OVFood* porridge = food(5);
        // Asserted rather than expected, because the next lines dereference the pointer; the same
        // goes for the other lookups in this loop.
        ASSERT_NE(porridge, nullptr);
        EXPECT_EQ(porridge->mainDescription(), QStringLiteral("Porridge & Äpfel"));
        // The form's 1500000 divided by 1000. The batch also holds a separate nutrient change with
        // energy 1 for this food, which must not replace the value.
        EXPECT_FLOAT_EQ(porridge->nutrientValues()->floatValue("energy"), 1500);
        EXPECT_EQ(porridge->defaultFoodPortionCode(), 900);
        // The count has to be the same after the second pass, so receiving C-1 again must not
        // count as another use.
        EXPECT_EQ(porridge->referenceCount(), 2); // made with one use, then eaten once

        OVUser* ben = user(2);
        ASSERT_NE(ben, nullptr);
        EXPECT_EQ(ben->firstName(), "Ben");
        // The goal is scaled as well: 9000000 becomes 9000.
        EXPECT_DOUBLE_EQ(ben->energyGoal()->goalValue(), 9000);

        auto* eaten = find<OVConsumedFood>("ConsumedFood", "orvellaId", "C-1");
        ASSERT_NE(eaten, nullptr);
        // Compares pointers, so the relationship must lead to the very object that food(5)
        // returned and not to a copy with equal fields.
        EXPECT_EQ(eaten->food(), porridge);
        // Code 901 belongs to the portion that arrived separately, so this also shows that it was
        // attached to food 5 before the consumed food looked for it. Its weight of 15000 becomes
        // 15.
        EXPECT_EQ(eaten->selectedFoodPortion()->portionDescription(), "spoon");
        EXPECT_FLOAT_EQ(eaten->selectedFoodPortion()->portionWeight(), 15);
        EXPECT_EQ(eaten->meal(), meal(5));
        EXPECT_EQ(eaten->user(), ben);
        // 1500 / 1000, so fractions of a portion survive the integer form.
        EXPECT_FLOAT_EQ(eaten->consumedAmount(), 1.5f);

        auto* rowing = find<OVActivity>("Activity", "orvellaId", "A-1");
        ASSERT_NE(rowing, nullptr);
        EXPECT_EQ(rowing->activityType()->name(), "Rowing");
        EXPECT_EQ(rowing->user(), ben);
        EXPECT_EQ(rowing->timeAmountInMinutes(), 30);
        // Scaled from 300000, while the 30 minutes above are taken unchanged.
        EXPECT_FLOAT_EQ(rowing->burnedDeduzovo(), 300);

        auto* weighed = find<OVBodyData>("BodyData", "orvellaId", "B-1");
        ASSERT_NE(weighed, nullptr);
        EXPECT_EQ(weighed->user(), ben);
        EXPECT_FLOAT_EQ(weighed->weight(), 80.5f);

        // The preference is read from the user defaults, not from the store, and its text value
        // "1" has to come back as the integer 1.
        EXPECT_EQ(UserDefaults::standardUserDefaults().integerForKey("OVWeightUnitKey"), 1);
    }
    // Applied with logging off: nothing received goes back to the service.
    EXPECT_TRUE(m_changes->changes().isEmpty());
}

// One received situation and what the store holds after it.
struct EdgeCase
{
    // Becomes part of the test's name, so it must be unique in the table and use only characters
    // that Google Test accepts there, with no spaces or punctuation.
    const char* name;
    // Prepares the store and returns the changes to apply. It may keep no reference to the
    // fixture, which is new for each case.
    std::function<QList<Change>(ChangeEngineFixture&)> arrange;
    // Describes the state as text. It is called twice, before and after the save, so it must only
    // read.
    std::function<QString(ChangeEngineFixture&)> observe;
    // Compared character by character with both results of observe, including the order and the
    // spaces.
    QString expected;
};

// Google Test finds this through the argument's namespace and prints the case name on failure;
// without it the struct would be shown as raw bytes.
void PrintTo(const EdgeCase& row, std::ostream* out)
{
    *out << row.name;
}

class ChangeEngineEdgeTest : public ChangeEngineFixture, public testing::WithParamInterface<EdgeCase>
{};

TEST_P(ChangeEngineEdgeTest, LeavesTheStoreAsExpected)
{
    const EdgeCase& row = GetParam();
    // Turned off before arrange, because records made in preparation are local changes and would
    // otherwise count against the empty log expected below.
    m_changes->disableLogging();
    const QList<Change> changes = row.arrange(*this);
    m_changes->enableLogging();
    apply(changes);
    // Looks at the pending state first and repeats the check after the save, so a result that
    // holds only until the changes are written also fails.
    EXPECT_EQ(row.observe(*this), row.expected);
    // Taken before the save and with logging on again, so it covers what arrange and apply left in
    // the log.
    EXPECT_TRUE(m_changes->changes().isEmpty());
    save();
    EXPECT_EQ(row.observe(*this), row.expected);
}

// Keeps the order of the names and puts one space between them: Meal and ConsumedFood give "Meal=4
// ConsumedFood=1". The expected text has to list them in the same order.
QString countsOf(ChangeEngineFixture& f, const QStringList& entityNames)
{
    QStringList counts;
    for (const QString& entityName : entityNames)
        counts.append(QStringLiteral("%1=%2").arg(entityName).arg(f.countOf(entityName)));
    return counts.join(' ');
}

// The function at the end supplies the last part of each name, as in
// Cases/ChangeEngineEdgeTest.LeavesTheStoreAsExpected/DeletionOfUserOneLeavesIt, so a single case
// can be picked with a filter.
INSTANTIATE_TEST_SUITE_P(
    Cases, ChangeEngineEdgeTest,
    testing::Values(
        EdgeCase{"DeletionOfUserOneLeavesIt",
                 [](ChangeEngineFixture&) {
                     // User 1 is the fixture's own user, and a received deletion must leave it in
                     // place. The next case shows that a different user does go.
                     return QList<Change>{ChangeEngineFixture::received(Change::Deleted, UserType, "1")};
                 },
                 [](ChangeEngineFixture& f) { return countsOf(f, {"User"}); }, "User=1"},
        EdgeCase{"DeletionOfAnotherUser",
                 [](ChangeEngineFixture& f) {
                     // There are two users after this insert, so a count of 1 proves that the
                     // deletion took effect.
                     OVUser::insertNewUserIntoMOC(f.m_context)->setPrimitiveValue("id", 4);
                     return QList<Change>{ChangeEngineFixture::received(Change::Deleted, UserType, "4")};
                 },
                 [](ChangeEngineFixture& f) { return countsOf(f, {"User"}); }, "User=1"},
        EdgeCase{"DeletionOfADefaultMealLeavesIt",
                 [](ChangeEngineFixture& f) {
                     // Puts a food into the meal, so the case also shows that the foods of a meal
                     // that stays are kept.
                     f.addConsumedFood("C-9", f.m_food, f.m_cup, f.meal(2));
                     return QList<Change>{ChangeEngineFixture::received(Change::Deleted, MealType, "2")};
                 },
                 [](ChangeEngineFixture& f) {
                     return countsOf(f, {"Meal", "ConsumedFood"});
                 },
                 "Meal=4 ConsumedFood=1"},
        EdgeCase{"DeletionOfACustomMealTakesItsFoodsAndColour",
                 [](ChangeEngineFixture& f) {
                     // The fifth meal, beside the four default ones. Its deletion brings the count
                     // back to 4 and takes C-9 along, while C-8 belongs to meal 1 and has to stay.
                     OVMeal* brunch = f.addCustomMeal(5);
                     brunch->setColor({0.5f, 0.5f, 0.5f, 1});
                     f.addConsumedFood("C-9", f.m_food, f.m_cup, brunch);
                     f.addConsumedFood("C-8", f.m_food, f.m_cup, f.meal(1));
                     return QList<Change>{ChangeEngineFixture::received(Change::Deleted, MealType, "5")};
                 },
                 [](ChangeEngineFixture& f) {
                     // The colour is looked up in the user defaults under a key that ends in the
                     // meal's number. No count of records would show a leftover there, so it adds
                     // a word to the result, which then no longer matches.
                     const bool colourKept =
                         UserDefaults::standardUserDefaults().objectForKey("OVDefaultsMealColorPrefix_5").isValid();
                     return countsOf(f, {"Meal", "ConsumedFood"}) + (colourKept ? " colour" : "");
                 },
                 "Meal=4 ConsumedFood=1"},
        EdgeCase{"NewPortionFindsAFoodOfTheSamePull",
                 [](ChangeEngineFixture&) {
                     // apply does not itself save between changes, so the portion must find food 6
                     // even though the fixture has not saved it yet.
                     return QList<Change>{
                         ChangeEngineFixture::received(Change::New, FoodType, "6",
                                                       {{"foodCode", 6}, {"mainDescription", "Soup"}}),
                         ChangeEngineFixture::received(
                             Change::New, FoodPortionType, "700",
                             {{"portionCode", 700}, {"foodPortionDescription", "plate"}, {"portionWeight", 300000}},
                             {{"foodCode", 6}})};
                 },
                 [](ChangeEngineFixture& f) {
                     // Expects one portion named plate. The text "no soup" would mean that the
                     // food itself was not created, which separates that failure from a lost
                     // portion.
                     OVFood* soup = f.food(6);
                     return soup ? QString::number(soup->foodPortions().size()) + " " +
                                       soup->foodPortions().first()->portionDescription()
                                 : QStringLiteral("no soup");
                 },
                 "1 plate"},
        EdgeCase{"NewPortionWithoutItsFoodIsDropped",
                 [](ChangeEngineFixture&) {
                     // Food 77 is neither in the store nor in this batch, so there is nothing to
                     // attach the portion to. The two that are counted are the fixture's gram and
                     // cup.
                     return QList<Change>{ChangeEngineFixture::received(Change::New, FoodPortionType, "700",
                                                                        {{"portionCode", 700}}, {{"foodCode", 77}})};
                 },
                 [](ChangeEngineFixture& f) { return countsOf(f, {"FoodPortion"}); }, "FoodPortion=2"},
        EdgeCase{"ConsumedFoodOfAPortionTheFoodLacksIsDropped",
                 [](ChangeEngineFixture&) {
                     // The food and the meal exist, but the food has portions 1 and 2 and no 99.
                     // The whole record is dropped rather than stored without a portion.
                     return QList<Change>{ChangeEngineFixture::received(Change::New, ConsumedFoodType, "C-2",
                                                                        {{"consumedFoodId", "C-2"},
                                                                         {"foodCode", 100001},
                                                                         {"mealSequenceNumber", 1},
                                                                         {"selectedFoodPortionCode", 99}})};
                 },
                 [](ChangeEngineFixture& f) { return countsOf(f, {"ConsumedFood"}); }, "ConsumedFood=0"},
        EdgeCase{"ConsumedFoodOfAMissingMealIsDropped",
                 [](ChangeEngineFixture&) {
                     // Portion 2 exists this time, and it is meal 9 that cannot be found. The
                     // outcome is the same: no half-linked record.
                     return QList<Change>{ChangeEngineFixture::received(Change::New, ConsumedFoodType, "C-2",
                                                                        {{"consumedFoodId", "C-2"},
                                                                         {"foodCode", 100001},
                                                                         {"mealSequenceNumber", 9},
                                                                         {"selectedFoodPortionCode", 2}})};
                 },
                 [](ChangeEngineFixture& f) { return countsOf(f, {"ConsumedFood"}); }, "ConsumedFood=0"},
        EdgeCase{"UpdateOfAFoodTheStoreLacksCreatesIt",
                 [](ChangeEngineFixture&) {
                     // The change is an update, yet the store has no food 8. It must be handled
                     // like a new food, or its data would be lost.
                     return QList<Change>{ChangeEngineFixture::received(
                         Change::Updated, FoodType, "8", {{"foodCode", 8}, {"mainDescription", "Bread"}})};
                 },
                 [](ChangeEngineFixture& f) {
                     OVFood* bread = f.food(8);
                     return bread ? bread->mainDescription() : QStringLiteral("none");
                 },
                 "Bread"},
        EdgeCase{"UpdateOfAConsumedFoodMovesItAndSelectsThePortion",
                 [](ChangeEngineFixture& f) {
                     // Starts in meal 1 with the gram portion and an amount of 1, so all three
                     // parts of the result differ from the start: meal 3, cup, and 2500 / 1000 =
                     // 2.5.
                     f.addConsumedFood("C-9", f.m_food, f.m_gram, f.meal(1));
                     // The form names no food, so portion code 2 has to be understood as a portion
                     // of the food the record already has.
                     return QList<Change>{ChangeEngineFixture::received(Change::Updated, ConsumedFoodType, "C-9",
                                                                        {{"consumedFoodId", "C-9"},
                                                                         {"consumedAmount", 2500},
                                                                         {"mealSequenceNumber", 3},
                                                                         {"selectedFoodPortionCode", 2}})};
                 },
                 [](ChangeEngineFixture& f) {
                     auto* eaten = f.find<OVConsumedFood>("ConsumedFood", "orvellaId", "C-9");
                     return QStringLiteral("%1 %2 %3")
                         .arg(eaten->meal()->sequenceNumber())
                         .arg(eaten->selectedFoodPortion()->portionDescription())
                         .arg(eaten->consumedAmount());
                 },
                 "3 cup 2.5"},
        EdgeCase{"DeletionOfAnActivityTypeTakesItsActivities",
                 [](ChangeEngineFixture& f) {
                     // Made without a user or a day, since only its link to the activity type
                     // matters here.
                     auto* ride = static_cast<OVActivity*>(f.m_context->insertObject("Activity"));
                     ride->setActivityType(f.m_type);
                     ride->setActivityId("A-5");
                     return QList<Change>{ChangeEngineFixture::received(Change::Deleted, ActivityTypeType, "3")};
                 },
                 [](ChangeEngineFixture& f) {
                     // Both are counted by entity name, because the records behind m_type and the
                     // ride are deleted by now.
                     return countsOf(f, {"ActivityType", "Activity"});
                 },
                 "ActivityType=0 Activity=0"},
        EdgeCase{"DeletionOfBodyDataChangesNothing",
                 [](ChangeEngineFixture& f) {
                     // The id is set to the one in the change, so the entry is there to be found.
                     // A received deletion of body data still leaves it in place.
                     OVBodyData::insertNewBodyDataIntoMOC(f.m_context, f.m_user)->setBodyDataId("B-5");
                     return QList<Change>{ChangeEngineFixture::received(Change::Deleted, BodyDataType, "B-5")};
                 },
                 [](ChangeEngineFixture& f) { return countsOf(f, {"BodyData"}); }, "BodyData=1"},
        EdgeCase{"NewBodyDataOfAKnownDayUpdatesThatEntry",
                 [](ChangeEngineFixture& f) {
                     // No id is set on this entry, so it shares only the user, the day and the
                     // sequence number with the change. Those have to be enough to recognise it.
                     OVBodyData* morning = OVBodyData::insertNewBodyDataIntoMOC(f.m_context, f.m_user);
                     morning->setConsumedOnDay("2026-12-02");
                     morning->setSequenceNumber(0);
                     morning->setWeight(70);
                     return QList<Change>{ChangeEngineFixture::received(Change::New, BodyDataType, "B-6",
                                                                        {{"bodyDataId", "B-6"},
                                                                         {"orvellaUserId", 1},
                                                                         {"consumedOnDay", "2026-12-02"},
                                                                         {"sequenceNumber", 0},
                                                                         {"weight", 69500}})};
                 },
                 [](ChangeEngineFixture& f) {
                     auto* morning = f.find<OVBodyData>("BodyData", "consumedOnDay", "2026-12-02");
                     // One entry, not two, and its weight of 70 replaced by 69500 / 1000 = 69.5.
                     return countsOf(f, {"BodyData"}) + " " + QString::number(morning->weight());
                 },
                 "BodyData=1 69.5"},
        EdgeCase{"DeletionOfAConsumedFoodUsesItsFoodOnceLess",
                 [](ChangeEngineFixture& f) {
                     // Gives the food one use more than it starts with; deleting C-9 must take
                     // that use away again and leave 1.
                     f.addConsumedFood("C-9", f.m_food, f.m_cup, f.meal(1));
                     return QList<Change>{ChangeEngineFixture::received(Change::Deleted, ConsumedFoodType, "C-9")};
                 },
                 [](ChangeEngineFixture& f) {
                     return countsOf(f, {"ConsumedFood"}) + " uses=" + QString::number(f.m_food->referenceCount());
                 },
                 "ConsumedFood=0 uses=1"},
        EdgeCase{"DeletionOfAPortionTakesTheConsumedFoodsThatSelectIt",
                 [](ChangeEngineFixture& f) {
                     // C-9 selects the cup, which has code 2, and goes with it. C-8 selects the
                     // gram of the same food and must stay, so one consumed food and one portion
                     // are left.
                     f.addConsumedFood("C-9", f.m_food, f.m_cup, f.meal(1));
                     f.addConsumedFood("C-8", f.m_food, f.m_gram, f.meal(1));
                     // As with a new portion, the food is named in the properties; the id alone is
                     // just the portion's code.
                     return QList<Change>{ChangeEngineFixture::received(Change::Deleted, FoodPortionType, "2", {},
                                                                        {{"foodCode", 100001}})};
                 },
                 [](ChangeEngineFixture& f) {
                     return countsOf(f, {"ConsumedFood"}) +
                            " portions=" + QString::number(f.m_food->foodPortions().size());
                 },
                 "ConsumedFood=1 portions=1"},
        EdgeCase{
            "DeletionOfAFoodInUseHidesIt",
            [](ChangeEngineFixture& f) {
                // A consumed food still refers to this food, so the deletion must keep the record
                // and only set its hidden flag.
                f.addConsumedFood("C-9", f.m_food, f.m_cup, f.meal(1));
                return QList<Change>{ChangeEngineFixture::received(Change::Deleted, FoodType, "100001")};
            },
            [](ChangeEngineFixture& f) { return countsOf(f, {"Food"}) + (f.m_food->hidden() ? " hidden" : " shown"); },
            "Food=1 hidden"},
        EdgeCase{"ANumericIdIsAValueNotQueryText",
                 [](ChangeEngineFixture&) {
                     // Joined into the text of a query, either id would make its condition true
                     // for all records. Handled as a value it is only an id, and the user is still
                     // there afterwards.
                     return QList<Change>{
                         ChangeEngineFixture::received(Change::Deleted, UserType, "1 OR 1=1"),
                         ChangeEngineFixture::received(Change::Deleted, ConsumedFoodType, "x' OR '1'='1")};
                 },
                 [](ChangeEngineFixture& f) { return countsOf(f, {"User"}); }, "User=1"},
        EdgeCase{"AnUnknownTypeDoesNothing",
                 [](ChangeEngineFixture&) {
                     // The first change names an existing food but has 7 as its type; the second
                     // is a New change with 3 as its entity type. Both must pass without touching
                     // the counts of the fixture's records.
                     return QList<Change>{ChangeEngineFixture::received(7, FoodType, "100001"),
                                          ChangeEngineFixture::received(Change::New, 3, "1", {{"x", 1}})};
                 },
                 [](ChangeEngineFixture& f) {
                     return countsOf(f, {"Food", "User", "Meal"});
                 },
                 "Food=1 User=1 Meal=4"}),
    [](const testing::TestParamInfo<EdgeCase>& info) { return std::string(info.param.name); });

TEST_F(ChangeEngineTest, TheChangedFoodsAreFoundByTheirIdText)
{
    ChangeHandlerFactory& factory = ChangeHandlerFactory::sharedChangeHandlerFactory();
    // Added by hand, with no change applied, so the lookup is tested apart from the engine.
    factory.addChangedFood(m_food);
    EXPECT_EQ(factory.getFoodWithCode(100001), m_food);
    // An unknown code gives null, not some other food in the list.
    EXPECT_EQ(factory.getFoodWithCode(100002), nullptr);
    factory.clearChangedFoods();
    // The food is still in the store after the list is cleared, so this lookup covers the list
    // alone.
    EXPECT_EQ(factory.getFoodWithCode(100001), nullptr);
}

// With German chosen for the food names, a received food and a received portion arrive in German.
TEST_F(ChangeEngineTest, ReceivedFoodsAndPortionsTakeTheLanguageChosenForTheFoodNames)
{
    // Points the resource lookup at the fixture's food names. It has to be set before the shared
    // localisation manager is reloaded below.
    qputenv("ORVELLA_RESOURCES", TestData::path("fooddatabases/foodnames").toLocal8Bit());
    store::ManagedObject* us = m_context->insertObject(OVFoodDatabase::entityName);
    // The same 1 ends the key of the language setting below, so the food, its database and the
    // chosen language belong together.
    us->setValue("identifier", 1);
    m_food->setObject("foodDatabase", us);
    // The stored name is "cup, heaped" and the change will call it "big cup". Neither may remain,
    // as the German name has to win.
    OVFoodPortion* heaped = m_food->addFoodPortionWithPortionDescription("cup, heaped", 90, 10);
    OVSettings::putString("OVAdditionalFoodDBLanguageSettingKey1", "German", m_context);
    // Writes the database link and the language setting before the reload that follows.
    save();
    // As after the language was chosen.
    FoodDescriptionLocalizationManager::reloadSharedInstance();

    // Both names are sent in English and in one batch, a food and one of its portions.
    apply({received(Change::Updated, FoodType, "100001", {{"foodCode", 100001}, {"mainDescription", "Apple, raw"}}),
           received(Change::Updated, FoodPortionType, "10",
                    {{"portionCode", 10},
                     {"foodPortionDescription", "big cup"},
                     {"portionWeight", 90000},
                     {"defaultAmount", 1000},
                     {"sequenceNumber", 2}},
                    {{"foodCode", 100001}})});
    // Restored before the checks, so the environment and the shared manager are put back whatever
    // the checks find, and later tests do not see the German names.
    qunsetenv("ORVELLA_RESOURCES");
    FoodDescriptionLocalizationManager::reloadSharedInstance();

    // Read through the pointers taken before the batch, so the updates must change these records
    // in place and not add new ones beside them.
    EXPECT_EQ(m_food->mainDescription(), "Apfel, roh");
    EXPECT_EQ(heaped->portionDescription(), "Tasse");
    EXPECT_EQ(m_cup->portionDescription(), "cup") << "a portion without a German name keeps its own";
}

} // namespace
