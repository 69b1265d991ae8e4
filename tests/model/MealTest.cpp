/*
 * Checks how meals are numbered, created, named, coloured and deleted. Numbers come from the
 * highest meal in the context and a mark in the settings, so the numbering tests prepare both
 * before creating meals. Colours take another path: they are kept in the user defaults under a key
 * built from the meal's number, with built-in colours for the first four meals. The fixture gives
 * those defaults a file in the test's own folder, where a colour can be read back.
 */
#include "FoodFixture.h"

#include "model/EntityIdUtil.h"
#include "model/OVMeal.h"
#include "model/OVSettings.h"
#include "platform/foundation/UserDefaults.h"
#include "platform/store/FetchRequest.h"
#include "platform/store/ObjectContext.h"
#include "support/QtPrinters.h"

#include <optional>
#include <ostream>
#include <vector>

namespace {

// The meals and the mark present at the start, and the numbers of two custom meals made one after
// the other.
struct NumberingCase
{
    const char* name;
    std::vector<qint64> storedNumbers;
    std::optional<qint64> mark;
    qint64 expectedFirst;
    qint64 expectedSecond;

    friend void PrintTo(const NumberingCase& testCase, std::ostream* out) { *out << testCase.name; }
};

class MealNumberingTest : public FoodFixture, public testing::WithParamInterface<NumberingCase>
{};

// A custom meal takes the next meal number plus one; the meal just made counts for the one after it.
TEST_P(MealNumberingTest, CustomMealsAreNumberedAboveMarkAndMeals)
{
    for (qint64 number : GetParam().storedNumbers)
        insert(OVMeal::entityName, {{"sequenceNumber", number}});
    if (GetParam().mark)
        OVSettings::putInt(EntityIdUtil::mealIdKey, *GetParam().mark, m_context);

    // Creating a meal raises the mark to one above the larger of mark and highest meal, then
    // numbers the meal one above that. With meals 1 to 4 the mark becomes 5 and the meal 6; the
    // second time the mark becomes 7 and the meal 8. The mark thus ends one below the last meal.
    OVMeal* first = OVMeal::insertCustomMealIntoMOC(m_context);
    OVMeal* second = OVMeal::insertCustomMealIntoMOC(m_context);

    EXPECT_EQ(first->sequenceNumber(), GetParam().expectedFirst);
    EXPECT_EQ(second->sequenceNumber(), GetParam().expectedSecond);
    EXPECT_EQ(EntityIdUtil::getInt(EntityIdUtil::mealIdKey), GetParam().expectedSecond - 1);
    EXPECT_EQ(pendingChanges(), (QStringList{"0/7/" + QString::number(GetParam().expectedFirst),
                                             "0/7/" + QString::number(GetParam().expectedSecond)}));
}

// Without meals or a mark both count as -1, so the mark becomes 0 and the first meal 1.
INSTANTIATE_TEST_SUITE_P(Stores, MealNumberingTest,
                         testing::Values(NumberingCase{"DefaultMealsNoMark", {1, 2, 3, 4}, std::nullopt, 6, 8},
                                         NumberingCase{"NoMealsNoMark", {}, std::nullopt, 1, 3},
                                         NumberingCase{"MarkAboveTheMeals", {1, 2, 3, 4}, 9, 11, 13},
                                         NumberingCase{"MarkBelowTheMeals", {1, 2, 3, 4, 7}, 2, 9, 11}),
                         [](const testing::TestParamInfo<NumberingCase>& info) {
                             return std::string(info.param.name);
                         });

using MealTest = FoodFixture;

TEST_F(MealTest, HighestNumberIgnoresMealsWithoutNumber)
{
    EXPECT_EQ(OVMeal::getMaxSequenceNumber(m_context), -1);
    insert(OVMeal::entityName, {{"name", "Not numbered yet"}});
    // A meal without a number counts like no meal at all, so the answer is still -1.
    EXPECT_EQ(OVMeal::getMaxSequenceNumber(m_context), -1);
    insert(OVMeal::entityName, {{"sequenceNumber", 3}});
    insert(OVMeal::entityName, {{"sequenceNumber", 12}});
    saveQuietly();
    // This meal remains unsaved while 12 is already stored. The highest number must come from both
    // together, not from the latest insertion.
    insert(OVMeal::entityName, {{"sequenceNumber", 5}});
    EXPECT_EQ(OVMeal::getMaxSequenceNumber(m_context), 12);
}

TEST_F(MealTest, CustomMealStartsAsTheUsersMorningMealAndIsLoggedWhenDeleted)
{
    // Made before the account's log began: only the deletion is pending.
    m_changes->disableLogging();
    OVMeal* meal = OVMeal::insertCustomMealIntoMOC(m_context);
    m_changes->enableLogging();
    EXPECT_TRUE(meal->isCustom());
    EXPECT_EQ(meal->startHour(), "10:00");
    EXPECT_EQ(meal->endHour(), "12:00");
    // A new custom meal has hours but no name yet.
    EXPECT_TRUE(meal->name().isNull());
    saveQuietly();
    // This call both deletes the meal and logs it. The entry ends in 1 because the first custom
    // meal of an empty store gets that number.
    OVMeal::deletedCustomMeal(meal, m_context);
    EXPECT_TRUE(meal->isDeleted());
    EXPECT_EQ(pendingChanges(), QStringList{"2/7/1"});
}

TEST_F(MealTest, DefaultMealsAreTheFourDailyMealsInOrder)
{
    OVMeal::insertDefaultMeals(m_context);
    store::FetchRequest request(OVMeal::entityName);
    // A fetch promises no order without a sort descriptor, and the comparison below depends on the
    // order.
    request.sortDescriptors = {{"sequenceNumber", true}};
    const QList<store::ManagedObject*> records = m_context->execute(request).value();
    QStringList meals;
    for (store::ManagedObject* record : records) {
        auto* meal = static_cast<OVMeal*>(record);
        meals << QStringLiteral("%1 %2 %3").arg(meal->sequenceNumber()).arg(meal->name()).arg(meal->isCustom());
    }
    EXPECT_EQ(meals, (QStringList{"1 Breakfast 0", "2 Lunch 0", "3 Dinner 0", "4 Snacks 0"}));
}

TEST_F(MealTest, NamesAreLookedUpAndDescribedWithTheHours)
{
    auto* meal = static_cast<OVMeal*>(insert(OVMeal::entityName, {{"sequenceNumber", 5}}));
    meal->setStartHour("10:00");
    meal->setEndHour("11:30");
    meal->setName("Brunch");
    EXPECT_EQ(meal->localizedName(), "Brunch");
    EXPECT_EQ(meal->value("descriptionName"), QVariant("(10:00-11:30) Brunch"));
    // A name that is a key of the string table is replaced by its text, here "New". "Brunch" is no
    // such key and comes back unchanged.
    meal->setName("OV_NewUserFirstName");
    EXPECT_EQ(meal->localizedName(), "New");
    // The icon follows the sequence number 5, so renaming the meal does not change it.
    EXPECT_EQ(meal->value("iconName"), QVariant("meal-icon-5"));
}

// A meal number, what the defaults hold for it and the colour that must result. An invalid
// QVariant means that nothing is stored; an expectation without a value means the meal has no
// colour.
struct ColorCase
{
    const char* name;
    qint64 sequenceNumber;
    QVariant stored;
    std::optional<OVMeal::Color> expected;

