/*
 * Shows the report page on a fixed date with one known food and checks its numbers while the
 * period, the date, the stored amount and the mode change. The fixture launches the application,
 * enters the food and switches to the report mode; the tests then go through the controller or
 * click on the page. Week figures can be read at once, but the year is computed by a worker, so
 * tests that read it first let the event loop run until the analyzer is done. The analyzers are
 * shared objects, so a test compares the controller's current one by pointer.
 */
#include "AppFixture.h"

#include "journal/OVNutrientInspector.h"
#include "model/OVConsumedFood.h"
#include "model/OVFood.h"
#include "model/OVFoodPortion.h"
#include "model/OVNutrientDescription.h"
#include "model/OVNutrientValues.h"
#include "model/OVUser.h"
#include "platform/store/ObjectContext.h"
#include "platform/store/UndoManager.h"
#include "platform/ui/SegmentedChoice.h"
#include "reports/OVDeduzovoMonthAnalyzer.h"
#include "reports/OVDeduzovoWeekAnalyzer.h"
#include "reports/OVDeduzovoYearAnalyzer.h"
#include "reports/ui/OVReportBarChartView.h"

#include "support/QtPrinters.h"

#include <QAbstractButton>
#include <QMainWindow>
#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QProgressBar>
#include <QTest>

namespace {

// The third day of a week that starts on Monday, so its bar has index 2 in the week's data.
const QDateTime wednesday(QDate(2024, 3, 13), QTime(10, 0));

// The application in the report mode on 13 March 2024, with a food of 100 kcal eaten that day.
class AppReportTest : public AppFixture
{
protected:
    void SetUp() override
    {
        // The context, the current user and the page all come from the running controller, so the
        // launch has to precede the rest.
        AppFixture::SetUp();
        launch();
        store::ObjectContext* context = m_controller->managedObjectContext();
        OVFood* food = OVFood::insertCustomFoodIntoManagedObjectContext(context, false);
        // An amount of 1 of the portion below gives the day 100 kcal; the undo test raises the
        // amount to 3 and so expects 300.
        food->nutrientValues()->setNutrientValue("energy", 100);
        auto* consumed = static_cast<OVConsumedFood*>(context->insertObject(OVConsumedFood::entityName));
        m_consumedFood = consumed;
        consumed->setFood(food);
        consumed->setSelectedFoodPortion(food->addFoodPortionWithPortionDescription("portion", 100, 1));
        consumed->setConsumedAmount(1);
        consumed->setConsumedOnDay("2024-03-13");
        consumed->setUser(m_controller->currentUser());
        // The date is set before the mode, so the report already opens on the week of the food.
        m_controller->setSelectedDate(wednesday);
        m_controller->setSelectedModeIndex(1);
        // A fixed size keeps the geometry of the bars the same for the test that clicks on one.
        page().resize(900, 666);
    }

    OVReportBarChartView& page() const { return *m_controller->reportView(); }
    // Meaningful only while the week is shown, where index 2 is Wednesday; in the year the same
    // index is March.
    double wednesdaysEnergy() const { return page().data().at(2).value("consumedEnergy"); }

    // The worker's result comes in through the event loop, so events are processed in slices of up
    // to 10 ms instead of blocking. After 10 seconds the wait gives up and returns false, which
    // the callers assert on.
    bool waitForTheYear() const
    {
        QDeadlineTimer deadline(10000);
        while (OVDeduzovoYearAnalyzer::sharedDeduzovoYearAnalyzer()->inProgress() && !deadline.hasExpired())
            QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
        return !OVDeduzovoYearAnalyzer::sharedDeduzovoYearAnalyzer()->inProgress();
    }

