/*
 * The tests run the outline model over a real store: foods are consumed, the controller's
 * updateConsumedFoodsFilterPredicate() rebuilds the rows for m_day and the current user, and the
 * cells are then read or edited through ordinary model indexes. The rebuild has to come before
 * rowOf() is asked for a row, since new consumed foods do not show without it. Edits go in through
 * setData() and are checked on the record, in the signals of the model and the controller, and in
 * the pending changes of the log.
 */
#include "JournalFixture.h"

#include "journal/OVJournalOutlineModel.h"
#include "journal/ui/OVConsumedFoodsTableOutlineView.h"
#include "model/OVConsumedFood.h"
#include "model/OVFood.h"
#include "model/OVFoodPortion.h"
#include "model/OVMeal.h"
#include "model/OVUser.h"
#include "platform/store/ObjectContext.h"
#include "support/QtPrinters.h"

#include <QAbstractItemModelTester>
#include <QSignalSpy>
#include <QSize>

namespace {

using Column = OVJournalOutlineModel::Column;

class JournalOutlineModelTest : public JournalFixture
{
protected:
    // The base set-up goes first because makeFood() needs the store it opens. The order of the
    // portions matters: consume() takes the first one, so an apple counts as 150 g and a soup as
    // 250 g unless a test chooses another portion.
    void SetUp() override
    {
        JournalFixture::SetUp();
        m_apple = makeFood("Apple", 52, {{"piece", 150}, {"g", 1}});
        m_soup = makeFood("Soup", 40, {{"bowl", 250}, {"cup", 240}});
    }

