/*
 * Drives the launched application through its modes, menus, date controls and date sheet, and
 * checks that the selection, the page shown and the controls stay in step. The tests act through
 * the controller, mouse clicks or menu actions and then read the result back from the controller
 * and its widgets. Where the start date matters, a ManualClock is set up before launch(), so that
 * the application starts at a known moment. The stepping suite runs one test body over a table of
 * modes, spans and triggers.
 */
#include "AppFixture.h"

#include "journal/ui/OVCalendarView.h"
#include "journal/ui/OVDateSheet.h"
#include "journal/ui/OVDaySelectionControl.h"
#include "journal/ui/OVJournalController.h"
#include "journal/ui/OVMainContentView.h"
#include "journal/ui/OVMainWindow.h"
#include "journal/ui/OVModeControl.h"
#include "journal/ui/OVRulerView.h"
#include "journal/ui/OVTextButton.h"
#include "model/OVMeal.h"
#include "platform/foundation/AssertionFailure.h"
#include "platform/ui/AttachedPopover.h"
#include "support/LogCapture.h"
#include "support/ManualClock.h"
#include "support/QtPrinters.h"

#include <QAbstractButton>
#include <QAction>
#include <QItemSelectionModel>
#include <QMenu>
#include <QMenuBar>
#include <QMouseEvent>
#include <QSignalSpy>
#include <QTest>

#include <ostream>

