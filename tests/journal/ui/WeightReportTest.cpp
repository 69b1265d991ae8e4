/*
 * Runs the whole application with the weight report shown and checks that the report follows what
 * happens around it: the period choice, saved and undone weights, dragged dividers, stored
 * defaults and the import button. The fixture launches, selects a date, empties the undo stack,
 * shows a window of fixed size and only then switches to the report. Where a change may arrive
 * through queued events, the tests process them before checking.
 */
#include "AppFixture.h"

#include "journal/ui/OVWeightController.h"
#include "journal/ui/OVWeightSheet.h"
#include "model/OVBodyData.h"
#include "model/OVSettings.h"
#include "model/OVUser.h"
#include "platform/drawing/BottomLeftGeometry.h"
#include "platform/foundation/NotificationCenter.h"
#include "platform/foundation/UserDefaults.h"
#include "platform/store/UndoManager.h"
#include "reports/OVLineChartContentProvider.h"
#include "reports/OVScaleImportButtonRule.h"
#include "reports/OVWithingsAccount.h"
#include "reports/ui/OVConsumedDeduzovoLineChartView.h"
#include "reports/ui/OVWeightChartTitleView.h"
#include "reports/ui/OVWeightComponentsLineChartView.h"
#include "reports/ui/OVWeightLineChartView.h"
#include "reports/ui/OVWeightReportController.h"
#include "support/QtPrinters.h"

#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QCoreApplication>
#include <QMainWindow>
#include <QMouseEvent>
#include <QSplitter>

namespace {

// The application on Tuesday 5 March 2024 with the weight report shown.
class WeightReportTest : public AppFixture
{
protected:
    void SetUp() override
    {
        AppFixture::SetUp();
        launch();
        m_controller->setSelectedDate(QDateTime(QDate(2024, 3, 5), QTime(12, 0)));
        // Work queued by the launch and the date change has to finish before the undo stack is
        // emptied, or it could add actions afterwards that a test's undo would take back instead
        // of its own.
        QCoreApplication::processEvents();
        m_controller->windowWillReturnUndoManager()->removeAllActions();
        // The divider tests measure heights as fractions of the split views, so these need a real
        // and repeatable size.
        m_controller->mainWindow()->resize(1000, 800);
        m_controller->mainWindow()->show();
        m_controller->setSelectedModeIndex(2);
    }

    OVWeightReportController& report() const { return *m_controller->weightReportController(); }

