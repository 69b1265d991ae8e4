/*
 * Drives the nutrient inspector through the application and compares its title and values with the
 * model they come from. What it shows depends on the mode: the day's total, the selected journal
 * foods, the selected search result per 100 grams, or a report's averages. The helpers add and
 * select foods in the journal and read a shown value by nutrient key. Other tests cover editing
 * with undo and redo, the remembered visibility of the panel, and the measuring of its table.
 */
#include "AppFixture.h"

#include "journal/OVFoodSearchDriver.h"
#include "journal/OVJournalOutlineModel.h"
#include "journal/OVNutrientInspector.h"
#include "journal/OVNutrientInspectorModel.h"
#include "journal/ui/OVConsumedFoodsTableOutlineView.h"
#include "journal/ui/OVFoodController.h"
#include "journal/ui/OVFoodsTableView.h"
#include "journal/ui/OVJournalController.h"
#include "journal/ui/OVNutrientDescriptionsTableView.h"
#include "journal/ui/OVNutrientInspectorController.h"
#include "model/OVConsumedFood.h"
#include "model/OVFood.h"
#include "model/OVFoodPortion.h"
#include "model/OVNutrientCatalogue.h"
#include "model/OVNutrientDescription.h"
#include "model/OVNutrientValues.h"
#include "platform/foundation/Format.h"
#include "platform/foundation/UserDefaults.h"
#include "platform/store/UndoManager.h"

#include <QCoreApplication>
#include <QHeaderView>
#include <QItemSelectionModel>
#include <QProgressBar>

#include <algorithm>

namespace {

// The application on the sample US foods with the nutrient inspector.
class AppInspectorTest : public AppFixture
{
protected:
    void SetUp() override
    {
        AppFixture::SetUp();
        launch();
    }

    OVNutrientInspector& inspector() const { return *m_controller->nutrientInspector(); }
    OVJournalController& journal() const { return *m_controller->journalController(); }

    // Looks the value up in the inspector's descriptions, not in the table's cells. A key without
    // a row is recorded as a failure and gives -1, so the test goes on and reports the missing key
    // by name.
    float shown(const QString& nutrientKey) const
    {
        for (const OVNutrientDescription* description : inspector().nutrientDescriptions()) {
            if (description->nutrientValuesKey() == nutrientKey)
                return description->displayValue();
        }
        ADD_FAILURE() << "no row for " << nutrientKey.toStdString();
        return -1;
    }

    QString panelTitle() const { return m_controller->nutrientInspectorController()->panel()->windowTitle(); }

    // Foods with energy, those with portions of different weights first.
    QList<OVFood*> foodsWithEnergy() const
    {
        QList<OVFood*> foods;
        for (OVFood* food : OVFoodSearchDriver::allFoods(m_controller->managedObjectContext())) {
            // Foods may come without nutrient values, so the pointer is tested before the energy
            // is read.
            if (food->nutrientValues() && food->nutrientValues()->nutrientValue("energy") > 0)
                foods.append(food);
        }
        // The partition is stable: within both groups the foods keep their order, and the front of
        // the list holds one with two weights if the sample has any.
        std::stable_partition(foods.begin(), foods.end(), [](const OVFood* food) { return hasTwoWeights(food); });
        return foods;
    }

    static bool hasTwoWeights(const OVFood* food)
    {
        const QList<OVFoodPortion*> portions = food->orderedUniqueFoodPortions();
        // Compares just the first two portions, as a test later switches a food between them. Two
        // portions of equal weight would leave the nutrients unchanged.
        return portions.size() >= 2 && portions.at(0)->portionWeight() != portions.at(1)->portionWeight();
    }

    OVConsumedFood* add(OVFood* food)
    {
        journal().addConsumedFood(food);
        // Ends the turn of the event loop, so that the addition becomes an undo step of its own.
        QCoreApplication::processEvents();
        const QList<OVConsumedFood*> all = journal().allConsumedFoods();
        // Finds the first entry with this food, so a food should be added once per test: a second
        // addition could return the earlier entry.
        const auto added = std::find_if(all.cbegin(), all.cend(),
                                        [food](const OVConsumedFood* consumed) { return consumed->food() == food; });
        return added == all.cend() ? nullptr : *added;
    }

