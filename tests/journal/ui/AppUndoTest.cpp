/*
 * Runs editing operations on a launched application and checks that the journal outline and a
 * fresh fetch of the day's records agree after the operation, its undo, its redo and a second
 * undo. The fixture supplies the start state and two independent readers, outlineRows() and
 * storeRows(), which build the same text lines from the model and from the store. AppUndoCaseTest
 * takes one UndoCase at a time and applies its operation to the fixture. The event loop has to
 * turn after an operation, because that closes the undo group which the next undo takes back.
 */
#include "AppFixture.h"

#include "journal/OVFoodsTableModel.h"
#include "journal/OVJournalOutlineModel.h"
#include "journal/ui/OVConsumedFoodsTableOutlineView.h"
#include "journal/ui/OVFoodController.h"
#include "journal/ui/OVFoodsSearchField.h"
#include "journal/ui/OVJournalController.h"
#include "model/OVConsumedFood.h"
#include "model/OVFood.h"
#include "model/OVFoodPortion.h"
#include "model/OVMeal.h"
#include "model/OVNutrientCatalogue.h"
#include "model/OVUser.h"
#include "platform/foundation/Format.h"
#include "platform/store/FetchRequest.h"
#include "platform/store/ObjectContext.h"
#include "platform/store/UndoManager.h"
#include "support/QtPrinters.h"

#include <QCoreApplication>
#include <QItemSelectionModel>
#include <QTest>

#include <functional>
#include <ostream>

namespace {

using Column = OVJournalOutlineModel::Column;

// The launched application with apples in the snacks and carrots at lunch, nothing to undo yet.
class AppUndoTest : public AppFixture
{
public:
    void SetUp() override
    {
        AppFixture::SetUp();
        launch();
        add("apples");
        // Selecting the Lunch row directs the next add to that meal. Without it the carrots would
        // not be sure to land at lunch, and the move and delete cases start from these places.
        selectRows({outline().indexOfMeal(meal("Lunch"))});
        add("carrots");
        // The two adds above have registered undo actions. Dropping them means that the first undo
        // in a test can take back nothing but the operation under test.
        m_controller->windowWillReturnUndoManager()->removeAllActions();
    }

    // These accessors and helpers are public because the lambdas in the UndoCase values call them
    // from outside the class.
    OVAppController& app() const { return *m_controller; }
    OVJournalController& journal() const { return *m_controller->journalController(); }
    OVJournalOutlineModel& outline() const { return *journal().outlineModel(); }
    store::ObjectContext* context() const { return m_controller->managedObjectContext(); }

    // Types the query into the search field and presses Return, then lets the event loop turn, which ends the
    // undo group.
    void add(const QString& query)
    {
        OVFoodsSearchField* field = m_controller->searchField();
        field->setFocus();
        QTest::keyClicks(field, query);
        // The search delivers its results over several turns of the event loop. Return waits until
        // no more are due, so the food it adds is chosen from the complete list.
        while (m_controller->moreSearchResultsAvailable())
            QCoreApplication::processEvents();
        QTest::keyClick(field, Qt::Key_Return);
        QCoreApplication::processEvents();
    }

    // Gives nullptr when no meal has the name. The callers pass the result straight on, so a name
    // must be one the journal has.
    OVMeal* meal(const QString& name) const
    {
        for (OVMeal* meal : journal().meals()) {
            if (meal->name() == name)
                return meal;
        }
        return nullptr;
    }

    // Finds the first food whose description starts with the prefix, with case respected: "Apples"
    // matches although the query typed was "apples". With two matching foods the earlier one in
    // the journal's order wins, and with none the result is nullptr.
    OVConsumedFood* consumedFood(const QString& namePrefix) const
    {
        for (OVConsumedFood* consumedFood : journal().allConsumedFoods()) {
            if (consumedFood->mainDescription().startsWith(namePrefix))
                return consumedFood;
        }
        return nullptr;
    }

    void selectRows(const QModelIndexList& rows) const
    {
        QItemSelectionModel* selection = journal().outlineView()->selectionModel();
        // The old selection goes first and each row is then added with Select, so several rows can
        // stay selected together. The Rows flag widens an index of any column to its full row.
        selection->clear();
        for (const QModelIndex& row : rows)
            selection->select(row, QItemSelectionModel::Select | QItemSelectionModel::Rows);
    }

