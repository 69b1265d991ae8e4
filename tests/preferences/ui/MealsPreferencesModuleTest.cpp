/*
 * Drives the meals preferences module through its own widgets (rows, buttons, the edit sheet and
 * the meal selector) and checks the resulting list, alerts and records. SetUp gives the default
 * meals known hours, so each test can tell which periods are free. Alerts go to the scripted
 * presenter, so a test queues its answers before the click that raises the question. Posts of the
 * meal change notification are counted in m_commits, which shows when edits are announced and how
 * often.
 */
#include "PreferencesFixture.h"

#include "model/OVConsumedFood.h"
#include "model/OVMeal.h"
#include "platform/foundation/NotificationCenter.h"
#include "platform/store/FetchRequest.h"
#include "platform/store/ObjectContext.h"
#include "preferences/ui/OVCustomMealsPreferencesModule.h"
#include "preferences/ui/OVMealEditSheet.h"
#include "preferences/ui/OVPreferences.h"
#include "preferences/ui/OVWarningLabel.h"

#include <QDialog>
#include <QDialogButtonBox>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QTableWidget>
#include <QTimeEdit>

namespace {

class MealsPreferencesModuleTest : public PreferencesFixture
{
protected:
    void SetUp() override
    {
        // The base class has to run first, since the meals below are inserted into the context and
        // belong to the store it prepares.
        PreferencesFixture::SetUp();
        OVMeal::insertDefaultMeals(m_context);
        // The pair at index i holds the hours of the meal with sequence number i + 1. The gaps
        // matter to the tests: 10:00 to 11:00 and 14:00 to 17:00 are left free for new meals.
        const QList<QPair<QString, QString>> hours{{QStringLiteral("06:00"), QStringLiteral("10:00")},
                                                   {QStringLiteral("11:00"), QStringLiteral("14:00")},
                                                   {QStringLiteral("17:00"), QStringLiteral("21:00")},
                                                   {QStringLiteral("21:00"), QStringLiteral("23:00")}};
        const auto meals = m_context->execute(store::FetchRequest(OVMeal::entityName));
        for (store::ManagedObject* record : *meals) {
            auto* meal = static_cast<OVMeal*>(record);
            // Sequence numbers start at 1, so meal 2 reads index 1 and gets 11:00 to 14:00. at()
            // needs a valid index, so a fifth default meal would need a fifth pair in the list.
            meal->setStartHour(hours.at(meal->sequenceNumber() - 1).first);
            meal->setEndHour(hours.at(meal->sequenceNumber() - 1).second);
        }
        save();
        // Registered last, so nothing posted while the meals are set up is counted and every test
        // starts at zero.
        NotificationCenter::defaultCenter().addObserver(OVMeal::mealPrefsChangedNotification, &m_observer,
                                                        [this](const Notification&) { ++m_commits; });
    }

    OVCustomMealsPreferencesModule& showMeals()
    {
        auto* module = preferences().module<OVCustomMealsPreferencesModule>();
        preferences().selectPreferenceModule(module);
        return *module;
    }

    // Returns the index within module.meals(), which the tests also use as the table row. The
    // first meal with the name wins, and -1 means there is none; the tests rely on that to show
    // that a meal has gone.
    int rowOf(OVCustomMealsPreferencesModule& module, const QString& name)
    {
        for (int row = 0; row < module.meals().size(); ++row) {
            if (module.meals().at(row)->localizedName() == name)
                return row;
        }
        return -1;
    }

    // Adds a meal below the meal `below` through the sheet; false when the sheet stays open.
    bool addMeal(OVCustomMealsPreferencesModule& module, const QString& below, const QString& name, const QTime& start,
                 const QTime& end)
    {
        // An unknown `below` gives -1 here, which is passed on unchecked, so callers have to name
        // a meal that is listed.
        module.selectMealAtRow(rowOf(module, below));
        module.addButton()->click();
        OVMealEditSheet* sheet = module.editMealPanel();
        // The add button can refuse before the sheet appears, as it does at the limit of eight
        // meals.
        if (!sheet->isVisible())
            return false;
        sheet->nameTextField()->setText(name);
        sheet->startDatePicker()->setTime(start);
        sheet->endDatePicker()->setTime(end);
        sheet->saveButton()->click();
        // A refused save leaves the sheet open with its input, so its visibility tells whether the
        // meal was accepted. After false the caller still has to reject the sheet.
        return !sheet->isVisible();
    }

