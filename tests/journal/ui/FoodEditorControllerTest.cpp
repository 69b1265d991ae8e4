/*
 * Tests the food editor's controller through whole editing sessions. A session starts with
 * newFood, editFood, duplicateFood or editConsumedFood, changes the name, nutrients, grams or
 * portions, and ends with updateFood or cancel. The nutrient amounts sit in a buffer and reach the
 * food at the confirm, scaled to 100 grams, whereas the portions change on the food itself and
 * have to be put back by a cancel. The tests compare the food, the sheet, the list and search
 * fields of the host, the undo manager and the pending change log, which must end up with one
 * entry for a confirmed food or exactly as it was before a cancelled session.
 */
#include "FoodEditorFixture.h"

#include "journal/ui/OVFoodEditorSheet.h"
#include "model/OVConsumedFood.h"
#include "model/OVFood.h"
#include "model/OVFoodPortion.h"
#include "model/OVNutrientValues.h"
#include "platform/foundation/AssertionFailure.h"
#include "platform/foundation/StringTable.h"
#include "platform/store/ObjectContext.h"
#include "support/QtPrinters.h"

#include <optional>
#include <ostream>

namespace {

using FoodEditorControllerTest = FoodEditorFixture;

TEST_F(FoodEditorControllerTest, NewFoodOpensTheSheetOnAFoodLoggedOnceInTheCustomDatabase)
{
    m_controller->newFood();

    OVFood* food = m_controller->currentFood();
    ASSERT_NE(food, nullptr);
    EXPECT_TRUE(m_controller->isEditing());
    EXPECT_EQ(m_controller->title(), "New Food");
    EXPECT_EQ(m_controller->updateButtonTitle(), "Add Food");
    EXPECT_EQ(m_controller->gramsForNutrients(), 100);
    EXPECT_EQ(m_controller->foodName(), "New Food");
    EXPECT_EQ(food->foodDatabase(), m_customFoods);
    // The new food starts with these four portions, and the numbers after # run from 1 without a
    // gap.
    EXPECT_EQ(portionRows(food), (QStringList{"1 gram portion 1 #1", "1 millilitre portion 1 #2",
                                              "1 ounce portion 28.349524 #3", "1 fluid ounce 29.57353 #4"}));
    EXPECT_TRUE(m_host->m_searchMode);
    EXPECT_EQ(m_host->m_foundFoods, QList<OVFood*>{food});
    // One entry stands for the whole new food: its four portions add none of their own to the log.
    EXPECT_EQ(pendingChanges(), QStringList{QStringLiteral("0/8/%1").arg(food->foodCode())});
    ASSERT_NE(m_controller->sheet(), nullptr);
    EXPECT_TRUE(m_controller->sheet()->isVisible());
}

TEST_F(FoodEditorControllerTest, ConfirmWritesTheTypedNameAndValuesAndEndsTheUndoGroup)
{
    m_controller->newFood();
    // Taken while the session is open, so the checks after the confirm look at the very object
    // that was being edited.
    OVFood* food = m_controller->currentFood();
    m_controller->setFoodName("Porridge");
    m_controller->nutrients().setAmount("energy", 500);
    m_controller->nutrients().setAmount("protein", 25);
    // The amounts now count for 250 grams, so the confirm stores 500 * 100 / 250 = 200 for energy
    // and 25 * 100 / 250 = 10 for protein. The grams are set after the amounts, so typing an
    // amount must not already fix its scale.
    m_controller->setGramsForNutrients(250);
    m_controller->updateFood();

    EXPECT_FALSE(m_controller->isEditing());
    EXPECT_FALSE(m_controller->sheet()->isVisible());
    EXPECT_FALSE(food->isDeleted());
    EXPECT_EQ(food->mainDescription(), "Porridge");
    EXPECT_FLOAT_EQ(food->nutrientValues()->nutrientValue("energy"), 200);
    EXPECT_FLOAT_EQ(food->nutrientValues()->nutrientValue("protein"), 10);
    // The session's changes are no longer on the undo stack, so a confirmed food cannot be taken
    // back by a later undo.
    EXPECT_FALSE(m_context->undoManager().canUndo());
    EXPECT_EQ(m_host->m_searchString, "Porridge");
    // Asks only that the search field got the focus, not how many times.
    EXPECT_GE(m_host->m_searchFieldFocusCount, 1);
    // The pending insert sends the food as it is now.
    EXPECT_EQ(pendingChanges(), QStringList{QStringLiteral("0/8/%1").arg(food->foodCode())});
}

struct GramsCase
{
    const char* name;
    float grams;
    // The expected value is 500 * 100 / grams, for example 2500 for 20 grams. Zero and negative
    // amounts have no usable scale.
    std::optional<float> storedEnergy; // none: the confirm is refused