    // Each meal row by name, each consumed-food row as "  name | energy | amount | portion", as the outline
    // shows them.
    QStringList outlineRows() const
    {
        QStringList rows;
        for (int mealRow = 0; mealRow < outline().rowCount(); ++mealRow) {
            const QModelIndex mealIndex = outline().index(mealRow, 0);
            rows.append(mealIndex.siblingAtColumn(Column::NameColumn).data().toString());
            for (int row = 0; row < outline().rowCount(mealIndex); ++row) {
                QStringList cells;
                for (const int column :
                     {Column::NameColumn, Column::EnergyColumn, Column::AmountColumn, Column::PortionColumn})
                    cells.append(outline().index(row, column, mealIndex).data().toString());
                rows.append("  " + cells.join(" | "));
            }
        }
        return rows;
    }

    // The same from a fetch of the day's records.
    QStringList storeRows() const
    {
        // Sorting by the start hour gives the meals the order in which the outline is expected to
        // list them. The two lists are compared line by line, so a different order would fail.
        store::FetchRequest meals(OVMeal::entityName);
        meals.sortDescriptors = {store::SortDescriptor{"startHour", true}};
        store::ManagedObject* user = m_controller->currentUser();
        QStringList rows;
        const QList<store::ManagedObject*> mealRecords = context()->execute(meals).value();
        for (store::ManagedObject* record : mealRecords) {
            auto* meal = static_cast<OVMeal*>(record);
            rows.append(meal->localizedName());
            store::FetchRequest day(OVConsumedFood::entityName);
            // Day, meal and user must all match, so foods of another day or another user cannot
            // slip into the expected rows.
            day.predicate =
                store::Predicate::format("(consumedOnDay = %@) AND (meal = %@) AND (user = %@)",
                                         {m_controller->selectedDay(), QVariant::fromValue<store::ManagedObject*>(meal),
                                          QVariant::fromValue<store::ManagedObject*>(user)});
            // The sequence number fixes the order inside a meal, so a food that undo brings back
            // in the wrong place is noticed as well as one that is missing.
            day.sortDescriptors = {store::SortDescriptor{"sequenceNumber", true}};
            const QList<store::ManagedObject*> consumedFoods = context()->execute(day).value();
            for (store::ManagedObject* consumed : consumedFoods) {
                const auto* food = static_cast<OVConsumedFood*>(consumed);
                // The numbers are formatted with the decimals used for reading and joined in the
                // order name, energy, amount, portion, as in outlineRows(). Differences too small
                // to show in those decimals therefore do not count.
                rows.append(
                    "  " +
                    QStringList{food->mainDescription(),
                                Format::readableNumber(food->consumedNutrient("energy"),
                                                       OVNutrientCatalogue::decimalsForReading("energy")),
                                Format::readableNumber(food->consumedAmount(), OVJournalOutlineModel::amountDecimals),
                                food->selectedFoodPortion()->portionDescription()}
                        .join(" | "));
            }
        }
        return rows;
    }

    // The selected rows and the foods of the search list are records that are still there.
    void expectSelectionAndSearchListValid(const char* step) const
    {
        SCOPED_TRACE(step);
        // A selected food must be undeleted and must also still have a row in the outline, which
        // catches a selection left pointing at a record that undo or redo removed.
        for (const OVConsumedFood* selected : journal().selectedConsumedFoods()) {
            EXPECT_FALSE(selected->isDeleted());
            EXPECT_TRUE(outline().indexOfConsumedFood(selected).isValid());
        }
        for (int row = 0; row < m_controller->foodsModel()->rowCount(); ++row)
            EXPECT_FALSE(m_controller->foodsModel()->foodAt(row)->isDeleted()) << row;
    }

    // Edit > Undo or Edit > Redo, then the turn of the event loop.
    void undo() const
    {
        m_controller->windowWillReturnUndoManager()->undo();
        QCoreApplication::processEvents();
    }

    void redo() const
    {
        m_controller->windowWillReturnUndoManager()->redo();
        QCoreApplication::processEvents();
    }
};

struct UndoCase
{
    // Also becomes the suffix of the test's name, so it has to be unique and consist of letters,
    // digits or underscores.
    const char* name;
    // Receives the fixture as an argument because the cases are built before any fixture exists.
    std::function<void(AppUndoTest&)> operation;
    // Whether undo takes the operation back; the food editor's confirm leaves nothing to undo.
    bool undoable = true;

