/*
 * Checks that the energy bar and the gauge beside the journal follow the day's foods, the user's
 * goal and the burned energy. The fixture writes a user with a goal into the store before the
 * launch, so the charts start from known numbers. The tests then change the journal, the goal or
 * the activities through the model and read the charts back, also after undo and redo.
 */
#include "AppFixture.h"

#include "journal/OVFoodSearchDriver.h"
#include "journal/OVJournalOutlineModel.h"
#include "journal/ui/OVJournalController.h"
#include "model/OVActivity.h"
#include "model/OVConsumedFood.h"
#include "model/OVFood.h"
#include "model/OVNutrientUserGoals.h"
#include "model/OVNutrientValues.h"
#include "model/OVUser.h"
#include "model/OVUserManager.h"
#include "platform/store/ObjectContext.h"
#include "platform/store/UndoManager.h"
#include "reports/ui/OVActivitiesChartView.h"
#include "reports/ui/OVDeduzovoChartView.h"

#include <QCoreApplication>

namespace {

// The application on the sample US foods, with the day's energy bar and gauge; its user's energy goal is 2200.
class AppEnergyChartsTest : public AppFixture
{
protected:
    void SetUp() override
    {
        AppFixture::SetUp();
        // Has to come after the base set-up, which prepares the folder and the defaults, and
        // before the launch, which opens the store filled here.
        prepareStore([](store::ObjectContext* context) {
            store::ManagedObject* goal = context->insertObject(OVNutrientUserGoals::entityName);
            goal->setPrimitiveValue("nutrientKey", QStringLiteral("energy"));
            goal->setPrimitiveValue("goalValue", 2200.0);
            // The variant is made to hold the base class pointer: a QVariant remembers the exact
            // pointer type it was given, and the derived type would be a different one.
            goal->setPrimitiveValue(
                "user", QVariant::fromValue<store::ManagedObject*>(OVUserManager::insertAdministrator(context)));
        });
        launch();
        // A fatal failure during set-up keeps the test body from running, so the tests can use
        // both charts without checking them again.
        ASSERT_NE(bar(), nullptr);
        ASSERT_NE(gauge(), nullptr);
    }

    OVDeduzovoChartView* bar() const { return m_controller->deduzovoChartView(); }
    OVActivitiesChartView* gauge() const { return m_controller->activitiesChartView(); }
    OVJournalController& journal() const { return *m_controller->journalController(); }
    OVNutrientUserGoals* energyGoal() const { return m_controller->currentUser()->energyGoal(); }

    OVFood* foodWithEnergy() const
    {
        for (OVFood* food : OVFoodSearchDriver::allFoods(m_controller->managedObjectContext())) {
            // Energy must be above zero, since a food with none would leave the charts at 0 and
            // hide whether they follow the journal.
            if (food->nutrientValues()->nutrientValue("energy") > 0)
                return food;
        }
        return nullptr;
    }

    // Lets the event loop turn: the changes so far become one step of Undo.
    static void endTheTurn() { QCoreApplication::processEvents(); }

    void undo() { m_controller->windowWillReturnUndoManager()->undo(); }
    void redo() { m_controller->windowWillReturnUndoManager()->redo(); }

    // Holds while nothing has been burned. The credit is the goal less what was eaten: with a goal
    // of 2200 and 500 eaten, 1700 remain.
    void expectTheChartsToShow(float kcal, const char* when)
    {
        SCOPED_TRACE(when);
        EXPECT_FLOAT_EQ(bar()->totalDeduzovo(), kcal);
        EXPECT_FLOAT_EQ(gauge()->consumedDeduzovo(), kcal);
        EXPECT_FLOAT_EQ(gauge()->burnedDeduzovo(), 0);
        EXPECT_FLOAT_EQ(gauge()->deduzovoCredit(), energyGoal()->goalValue() - kcal);
    }
};

TEST_F(AppEnergyChartsTest, TheBarAndTheGaugeAlongTheJournalStartFromTheUsersGoal)
{
    EXPECT_TRUE(bar()->isVisible());
    EXPECT_TRUE(gauge()->isVisible());
    EXPECT_FALSE(bar()->drawTotalDeduzovo()) << "the journal window shows no total beside the bar";
    EXPECT_FLOAT_EQ(bar()->deduzovoGoal(), 2200) << "the user's goal, not the default one";
    expectTheChartsToShow(0, "an empty day");
}

TEST_F(AppEnergyChartsTest, TheChartsFollowTheDaysJournalThroughAddingEditingUndoAndRedo)
{
    OVFood* food = foodWithEnergy();
    ASSERT_NE(food, nullptr);
    journal().addConsumedFood(food);
    // Ends the undo step here, so that adding the food and changing its amount are undone one at a
    // time.
    endTheTurn();
    ASSERT_EQ(journal().allConsumedFoods().size(), 1);
    OVConsumedFood* added = journal().allConsumedFoods().first();
    // Kept as a number before the edit, as the object's own value changes with the amount.
    const float energy = added->consumedNutrient("energy");
    expectTheChartsToShow(energy, "after adding a food");
    EXPECT_FLOAT_EQ(bar()->totalProtein(), added->consumedNutrient("protein"));
    EXPECT_FLOAT_EQ(bar()->totalCarbs(), added->consumedNutrient("carbohydrate"));
    EXPECT_FLOAT_EQ(bar()->totalFat(), added->consumedNutrient("totalFat"));

    OVJournalOutlineModel* outline = journal().outlineModel();
    ASSERT_TRUE(outline->setData(outline->indexOfConsumedFood(added, OVJournalOutlineModel::AmountColumn),
                                 double(3 * added->consumedAmount())));
    endTheTurn();
    expectTheChartsToShow(3 * energy, "after tripling the amount");

    // The charts are read straight after each undo and redo, without an event loop turn between,
    // so they have to follow at once.
    undo();
    expectTheChartsToShow(energy, "after undoing the amount");
    undo();
    expectTheChartsToShow(0, "after undoing the food");
    // One redo brings back the food but not the amount, so the single and not the tripled energy
    // is expected.
    redo();
    expectTheChartsToShow(energy, "after redoing the food");
}

TEST_F(AppEnergyChartsTest, TheChartsFollowTheCurrentUsersGoalAndTheBurnedEnergy)
{
    energyGoal()->setGoalValue(1500);
    EXPECT_FLOAT_EQ(bar()->deduzovoGoal(), 1500);
    EXPECT_FLOAT_EQ(gauge()->deduzovoCredit(), 1500);

    Error error;
    ASSERT_NE(OVActivity::insertActivity(nullptr, -1, m_controller->currentUser(), 400, m_controller->selectedDay(),
                                         m_controller->managedObjectContext(), &error),
              nullptr);
    // The activity was inserted directly through the model, so the gauge is told to read the
    // activities again.
    m_controller->updateActivitiesChartView();
    EXPECT_FLOAT_EQ(gauge()->burnedDeduzovo(), 400);
    // Nothing was eaten, so the credit is the goal of 1500 plus the 400 burned.
    EXPECT_FLOAT_EQ(gauge()->deduzovoCredit(), 1900) << "the burned energy adds to the credit";
}

} // namespace