    // Takes a point measured from the bottom left, as the chart's paths are, and flips it for Qt:
    // in a view 300 high, y 100 from the bottom becomes 200 from the top. The event goes straight
    // to the view, with no press or release before it.
    static void doubleClick(QWidget& view, const QPointF& bottomLeft)
    {
        const QPointF point = BottomLeftGeometry::toQt(bottomLeft, view.height());
        QMouseEvent event(QEvent::MouseButtonDblClick, point, view.mapToGlobal(point), Qt::LeftButton, Qt::LeftButton,
                          Qt::NoModifier);
        QCoreApplication::sendEvent(&view, &event);
    }
};

TEST_F(WeightReportTest, TheReportIsActiveOnlyInItsModeAndItsPeriodChoiceSetsTheTitle)
{
    const OVWeightChartTitleView& title = *report().views().titleView;
    EXPECT_TRUE(report().active());
    EXPECT_EQ(title.title(), "Week");
    // One mapper per column of the period: seven days for the week here, twelve months for the
    // year below.
    EXPECT_EQ(report().views().deduzovoView->xScaleMappers().size(), 7);

    m_controller->setSelectedWeightModeReportIndex(2);
    EXPECT_EQ(title.title(), "Year");
    EXPECT_EQ(title.subtitle(), "2024");
    EXPECT_EQ(report().selectedMode(), 2);
    EXPECT_EQ(report().views().deduzovoView->xScaleMappers().size(), 12);

    m_controller->setSelectedModeIndex(0);
    EXPECT_FALSE(report().active());
}

TEST_F(WeightReportTest, TheWeightChartShowsASavedWeightAndLosesItOnUndo)
{
    // Held by reference, so the later checks read the same provider after the save and after the
    // undo.
    const OVLineChartContentProvider& weights = *report().views().weightView->contentProvider();
    ASSERT_TRUE(weights.chartDates().isEmpty());
    m_controller->weightController()->showWeightSheetForDate(m_controller->selectedDate());
    m_controller->weightController()->addWeight();
    QCoreApplication::processEvents();
    ASSERT_EQ(weights.chartDates().size(), 1);
    EXPECT_EQ(weights.chartDates().first().date(), QDate(2024, 3, 5));

    // No events are processed after the undo, so the chart has to drop the date at once.
    m_controller->windowWillReturnUndoManager()->undo();
    EXPECT_TRUE(weights.chartDates().isEmpty());
}

TEST_F(WeightReportTest, ADoubleClickOnAnEnergyValueOpensItsDayInTheJournal)
{
    OVConsumedDeduzovoLineChartView& energy = *report().views().deduzovoView;
    // Grabbing paints the view without waiting for the event loop, so the paths read next belong
    // to a drawn chart.
    energy.grab();
    const QList<QPainterPath> callouts = energy.clickablePaths();
    ASSERT_EQ(callouts.size(), 7) << "a callout per day of the week";
    // Copied before the double click, because the click changes the selected date. Callout and
    // date share their index, so callout 2 has to open date 2.
    const QList<QDateTime> dates = energy.contentProvider()->chartDates();
    doubleClick(energy, callouts[2].boundingRect().center());
    EXPECT_EQ(m_controller->selectedModeIndex(), 0);
    EXPECT_EQ(m_controller->selectedDate().date(), dates[2].date());
}

TEST_F(WeightReportTest, TheCompositionChartCollapsesAndExpandsAndKeepsItsStateInTheDefaults)
{
    const OVWeightReportController::Views& views = report().views();
    UserDefaults& defaults = UserDefaults::standardUserDefaults();
    ASSERT_TRUE(views.weightComponentsButton->isChecked());
    EXPECT_EQ(defaults.integerForKey(OVWeightReportController::reportStateKey), 2) << "first stored as expanded";

    views.weightComponentsButton->setChecked(false);
    QCoreApplication::processEvents();
    EXPECT_TRUE(report().weightComponentsViewCollapsed());
    EXPECT_EQ(views.weightComponentsView->height(), 0);
    // Collapsed is stored as 1 and expanded as 2.
    EXPECT_EQ(defaults.integerForKey(OVWeightReportController::reportStateKey), 1);

    views.weightComponentsButton->setChecked(true);
    QCoreApplication::processEvents();
    EXPECT_FALSE(report().weightComponentsViewCollapsed());
    // Expanding gives the weight chart 40 percent of its split view, with one pixel allowed for
    // rounding: 200 of 500 pixels may come out as 199 or 201.
    EXPECT_NEAR(views.weightView->height(), 0.4 * views.weightSplitView->height(), 1);
    EXPECT_EQ(defaults.integerForKey(OVWeightReportController::reportStateKey), 2);
}

TEST_F(WeightReportTest, DraggingTheGripsStopsTheDividersAtTheirLimits)
{
    const OVWeightReportController::Views& views = report().views();
    QSplitter& outer = *views.deduzovoSplitView;
    const QPointF pointer = outer.mapTo(outer.window(), QPointF(10, outer.height() / 2.0));
    // The distance is far larger than the window, so the outcome shows the limit and not the drag.
    // The weight part stops at 80 percent of the outer height and, dragged the other way, at 20
    // percent: 560 and 140 for a height of 700.
    report().extendDeduzovoSplitView(10000, pointer);
    QCoreApplication::processEvents();
    EXPECT_NEAR(views.weightSplitView->height(), 0.8 * outer.height(), 1);
    report().extendDeduzovoSplitView(-10000, pointer);
    QCoreApplication::processEvents();
    EXPECT_NEAR(views.weightSplitView->height(), 0.2 * outer.height(), 1);

    views.weightComponentsButton->setChecked(false);
    QCoreApplication::processEvents();
    // The last drag left the weight part at 20 percent, so finding 80 percent afterwards proves
    // that this grip moved the outer divider while the composition chart stayed collapsed.
    report().extendSplitView(10000, pointer);
    QCoreApplication::processEvents();
    EXPECT_NEAR(views.weightSplitView->height(), 0.8 * outer.height(), 1) << "the energy divider moves instead";
    EXPECT_EQ(views.weightComponentsView->height(), 0);
}

TEST_F(WeightReportTest, TheImportButtonFollowsTheScaleAccountAndTheLeanMassChoice)
{
    const QAbstractButton& button = *report().views().withingsUpdateButton;
    // isVisibleTo() asks whether the button would show together with the main window, so the
    // answer does not depend on the window itself being on screen.
    EXPECT_FALSE(button.isVisibleTo(m_controller->mainWindow()));
    OVSettings::putInt(OVWithingsAccount::accountValidatedKey, 1, m_controller->managedObjectContext());
    UserDefaults::standardUserDefaults().setValue(OVScaleImportButtonRule::showLeanMassKey, true);
    // The button is checked right after the post without processing events, so the report has to
    // apply the rule during the notification.
    NotificationCenter::defaultCenter().postNotification(OVUser::userDataChangedNotification, m_controller.get());
    EXPECT_TRUE(button.isVisibleTo(m_controller->mainWindow()));

    // The account stays validated, so the lean mass choice alone has to hide the button.
    UserDefaults::standardUserDefaults().setValue(OVScaleImportButtonRule::showLeanMassKey, false);
    NotificationCenter::defaultCenter().postNotification(OVUser::userDataChangedNotification, m_controller.get());
    EXPECT_FALSE(button.isVisibleTo(m_controller->mainWindow()));
}

} // namespace
