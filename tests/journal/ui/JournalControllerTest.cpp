/*
 * Exercises the journal controller against a real store: rebuilding the outline, adding, creating
 * and deleting consumed foods, numbering them, and deriving the food actions, the search field
 * tint and the inspected foods from the selection. A typical test stores foods with consume(),
 * calls updateConsumedFoodsFilterPredicate() to bring them into the outline, selects rows and then
 * reads the controller's state. Rows have to be looked up after the rebuild, as select() works on
 * indexes of the current outline. Effects outside the controller are checked through
 * pendingChanges(), captured log lines and signal spies.
 */
#include "JournalFixture.h"
#include "JournalTestModel.h"

#include "journal/OVJournalOutlineModel.h"
#include "journal/ui/OVConsumedFoodsTableOutlineView.h"
#include "model/OVConsumedFood.h"
#include "model/OVFood.h"
#include "model/OVFoodPortion.h"
#include "model/OVMeal.h"
#include "model/OVUser.h"
#include "platform/foundation/UserDefaults.h"
#include "platform/store/ObjectContext.h"
#include "support/LogCapture.h"
#include "support/QtPrinters.h"

#include <QCoreApplication>
#include <QItemSelectionModel>
#include <QSignalSpy>
#include <QTemporaryDir>

namespace {

using Column = OVJournalOutlineModel::Column;

// A null meal becomes "(none)", so that a case without a meal can be compared as text instead of
// dereferencing null.
QStringList mealNames(const QList<OVMeal*>& meals)
{
    QStringList names;
    for (const OVMeal* meal : meals)
        names.append(meal ? meal->name() : QStringLiteral("(none)"));
    return names;
}

class JournalControllerTest : public JournalFixture
{
protected:
    void SetUp() override
    {
        JournalFixture::SetUp();
        m_apple = makeFood("Apple", 52, {{"piece", 150, 2.5f}, {"g", 1}});
        m_soup = makeFood("Soup", 40, {{"bowl", 250}});
    }

    // Searches from the newest insertion back and checks the entity before the cast, as records of
    // other entities may be pending too. consume() saves what it inserts, so what is found here
    // comes from the controller; null means that nothing was added.
    OVConsumedFood* lastInserted() const
    {
        const QList<store::ManagedObject*> inserted = m_context->insertedObjects();
        for (auto record = inserted.crbegin(); record != inserted.crend(); ++record) {
            if ((*record)->entity().name() == OVConsumedFood::entityName)
                return static_cast<OVConsumedFood*>(*record);
        }
        return nullptr;
    }