    // Lets the test framework print a case by its name, since a std::function has no readable
    // form.
    friend void PrintTo(const UndoCase& testCase, std::ostream* out) { *out << testCase.name; }
};

class AppUndoCaseTest : public AppUndoTest, public testing::WithParamInterface<UndoCase>
{};

TEST_P(AppUndoCaseTest, TheOutlineShowsTheDaysRecordsAfterEveryStep)
{
    const QStringList before = storeRows();
    ASSERT_EQ(outlineRows(), before);

    GetParam().operation(*this);
    QCoreApplication::processEvents();
    const QStringList after = storeRows();
    // Without this guard an operation that did nothing would pass all the later comparisons.
    ASSERT_NE(after, before) << "the operation changes the day";
    EXPECT_EQ(outlineRows(), after);
    expectSelectionAndSearchListValid("operation");

    undo();
    // When a case is not undoable, undo must leave the day as the operation left it. The redo
    // below then has nothing to restore, and the same expected rows still hold.
    EXPECT_EQ(storeRows(), GetParam().undoable ? before : after);
    EXPECT_EQ(outlineRows(), storeRows());
    expectSelectionAndSearchListValid("undo");

    redo();
    EXPECT_EQ(storeRows(), after);
    EXPECT_EQ(outlineRows(), after);
    expectSelectionAndSearchListValid("redo");

    // The second undo starts from a redone state, so it checks that the outline still follows the
    // store after a full round trip. It compares the two with each other and not with the rows
    // from the start.
    undo();
    EXPECT_EQ(outlineRows(), storeRows());
}

INSTANTIATE_TEST_SUITE_P(
    Operations, AppUndoCaseTest,
    testing::Values(
        UndoCase{"Add", [](AppUndoTest& test) { test.add("doughnuts"); }},
        UndoCase{"Amount",
                 [](AppUndoTest& test) {
                     test.outline().setData(
                         test.outline().indexOfConsumedFood(test.consumedFood("Apples"), Column::AmountColumn), 2.5);
                 }},
        UndoCase{"Portion",
                 [](AppUndoTest& test) {
                     test.outline().setData(
                         test.outline().indexOfConsumedFood(test.consumedFood("Apples"), Column::PortionColumn), 3);
                 }},
        UndoCase{"MoveToAnotherMeal",
                 [](AppUndoTest& test) {
                     test.selectRows({test.outline().indexOfConsumedFood(test.consumedFood("Apples"))});
                     // The move works on the selected foods and takes the target meal as a row
                     // number, which is why the food is selected first and the meal's index is
                     // reduced to its row.
                     test.journal().changeConsumedFoodMeal(test.outline().indexOfMeal(test.meal("Dinner")).row());
                 }},
        UndoCase{"Delete",
                 [](AppUndoTest& test) {
                     test.selectRows({test.outline().indexOfConsumedFood(test.consumedFood("Carrots"))});
                     test.journal().deleteConsumedFoods();
                 }},
        UndoCase{"FoodEditorConfirm",
                 [](AppUndoTest& test) {
                     // An own food made from the day's foods goes into the journal; then its energy is
                     // edited through the journal.
                     test.selectRows({test.outline().indexOfConsumedFood(test.consumedFood("Apples")),
                                      test.outline().indexOfConsumedFood(test.consumedFood("Carrots"))});
                     // The order matters: the selection fills the editor, the first updateFood()
                     // confirms the new food, and addConsumedFood() puts it into the journal. Only
                     // then is there a row to select and to open for editing, where the energy
                     // becomes 300 and the second updateFood() confirms it.
                     OVFoodController& editor = *test.app().foodController();
                     editor.makeFoodFromSelection();
                     editor.updateFood();
                     test.app().addConsumedFood();
                     test.selectRows(
                         {test.outline().indexOfConsumedFood(test.consumedFood("New Food From Selection"))});
                     editor.editConsumedFood();
                     editor.nutrients().setAmount("energy", 300);
                     editor.updateFood();
                 },
                 false}),
    [](const testing::TestParamInfo<UndoCase>& info) { return info.param.name; });

} // namespace