    void selectOnly(OVConsumedFood* consumedFood)
    {
        // Replaces whatever was selected, and takes in the whole row rather than a single cell.
        journal().outlineView()->selectionModel()->select(journal().outlineModel()->indexOfConsumedFood(consumedFood),
                                                          QItemSelectionModel::ClearAndSelect |
                                                              QItemSelectionModel::Rows);
    }

    bool setCell(OVConsumedFood* consumedFood, int column, const QVariant& value)
    {
        OVJournalOutlineModel* outline = journal().outlineModel();
        // False when the model refuses the value, which callers assert on.
        return outline->setData(outline->indexOfConsumedFood(consumedFood, column), value);
    }

    static float sum(const QList<OVConsumedFood*>& consumedFoods, const QString& key)
    {
        // Added up in double and rounded to float once at the end, so rounding errors do not pile
        // up with the number of foods.
        double total = 0;
        for (const OVConsumedFood* consumedFood : consumedFoods)
            total += consumedFood->consumedNutrient(key);
        return float(total);
    }
};

TEST_F(AppInspectorTest, ShowsTheDaysTotalTheSelectedFoodsAndTheSearchResultPer100Grams)
{
    EXPECT_EQ(inspector().nutrientDescriptions().size(), OVNutrientCatalogue::entries().size());
    EXPECT_EQ(inspector().nutrientDescriptions().first()->nutrientValuesKey(), "energy") << "in display order";
    const QList<OVFood*> foods = foodsWithEnergy();
    ASSERT_GE(foods.size(), 2);
    OVConsumedFood* first = add(foods.at(0));
    OVConsumedFood* second = add(foods.at(1));
    ASSERT_NE(first, nullptr);
    ASSERT_NE(second, nullptr);
    // The title "Total" is expected with nothing selected, so a selection left from adding the
    // foods would change the mode.
    journal().deselectAll();

    EXPECT_EQ(inspector().selectedNutrientsInspectorModeIndex(), OVNutrientInspector::TotalMode);
    EXPECT_EQ(panelTitle(), "Total");
    for (const QString key : {"energy", "protein", "totalFat"})
        EXPECT_FLOAT_EQ(shown(key), sum({first, second}, key)) << key.toStdString();

    // With two foods in the journal, the second one's energy alone shows that the selection and
    // not the day is summed.
    selectOnly(second);
    EXPECT_EQ(panelTitle(), "Selected Foods Total");
    EXPECT_FLOAT_EQ(shown("energy"), second->consumedNutrient("energy"));

    m_controller->setSearchString(foods.at(0)->mainDescription());
    ASSERT_TRUE(m_controller->isInSearchMode());
    m_controller->foodsTableView()->selectOnlyRow(0);
    // Taken from the controller and not from the list above, as the first hit of the search need
    // not be the food whose name was searched.
    OVFood* result = m_controller->selectedFood();
    ASSERT_NE(result, nullptr);
    EXPECT_EQ(panelTitle(), "Selected Food per 100 g");
    // These are the food's own values, not scaled by an eaten amount as in the journal modes.
    EXPECT_FLOAT_EQ(shown("energy"), result->nutrientValues()->nutrientValue("energy"));
    EXPECT_FLOAT_EQ(shown("water"), result->nutrientValues()->nutrientValue("water"));

    // Clearing the search text leaves search mode. The journal's selection survived the search, so
    // its total returns rather than the day's.
    m_controller->setSearchString(QString());
    EXPECT_EQ(panelTitle(), "Selected Foods Total") << "the journal again, with its selection";
    EXPECT_FLOAT_EQ(shown("energy"), second->consumedNutrient("energy"));
    journal().deselectAll();
    EXPECT_EQ(panelTitle(), "Total");

    // What the table shows of the energy row.
    const QAbstractItemModel* table = m_controller->nutrientInspectorController()->tableScrollView()->model();
    ASSERT_EQ(table->rowCount(), OVNutrientCatalogue::entries().size());
    // Row 0 is the energy row, as the check at the start found energy first among the
    // descriptions. The cell holds the same value, formatted with the decimals the catalogue gives
    // for energy.
    EXPECT_EQ(table->index(0, OVNutrientInspectorModel::ValueColumn).data().toString(),
              Format::readableNumber(shown("energy"), OVNutrientCatalogue::decimalsForReading("energy")));
    EXPECT_EQ(table->index(0, OVNutrientInspectorModel::GoalFractionColumn).data().toString(),
              inspector().nutrientDescriptions().first()->dailyIntakeGoalFractionString());
}

TEST_F(AppInspectorTest, FollowsAnEditedAmountAndPortionAlsoThroughUndoAndRedo)
{
    const QList<OVFood*> foods = foodsWithEnergy();
    ASSERT_FALSE(foods.isEmpty());
    // Without two different weights the change of portion below would not change the energy.
    ASSERT_TRUE(hasTwoWeights(foods.first())) << "a sample food with two portions";
    OVConsumedFood* eaten = add(foods.first());
    ASSERT_NE(eaten, nullptr);
    journal().deselectAll();
    const float energy = eaten->consumedNutrient("energy");
    ASSERT_FLOAT_EQ(shown("energy"), energy);

    ASSERT_TRUE(setCell(eaten, OVJournalOutlineModel::AmountColumn, double(3 * eaten->consumedAmount())));
    // Closes the undo step, so that the amount and the portion can be undone separately.
    QCoreApplication::processEvents();
    EXPECT_FLOAT_EQ(shown("energy"), 3 * energy) << "a new amount";
    ASSERT_TRUE(setCell(eaten, OVJournalOutlineModel::PortionColumn, 1));
    QCoreApplication::processEvents();
    const float otherPortion = eaten->consumedNutrient("energy");
    // Makes sure the new portion can be told from the old one; otherwise the next check would pass
    // even if the inspector had not followed.
    ASSERT_NE(otherPortion, 3 * energy);
    EXPECT_FLOAT_EQ(shown("energy"), otherPortion) << "another portion";

    // For an energy of 100 the steps read: 300 after tripling, another value with the new portion,
    // then 300 and 100 on the two undos and 300 again on the redo.
    store::UndoManager* undo = m_controller->windowWillReturnUndoManager();
    undo->undo();
    EXPECT_FLOAT_EQ(shown("energy"), 3 * energy) << "the portion undone";
    undo->undo();
    EXPECT_FLOAT_EQ(shown("energy"), energy) << "the amount undone";
    undo->redo();
    EXPECT_FLOAT_EQ(shown("energy"), 3 * energy) << "the amount redone";
}

TEST_F(AppInspectorTest, FollowsTheValuesOfAFoodEditedWhileItIsTheSearchResult)
{
    OVFoodController& editor = *m_controller->foodController();
    editor.newFood();
    // Set in the editor's copy of the nutrients; the inspector is checked after updateFood() has
    // ended the edit.
    editor.nutrients().setAmount("energy", 500);
    editor.updateFood();
    // The new food has become the selected search result, which puts the inspector into its per
    // 100 g mode.
    ASSERT_EQ(m_controller->selectedFood(), editor.currentFood());
    ASSERT_EQ(panelTitle(), "Selected Food per 100 g");
    EXPECT_FLOAT_EQ(shown("energy"), 500);

    // The same name again: no new search, no new selection; the end of the edit refreshes.
    editor.editFood();
    editor.nutrients().setAmount("energy", 800);
    editor.updateFood();
    EXPECT_FLOAT_EQ(shown("energy"), 800);
}

TEST_F(AppInspectorTest, ShowsTheReportsDayAveragesOfItsPeriod)
{
    // Fixed averages stand in for a computed report. Their keys carry a "consumed" prefix: the
    // value under "consumedEnergy" appears in the "energy" row. Both numbers are exact in binary,
    // so turning them into float loses nothing.
    inspector().setReportAveragesSource([] {
        return QHash<QString, double>{{"consumedEnergy", 1234.5}, {"consumedProtein", 61.25}};
    });
    m_controller->setSelectedModeIndex(1);
    const char* const titles[] = {"Day Total", "Week Average", "Month Average", "Year Average"};
    for (int period = 0; period < 4; ++period) {
        SCOPED_TRACE(period);
        m_controller->setSelectedReportModeIndex(period);
        // The inspector is refreshed by hand after the period has changed, before its mode and
        // values are read.
        m_controller->updateNutrientDescriptionsBindings();
        // Relies on the four report modes following one another in the order of the titles: period
        // 2 is DayTotalMode + 2 and reads "Month Average".
        EXPECT_EQ(m_controller->selectedNutrientsInspectorModeIndex(), OVNutrientInspector::DayTotalMode + period);
        EXPECT_EQ(panelTitle(), titles[period]);
        EXPECT_FLOAT_EQ(shown("energy"), 1234.5f);
        EXPECT_FLOAT_EQ(shown("protein"), 61.25f);
        // The source has no entry for zinc, and with an empty journal the row shows 0 rather than
        // a value left over from before.
        EXPECT_FLOAT_EQ(shown("zinc"), 0) << "no average, nothing eaten";
    }

    // Mode 2 leaves the title of the last period in place, even after an explicit refresh. Going
    // back to mode 0 restores the journal's total.
    m_controller->setSelectedModeIndex(2);
    m_controller->updateNutrientDescriptionsBindings();
    EXPECT_EQ(panelTitle(), "Year Average") << "the weight report keeps the inspector as it was";
    m_controller->setSelectedModeIndex(0);
    EXPECT_EQ(panelTitle(), "Total");
}

TEST_F(AppInspectorTest, TheToggleOpensAndClosesThePanelAndTheNextStartRemembersIt)
{
    OVNutrientInspectorController& panel = *m_controller->nutrientInspectorController();
    EXPECT_FALSE(panel.panel()->isVisible()) << "closed at the first start";
    m_controller->toggleInspector();
    EXPECT_TRUE(panel.panel()->isVisible());
    EXPECT_TRUE(UserDefaults::standardUserDefaults().boolForKey(OVNutrientInspectorController::visibleKey));
    // Passes when the table has no selection model or when its selection mode is switched off:
    // either way no row can be selected.
    EXPECT_FALSE(panel.tableScrollView()->selectionModel() &&
                 panel.tableScrollView()->selectionMode() != QAbstractItemView::NoSelection);
    EXPECT_EQ(panel.tableScrollView()->focusPolicy(), Qt::NoFocus);

    // The progress indicator is expected to show just between these two calls.
    panel.operationStarted();
    EXPECT_TRUE(panel.progressIndicator()->isVisible());
    panel.operationFinished(std::nullopt);
    EXPECT_FALSE(panel.progressIndicator()->isVisible());

    // Quitting and launching again in the same folder reads the same defaults file. The reference
    // `panel` belongs to the old controller and must not be used from here on; the new panel is
    // asked from the new controller.
    quit();
    launch();
    EXPECT_TRUE(m_controller->nutrientInspectorController()->panel()->isVisible());
    m_controller->toggleInspector();
    EXPECT_FALSE(m_controller->nutrientInspectorController()->panel()->isVisible());
    // Closing is remembered as well, so the stored flag goes back to false.
    EXPECT_FALSE(UserDefaults::standardUserDefaults().boolForKey(OVNutrientInspectorController::visibleKey));
}

// The table is measured only once the panel opens: then every value, goal and fraction fits its column, the
// names take the rest, and every row is as high as its texts.
TEST_F(AppInspectorTest, OnceOpenTheTableFitsItsTexts)
{
    OVNutrientDescriptionsTableView& table = *m_controller->nutrientInspectorController()->tableScrollView();
    m_controller->toggleInspector();
    ASSERT_TRUE(table.isVisible());
    // Gives the table the chance to measure itself after opening, before the sizes are compared.
    QCoreApplication::processEvents();

    const QAbstractItemModel& model = *table.model();
    const QHeaderView& columns = *table.horizontalHeader();
    for (int column = 0; column < model.columnCount(); ++column) {
        // The name column takes the space left by the others, so its width does not depend on its
        // texts and is left out of the width check.
        if (column == OVNutrientInspectorModel::NameColumn) {
            EXPECT_EQ(columns.sectionResizeMode(column), QHeaderView::Stretch);
            continue;
        }
        // Asserting stops at the first cell that does not fit, instead of reporting a failure for
        // a whole column of them. A column may be wider than its texts, but not narrower.
        for (int row = 0; row < model.rowCount(); ++row)
            ASSERT_GE(columns.sectionSize(column), table.sizeHintForIndex(model.index(row, column)).width())
                << "row " << row << ", column " << column;
    }
    // The height is measured on the name column alone, against the size its text asks for.
    for (int row = 0; row < model.rowCount(); ++row)
        ASSERT_GE(table.rowHeight(row),
                  table.sizeHintForIndex(model.index(row, OVNutrientInspectorModel::NameColumn)).height())
            << "row " << row;
}

} // namespace