    OVFood* m_apple = nullptr;
    OVFood* m_soup = nullptr;
};

TEST_F(JournalControllerTest, RebuildSelectsNothingAndInspectsTheDaysFoods)
{
    OVConsumedFood* apple = consume(m_apple, "Lunch", 1, 1);
    OVConsumedFood* soup = consume(m_soup, "Lunch", 1, 2);
    journal().updateConsumedFoodsFilterPredicate();
    select({rowOf(apple), rowOf(soup)});
    ASSERT_TRUE(journal().canMakeFoodFromSelection());
    select({rowOf(apple)});
    ASSERT_TRUE(journal().canEditFood());
    // The spy starts after the setup's rebuild, so the count of 1 below belongs to the call under
    // test.
    QSignalSpy rebuilt(&journal(), &OVJournalController::journalRebuilt);

    journal().updateConsumedFoodsFilterPredicate();

    EXPECT_FALSE(journal().outlineView()->selectionModel()->hasSelection());
    EXPECT_FALSE(journal().canEditFood());
    EXPECT_FALSE(journal().canMakeFoodFromSelection());
    EXPECT_EQ(journal().inspectedConsumedFoods(), (QList<OVConsumedFood*>{apple, soup}));
    EXPECT_EQ(rebuilt.count(), 1);
}

TEST_F(JournalControllerTest, ADayWithoutFoodsShowsEveryMealExpanded)
{
    consume(m_apple, "Lunch", 1, 1);
    LogCapture log;

    // The controller asks for the day through a callback on m_day, so changing the member and
    // rebuilding is enough to switch days.
    m_day = "2024-03-09";
    journal().updateConsumedFoodsFilterPredicate();

    EXPECT_EQ(outlineText(), (QStringList{"Breakfast", "Lunch", "Snacks", "Dinner"}));
    for (int row = 0; row < outline().rowCount(); ++row)
        EXPECT_TRUE(journal().outlineView()->isExpanded(outline().index(row, 0))) << row;
    EXPECT_EQ(log.lines(),
              QStringList{"New filter predicate for consumed foods (consumedOnDay = 2024-03-09) AND (user = 1)"});
}

TEST_F(JournalControllerTest, AddingSetsTheNewRecordInOrderLogsItAndEditsItsAmount)
{
    journal().outlineView()->show();
    // Number 3 in another meal makes the new food number 4, as numbering runs over the whole day.
    consume(m_soup, "Breakfast", 1, 3);
    journal().updateConsumedFoodsFilterPredicate();

    journal().addConsumedFood(m_apple);

    // The fixture's model factory supplies the recording class, which notes the properties in the
    // order they are set.
    auto* added = static_cast<RecordingConsumedFood*>(lastInserted());
    ASSERT_NE(added, nullptr);
    EXPECT_EQ(added->setProperties, (QStringList{"orvellaId", "food", "selectedFoodPortion", "consumedAmount",
                                                 "consumedOnDay", "sequenceNumber", "meal", "user"}));
    EXPECT_EQ(added->selectedFoodPortion(), m_apple->orderedFoodPortions().at(0));
    // 2.5 is the default amount of "piece", the first portion; "g" stands second.
    EXPECT_EQ(added->consumedAmount(), 2.5f);
    EXPECT_EQ(added->consumedOnDay(), m_day);
    EXPECT_EQ(added->sequenceNumber(), 4);
    EXPECT_EQ(added->meal(), meal("Snacks"));
    EXPECT_EQ(added->user(), m_user);
    EXPECT_EQ(m_apple->referenceCount(), 1);
    // The food's name set to itself logs the food as updated, the portion the record points to as well.
    EXPECT_EQ(pendingChanges(), (QStringList{"1/10/10", "1/8/1", "0/14/" + added->orvellaId()}));
    EXPECT_EQ(outlineText(), (QStringList{"Breakfast", "  Soup", "Lunch", "Snacks", "  Apple", "Dinner"}));

    // Selection and editor are read after the pending events have run, as the call may leave both
    // to the event loop.
    QCoreApplication::processEvents();
    EXPECT_EQ(journal().selectedConsumedFoods(), QList<OVConsumedFood*>{added});
    EXPECT_NE(journal().outlineView()->indexWidget(rowOf(added, Column::AmountColumn)), nullptr);
    EXPECT_EQ(journal().outlineView()->currentIndex(), rowOf(added, Column::AmountColumn));
}

TEST_F(JournalControllerTest, AddingWithoutAFoodOnlyLogs)
{
    journal().updateConsumedFoodsFilterPredicate();
    // A rebuild logs its predicate, so the capture starts after it and holds just the message of
    // the call.
    LogCapture log;

    journal().addConsumedFood(nullptr);

    EXPECT_EQ(log.lines(), QStringList{"No food selected, can't add a new consumed food."});
    EXPECT_EQ(lastInserted(), nullptr);
}

TEST_F(JournalControllerTest, NewFoodsGoIntoTheSelectedMealElseTheFourthMealByNumber)
{
    OVConsumedFood* dinner = consume(m_soup, "Dinner", 1, 1);
    journal().updateConsumedFoodsFilterPredicate();

    struct Case
    {
        const char* name;
        QList<QModelIndex> selection;
        QString meal;
    };
    // By number the meals run Breakfast, Lunch, Dinner, Snacks, so the fallback is Snacks although
    // it stands third in the outline. In the last case the selected Breakfast row outweighs the
    // meal of the selected Dinner food.
    const Case cases[] = {
        {"nothing selected", {}, "Snacks"},
        {"a meal row", {rowOf(meal("Lunch"))}, "Lunch"},
        {"a consumed food", {rowOf(dinner)}, "Dinner"},
        {"a consumed food above a meal row", {rowOf(dinner), rowOf(meal("Breakfast"))}, "Breakfast"},
    };
    for (const Case& test : cases) {
        SCOPED_TRACE(test.name);
        select(test.selection);
        EXPECT_EQ(journal().mealForNewConsumedFood(), meal(test.meal));
    }
}

TEST_F(JournalControllerTest, WithFewerThanFourMealsNewFoodsGoIntoTheLastMealByNumber)
{
    struct Case
    {
        const char* name;
        QStringList deletedMeals;
        QString expected;
    };
    // The deletions add up from case to case: without Snacks the last meal by number is Dinner,
    // then without Dinner it is Lunch, and without the remaining two there is none.
    const Case cases[] = {
        {"three meals", {"Snacks"}, "Dinner"},
        {"two meals", {"Dinner"}, "Lunch"},
        {"no meal", {"Lunch", "Breakfast"}, "(none)"},
    };
    for (const Case& test : cases) {
        SCOPED_TRACE(test.name);
        for (const QString& name : test.deletedMeals)
            m_context->deleteObject(meal(name));
        journal().updateConsumedFoodsFilterPredicate();
        EXPECT_EQ(mealNames({journal().mealForNewConsumedFood()}), QStringList{test.expected});
    }

    LogCapture log;
    journal().addConsumedFood(m_apple);
    EXPECT_EQ(log.lines(), QStringList{"No meal, can't add a new consumed food."});
    EXPECT_EQ(lastInserted(), nullptr);
}

TEST_F(JournalControllerTest, MealsAreOrderedByNumberAndTheOutlineByStartHour)
{
    // Brunch gets no start hour here, so the one it is inserted with places it between 07:00 and
    // 12:00. By number it comes fifth, which leaves Snacks the fourth meal and the default.
    OVMeal* brunch = OVMeal::insertCustomMealIntoMOC(m_context);
    brunch->setName("Brunch");
    journal().updateConsumedFoodsFilterPredicate();

    EXPECT_EQ(mealNames(journal().meals()), (QStringList{"Breakfast", "Lunch", "Dinner", "Snacks", "Brunch"}));
    EXPECT_EQ(mealNames(outline().meals()), (QStringList{"Breakfast", "Brunch", "Lunch", "Snacks", "Dinner"}));
    EXPECT_EQ(journal().mealForNewConsumedFood(), meal("Snacks"));
}

TEST_F(JournalControllerTest, SequenceNumbersFollowTheDaysHighestWhateverTheMeal)
{
    journal().updateConsumedFoodsFilterPredicate();
    EXPECT_EQ(journal().nextSequenceNumberForNewConsumedFood(), 1);

    // The highest number of the shown day is 5, in Dinner, so the food added to the empty Lunch
    // gets 6 and the one after it would get 7. The 9 belongs to another day and does not count.
    consume(m_apple, "Dinner", 1, 5);
    consume(m_apple, "Breakfast", 1, 2);
    consume(m_apple, "Lunch", 1, 9, "2024-03-04");
    journal().updateConsumedFoodsFilterPredicate();
    select({rowOf(meal("Lunch"))});
    journal().addConsumedFood(m_soup);

    EXPECT_EQ(lastInserted()->meal(), meal("Lunch"));
    EXPECT_EQ(lastInserted()->sequenceNumber(), 6);
    EXPECT_EQ(journal().nextSequenceNumberForNewConsumedFood(), 7);
}

TEST_F(JournalControllerTest, FoodsDroppedIntoAMealAreNumberedAfterTheHighestOfThatMealAndDay)
{
    consume(m_apple, "Lunch", 1, 7)->setOrvellaId("seven");
    consume(m_apple, "Lunch", 1, 3)->setOrvellaId("three");
    consume(m_apple, "Dinner", 1, 12);
    consume(m_apple, "Lunch", 1, 20, "2024-03-04");
    LogCapture log;

    // Here the meal counts as well as the day: Lunch holds 7 and 3, which gives 8, while the 12 in
    // Dinner is left out. A meal without foods that day starts at 1, and so does a null meal.
    EXPECT_EQ(journal().nextSequenceNumberForConsumedFoodWithDayId(m_day, meal("Lunch")), 8);
    EXPECT_EQ(journal().nextSequenceNumberForConsumedFoodWithDayId(m_day, meal("Breakfast")), 1);
    EXPECT_EQ(journal().nextSequenceNumberForConsumedFoodWithDayId("2024-03-04", meal("Lunch")), 21);
    EXPECT_EQ(journal().nextSequenceNumberForConsumedFoodWithDayId(m_day, nullptr), 1);
    // One line per call. The first lists the ids found, and either order is accepted because the
    // test relies on none.
    ASSERT_EQ(log.lines().size(), 4);
    EXPECT_TRUE(log.lines().first() == "(seven, three)" || log.lines().first() == "(three, seven)")
        << log.lines().first().toStdString();
}

TEST_F(JournalControllerTest, CreatingPutsTheFoodIntoTheGivenMealAndLeavesTheRebuildToTheCaller)
{
    journal().setSearchSelection([this] { return m_soup; });
    journal().updateConsumedFoodsFilterPredicate();

    OVConsumedFood* created = journal().createConsumedFood(m_apple, meal("Dinner"));

    EXPECT_EQ(created->meal(), meal("Dinner"));
    EXPECT_EQ(created->sequenceNumber(), 1);
    EXPECT_EQ(outlineText(), (QStringList{"Breakfast", "Lunch", "Snacks", "Dinner"}));
    // Foods get their codes in the order they are made, so code 2 is Soup: the logged food update
    // goes to the search selection, and the new record still points to Apple.
    EXPECT_EQ(pendingChanges(), (QStringList{"1/10/10", "1/8/2", "0/14/" + created->orvellaId()}));
    journal().updateConsumedFoodsFilterPredicate();
    EXPECT_EQ(outlineText(), (QStringList{"Breakfast", "Lunch", "Snacks", "Dinner", "  Apple"}));
}

TEST_F(JournalControllerTest, DeletingRemovesTheSelectedFoodsAndLogsTheirDeletion)
{
    OVConsumedFood* apple = consume(m_apple, "Breakfast", 1, 1);
    OVConsumedFood* soup = consume(m_soup, "Lunch", 1, 2);
    consume(m_soup, "Lunch", 1, 3);
    journal().updateConsumedFoodsFilterPredicate();
    // The ids are copied before the deletion, so that the log can be compared without reading
    // deleted records.
    const QString appleId = apple->orvellaId();
    const QString soupId = soup->orvellaId();
    select({rowOf(apple), rowOf(soup), rowOf(meal("Dinner"))});

    journal().deleteConsumedFoods();

    EXPECT_TRUE(apple->isDeleted());
    EXPECT_TRUE(soup->isDeleted());
    EXPECT_EQ(m_apple->referenceCount(), 0);
    EXPECT_EQ(m_soup->referenceCount(), 1);
    EXPECT_EQ(outlineText(), (QStringList{"Breakfast", "Lunch", "  Soup", "Snacks", "Dinner"}));
    EXPECT_EQ(pendingChanges(), (QStringList{"2/14/" + appleId, "2/14/" + soupId}));
}

TEST_F(JournalControllerTest, DeletingAFoodAddedSinceTheLastSynchronisationLeavesNoEntry)
{
    journal().updateConsumedFoodsFilterPredicate();
    journal().addConsumedFood(m_apple);
    // Running the pending events leaves the new food selected, which the delete command needs.
    QCoreApplication::processEvents();
    ASSERT_EQ(journal().selectedConsumedFoods().size(), 1);

    journal().deleteConsumedFoods();

    EXPECT_EQ(journal().allConsumedFoods(), QList<OVConsumedFood*>());
    // The entry for the new record disappears with it; the updates of the portion and the food
    // remain.
    EXPECT_EQ(pendingChanges(), (QStringList{"1/10/10", "1/8/1"}));
}

TEST_F(JournalControllerTest, SelectionSetsTheFoodActionsAndTheSearchFieldTint)
{
    OVMeal::Color ownSnacksColor{0.2f, 0.4f, 0.6f, 1};
    OVConsumedFood* breakfast = consume(m_apple, "Breakfast", 1, 1);
    OVConsumedFood* lunch = consume(m_soup, "Lunch", 1, 2);
    OVConsumedFood* snacks = consume(m_soup, "Snacks", 1, 3);
    journal().updateConsumedFoodsFilterPredicate();
    const auto colorOf = [](const char* name, const OVMeal::Color& color) {
        return std::pair(QString(name), std::optional(QColor::fromRgbF(color.red, color.green, color.blue)));
    };
    const std::pair<QString, std::optional<QColor>> none{"none", std::nullopt};

    struct Case
    {
        const char* name;
        QList<QModelIndex> selection;
        bool searchMode;
        bool canEdit;
        bool canMake;
        std::pair<QString, std::optional<QColor>> tint;
        bool focusesSearch;
    };
    // One selected meal row, or one selected food, gives its meal's colour, and a meal row beside
    // the food does not change that. Default colours are stored by meal number, so index 0 is
    // Breakfast and 1 is Lunch. Snacks in its default colour gives no tint. The last column
    // expects focus when the selection is exactly one meal row.
    const Case cases[] = {
        {"the lunch row",
         {rowOf(meal("Lunch"))},
         false,
         false,
         false,
         colorOf("lunch", OVMeal::defaultColorsArray().at(1)),
         true},
        {"the snacks row in its default colour", {rowOf(meal("Snacks"))}, false, false, false, none, true},
        {"two meal rows", {rowOf(meal("Lunch")), rowOf(meal("Dinner"))}, false, false, false, none, false},
        {"a breakfast food",
         {rowOf(breakfast)},
         false,
         true,
         false,
         colorOf("breakfast", OVMeal::defaultColorsArray().at(0)),
         false},
        {"a snacks food", {rowOf(snacks)}, false, true, false, none, false},
        {"a food and another meal's row",
         {rowOf(meal("Dinner")), rowOf(lunch)},
         false,
         true,
         false,
         colorOf("lunch", OVMeal::defaultColorsArray().at(1)),
         false},
        {"two foods", {rowOf(breakfast), rowOf(lunch)}, false, false, true, none, false},
        {"two foods while searching", {rowOf(breakfast), rowOf(lunch)}, true, false, false, none, false},
        {"nothing", {}, false, false, false, none, false},
    };
    for (const Case& test : cases) {
        SCOPED_TRACE(test.name);
        journal().setInSearchMode(test.searchMode);
        // Emptying the selection before the spy is made gives each case the same start and keeps
        // signals of the previous case out of the count.
        select({});
        QSignalSpy focus(&journal(), &OVJournalController::searchFieldFocusRequested);
        select(test.selection);
        EXPECT_EQ(journal().canEditFood(), test.canEdit);
        EXPECT_EQ(journal().canMakeFoodFromSelection(), test.canMake);
        EXPECT_EQ(journal().searchFieldTint(), test.tint.second) << test.tint.first.toStdString();
        EXPECT_EQ(focus.count() > 0, test.focusesSearch);
    }

    meal("Snacks")->setColor(ownSnacksColor);
    select({});
    QSignalSpy tinted(&journal(), &OVJournalController::searchFieldTintChanged);
    select({rowOf(snacks)});
    EXPECT_EQ(tinted.count(), 1);
    EXPECT_EQ(journal().searchFieldTint(), colorOf("own snacks colour", ownSnacksColor).second);
}

TEST_F(JournalControllerTest, InspectedFoodsAreTheSelectedOnesElseTheDays)
{
    OVConsumedFood* apple = consume(m_apple, "Breakfast", 1, 1);
    OVConsumedFood* soup = consume(m_soup, "Dinner", 1, 2);
    journal().updateConsumedFoodsFilterPredicate();
    EXPECT_EQ(journal().inspectedConsumedFoods(), (QList<OVConsumedFood*>{apple, soup}));

    // Meal rows are not foods: beside Soup the Lunch row is ignored, and alone it leaves the whole
    // day inspected.
    select({rowOf(soup), rowOf(meal("Lunch"))});
    EXPECT_EQ(journal().inspectedConsumedFoods(), QList<OVConsumedFood*>{soup});
    select({rowOf(meal("Lunch"))});
    EXPECT_EQ(journal().inspectedConsumedFoods(), (QList<OVConsumedFood*>{apple, soup}));
}

TEST(JournalMealTint, OnlyAColouredMealOtherThanSnacksInItsDefaultColourTints)
{
    QTemporaryDir root;
    ASSERT_TRUE(root.isValid());
    UserDefaults::setStandardUserDefaultsFile(root.filePath("defaults.conf"));
    // Declared after the temporary folder, the stack is destroyed before the folder is removed.
    OVStoreStack stack({.applicationSupportRoot = root.path()});
    store::ObjectContext* context = stack.managedObjectContext();

    struct Case
    {
        const char* name;
        qint64 sequenceNumber;
        std::optional<OVMeal::Color> storedColor;
        bool tints;
    };
    // Number 4 is compared by colour, so storing the default explicitly still gives no tint, while
    // Breakfast's colour does. Number 7 lies outside the default meals and has no colour until one
    // is stored.
    const Case cases[] = {
        {"breakfast in its default colour", 1, std::nullopt, true},
        {"snacks in its default colour", 4, std::nullopt, false},
        {"snacks in the default colour stored", 4, OVMeal::defaultColorsArray().at(3), false},
        {"snacks in a colour of its own", 4, OVMeal::Color{0.1f, 0.2f, 0.3f, 1}, true},
        {"snacks in breakfast's colour", 4, OVMeal::defaultColorsArray().at(0), true},
        {"a custom meal without a colour", 7, std::nullopt, false},
        {"a custom meal with a colour", 7, OVMeal::Color{0.5f, 0.5f, 0.5f, 1}, true},
    };
    for (const Case& test : cases) {
        SCOPED_TRACE(test.name);
        OVMeal* meal = OVMeal::addMealWithName(test.name, test.sequenceNumber, context);
        // Colours are kept in the user defaults; removing the key lets a case without a stored
        // colour start from the default.
        UserDefaults::standardUserDefaults().removeObjectForKey(meal->colorDefaultsKey());
        if (test.storedColor)
            meal->setColor(*test.storedColor);
        EXPECT_EQ(OVJournalController::colorForMealShouldChange(meal), test.tints);
    }
    EXPECT_FALSE(OVJournalController::colorForMealShouldChange(nullptr));
}

TEST_F(JournalControllerTest, ConsumedFoodsOfADayAndMealAreTheCurrentUsers)
{
    // Apple alone matches in day, meal and user; the others differ in exactly one of these.
    OVConsumedFood* apple = consume(m_apple, "Lunch", 1, 1, "2024-03-01");
    consume(m_soup, "Dinner", 1, 2, "2024-03-01");
    consume(m_soup, "Lunch", 1, 3, "2024-03-02");
    consume(m_soup, "Lunch", 1, 4, "2024-03-01")->setUser(nullptr);

    EXPECT_EQ(journal().consumedFoodsWithDayId("2024-03-01", meal("Lunch")), QList<OVConsumedFood*>{apple});
    EXPECT_EQ(journal().consumedFoodsWithDayId("2024-03-01", nullptr), QList<OVConsumedFood*>());
}

} // namespace