    friend void PrintTo(const ColorCase& testCase, std::ostream* out) { *out << testCase.name; }
};

class MealColorTest : public FoodFixture, public testing::WithParamInterface<ColorCase>
{};

TEST_P(MealColorTest, StoredColourElseTheDefaultOfTheFirstFourMeals)
{
    auto* meal = static_cast<OVMeal*>(insert(OVMeal::entityName, {{"sequenceNumber", GetParam().sequenceNumber}}));
    // The key is spelled out here because stored colours are found by it: a changed prefix would
    // lose the colours already saved. Meal 7 gives OVDefaultsMealColorPrefix_7.
    const QString key = "OVDefaultsMealColorPrefix_" + QString::number(GetParam().sequenceNumber);
    EXPECT_EQ(meal->colorDefaultsKey(), key);
    if (GetParam().stored.isValid())
        UserDefaults::standardUserDefaults().setValue(key, GetParam().stored);
    EXPECT_EQ(meal->color(), GetParam().expected);
}

// Four numbers in the order of the members of Color.
const QVariantList storedOrange{1.0, 0.5, 0.0, 1.0};

// A stored colour goes before the built-in one. Data that is not a list of numbers, such as the
// text "orange", is treated as if nothing were stored, so meal 3 falls back to its default. Meal 7
// lies beyond the first four and has no default to fall back to.
INSTANTIATE_TEST_SUITE_P(
    Meals, MealColorTest,
    testing::Values(ColorCase{"BreakfastDefault", 1, {}, OVMeal::Color{0.984f, 0.792f, 0.521f, 1}},
                    ColorCase{"LunchDefault", 2, {}, OVMeal::Color{190 / 255.0f, 1, 87 / 255.0f, 1}},
                    ColorCase{"SnacksDefault", 4, {}, OVMeal::Color{211 / 255.0f, 211 / 255.0f, 211 / 255.0f, 1}},
                    ColorCase{"CustomMealWithoutColour", 7, {}, std::nullopt},
                    ColorCase{"StoredColourBeforeDefault", 1, storedOrange, OVMeal::Color{1, 0.5f, 0, 1}},
                    ColorCase{"StoredColourOfCustomMeal", 7, storedOrange, OVMeal::Color{1, 0.5f, 0, 1}},
                    ColorCase{"UnreadableStoredDataGivesDefault", 3, QVariant("orange"),
                              OVMeal::Color{180 / 255.0f, 110 / 255.0f, 1, 1}}),
    [](const testing::TestParamInfo<ColorCase>& info) { return std::string(info.param.name); });

TEST_F(MealTest, SetColourSurvivesTheNextStart)
{
    auto* meal = static_cast<OVMeal*>(insert(OVMeal::entityName, {{"sequenceNumber", 6}}));
    meal->setColor({0.25f, 0.5f, 0.75f, 0.5f});
    // Setting the same file again stands for a restart, so the colour has to come from what
    // setColor stored. The components are exact binary fractions, which allows a comparison
    // without tolerance.
    UserDefaults::setStandardUserDefaultsFile(m_root.filePath("defaults.conf"));
    EXPECT_EQ(meal->color(), (OVMeal::Color{0.25f, 0.5f, 0.75f, 0.5f}));
}

} // namespace