    OVConsumedFood* m_consumedFood = nullptr;
};

TEST_F(AppReportTest, ThePeriodChosenIsShownOnThePage)
{
    // The period indexes used in these tests are 1 for the week, 2 for the four weeks and 3 for
    // the year.
    m_controller->setSelectedReportModeIndex(1);
    EXPECT_EQ(m_controller->currentDeduzovoAnalyzer(), OVDeduzovoWeekAnalyzer::sharedDeduzovoWeekAnalyzer());
    EXPECT_EQ(page().dataSource(), m_controller->currentDeduzovoAnalyzer());
    EXPECT_EQ(page().title(), "Week");
    ASSERT_EQ(page().data().size(), 7);
    EXPECT_DOUBLE_EQ(page().data().at(2).value("consumedEnergy"), 100);
    // The average counts only days with food: one day of 100 gives 100, not 100 divided by 7.
    EXPECT_DOUBLE_EQ(m_controller->currentDeduzovoAnalyzer()->totalNutrientDayAverages().value("consumedEnergy"), 100);
}

TEST_F(AppReportTest, ThePeriodControlChoosesThePeriodAndFollowsTheReport)
{
    SegmentedChoice* periods = m_controller->reportPeriodControl();
    ASSERT_TRUE(periods->isVisibleTo(m_controller->mainWindow()));
    QTest::mouseClick(periods->segment(3), Qt::LeftButton);
    EXPECT_EQ(m_controller->selectedReportModeIndex(), 3);
    EXPECT_EQ(page().title(), "Year");
    // The worker is left to finish before the period changes, so its result cannot arrive in the
    // middle of the later checks.
    ASSERT_TRUE(waitForTheYear());

    m_controller->setSelectedReportModeIndex(1); // as a click on a bar of the four weeks does
    EXPECT_TRUE(periods->segment(1)->isChecked());
    EXPECT_EQ(page().title(), "Week");
}

TEST_F(AppReportTest, OutsideTheReportModeOnlyTheIndexIsKept)
{
    // Back in the journal mode, a new period is only remembered: analyzer and title stay those
    // shown last.
    m_controller->setSelectedModeIndex(0);
    OVDeduzovoAnalyzer* shownBefore = m_controller->currentDeduzovoAnalyzer();
    const QString titleBefore = page().title();
    m_controller->setSelectedReportModeIndex(2);
    EXPECT_EQ(m_controller->selectedReportModeIndex(), 2);
    EXPECT_EQ(m_controller->currentDeduzovoAnalyzer(), shownBefore);
    EXPECT_EQ(page().title(), titleBefore);
}

TEST_F(AppReportTest, AnotherDateReloadsTheReportUnlessUpdatesAreHeld)
{
    m_controller->setSelectedReportModeIndex(1);
    m_controller->setReportUpdateAllowed(false);
    // The new week holds no food, so 100 at index 2 can only be the old data, kept because updates
    // are held.
    m_controller->setSelectedDate(wednesday.addDays(7));
    EXPECT_DOUBLE_EQ(page().data().at(2).value("consumedEnergy"), 100) << "still the week before";
    m_controller->setReportUpdateAllowed(true);
    // Allowing updates is followed by another change of date, which does the reload. The date is
    // 27 March, a week without food, hence 0.
    m_controller->setSelectedDate(wednesday.addDays(14));
    EXPECT_DOUBLE_EQ(page().data().at(2).value("consumedEnergy"), 0);
}

TEST_F(AppReportTest, UndoAndRedoShowWhatTheStoreHolds)
{
    // A turn of the event loop on each side of the change separates it from the setup, so one undo
    // leads back to the amount 1 and does not remove the entry itself.
    QCoreApplication::processEvents();
    m_consumedFood->setConsumedAmount(3);
    QCoreApplication::processEvents();
    m_controller->setSelectedReportModeIndex(1);
    // Three portions of 100 kcal. The report has to show this before the undo, else the 100
    // afterwards would prove nothing.
    ASSERT_DOUBLE_EQ(wednesdaysEnergy(), 300);
    m_controller->windowWillReturnUndoManager()->undo();
    EXPECT_DOUBLE_EQ(wednesdaysEnergy(), 100);
    m_controller->windowWillReturnUndoManager()->redo();
    EXPECT_DOUBLE_EQ(wednesdaysEnergy(), 300);
}

TEST_F(AppReportTest, TheYearsTotalArrivesFromItsWorker)
{
    m_controller->setSelectedReportModeIndex(3);
    OVDeduzovoAnalyzer* year = OVDeduzovoYearAnalyzer::sharedDeduzovoYearAnalyzer();
    EXPECT_EQ(m_controller->currentDeduzovoAnalyzer(), year);
    // The page listens to the year's analyzer while that period is shown; this is how it learns
    // that the worker has ended and hides its progress bar.
    EXPECT_TRUE(year->operationListeners().contains(&page()));
    EXPECT_FALSE(page().progressIndicator()->isHidden());
    ASSERT_TRUE(waitForTheYear());
    EXPECT_TRUE(page().progressIndicator()->isHidden());
    EXPECT_DOUBLE_EQ(page().nutrientDayAverages().value("consumedEnergy"), 100) << "the unsaved entry was saved first";

    // Changing to the week takes the page off the listeners, so a later end of the year's worker
    // no longer reaches a page that shows another period.
    m_controller->setSelectedReportModeIndex(1);
    EXPECT_FALSE(year->operationListeners().contains(&page()));
}

// The inspector's report modes show the period's day averages, also those of the year that arrive later.
TEST_F(AppReportTest, TheInspectorShowsTheDayAveragesOfThePeriodShown)
{
    OVNutrientInspector& inspector = *m_controller->nutrientInspector();
    const QList<OVNutrientDescription*>& descriptions = inspector.nutrientDescriptions();
    // The inspector holds a list of nutrients, and the one for energy is found by its key, so the
    // test does not depend on the order of the list.
    const auto energy = std::find_if(descriptions.cbegin(), descriptions.cend(), [](OVNutrientDescription* nutrient) {
        return nutrient->consumedNutrientValuesKey() == "consumedEnergy";
    });
    ASSERT_NE(energy, descriptions.cend());
    // Reads the value anew at each call, since the same description object is updated when the
    // period changes.
    const auto shownEnergy = [&] { return (*energy)->displayValue(); };

    m_controller->setSelectedReportModeIndex(1);
    // The week's average is mode 4 of the inspector, chosen by the change of period and not by the
    // test.
    EXPECT_EQ(inspector.selectedNutrientsInspectorModeIndex(), 4);
    EXPECT_EQ(inspector.title(), "Week Average");
    EXPECT_FLOAT_EQ(shownEnergy(), 100) << "one day with food in the week";

    m_controller->setSelectedReportModeIndex(3);
    // The year's average reaches the inspector only when the worker is done; read earlier, the
    // value could still be that of the week.
    ASSERT_TRUE(waitForTheYear());
    EXPECT_EQ(inspector.title(), "Year Average");
    EXPECT_FLOAT_EQ(shownEnergy(),
                    m_controller->currentDeduzovoAnalyzer()->totalNutrientDayAverages().value("consumedEnergy"));
    EXPECT_FLOAT_EQ(shownEnergy(), 100);
}

TEST_F(AppReportTest, AClickOnAMonthShowsTheFourWeeksUpToItsLastDay)
{
    m_controller->setSelectedReportModeIndex(3);
    ASSERT_TRUE(waitForTheYear());
    // Painting the page once lays out the bars, whose rectangles are read next.
    page().grab();
    const QRectF march = page().barRects().at(2);
    // The bars are measured from the bottom edge and mouse positions from the top, so y is turned
    // over: on the page of height 666 a centre at 200 is clicked at 466.
    QTest::mouseClick(&page(), Qt::LeftButton, {},
                      QPoint(int(march.center().x()), int(page().height() - march.center().y())));

    EXPECT_EQ(m_controller->selectedReportModeIndex(), 2);
    // The click moves the date from 13 March to the last day of the clicked month, so the four
    // weeks shown end there.
    EXPECT_EQ(m_controller->selectedDate(), QDate(2024, 3, 31).startOfDay());
    EXPECT_EQ(m_controller->currentDeduzovoAnalyzer(), OVDeduzovoMonthAnalyzer::sharedDeduzovoMonthAnalyzer());
    EXPECT_EQ(page().barTitles().last(), "Current Week");
    // Updates must not stay held after the click, else later changes of date would no longer
    // reload the report.
    EXPECT_TRUE(m_controller->reportUpdateAllowed());
}

} // namespace
