/*
 * Runs the controller's delete and edit commands on foods selected in the food list or rows
 * selected in the journal, then checks the model, the pending changes and the alerts. Foods from
 * makeFood are deleted or hidden, while those from makeDatabaseFood are refused deletion and raise
 * a three-way question when edited. A test queues its answer as a button index before it calls
 * editFood, because the question is answered within that call.
 */
#include "FoodEditorFixture.h"

#include "model/OVFood.h"
#include "model/OVNutrientValues.h"
#include "platform/store/ObjectContext.h"
#include "support/QtPrinters.h"

#include <ostream>

namespace {

using FoodEditorDeleteTest = FoodEditorFixture;

TEST_F(FoodEditorDeleteTest, AnOwnFoodIsDeletedOrHiddenWhenTheJournalUsesIt)
{
    OVFood* unused = makeFood("Bread", 240, {{"slice", 40}});
    OVFood* used = makeFood("Soup", 40, {{"bowl", 250}});
    consume(used, "Lunch", 1, 1);
    // Read before the deletion, because hiding a food flips the sign of its count: 1 would become
    // -1, so the number of uses can still be recovered from a hidden food.
    const qint64 uses = used->referenceCount();
    for (OVFood* food : {unused, used}) {
        selectInFoodList(food);
        m_controller->deleteFood();
        // selectInFoodList leaves just this one food in the list, so an empty list means that it
        // went, whether it was deleted or only hidden.
        EXPECT_TRUE(m_host->m_foundFoods.isEmpty());
    }

    EXPECT_TRUE(unused->isDeleted());
    EXPECT_FALSE(used->isDeleted());
    EXPECT_TRUE(used->hidden());
    EXPECT_EQ(used->referenceCount(), -uses);
    // Hiding is logged in the same form as a real deletion, so both foods give a 2/8 entry with
    // their code, in the order they were handled.
    EXPECT_EQ(pendingChanges(), (QStringList{QStringLiteral("2/8/%1").arg(unused->foodCode()),
                                             QStringLiteral("2/8/%1").arg(used->foodCode())}));
    EXPECT_FALSE(m_context->undoManager().canUndo());
}

TEST_F(FoodEditorDeleteTest, ADatabaseFoodIsNotDeleted)
{
    OVFood* food = makeDatabaseFood("Rye bread", 259, {{"slice", 32}});
    selectInFoodList(food);
    m_controller->deleteFood();

    // Stops the test when no alert was shown, since first() below needs a non-empty list.
    ASSERT_EQ(m_presenter.alerts().size(), 1);
    EXPECT_EQ(m_presenter.alerts().first().alert.messageText, "Default foods can not be deleted.");
    EXPECT_EQ(m_presenter.alerts().first().window, m_host->mainWindow());
    EXPECT_FALSE(food->isDeleted());
    EXPECT_FALSE(food->hidden());
    // A refused deletion has no side effects: the food stays in the list and nothing is logged.
    EXPECT_EQ(m_host->m_foundFoods, QList<OVFood*>{food});
    EXPECT_TRUE(pendingChanges().isEmpty());
}

TEST_F(FoodEditorDeleteTest, InTheJournalTheSelectedRowsAreDeletedAndTheFoodStays)
{
    OVFood* food = makeFood("Bread", 240, {{"slice", 40}});
    // selectInFoodList is not called, so the host stays out of search mode and the controller acts
    // on the journal's rows. The fake only counts the request.
    m_host->m_selectedConsumedFoods = {consume(food, "Lunch", 1, 1)};
    m_controller->deleteFood();

    EXPECT_EQ(m_host->m_consumedFoodDeletions, 1);
    EXPECT_FALSE(food->isDeleted());
    EXPECT_FALSE(food->hidden());
}

struct DatabaseFoodAnswer
{
    const char* name;
    // Index into the alert's buttons: 0 duplicates, 1 cancels, 2 edits the portions alone.
    int button;
    bool editing;
    // Compared only when editing is true, so the Cancel case never uses it.
    const char* title;

