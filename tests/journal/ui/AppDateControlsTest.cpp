/*
 * Checks that the date controls, the week strip in the date sheet and the journal agree on the
 * selected date. A manual clock fixes the moment of the launch, so expected dates can be written
 * down exactly. The tests change the date through the controller or by a double click in the
 * strip, then read it back from the other controls.
 */
#include "AppFixture.h"

#include "journal/ui/OVCalendarDayView.h"
#include "journal/ui/OVCalendarView.h"
#include "journal/ui/OVDateSheet.h"
#include "journal/ui/OVDaySelectionControl.h"
#include "journal/ui/OVJournalController.h"
#include "journal/ui/OVMainWindow.h"
#include "journal/ui/OVRulerView.h"
#include "model/OVConsumedFood.h"
#include "model/OVDateUtil.h"
#include "model/OVMeal.h"
#include "platform/store/ObjectContext.h"
#include "support/ManualClock.h"
#include "support/QtPrinters.h"

#include <QAbstractButton>
#include <QMouseEvent>
#include <QTest>

namespace {

// Wednesday 17 March 2010, a quarter of a second after 9:30:15.
const QDateTime launchTime(QDate(2010, 3, 17), QTime(9, 30, 15, 250));

OVDaySelectionControl* dateControl(OVAppController& controller)
{
    // The cast is unchecked: it relies on the controller's window being an OVMainWindow.
    return static_cast<OVMainWindow*>(controller.mainWindow())->daySelectionControl();
}

void doubleClick(QWidget& widget)
{
    const QPointF middle(widget.width() / 2.0, widget.height() / 2.0);
    // sendEvent() delivers synchronously, so the event can live on the stack. `held` lists the
    // buttons still down after the event, which is why a release passes none.
    const auto send = [&](QEvent::Type type, Qt::MouseButtons held) {
        QMouseEvent event(type, middle, widget.mapToGlobal(middle), Qt::LeftButton, held, Qt::NoModifier);
        QCoreApplication::sendEvent(&widget, &event);
    };
    // Follows the order in which Qt reports a real double click: the second press arrives as the
    // double-click event, between two releases.
    send(QEvent::MouseButtonPress, Qt::LeftButton);
    send(QEvent::MouseButtonRelease, Qt::NoButton);
    send(QEvent::MouseButtonDblClick, Qt::LeftButton);
    send(QEvent::MouseButtonRelease, Qt::NoButton);
}

TEST_F(AppFixture, TheLaunchShowsTodayInTheDateControlsAndSetsUpTheDateRuler)
{
    // Has to exist before the launch, which takes the selected date from the current time.
    const ManualClock clock(launchTime);
    OVAppController& controller = launch();

    EXPECT_EQ(controller.selectedDate(), launchTime);
    OVDaySelectionControl* control = dateControl(controller);
    EXPECT_EQ(control->dateText(), OVDateUtil::getFormattedDate(launchTime));
    EXPECT_TRUE(control->segment(OVDaySelectionControl::DateSegment)->isEnabled());
    EXPECT_TRUE(control->segment(OVDaySelectionControl::PreviousSegment)->isVisibleTo(control));
    EXPECT_TRUE(control->segment(OVDaySelectionControl::NextSegment)->isVisibleTo(control));

    ASSERT_NE(controller.calendarView(), nullptr);
    EXPECT_EQ(controller.calendarView()->currentDate(), launchTime);
    EXPECT_TRUE(controller.calendarView()->doubleClickDelegate()) << "the delegate takes double-clicked days";
    const OVRulerView* ruler = controller.dateRuler();
    EXPECT_EQ(ruler->intermediateSubsegmentsNumber(), 12);
    EXPECT_EQ(ruler->step(), 1);
    EXPECT_EQ(ruler->numberOfSegments(), 2);
    EXPECT_FLOAT_EQ(ruler->minValue(), 1990);
    EXPECT_FLOAT_EQ(ruler->maxValue(), 2110);
    // The value is the year plus the months already past, in twelfths: March has two months before
    // it, so 2010 + 2/12 is about 2010.17.
    EXPECT_FLOAT_EQ(ruler->value(), 2010 + 2.0f / 12) << "March 2010";
    EXPECT_FALSE(controller.dateSheet()->isVisible());
}

TEST_F(AppFixture, ADayDoubleClickedInTheDateSheetBecomesTheSelectedDayAndTheJournalFollows)
{
    const ManualClock clock(launchTime);
    OVAppController& controller = launch();
    // A consumed food on Friday 19 March.
    store::ObjectContext* context = controller.managedObjectContext();
    auto* eaten = static_cast<OVConsumedFood*>(context->insertObject(OVConsumedFood::entityName));
    // The food is put straight into the store's context, not added through the journal, so the
    // journal's filter is refreshed by hand below.
    eaten->setConsumedOnDay("2010-03-19");
    eaten->setUser(controller.currentUser());
    eaten->setMeal(controller.journalController()->meals().first());
    controller.updateConsumedFoodsFilterPredicate();
    // The 17th is still selected. The empty list shows that the food's later appearance comes from
    // the change of day.
    ASSERT_TRUE(controller.journalController()->allConsumedFoods().isEmpty());

    QTest::mouseClick(dateControl(controller)->segment(OVDaySelectionControl::DateSegment), Qt::LeftButton);
    ASSERT_TRUE(controller.dateSheet()->isVisible()) << "the date segment opens the sheet";
    OVCalendarView* strip = controller.calendarView();
    // Works whatever day the strip's week starts on: from Monday the 15th the position would be 4,
    // from Sunday the 14th it would be 5.
    const int position = int(strip->currentStartDate().date().daysTo(QDate(2010, 3, 19)));
    ASSERT_GE(position, 0);
    ASSERT_LT(position, 7);
    doubleClick(*strip->buttons().at(position));

    // The launch kept the quarter of a second; choosing a day keeps the time of day but drops the
    // milliseconds, so 9:30:15.250 becomes 9:30:15.
    EXPECT_EQ(controller.selectedDate(), QDateTime(QDate(2010, 3, 19), QTime(9, 30, 15))) << "in whole seconds";
    EXPECT_EQ(controller.selectedDay(), "2010-03-19");
    EXPECT_FALSE(controller.dateSheet()->isVisible()) << "the sheet goes";
    EXPECT_EQ(controller.journalController()->allConsumedFoods(), QList<OVConsumedFood*>({eaten}))
        << "the journal shows the chosen day";
    EXPECT_EQ(dateControl(controller)->dateText(), OVDateUtil::getFormattedDate(controller.selectedDate()));
}

TEST_F(AppFixture, TheWeekStripAndTheDateLabelFollowTheSelectedDate)
{
    const ManualClock clock(launchTime);
    OVAppController& controller = launch();
    // 40 days on is 26 April, in another week and another month than the launch.
    const QDateTime later = launchTime.addDays(40);
    controller.setSelectedDate(later);
    EXPECT_EQ(controller.calendarView()->currentDate(), later);
    EXPECT_EQ(dateControl(controller)->dateText(), OVDateUtil::getFormattedDate(later));
    // One hour later on the same date: a strip that compared days alone would miss this change.
    const QDateTime laterThatDay = later.addSecs(3600);
    controller.setSelectedDate(laterThatDay);
    EXPECT_EQ(controller.calendarView()->currentDate(), laterThatDay) << "also later the same day";

    // Browsing in the sheet without choosing changes nothing; it opens on the selected date again.
    controller.showDateSheet();
    controller.calendarView()->selectNextWeek();
    EXPECT_EQ(controller.selectedDate(), laterThatDay);
    // Closing the sheet this way must discard the browsed week, so the next opening starts from
    // the selected date.
    controller.dateSheet()->reject();
    controller.showDateSheet();
    EXPECT_EQ(controller.calendarView()->currentDate(), laterThatDay);
    controller.hideDateSheet();
}

} // namespace