    OVFood* m_apple = nullptr;
    OVFood* m_soup = nullptr;
};

// Breakfast, Lunch, Snacks and Dinner start at 7, 12, 15 and 18, so Snacks stands before Dinner.
// Within Breakfast the sequence number decides: Toast with 1 comes before Apple with 4, although
// Apple was consumed first. A meal without foods keeps its row.
TEST_F(JournalOutlineModelTest, ShowsTheDaysFoodsOfTheCurrentUserUnderTheMealsByStartHour)
{
    OVFood* toast = makeFood("Toast", 260, {{"slice", 30}});
    consume(m_apple, "Breakfast", 1, 4);
    consume(toast, "Breakfast", 2, 1);
    consume(m_soup, "Lunch", 1, 2);
    // Eaten the day before, so the day alone must keep it out of Breakfast.
    consume(makeFood("Pie", 300, {{"piece", 120}}), "Breakfast", 1, 3, "2024-03-04");
    OVConsumedFood* someoneElses = consume(makeFood("Cake", 350, {{"piece", 80}}), "Dinner", 1, 5);
    auto* otherUser = static_cast<OVUser*>(m_context->insertObject(OVUser::entityName));
    // consume() always gives the food to the current user, so the owner is changed afterwards. Day
    // and meal still match, which leaves the user as the one reason for the cake to be missing
    // under Dinner.
    someoneElses->setUser(otherUser);

    EXPECT_EQ(outline().rowCount(), 0) << "nothing is shown before the first rebuild";
    journal().updateConsumedFoodsFilterPredicate();

    EXPECT_EQ(outlineText(), (QStringList{"Breakfast", "  Toast", "  Apple", "Lunch", "  Soup", "Snacks", "Dinner"}));
}

TEST_F(JournalOutlineModelTest, RowsComeFromTheCacheOfTheLastRebuild)
{
    consume(m_apple, "Lunch", 1, 1);
    journal().updateConsumedFoodsFilterPredicate();
    const QStringList rebuilt = outlineText();

    // One insertion and one deletion in the context without a rebuild: the outline must go on
    // showing the old rows, Dinner included, until the controller is asked again.
    consume(m_soup, "Lunch", 1, 2);
    m_context->deleteObject(meal("Dinner"));
    EXPECT_EQ(outlineText(), rebuilt);

    journal().updateConsumedFoodsFilterPredicate();
    EXPECT_EQ(outlineText(), (QStringList{"Breakfast", "Lunch", "  Apple", "  Soup", "Snacks"}));
}

TEST_F(JournalOutlineModelTest, KeepsTheItemModelRulesThroughRebuildsAndEdits)
{
    // The tester listens to the model's signals from here on, so it is made before the first
    // rebuild. In Fatal mode a broken rule ends the program at the faulty signal instead of being
    // counted as a failed expectation.
    QAbstractItemModelTester tester(&outline(), QAbstractItemModelTester::FailureReportingMode::Fatal);
    consume(m_apple, "Breakfast", 2, 1);
    OVConsumedFood* soup = consume(m_soup, "Dinner", 1, 2);
    consume(m_soup, "Dinner", 1, 1, "2024-03-06");

    journal().updateConsumedFoodsFilterPredicate();
    // The two edits send dataChanged, while the rebuilds around them replace rows. The days are
    // chosen so that Dinner keeps one food, which is a different record, and then all foods
    // disappear.
    outline().setData(rowOf(soup, Column::AmountColumn), 3.0);
    outline().setData(rowOf(soup, Column::PortionColumn), 1);
    m_day = "2024-03-06";
    journal().updateConsumedFoodsFilterPredicate();
    m_day = "2024-01-01";
    journal().updateConsumedFoodsFilterPredicate();

    // Nothing was eaten on the last day, so the top level holds just the four meals.
    EXPECT_EQ(outline().rowCount(), 4);
}

TEST_F(JournalOutlineModelTest, CellsOfMealAndConsumedFoodRows)
{
    OVConsumedFood* apple = consume(m_apple, "Lunch", 2, 1);
    journal().updateConsumedFoodsFilterPredicate();
    const QModelIndex lunch = rowOf(meal("Lunch"), 0);
    const QModelIndex food = rowOf(apple, 0);
    // Lunch is the second default meal, hence position 1 in the default colours.
    const OVMeal::Color lunchColor = OVMeal::defaultColorsArray().at(1);

    struct Cell
    {
        const char* name;
        QModelIndex row;
        int column;
        int role;
        QVariant expected;
    };
    // Each case names one cell by row, column and role. Meal rows answer with empty text where
    // they have no value, but a food's missing colour is an invalid QVariant. The portion column
    // gives its title for display and its position among the titles for editing, which is the same
    // kind of number setData() takes.
    const Cell cells[] = {
        {"meal colour", lunch, Column::ColorColumn, OVJournalOutlineModel::ColorRole,
         QColor::fromRgbF(lunchColor.red, lunchColor.green, lunchColor.blue)},
        {"meal name", lunch, Column::NameColumn, Qt::DisplayRole, "Lunch"},
        {"meal energy", lunch, Column::EnergyColumn, Qt::DisplayRole, ""},
        {"meal amount", lunch, Column::AmountColumn, Qt::DisplayRole, ""},
        {"meal portion", lunch, Column::PortionColumn, Qt::DisplayRole, ""},
        {"meal row height", lunch, Column::NameColumn, Qt::SizeHintRole, QSize(0, 17)},
        {"food has no colour", food, Column::ColorColumn, OVJournalOutlineModel::ColorRole, QVariant()},
        {"food name", food, Column::NameColumn, Qt::DisplayRole, "Apple"},
        {"food energy: 2 x 150 g x 52 / 100", food, Column::EnergyColumn, Qt::DisplayRole, "156"},
        {"food amount", food, Column::AmountColumn, Qt::EditRole, 2.0},
        {"food amount shown", food, Column::AmountColumn, Qt::DisplayRole, "2"},
        {"food portion title", food, Column::PortionColumn, Qt::DisplayRole, "piece"},
        {"food portion position", food, Column::PortionColumn, Qt::EditRole, 0},
        {"food row height", food, Column::AmountColumn, Qt::SizeHintRole, QSize(0, 21)},
    };
    for (const Cell& cell : cells) {
        SCOPED_TRACE(cell.name);
        // One index per row is enough, as siblingAtColumn() moves it to the column of the case.
        EXPECT_EQ(cell.row.siblingAtColumn(cell.column).data(cell.role), cell.expected);
    }

    struct Editable
    {
        const char* name;
        QModelIndex row;
        int column;
        bool editable;
    };
    // Amount and portion can be edited on a food's row but not on a meal's, so the flags must
    // depend on the kind of row as well as on the column.
    const Editable editables[] = {
        {"meal amount", lunch, Column::AmountColumn, false}, {"meal portion", lunch, Column::PortionColumn, false},
        {"food name", food, Column::NameColumn, false},      {"food energy", food, Column::EnergyColumn, false},
        {"food amount", food, Column::AmountColumn, true},   {"food portion", food, Column::PortionColumn, true},
    };
    for (const Editable& cell : editables) {
        SCOPED_TRACE(cell.name);
        EXPECT_EQ(outline().flags(cell.row.siblingAtColumn(cell.column)).testFlag(Qt::ItemIsEditable), cell.editable);
    }
}

TEST_F(JournalOutlineModelTest, PortionTitlesTellRepeatedNamesApartByWeight)
{
    // The first slice keeps its bare name and later ones get their weight. 2.125 is exact in
    // binary, so two decimals make it a true tie, which goes to the even digit: 2.12, where
    // rounding half up would give 2.13. Leaving out the repeated 30 g slice moves the loaf from
    // position 4 to 3.
    OVFood* bread =
        makeFood("Bread", 250, {{"slice", 30}, {"slice", 45}, {"slice", 30}, {"slice", 2.125f}, {"loaf", 500}});
    OVConsumedFood* consumedFood = consume(bread, "Lunch", 1, 1);
    consumedFood->setSelectedFoodPortion(bread->orderedFoodPortions().at(1));
    journal().updateConsumedFoodsFilterPredicate();
    const QModelIndex portion = rowOf(consumedFood, Column::PortionColumn);

    // The third portion repeats the first one's name and weight and is left out; weights round as C rounds.
    EXPECT_EQ(portion.data(OVJournalOutlineModel::PortionTitlesRole).toStringList(),
              (QStringList{"slice", "slice (45.00 g)", "slice (2.12 g)", "loaf"}));
    EXPECT_EQ(portion.data(OVJournalOutlineModel::SelectedPortionTitleRole), 1);
    EXPECT_EQ(portion.data(), "slice (45.00 g)");
}

// The titles are kept from one layout to the next: every change of the store must still show.
TEST_F(JournalOutlineModelTest, PortionTitlesFollowEditsUndoRedoAndMergesOfTheFood)
{
    OVFood* bread = makeFood("Bread", 250, {{"slice", 30}, {"loaf", 500}});
    OVConsumedFood* consumedFood = consume(bread, "Lunch", 1, 1);
    journal().updateConsumedFoodsFilterPredicate();
    const QModelIndex portion = rowOf(consumedFood, Column::PortionColumn);
    // Reads the titles afresh through the same index. No rebuild follows in this test, so the
    // index stays usable and each change has to reach the titles by itself.
    const auto titles = [&portion] { return portion.data(OVJournalOutlineModel::PortionTitlesRole).toStringList(); };
    ASSERT_EQ(titles(), (QStringList{"slice", "loaf"}));
    OVFoodPortion* loaf = bread->orderedFoodPortions().at(1);

    // Drops the steps recorded while the foods were made, so that undo() has nothing but the
    // rename to take back.
    m_context->undoManager().removeAllActions();
    loaf->setPortionDescription("slice");
    EXPECT_EQ(titles(), (QStringList{"slice", "slice (500.00 g)"})) << "a portion renamed";
    m_context->undoManager().undo();
    EXPECT_EQ(titles(), (QStringList{"slice", "loaf"})) << "the rename undone";
    m_context->undoManager().redo();
    EXPECT_EQ(titles(), (QStringList{"slice", "slice (500.00 g)"})) << "the rename redone";

    bread->addFoodPortionWithPortionDescription("cup", 90, 20);
    EXPECT_EQ(titles(), (QStringList{"slice", "slice (500.00 g)", "cup"})) << "a portion added";
    // The second context below reads from the store, so the rename and the new cup must be saved
    // before it looks the loaf up.
    saveQuietly();

    store::ObjectContext elsewhere(m_stack->persistentStoreCoordinator());
    // Passes what the other context saves on to the fixture's context. Without this connection the
    // save would not be merged and the old titles would rightly stay.
    QObject::connect(&elsewhere, &store::ObjectContext::didSave, m_context,
                     &store::ObjectContext::mergeChangesFromContextDidSave);
    // The same object ID yields the other context's own record of the loaf; renaming that one
    // leaves the fixture's record alone until the merge.
    auto* merged = static_cast<OVFoodPortion*>(elsewhere.existingObject(loaf->objectID()));
    ASSERT_NE(merged, nullptr);
    merged->setPortionDescription("half loaf");
    ASSERT_TRUE(elsewhere.save());
    // With the name no longer repeated, the weight goes away again too.
    EXPECT_EQ(titles(), (QStringList{"slice", "half loaf", "cup"})) << "a rename saved elsewhere and merged";
    EXPECT_EQ(portion.data(), "slice");
}

TEST_F(JournalOutlineModelTest, PopUpSelectsTheLastPortionWithTheSelectedPortionsNumber)
{
    OVFood* rice = makeFood("Rice", 130, {{"cup", 160}, {"bowl", 200}, {"spoon", 15}});
    // Gives the last two portions the same sequence number, so the number no longer tells them
    // apart.
    rice->orderedFoodPortions().at(2)->setSequenceNumber(rice->orderedFoodPortions().at(1)->sequenceNumber());
    OVConsumedFood* consumedFood = consume(rice, "Lunch", 1, 1);
    journal().updateConsumedFoodsFilterPredicate();
    const QModelIndex portion = rowOf(consumedFood, Column::PortionColumn);

    // The portion at position 1 is chosen, yet position 2 is reported: the position is found by
    // sequence number and the last match wins. With no portion selected there is no match, which
    // gives -1 and an empty title.
    consumedFood->setSelectedFoodPortion(rice->orderedUniqueFoodPortions().at(1));
    EXPECT_EQ(portion.data(OVJournalOutlineModel::SelectedPortionTitleRole), 2);
    consumedFood->setSelectedFoodPortion(nullptr);
    EXPECT_EQ(portion.data(OVJournalOutlineModel::SelectedPortionTitleRole), -1);
    EXPECT_EQ(portion.data(), "");
}

TEST_F(JournalOutlineModelTest, EditingTheAmountChangesTheEnergyAndLogsTheChange)
{
    OVConsumedFood* apple = consume(m_apple, "Lunch", 2, 1);
    journal().updateConsumedFoodsFilterPredicate();
    // The spies are made after the rebuild so that they count the edit's signals alone.
    QSignalSpy edited(&journal(), &OVJournalController::consumedFoodsEdited);
    QSignalSpy reloaded(&outline(), &QAbstractItemModel::dataChanged);

    EXPECT_TRUE(outline().setData(rowOf(apple, Column::AmountColumn), 3.0));

    EXPECT_EQ(apple->consumedAmount(), 3.0f);
    // 3 pieces of 150 g at 52 kcal per 100 g make 234. The energy is in another column than the
    // edited amount, which is why the single dataChanged below must span the row from the colour
    // to the portion.
    EXPECT_EQ(rowOf(apple, Column::EnergyColumn).data(), "234");
    EXPECT_EQ(edited.count(), 1);
    ASSERT_EQ(reloaded.count(), 1);
    EXPECT_EQ(reloaded.at(0).at(0).value<QModelIndex>(), rowOf(apple, Column::ColorColumn));
    EXPECT_EQ(reloaded.at(0).at(1).value<QModelIndex>(), rowOf(apple, Column::PortionColumn));
    EXPECT_EQ(pendingChanges(), QStringList{"1/14/" + apple->orvellaId()});
}

TEST_F(JournalOutlineModelTest, ChoosingAnotherPortionKeepsTheAmountAndChangesTheEnergy)
{
    OVConsumedFood* soup = consume(m_soup, "Lunch", 2, 1);
    journal().updateConsumedFoodsFilterPredicate();
    QSignalSpy edited(&journal(), &OVJournalController::consumedFoodsEdited);

    EXPECT_TRUE(outline().setData(rowOf(soup, Column::PortionColumn), 1));

    // setData() takes a position among the unique portions, so 1 means the cup.
    EXPECT_EQ(soup->selectedFoodPortion(), m_soup->orderedUniqueFoodPortions().at(1));
    EXPECT_EQ(soup->consumedAmount(), 2.0f);
    // 2 cups of 240 g at 40 kcal per 100 g.
    EXPECT_EQ(rowOf(soup, Column::EnergyColumn).data(), "192");
    EXPECT_EQ(rowOf(soup, Column::PortionColumn).data(), "cup");
    EXPECT_EQ(edited.count(), 1);
    // Choosing a portion logs two changes, the consumed food's own first, where editing the amount
    // logs one.
    EXPECT_EQ(pendingChanges(), (QStringList{"1/14/" + soup->orvellaId(), "1/10/11"}));
}

// A refused edit returns false and reports nothing to the controller, but still sends one
// dataChanged so that a view drops what was typed and shows the stored value.
TEST_F(JournalOutlineModelTest, ValuesOfTheWrongKindChangeNothingButShowTheRowAgain)
{
    OVConsumedFood* soup = consume(m_soup, "Lunch", 2, 1);
    journal().updateConsumedFoodsFilterPredicate();
    OVFoodPortion* bowl = soup->selectedFoodPortion();

    struct Edit
    {
        const char* name;
        int column;
        QVariant value;
    };
    // Text such as "3" could be converted to a number, so these cases hold the model to checking
    // the kind of value itself. The soup has two portions, which makes 2 the first position past
    // the end.
    const Edit edits[] = {
        {"amount as text", Column::AmountColumn, QString("3")},
        {"no amount", Column::AmountColumn, QVariant()},
        {"portion as text", Column::PortionColumn, QString("1")},
        {"portion past the end", Column::PortionColumn, 2},
        {"negative portion", Column::PortionColumn, -1},
        {"energy", Column::EnergyColumn, 10.0},
        {"name", Column::NameColumn, 1},
    };
    for (const Edit& edit : edits) {
        SCOPED_TRACE(edit.name);
        // New spies for each case keep the counts per edit.
        QSignalSpy edited(&journal(), &OVJournalController::consumedFoodsEdited);
        QSignalSpy reloaded(&outline(), &QAbstractItemModel::dataChanged);
        EXPECT_FALSE(outline().setData(rowOf(soup, edit.column), edit.value));
        EXPECT_EQ(soup->consumedAmount(), 2.0f);
        EXPECT_EQ(soup->selectedFoodPortion(), bowl);
        EXPECT_EQ(edited.count(), 0);
        EXPECT_EQ(reloaded.count(), 1);
    }
    // A meal's row refuses an amount as well, and after all these attempts the change log must
    // still be empty.
    EXPECT_FALSE(outline().setData(rowOf(meal("Lunch"), Column::AmountColumn), 3.0));
    EXPECT_EQ(pendingChanges(), QStringList());
}

} // namespace