    friend void PrintTo(const GramsCase& testCase, std::ostream* out) { *out << testCase.name; }
};

class FoodEditorGramsTest : public FoodEditorFixture, public testing::WithParamInterface<GramsCase>
{};

TEST_P(FoodEditorGramsTest, TypedValuesAreStoredPer100Grams)
{
    // Starts at 240, a value none of the expected results share, so a confirm that wrote nothing
    // would show.
    OVFood* food = makeFood("Bread", 240, {{"slice", 40}});
    selectInFoodList(food);
    m_controller->editFood();
    m_controller->nutrients().setAmount("energy", 500);
    m_controller->setGramsForNutrients(GetParam().grams);
    m_controller->updateFood();

    if (GetParam().storedEnergy) {
        EXPECT_FALSE(m_controller->isEditing());
        EXPECT_TRUE(m_presenter.alerts().isEmpty());
        EXPECT_FLOAT_EQ(food->nutrientValues()->nutrientValue("energy"), *GetParam().storedEnergy);
        return;
    }
    // Refused with a message; the sheet stays open on the food's old values.
    ASSERT_EQ(m_presenter.alerts().size(), 1);
    EXPECT_EQ(m_presenter.alerts().first().alert.messageText,
              StringTable::localizedString("OV_FoodEditor_GramsNotPositive"));
    EXPECT_TRUE(m_controller->isEditing());
    EXPECT_TRUE(m_controller->sheet()->isVisible());
    EXPECT_FLOAT_EQ(food->nutrientValues()->nutrientValue("energy"), 240);
    // Only the grams are corrected. The result of 500 * 100 / 50 = 1000 shows that the refused
    // confirm kept the typed 500 in the buffer.
    m_controller->setGramsForNutrients(50);
    m_controller->updateFood();
    EXPECT_FALSE(m_controller->isEditing());
    EXPECT_FLOAT_EQ(food->nutrientValues()->nutrientValue("energy"), 1000);
}

INSTANTIATE_TEST_SUITE_P(Amounts, FoodEditorGramsTest,
                         testing::Values(GramsCase{"TheDefault100GramsStoreAsTyped", 100, 500.0f},
                                         GramsCase{"TwoHundredFiftyGramsScaleDown", 250, 200.0f},
                                         GramsCase{"TwentyGramsScaleUp", 20, 2500.0f},
                                         GramsCase{"ZeroIsRefused", 0, std::nullopt},
                                         GramsCase{"NegativeIsRefused", -5, std::nullopt}),
                         [](const testing::TestParamInfo<GramsCase>& info) { return std::string(info.param.name); });

TEST_F(FoodEditorControllerTest, EditingAnOwnFoodFillsTheBufferFromItsValues)
{
    OVFood* food = makeFood("Bread", 240, {{"slice", 40}});
    // A second nutrient, set on the food directly, shows that the buffer is filled from the stored
    // values and not for energy alone.
    food->nutrientValues()->setNutrientValue("zinc", 1.5f);
    saveQuietly();
    selectInFoodList(food);
    m_controller->editFood();

    EXPECT_EQ(m_controller->title(), "Edit Food");
    EXPECT_EQ(m_controller->updateButtonTitle(), "Update Food");
    EXPECT_FALSE(m_controller->defaultFoodInEdit());
    EXPECT_TRUE(m_controller->nutrients().isEditable());
    EXPECT_EQ(m_controller->currentFood(), food);
    EXPECT_EQ(m_controller->foodName(), "Bread");
    EXPECT_FLOAT_EQ(m_controller->nutrients().amount("energy"), 240);
    EXPECT_FLOAT_EQ(m_controller->nutrients().amount("zinc"), 1.5f);
    // Never set in this test; the buffer gives 0 for it.
    EXPECT_FLOAT_EQ(m_controller->nutrients().amount("water"), 0);
}

TEST_F(FoodEditorControllerTest, ConfirmingAnOwnFoodLogsOneUpdateOfItsValues)
{
    OVFood* food = makeFood("Bread", 240, {{"slice", 40}});
    selectInFoodList(food);
    m_controller->editFood();
    m_controller->nutrients().setAmount("energy", 250);
    m_controller->updateFood();

    const QString code = QString::number(food->foodCode());
    EXPECT_EQ(pendingChanges(), QStringList{"1/9/" + code});
    // The logged change carries the food's code and none of the nutrient values.
    EXPECT_EQ(m_changes->changes().first()->properties(), QVariantMap({{"foodCode", food->foodCode()}}));
}

TEST_F(FoodEditorControllerTest, CancellingANewFoodTakesItAwayAndBringsBackTheLog)
{
    logEarlierChange();
    // The snapshot holds the change logged before the session. Cancel has to withdraw the
    // session's own entries and leave this one.
    const QStringList before = pendingChanges();
    m_controller->newFood();
    // After the cancel currentFood() is null, so the pointer is kept here to ask whether the food
    // was deleted.
    OVFood* food = m_controller->currentFood();
    // Gives the cancel an added portion to undo along with the food.
    m_controller->insertPortion();
    m_controller->cancel();

    EXPECT_FALSE(m_controller->isEditing());
    EXPECT_FALSE(m_controller->sheet()->isVisible());
    EXPECT_TRUE(food->isDeleted());
    EXPECT_TRUE(m_host->m_foundFoods.isEmpty());
    EXPECT_EQ(m_controller->currentFood(), nullptr);
    EXPECT_EQ(pendingChanges(), before);
    EXPECT_FALSE(m_context->undoManager().canUndo());
    // Nothing to redo either: a cancelled food must not be brought back by a redo.
    EXPECT_FALSE(m_context->undoManager().canRedo());
}

TEST_F(FoodEditorControllerTest, CancellingAnEditRestoresTheFoodItsPortionsAndTheLog)
{
    OVFood* food = makeFood("Bread", 240, {{"slice", 40}, {"loaf", 800}, {"roll", 60}});
    // The second of slice, loaf and roll, kept as a pointer so that the test can follow this
    // object through its removal and return.
    OVFoodPortion* loaf = food->orderedFoodPortions().at(1);
    logEarlierChange();
    const QStringList before = pendingChanges();
    const QStringList rows = portionRows(food);
    selectInFoodList(food);

    m_controller->editFood();
    m_controller->setFoodName("Stale bread");
    m_controller->nutrients().setAmount("energy", 1);
    OVPortionsController& portions = m_controller->portionsController();
    // The edits from here on touch the slice's weight, the order, an added portion and a deleted
    // one, so that the cancel has to reverse each kind.
    portions.setData(portions.index(0, OVPortionsController::WeightColumn), 45.0f);
    // Moves the roll to the top, giving roll, slice, loaf; the loaf is now in row 2.
    portions.movePortion(2, 0);
    m_controller->insertPortion();
    // removePortion works on the selection, so the loaf is selected explicitly. The assertion
    // below stops the test if the inserted portion had pushed it out of row 2.
    portions.selectionModel()->select(portions.index(2, 0),
                                      QItemSelectionModel::ClearAndSelect | QItemSelectionModel::Rows);
    ASSERT_EQ(portions.selectedPortion(), loaf);
    m_controller->removePortion();
    // Without this check, a removal that did nothing would pass for a successful restore further
    // down.
    ASSERT_TRUE(loaf->isDeleted());
    m_controller->cancel();

    EXPECT_EQ(food->mainDescription(), "Bread");
    EXPECT_FLOAT_EQ(food->nutrientValues()->nutrientValue("energy"), 240);
    EXPECT_EQ(portionRows(food), rows);
    EXPECT_FALSE(loaf->isDeleted());
    EXPECT_EQ(m_host->m_foundFoods, QList<OVFood*>{food});
    // No change names the removed new portion, and none deletes the portion that came back.
    EXPECT_EQ(pendingChanges(), before);
}

TEST_F(FoodEditorControllerTest, DuplicateCopiesTheSelectedFoodIntoANewOwnFood)
{
    OVFood* source = makeDatabaseFood("Rye bread", 259, {{"slice", 32}, {"loaf", 900}});
    selectInFoodList(source);
    m_controller->duplicateFood();

    OVFood* copy = m_controller->currentFood();
    // Everything below compares the copy with its source, which would prove nothing if both were
    // the same object.
    ASSERT_NE(copy, source);
    EXPECT_EQ(m_controller->title(), "Duplicate Food");
    EXPECT_EQ(m_controller->updateButtonTitle(), "Add Food");
    EXPECT_FALSE(copy->isDefault());
    EXPECT_EQ(copy->foodDatabase(), m_customFoods);
    EXPECT_EQ(m_controller->foodName(), "Rye bread");
    EXPECT_EQ(portionRows(copy), portionRows(source));
    EXPECT_FLOAT_EQ(m_controller->nutrients().amount("energy"), 259);
    // Only the top of the list is checked, so the test does not say whether the source stays below
    // the copy.
    EXPECT_EQ(m_host->m_foundFoods.first(), copy);
}

TEST_F(FoodEditorControllerTest, EditingAConsumedFoodFromTheJournalPutsItsFoodOnTopOfTheList)
{
    OVFood* food = makeFood("Bread", 240, {{"slice", 40}});
    // The selection is in the journal and not in the food list, so the controller itself has to
    // switch the host to search mode and list the food.
    m_host->m_selectedConsumedFoods = {consume(food, "Lunch", 2, 1)};
    m_controller->editConsumedFood();

    EXPECT_TRUE(m_host->m_searchMode);
    EXPECT_EQ(m_host->m_foundFoods, QList<OVFood*>{food});
    EXPECT_EQ(m_controller->currentFood(), food);
    EXPECT_EQ(m_controller->title(), "Edit Food");
}

TEST_F(FoodEditorControllerTest, EditingAConsumedFoodNeedsExactlyOneSelected)
{
    OVFood* food = makeFood("Bread", 240, {{"slice", 40}});
    // Both entries are of the same food, which still counts as two: the rule is about selected
    // entries, not about different foods.
    m_host->m_selectedConsumedFoods = {consume(food, "Lunch", 2, 1), consume(food, "Dinner", 1, 1)};
    // The assertion has to fail before a session begins, which is why isEditing() is still false
    // afterwards.
    EXPECT_THROW(m_controller->editConsumedFood(), AssertionFailure);
    EXPECT_FALSE(m_controller->isEditing());
}

} // namespace