namespace {

// Wednesday 17 March 2010, a quarter of a second after 9:30:15.
const QDateTime launchTime(QDate(2010, 3, 17), QTime(9, 30, 15, 250));

// The cast is unchecked, so it relies on the controller's main window being an OVMainWindow. The
// window must exist, which means launch() comes first.
OVMainWindow& window(OVAppController& controller)
{
    return *static_cast<OVMainWindow*>(controller.mainWindow());
}

// Keeps the matching lines in their logged order, so unrelated log output cannot disturb an exact
// comparison of the mode switches.
QStringList modeLines(const LogCapture& log)
{
    return log.lines().filter(QStringLiteral("Switching to"));
}

TEST_F(AppFixture, EachModeShowsItsPageAndASwitchIsLoggedOnlyWhenTheModeChanges)
{
    OVAppController& controller = launch();
    OVMainWindow& main = window(controller);
    ASSERT_EQ(controller.selectedModeIndex(), 0);
    ASSERT_EQ(main.contentView(), main.mainContentView());

    // The capture starts after launch(), so whatever was logged on the way to the first mode is
    // not counted.
    const LogCapture log;
    controller.setSelectedModeIndex(0);
    EXPECT_TRUE(modeLines(log).isEmpty()) << "the mode in force";
    controller.setSelectedModeIndex(2);
    controller.setSelectedModeIndex(2);
    EXPECT_EQ(modeLines(log), QStringList({"Switching to weight report mode."}));
    EXPECT_EQ(main.contentView(), main.mainContentViewForWeight());
    controller.setSelectedModeIndex(1);
    EXPECT_EQ(main.contentView(), main.reportView());
    // No page belongs to index 7. The index is stored all the same, while the report page chosen
    // before stays in the window.
    controller.setSelectedModeIndex(7);
    EXPECT_EQ(controller.selectedModeIndex(), 7) << "an unknown mode is kept";
    EXPECT_EQ(main.contentView(), main.reportView()) << "and shows nothing else";
    controller.setSelectedModeIndex(0);
    EXPECT_EQ(main.contentView(), main.mainContentView());
    // Six calls after the capture leave three lines, for 2, 1 and 0. The two repeated indexes and
    // the unknown 7 add none.
    EXPECT_EQ(modeLines(log), QStringList({"Switching to weight report mode.", "Switching to report mode.",
                                           "Switching to diet mode."}));
}

TEST_F(AppFixture, LeavingTheDietModeClosesTheHelpBubble)
{
    OVAppController& controller = launch();
    ASSERT_NE(controller.addFoodsHelpBubble(), nullptr) << "an empty journal shows the bubble";
    ASSERT_TRUE(controller.addFoodsHelpBubble()->isVisible());
    controller.setSelectedModeIndex(1);
    // An object released with deleteLater() goes away only when its DeferredDelete event is
    // delivered. The test runs no event loop that would do so, hence the explicit delivery before
    // the pointer is read again.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_EQ(controller.addFoodsHelpBubble(), nullptr);
}

TEST_F(AppFixture, OnlyTheModesWithAPageAreOffered)
{
    OVAppController& controller = launch();
    const OVModeControl* modes = window(controller).modeControl();
    EXPECT_TRUE(modes->isModeAvailable(OVModeControl::DietMode));
    EXPECT_TRUE(modes->isModeAvailable(OVModeControl::ReportMode));
    EXPECT_TRUE(modes->isModeAvailable(OVModeControl::WeightReportMode));
    // isVisibleTo() tells whether the widget would show if the main window were shown, so the
    // check does not depend on the window being on screen.
    EXPECT_TRUE(modes->isVisibleTo(controller.mainWindow()));
    EXPECT_TRUE(modes->segment(OVModeControl::WeightReportMode)->isVisibleTo(controller.mainWindow()));
}

TEST_F(AppFixture, AModeOfferedInTheControlShowsItsPageWhenClicked)
{
    OVAppController& controller = launch();
    OVModeControl* modes = window(controller).modeControl();
    // The segment is made available explicitly, so the click below has a target whatever the
    // control offers at launch.
    modes->setModeAvailable(OVModeControl::WeightReportMode, true);
    ASSERT_TRUE(modes->isVisibleTo(controller.mainWindow()));
    QTest::mouseClick(modes->segment(OVModeControl::WeightReportMode), Qt::LeftButton);
    EXPECT_EQ(controller.selectedModeIndex(), 2);
    EXPECT_EQ(window(controller).contentView(), window(controller).mainContentViewForWeight());
    // Starting a search from mode 2 has to bring the controller back to mode 0, and the control's
    // checked segment has to follow although nobody clicked it.
    controller.setSearchString(QStringLiteral("apple"));
    EXPECT_EQ(controller.selectedModeIndex(), 0) << "the search results are shown on the diet page";
    EXPECT_TRUE(modes->segment(OVModeControl::DietMode)->isChecked());
}

// The View menu's item with that shortcut.
QAction* viewAction(OVAppController& controller, const QKeySequence& shortcut)
{
    // All menus are searched and the first match wins, so the shortcut has to be unique across the
    // menu bar for the View item to be found. Each top-level action must own a menu, since menu()
    // is dereferenced without a test.
    for (QAction* menu : controller.mainWindow()->menuBar()->actions()) {
        for (QAction* item : menu->menu()->actions()) {
            if (item->shortcut() == shortcut)
                return item;
        }
    }
    return nullptr;
}

TEST_F(AppFixture, TheViewMenuListsTheDateStepsTodayTheInspectorAndTheWeightSheetWithTheirKeys)
{
    OVAppController& controller = launch();
    const QList<QAction*> menus = controller.mainWindow()->menuBar()->actions();
    QStringList titles;
    // A temporary QAction that is given only the text derives its icon text from it, which drops
    // the mnemonic ampersand: "&File" would become "File". The same is done for the items below.
    for (const QAction* menu : menus)
        titles.append(QAction(menu->text()).iconText());
    EXPECT_EQ(titles, QStringList({"File", "Edit", "View", "Users", "Help"}));

    const QMenu* view = menus.at(2)->menu();
    QStringList items;
    for (const QAction* item : view->actions()) {
        if (!item->isSeparator())
            items.append(QAction(item->text()).iconText() + " " + item->shortcut().toString());
    }
    EXPECT_EQ(items, QStringList({"Previous Day Alt+Left", "Next Day Alt+Right", "Today Ctrl+T",
                                  "Nutrient Inspector Ctrl+I", "Enter Weight… Ctrl+Shift+W"}));
}

// The two ways to make a step: a mouse click on the day selection control, or the menu action
// found by its shortcut. Both must lead to the same date arithmetic.
enum class Trigger
{
    Segment,
    MenuItem
};

// One step from launchTime. The mode is 0 for diet, 1 for report and 2 for weight report. Both
// report indexes are set in each case, including those the mode should ignore: the diet cases
// carry 3 and 2, which stand for years elsewhere, and still expect a single day.
struct StepCase
{
    const char* name;
    int mode;
    // Span of a step in mode 1: the cases use 1 for a week, 2 for four weeks and 3 for a year.
    int reportModeIndex;
    // Span of a step in mode 2, numbered differently from the one above: here 0 is a week and 2 is
    // a year.
    int weightReportModeIndex;
    Trigger trigger;
    bool next;
    QDateTime expected;
};

void PrintTo(const StepCase& step, std::ostream* os)
{
    *os << step.name;
}

class AppSteppingTest : public AppFixture, public testing::WithParamInterface<StepCase>
{};

TEST_P(AppSteppingTest, PreviousAndNextStepTheSelectedDateByTheModesUnit)
{
    const StepCase& step = GetParam();
    // The clock must be in place before launch(), because the expected dates are counted from
    // launchTime and the application takes its first date from the clock.
    const ManualClock clock(launchTime);
    OVAppController& controller = launch();
    controller.setSelectedReportModeIndex(step.reportModeIndex);
    controller.setSelectedWeightModeReportIndex(step.weightReportModeIndex);
    controller.setSelectedModeIndex(step.mode);

    if (step.trigger == Trigger::Segment) {
        OVDaySelectionControl* control = window(controller).daySelectionControl();
        QTest::mouseClick(
            control->segment(step.next ? OVDaySelectionControl::NextSegment : OVDaySelectionControl::PreviousSegment),
            Qt::LeftButton);
    } else {
        // The conditional binds more loosely than the bar, so this reads as Alt+Right for next and
        // Alt+Left for previous.
        QAction* item =
            viewAction(controller, QKeySequence(step.next ? Qt::ALT | Qt::Key_Right : Qt::ALT | Qt::Key_Left));
        ASSERT_NE(item, nullptr);
        item->trigger();
    }
    // The comparison includes the time of day down to the millisecond, so a step may change only
    // the date: DietNextSegment goes to 18 March at 9:30:15.250.
    EXPECT_EQ(controller.selectedDate(), step.expected);
    EXPECT_EQ(controller.calendarView()->currentDate(), step.expected) << "the week strip follows";
}

// From 17 March 2010, four weeks back is 17 February 2010, a year on is 17 March 2011 and a year
// back is 17 March 2009. Weeks are counted in days, years by the calendar.
INSTANTIATE_TEST_SUITE_P(
    Steps, AppSteppingTest,
    testing::Values(StepCase{"DietNextSegment", 0, 3, 2, Trigger::Segment, true, launchTime.addDays(1)},
                    StepCase{"DietPreviousMenuItem", 0, 3, 2, Trigger::MenuItem, false, launchTime.addDays(-1)},
                    StepCase{"ReportWeekNext", 1, 1, 0, Trigger::Segment, true, launchTime.addDays(7)},
                    StepCase{"ReportFourWeeksPrevious", 1, 2, 0, Trigger::MenuItem, false, launchTime.addDays(-28)},
                    StepCase{"ReportYearNext", 1, 3, 0, Trigger::Segment, true, launchTime.addYears(1)},
                    StepCase{"WeightWeekNext", 2, 0, 0, Trigger::MenuItem, true, launchTime.addDays(7)},
                    StepCase{"WeightYearPrevious", 2, 0, 2, Trigger::Segment, false, launchTime.addYears(-1)}));

TEST_F(AppFixture, TheDaySelectionControlHasNoFourthSegment)
{
    OVAppController& controller = launch();
    // SegmentCount is one past the last segment. Passing it has to raise an assertion failure
    // instead of being quietly ignored.
    EXPECT_THROW(controller.selectDay(OVDaySelectionControl::SegmentCount), AssertionFailure);
}

TEST_F(AppFixture, TheDateSheetsButtonsChooseTodayTheStripsDayOrNothing)
{
    ManualClock clock(launchTime);
    OVAppController& controller = launch();
    const QDateTime chosen(QDate(2009, 11, 2), QTime(9, 30, 15, 250));
    controller.setSelectedDate(chosen);

    controller.showDateSheet();
    // The strip is moved away from the chosen date first; otherwise Cancel could not be told from
    // a button that accepts the strip's day.
    controller.calendarView()->selectNextWeek();
    QTest::mouseClick(controller.dateSheet()->cancelButton(), Qt::LeftButton);
    EXPECT_FALSE(controller.dateSheet()->isVisible());
    EXPECT_EQ(controller.selectedDate(), chosen) << "Cancel chooses nothing";

    controller.showDateSheet();
    // The sheet opens on the selected date again, not where the cancelled browsing stopped. One
    // week from 2 November gives the 9th; had the strip kept its place, it would give the 16th.
    controller.calendarView()->selectNextWeek();
    QTest::mouseClick(controller.dateSheet()->selectDateButton(), Qt::LeftButton);
    EXPECT_FALSE(controller.dateSheet()->isVisible());
    EXPECT_EQ(controller.selectedDate(), QDateTime(QDate(2009, 11, 9), QTime(9, 30, 15))) << "in whole seconds";

    // Moving the clock from 17 to 20 March shows that the Today button uses the present day and
    // not the day of the launch.
    clock.advanceDays(3);
    controller.showDateSheet();
    QTest::mouseClick(controller.dateSheet()->todayButton(), Qt::LeftButton);
    EXPECT_FALSE(controller.dateSheet()->isVisible());
    EXPECT_EQ(controller.selectedDate(), QDateTime(QDate(2010, 3, 20), QTime(9, 30, 15)));
    EXPECT_EQ(controller.selectedDay(), "2010-03-20");
}

TEST_F(AppFixture, TheDateRulerAndTheWeekStripFollowEachOtherWithoutEchoing)
{
    const ManualClock clock(launchTime);
    OVAppController& controller = launch();
    OVCalendarView* strip = controller.calendarView();
    OVRulerView* ruler = controller.dateRuler();
    // The ruler's value is the year plus the months passed in it divided by twelve, so a day in
    // January 2010 gives exactly 2010.
    controller.setSelectedDate(QDateTime(QDate(2010, 1, 13), QTime(12, 0)));
    ASSERT_FLOAT_EQ(ruler->value(), 2010) << "the ruler follows the selected date through the strip";

    // The spies are made after the starting date is set, so their counts begin with the ruler's
    // move below.
    QSignalSpy stripMoves(strip, &OVCalendarView::currentDateChanged);
    QSignalSpy rulerMoves(ruler, &OVRulerView::valueChanged);
    // Six twelfths select the seventh month. The strip keeps its day of the month and time, going
    // from 13 January to 13 July at noon.
    ruler->setValue(2010 + 6.0f / 12);
    EXPECT_EQ(strip->currentDate(), QDateTime(QDate(2010, 7, 13), QTime(12, 0))) << "July 2010";
    EXPECT_EQ(stripMoves.count(), 1);
    EXPECT_EQ(rulerMoves.count(), 1) << "the strip's move does not move the ruler again";
    EXPECT_FLOAT_EQ(ruler->value(), 2010 + 6.0f / 12);

    strip->selectNextWeek();
    EXPECT_EQ(rulerMoves.count(), 1) << "another week of July";
    // The strip stands at 20 July here and goes on to 27 July, 3 August and 10 August, so the
    // month changes once, on the second pass.
    for (int week = 0; week < 3; ++week)
        strip->selectNextWeek();
    EXPECT_EQ(strip->currentDate(), QDateTime(QDate(2010, 8, 10), QTime(12, 0)));
    EXPECT_FLOAT_EQ(ruler->value(), 2010 + 7.0f / 12) << "August";
    // One move came from the ruler and four from the week steps. A sixth would mean that the
    // ruler's change to August had come back to the strip.
    EXPECT_EQ(stripMoves.count(), 5) << "the ruler's move does not move the strip again";
    EXPECT_EQ(controller.selectedDate(), QDateTime(QDate(2010, 1, 13), QTime(12, 0))) << "browsing only";
}

TEST_F(AppFixture, AClickOnAnEmptyAreaOfTheDietPageDeselectsTheJournal)
{
    OVAppController& controller = launch();
    OVJournalController& journal = *controller.journalController();
    // The index counts from zero while sequenceNumber() counts from one, so index 1 selects the
    // meal numbered 2.
    controller.selectMealWithIndex(1);
    ASSERT_EQ(journal.selectedMeals().size(), 1);
    EXPECT_EQ(journal.selectedMeals().first()->sequenceNumber(), 2) << "the second meal by start hour";
    // These are the positions just before the first meal and just after the last. Neither may
    // clear or change the selection made above.
    controller.selectMealWithIndex(-1);
    controller.selectMealWithIndex(int(journal.meals().size()));
    EXPECT_EQ(journal.selectedMeals().size(), 1) << "positions outside the meals do nothing";

    OVMainContentView* page = window(controller).mainContentView();
    const QPointF corner(page->width() - 2, 2);
    QMouseEvent press(QEvent::MouseButtonPress, corner, page->mapToGlobal(corner), Qt::LeftButton, Qt::LeftButton,
                      Qt::NoModifier);
    // The event goes straight to the page without a search for the child widget under the point,
    // so the page's own handling of the press is what gets tested.
    QCoreApplication::sendEvent(page, &press);
    EXPECT_TRUE(journal.selectedMeals().isEmpty());
}

} // namespace