    QObject m_observer;
    int m_commits = 0;
};

TEST_F(MealsPreferencesModuleTest, AddsAMealBetweenOthersAndRefusesAnOverlap)
{
    OVCustomMealsPreferencesModule& module = showMeals();
    // The number of default meals is read instead of written down, so the checks below count only
    // what this test adds.
    const int defaults = static_cast<int>(module.meals().size());
    module.selectMealAtRow(0);
    EXPECT_FALSE(module.deleteMealButton()->isEnabled()) << "default meals cannot be deleted";

    // 15:00 to 16:00 lies in the free stretch between the meals ending at 14:00 and starting at
    // 17:00, so no overlap stands in the way.
    ASSERT_TRUE(addMeal(module, QStringLiteral("Lunch"), QStringLiteral("Tea"), QTime(15, 0), QTime(16, 0)));
    EXPECT_EQ(module.meals().size(), defaults + 1);
    // The row is looked up by name, so the test does not depend on where the module places the new
    // meal.
    const int tea = rowOf(module, QStringLiteral("Tea"));
    ASSERT_GE(tea, 0);
    EXPECT_EQ(module.mealsTableView()->item(tea, 2)->text(), "15:00");
    EXPECT_TRUE(module.commitChangesButton()->isEnabled());

    // Answers the overlap alert that the next save raises: 15:30 lies before the end of Tea at
    // 16:00. The answer must be queued first because the alert is answered during the click.
    m_presenter.queueAnswers({0});
    EXPECT_FALSE(addMeal(module, QStringLiteral("Tea"), QStringLiteral("Late tea"), QTime(15, 30), QTime(16, 30)));
    ASSERT_FALSE(m_presenter.alerts().isEmpty());
    EXPECT_EQ(m_presenter.alerts().constLast().alert.messageText, "These hours overlap with the meal “Tea”.");
    EXPECT_EQ(module.meals().size(), defaults + 1) << "nothing stored";
    module.editMealPanel()->reject();

    module.commitChangesButton()->click();
    // The count runs from SetUp, so one means that neither adding Tea nor the refused meal posted
    // anything on top of this commit.
    EXPECT_EQ(m_commits, 1);
    EXPECT_FALSE(module.commitChangesButton()->isEnabled());
}

TEST_F(MealsPreferencesModuleTest, SheetValidatesNameAndPeriod)
{
    OVCustomMealsPreferencesModule& module = showMeals();
    module.selectMealAtRow(0);
    module.editButton()->click();
    OVMealEditSheet* sheet = module.editMealPanel();
    ASSERT_TRUE(sheet->isVisible());
    EXPECT_TRUE(sheet->saveButton()->isEnabled());
    // Blanks alone make the text non-empty but still do not count as a name.
    sheet->nameTextField()->setText(QStringLiteral("   "));
    EXPECT_FALSE(sheet->saveButton()->isEnabled());
    EXPECT_FALSE(sheet->warningLabel()->isHidden());
    // A valid name comes first, so the only thing left to refuse is the period, whose end is then
    // set equal to its start.
    sheet->nameTextField()->setText(QStringLiteral("Early"));
    sheet->endDatePicker()->setTime(sheet->startDatePicker()->time());
    EXPECT_FALSE(sheet->saveButton()->isEnabled());
    sheet->reject();
}

TEST_F(MealsPreferencesModuleTest, LimitOfEightMeals)
{
    OVCustomMealsPreferencesModule& module = showMeals();
    // Meals go straight into the context to reach the limit without the sheet. The condition reads
    // the module's own list, so willBeDisplayed() has to bring that list up to date in every round
    // for the loop to end.
    while (module.meals().size() < 8) {
        OVMeal* meal = OVMeal::insertCustomMealIntoMOC(m_context);
        meal->setName(QStringLiteral("Extra"));
        // The count stays a single digit up to the limit, which keeps the text in the form 23:0x;
        // with five meals listed it gives 23:05. Start and end are equal, which the sheet would
        // refuse but the setters are given directly.
        meal->setStartHour(QStringLiteral("23:0%1").arg(module.meals().size()));
        meal->setEndHour(QStringLiteral("23:0%1").arg(module.meals().size()));
        module.willBeDisplayed();
    }
    module.selectMealAtRow(0);
    module.addButton()->click();
    // The limit is checked on the click itself, so the sheet does not open and the user types
    // nothing in vain.
    EXPECT_FALSE(module.editMealPanel()->isVisible());
    ASSERT_FALSE(m_presenter.alerts().isEmpty());
    EXPECT_EQ(m_presenter.alerts().constLast().alert.messageText, "You can have at most 8 meals.");
}

TEST_F(MealsPreferencesModuleTest, DeletingAMealMovesItsFoodsToTheChosenMeal)
{
    OVMeal* brunch = OVMeal::insertCustomMealIntoMOC(m_context);
    // 10:00 to 11:00 exactly fills the gap between the first two default meals.
    brunch->setName(QStringLiteral("Brunch"));
    brunch->setStartHour(QStringLiteral("10:00"));
    brunch->setEndHour(QStringLiteral("11:00"));
    // One food on the meal is what makes the deletion ask the second question, where the foods
    // should go.
    auto* consumedFood = static_cast<OVConsumedFood*>(m_context->insertObject(OVConsumedFood::entityName));
    consumedFood->setMeal(brunch);
    consumedFood->setUser(m_administrator);
    save();
    // Declared before the module whose callback refers to it, so it is destroyed after the module.
    int rebuilds = 0;
    // The module as the application makes it, with its journal rebuild.
    OVCustomMealsPreferencesModule module(m_context, [&rebuilds] { ++rebuilds; });
    // This module is not shown through the preferences window, so the test itself asks for the
    // view and announces the display before it touches any widget.
    module.preferencesView();
    module.willBeDisplayed();
    module.selectMealAtRow(rowOf(module, QStringLiteral("Brunch")));
    ASSERT_TRUE(module.deleteMealButton()->isEnabled());

    m_presenter.queueAnswers({0, 1}); // OK, then "move to another meal"
    module.deleteMealButton()->click();
    ASSERT_TRUE(module.mealSelectorWindow()->isVisible());
    QListWidget* list = module.mealsSelectList();
    ASSERT_EQ(list->count(), static_cast<int>(module.meals().size()) - 1) << "every meal but the deleted one";
    const QList<QListWidgetItem*> lunch = list->findItems(QStringLiteral("Lunch"), Qt::MatchExactly);
    ASSERT_EQ(lunch.size(), 1);
    list->setCurrentItem(lunch.constFirst());
    // The confirming button is recognised by being the default button of the window, so the test
    // needs neither its text nor an accessor for it.
    for (QPushButton* button : module.mealSelectorWindow()->findChildren<QPushButton*>()) {
        if (button->isDefault())
            button->click();
    }
    EXPECT_FALSE(module.mealSelectorWindow()->isVisible());
    EXPECT_EQ(rowOf(module, QStringLiteral("Brunch")), -1);
    // The food has to survive the deletion of its meal and point to the chosen one, neither
    // vanishing with Brunch nor being left without a meal.
    ASSERT_NE(consumedFood->meal(), nullptr);
    EXPECT_EQ(consumedFood->meal()->name(), "Lunch");
    // Moving the foods and removing the meal count as one change: one journal rebuild and one
    // notification.
    EXPECT_EQ(rebuilds, 1);
    EXPECT_EQ(m_commits, 1);
    EXPECT_TRUE(m_presenter.progressSteps().contains("hide"));
}

TEST_F(MealsPreferencesModuleTest, ListFollowsUndoOfADeletion)
{
    OVMeal* brunch = OVMeal::insertCustomMealIntoMOC(m_context);
    brunch->setName(QStringLiteral("Brunch"));
    save();
    // Drops the insertion of Brunch from the undo history, so the single undo() below can only
    // take back the deletion.
    m_context->undoManager().removeAllActions();
    OVCustomMealsPreferencesModule& module = showMeals();
    module.selectMealAtRow(rowOf(module, QStringLiteral("Brunch")));
    // Brunch holds no foods here, so the confirmation is the only question and one answer is
    // enough.
    m_presenter.queueAnswers({0});
    module.deleteMealButton()->click();
    ASSERT_EQ(rowOf(module, QStringLiteral("Brunch")), -1);
    m_context->undoManager().undo();
    EXPECT_GE(rowOf(module, QStringLiteral("Brunch")), 0) << "the table shows what the store holds";
    // Comparing the table with the module's list catches a row that was left over or added twice
    // during the undo.
    EXPECT_EQ(module.mealsTableView()->rowCount(), module.meals().size());
}

} // namespace