    // GoogleTest finds this by argument-dependent lookup and prints the case's name instead of the
    // struct's bytes.
    friend void PrintTo(const DatabaseFoodAnswer& testCase, std::ostream* out) { *out << testCase.name; }
};

class FoodEditorDatabaseFoodTest : public FoodEditorFixture, public testing::WithParamInterface<DatabaseFoodAnswer>
{};

TEST_P(FoodEditorDatabaseFoodTest, EditingAsksWhetherToCopyOrEditOnlyThePortions)
{
    OVFood* food = makeDatabaseFood("Rye bread", 259, {{"slice", 32}});
    selectInFoodList(food);
    m_presenter.queueAnswers({GetParam().button});
    m_controller->editFood();

    ASSERT_EQ(m_presenter.alerts().size(), 1);
    const Alert& alert = m_presenter.alerts().first().alert;
    EXPECT_EQ(alert.messageText, "Only portions of default foods can be edited.");
    EXPECT_EQ(alert.informativeText, "Would you like to make a copy and edit it?");
    EXPECT_EQ(alert.buttons, (QStringList{"Duplicate & Edit", "Cancel", "Edit Food Portions"}));
    EXPECT_EQ(m_presenter.alerts().first().window, m_host->mainWindow());
    EXPECT_EQ(m_controller->isEditing(), GetParam().editing);
    if (GetParam().editing) {
        EXPECT_EQ(m_controller->title(), GetParam().title);
    }
}

INSTANTIATE_TEST_SUITE_P(Answers, FoodEditorDatabaseFoodTest,
                         testing::Values(DatabaseFoodAnswer{"DuplicateAndEdit", 0, true, "Duplicate Food"},
                                         DatabaseFoodAnswer{"Cancel", 1, false, ""},
                                         DatabaseFoodAnswer{"EditFoodPortions", 2, true, "Edit Food Portions"}),
                         [](const testing::TestParamInfo<DatabaseFoodAnswer>& info) {
                             // GoogleTest accepts only letters, digits and underscores here, and
                             // each name must be unique.
                             return std::string(info.param.name);
                         });

TEST_F(FoodEditorDeleteTest, EditingOnlyThePortionsKeepsTheValuesOfADatabaseFood)
{
    OVFood* food = makeDatabaseFood("Rye bread", 259, {{"slice", 32}});
    selectInFoodList(food);
    m_presenter.queueAnswers({2});
    m_controller->editFood();

    EXPECT_EQ(m_controller->currentFood(), food);
    EXPECT_EQ(m_controller->updateButtonTitle(), "Update Food");
    EXPECT_TRUE(m_controller->defaultFoodInEdit());
    EXPECT_FALSE(m_controller->nutrients().isEditable());
    // The setters are called directly, past any disabled field, so the controller itself has to
    // keep the name and the 259 when it updates the food.
    m_controller->setFoodName("Renamed");
    m_controller->nutrients().setAmount("energy", 1);
    m_controller->setGramsForNutrients(0);
    m_controller->updateFood();

    EXPECT_FALSE(m_controller->isEditing());
    EXPECT_EQ(food->mainDescription(), "Rye bread");
    EXPECT_FLOAT_EQ(food->nutrientValues()->nutrientValue("energy"), 259);
    // No portion was changed, so the update has nothing to log.
    EXPECT_TRUE(pendingChanges().isEmpty());
}

TEST_F(FoodEditorDeleteTest, AfterEditingADatabaseFoodANewFoodIsEditableAgain)
{
    OVFood* food = makeDatabaseFood("Rye bread", 259, {{"slice", 32}});
    selectInFoodList(food);
    m_presenter.queueAnswers({2});
    m_controller->editFood();
    // The same controller serves both edits, so the portions-only state must end with the
    // cancelled one or the new food would be locked too.
    m_controller->cancel();
    m_controller->newFood();

    EXPECT_FALSE(m_controller->defaultFoodInEdit());
    EXPECT_TRUE(m_controller->nutrients().isEditable());
}

} // namespace
