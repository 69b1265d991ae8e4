/*
 * Opens the weight sheet in the running application, works it through its buttons, rulers and week
 * strip, and checks both what it shows and which body data records exist afterwards. A helper puts
 * records straight into the context, so each test decides what the sheet finds on opening. Undo
 * matters throughout: those insertions can be undone too, so a test either empties the undo stack
 * after them or undoes them on purpose. The last tests need no application; they render a pie
 * chart onto a transparent image and read its pixels.
 */
#include "AppFixture.h"

#include "journal/OVBodyComponents.h"
#include "journal/OVCalendarWeek.h"
#include "journal/ui/OVCalendarDayView.h"
#include "journal/ui/OVCalendarView.h"
#include "journal/ui/OVColouredBGView.h"
#include "journal/ui/OVDateDisplayView.h"
#include "journal/ui/OVImageButton.h"
#include "journal/ui/OVMainWindow.h"
#include "journal/ui/OVPieChart.h"
#include "journal/ui/OVRulerView.h"
#include "journal/ui/OVTextButton.h"
#include "journal/ui/OVWeightController.h"
#include "journal/ui/OVWeightDataView.h"
#include "journal/ui/OVWeightSheet.h"
#include "model/OVBodyData.h"
#include "model/OVUser.h"
#include "platform/drawing/NamedColors.h"
#include "platform/foundation/NotificationCenter.h"
#include "platform/foundation/UserDefaults.h"
#include "platform/store/FetchRequest.h"
#include "platform/store/ObjectContext.h"
#include "platform/store/UndoManager.h"
#include "support/QtPrinters.h"

#include <gtest/gtest.h>

#include <QAction>
#include <QCoreApplication>
#include <QImage>
#include <QLabel>
#include <QMouseEvent>

namespace {

// Sends a left press and then a release to the middle of the widget. The events go to the widget
// directly, so whatever lies over it does not matter.
void click(QWidget& widget)
{
    const QPointF middle(widget.width() / 2.0, widget.height() / 2.0);
    for (const QEvent::Type type : {QEvent::MouseButtonPress, QEvent::MouseButtonRelease}) {
        // Qt counts the button behind the event among the held ones on a press, but no longer on a
        // release.
        const Qt::MouseButtons held = type == QEvent::MouseButtonPress ? Qt::LeftButton : Qt::NoButton;
        QMouseEvent event(type, middle, widget.mapToGlobal(middle), Qt::LeftButton, held, Qt::NoModifier);
        QCoreApplication::sendEvent(&widget, &event);
    }
}

// The application on 5 March 2024, the weight sheet not opened yet.
class WeightSheetTest : public AppFixture
{
protected:
    void SetUp() override
    {
        AppFixture::SetUp();
        launch();
        m_controller->setSelectedDate(QDateTime(QDate(2024, 3, 5), QTime(12, 0)));
        // The launch's work queued for later is done, and none of it is to undo.
        QCoreApplication::processEvents();
        m_controller->windowWillReturnUndoManager()->removeAllActions();
    }

    OVWeightController& weight() const { return *m_controller->weightController(); }
    // Dereferences the controller's sheet, so call it only after openFromMenu(), which asserts
    // that there is one.
    OVWeightSheet& sheet() const { return *weight().addWeightSheet(); }
    store::ObjectContext* context() const { return m_controller->managedObjectContext(); }

    // View > Enter Weight….
    void openFromMenu() const
    {
        auto* action = m_controller->mainWindow()->findChild<QAction*>(QStringLiteral("showWeightSheetAction"));
        ASSERT_NE(action, nullptr);
        action->trigger();
        ASSERT_NE(weight().addWeightSheet(), nullptr);
    }

    // Gives null when the user has no record for that day and sequence number; the tests use this
    // to show that nothing was stored.
    OVBodyData* bodyData(const QString& day, int sequenceNumber) const
    {
        return OVBodyData::getBodyDataForUser(m_controller->currentUser(), day, sequenceNumber, context());
    }

    // Makes a record without going through the sheet. The insertion lands on the undo stack like
    // an edit of the user's. Without a fat value the component is set to empty.
    OVBodyData* enter(const QString& day, int sequenceNumber, float weight, std::optional<float> fat = std::nullopt)
    {
        OVBodyData* record = OVBodyData::insertNewBodyDataIntoMOC(context(), m_controller->currentUser());
        record->setConsumedOnDay(day);
        record->setSequenceNumber(sequenceNumber);
        record->setWeight(weight);
        record->setComponent(QStringLiteral("fat"), fat);
        return record;
    }

    // The state of the sheet's week strip on the day of March 2024.
    int stripStateOn(int day) const
    {
        const OVCalendarView& strip = *sheet().calendarView();
        // Positions count from the strip's own first date, so the search holds for any first
        // weekday: in a week starting on Monday 4 March, the 6th is at position 2.
        for (int position = 0; position < OVCalendarWeek::daysPerWeek; ++position) {
            if (strip.currentStartDate().addDays(position).date() == QDate(2024, 3, day))
                return strip.buttons().at(position)->state();
        }
        // Reached when the day lies outside the week shown.
        return -1;
    }
};

TEST_F(WeightSheetTest, ADayWithoutRecordShowsTheLastWeightAndOkStoresItForThatDayAndTime)
{
    // An evening record from four days earlier: the sheet has to offer its weight although it
    // opens on another day and in the morning.
    enter(QStringLiteral("2024-03-01"), BodyDataEveningSequenceNumber, 81.5f);
    QList<QObject*> announcers;
    NotificationCenter::defaultCenter().addObserver(
        OVWeightController::weightChangedNotification, m_controller.get(),
        [&announcers](const Notification& notification) { announcers.append(notification.sender); });

    openFromMenu();
    EXPECT_TRUE(sheet().isVisible());
    EXPECT_FALSE(sheet().noValueLabel()->isHidden()) << "the day has no record";
    EXPECT_EQ(sheet().morningButton()->state(), 1) << "opening starts in the morning";
    // 81.5 has an exact binary form, so comparing for equality is sound even between float and
    // double.
    EXPECT_EQ(sheet().rulerView()->value(), 81.5f) << "the last entered weight of the user";
    EXPECT_EQ(sheet().dataView()->weightText(), "81.5");
    EXPECT_EQ(sheet().dateDisplayView()->date().date(), QDate(2024, 3, 5));

    click(*sheet().eveningButton());
    EXPECT_EQ(sheet().morningButton()->state(), 0);
    EXPECT_EQ(weight().selectedBodyDataSequenceNumber(), BodyDataEveningSequenceNumber);
    // The ruler was never moved, so OK has to store the offered 81.5 as the day's own value.
    click(*sheet().okButton());

    EXPECT_FALSE(sheet().isVisible());
    OVBodyData* stored = bodyData(QStringLiteral("2024-03-05"), BodyDataEveningSequenceNumber);
    ASSERT_NE(stored, nullptr);
    EXPECT_EQ(stored->weight(), 81.5f);
    EXPECT_EQ(stored->user(), m_controller->currentUser());
    // Only the time of day chosen when OK is clicked gets a record; the morning, where the sheet
    // opened, stays without one.
    EXPECT_EQ(bodyData(QStringLiteral("2024-03-05"), BodyDataMorningSequenceNumber), nullptr);
    // The observer was added before the sheet opened, so a single entry also shows that neither
    // opening nor switching to the evening announces a change.
    EXPECT_EQ(announcers, QList<QObject*>({&weight()}));
}

TEST_F(WeightSheetTest, WithoutAnyRecordTheSheetShows70KilogramsUnderTheNoValueNote)
{
    openFromMenu();
    EXPECT_EQ(sheet().rulerView()->value(), 70);
    EXPECT_EQ(sheet().dataView()->unitText(), "kg");
    EXPECT_FALSE(sheet().noValueLabel()->isHidden());
    click(*sheet().cancelButton());
    EXPECT_FALSE(sheet().isVisible());
    EXPECT_EQ(countInContext(OVBodyData::entityName), 0) << "Cancel stores nothing";
}

TEST_F(WeightSheetTest, TheWeekStripMarksTheDaysWithRecordsAndFollowsUndo)
{
    enter(QStringLiteral("2024-03-04"), BodyDataMorningSequenceNumber, 80);
    QCoreApplication::processEvents();
    // Takes the entered record off the undo stack, so that the undo below takes back what OK
    // stored and leaves the record of 4 March alone.
    m_controller->windowWillReturnUndoManager()->removeAllActions();
    openFromMenu();
    EXPECT_EQ(stripStateOn(4), OVCalendarWeek::HasData);
    EXPECT_EQ(stripStateOn(6), OVCalendarWeek::HasNoData);
    EXPECT_EQ(stripStateOn(5), OVCalendarWeek::CurrentDate);
    click(*sheet().okButton());
    QCoreApplication::processEvents();
    // The strip marks the 5th as the current date, which does not tell whether it has data, so the
    // controller is asked instead.
    EXPECT_EQ(weight().getStateForDate(QDateTime(QDate(2024, 3, 5), QTime(8, 0))), OVCalendarWeek::HasData);

    m_controller->windowWillReturnUndoManager()->undo();
    EXPECT_EQ(bodyData(QStringLiteral("2024-03-05"), BodyDataMorningSequenceNumber), nullptr);
    EXPECT_EQ(weight().getStateForDate(QDateTime(QDate(2024, 3, 5), QTime(8, 0))), OVCalendarWeek::HasNoData);
    // The sheet was closed by OK, so opening it again has to look the day up afresh.
    openFromMenu();
    EXPECT_FALSE(sheet().noValueLabel()->isHidden()) << "the record undone is gone from the sheet";
    EXPECT_EQ(stripStateOn(4), OVCalendarWeek::HasData);
}

TEST_F(WeightSheetTest, TheOpenSheetShowsARecordThatRedoBringsBack)
{
    enter(QStringLiteral("2024-03-05"), BodyDataMorningSequenceNumber, 66);
    QCoreApplication::processEvents();
    // Unlike the test before, this one keeps the undo stack: the insertion itself is undone, which
    // leaves the day empty when the sheet opens and the record waiting for redo.
    store::UndoManager* undoManager = m_controller->windowWillReturnUndoManager();
    undoManager->undo();
    openFromMenu();
    ASSERT_FALSE(sheet().noValueLabel()->isHidden());

    // The sheet stays open during the redo and no events are processed after it, so it has to
    // update at once.
    undoManager->redo();
    EXPECT_TRUE(sheet().noValueLabel()->isHidden());
    EXPECT_EQ(sheet().rulerView()->value(), 66);
    // The controller must hold the restored record itself, not just show its weight.
    EXPECT_EQ(weight().currentBodyData(), bodyData(QStringLiteral("2024-03-05"), BodyDataMorningSequenceNumber));
}

TEST_F(WeightSheetTest, ADayChosenInTheStripBecomesTheSelectedDateAndShowsItsRecord)
{
    enter(QStringLiteral("2024-03-07"), BodyDataMorningSequenceNumber, 77);
    openFromMenu();
    // The position is the distance in days from the strip's first date: 3 when the week starts on
    // Monday 4 March, 4 when it starts on Sunday 3 March.
    const int thursday = int(sheet().calendarView()->currentStartDate().date().daysTo(QDate(2024, 3, 7)));
    click(*sheet().calendarView()->buttons().at(thursday));

    // The click moves the selected day of the whole application, not only that of the sheet.
    EXPECT_EQ(m_controller->selectedDay(), "2024-03-07");
    EXPECT_EQ(sheet().dateDisplayView()->date().date(), QDate(2024, 3, 7));
    EXPECT_EQ(sheet().rulerView()->value(), 77);
    EXPECT_TRUE(sheet().noValueLabel()->isHidden());
}

TEST_F(WeightSheetTest, ExpandingShowsARulerPerShownComponentAndOkStoresTheComposition)
{
    enter(QStringLiteral("2024-03-05"), BodyDataMorningSequenceNumber, 80, 20);
    openFromMenu();
    // Measured before expanding, so the test can check the growth and, at the end, the return to
    // this same height.
    const int collapsedHeight = sheet().height();
    click(*sheet().expandButton());
    EXPECT_TRUE(sheet().extendedView()->isVisible());
    EXPECT_EQ(sheet().height(), collapsedHeight + OVWeightSheet::extendedHeight);
    // Rulers and labels share their index: 0 is fat and 1 is water in the checks below.
    ASSERT_EQ(weight().rulersArray().size(), 4) << "fat, water, bones and muscle by default";
    EXPECT_EQ(weight().labelsArray().at(0)->text(), "20.0 kg Fat");
    // 20 kg of fat in 80 kg of weight make 25 percent.
    EXPECT_NEAR(sheet().pieChart()->chartData()->percentValues().at(0).percent(), 25, 0.001);

    weight().rulersArray().at(1)->setValue(40);
    EXPECT_EQ(weight().labelsArray().at(1)->text(), "40.0 kg Water");
    // With water at 40 kg the fat share becomes a third, which is 20 of 60, the fat and the water
    // together, where before it was 20 of 80.
    EXPECT_NEAR(sheet().pieChart()->chartData()->percentValues().at(0).percent(), 100 / 3.0, 0.001);
    click(*sheet().okButton());

    OVBodyData* stored = bodyData(QStringLiteral("2024-03-05"), BodyDataMorningSequenceNumber);
    EXPECT_EQ(stored->component(QStringLiteral("water")), 40.0f);
    // Lean mass has no ruler among the four shown, and OK stores it as 0.
    EXPECT_EQ(stored->component(QStringLiteral("leanMass")), 0.0f);
    EXPECT_EQ(countInContext(OVBodyData::entityName), 1) << "the day's record is changed, not another made";

    weight().showWeightSheet();
    EXPECT_TRUE(sheet().extendedView()->isVisible()) << "the sheet opens as it was closed";
    click(*sheet().expandButton());
    EXPECT_FALSE(sheet().extendedView()->isVisible());
    EXPECT_EQ(sheet().height(), collapsedHeight);
}

TEST_F(WeightSheetTest, CommittedSettingsRebuildTheComponentRulersAndChangeTheUnit)
{
    openFromMenu();
    UserDefaults& defaults = UserDefaults::standardUserDefaults();
    // Every component choice is switched off first, so the single ruler expected below can only
    // come from the lean mass choice.
    for (const QString& key : OVBodyComponents::showWeightComponentKeys())
        defaults.setValue(key, false);
    defaults.setValue(QStringLiteral("OVShowLeanMassComponentKey"), true);
    NotificationCenter::defaultCenter().postNotification(OVUser::userDataChangedNotification);
    ASSERT_EQ(weight().rulersArray().size(), 1);
    EXPECT_TRUE(weight().labelsArray().at(0)->text().endsWith("Lean Mass"));

    defaults.setValue(OVBodyComponents::weightUnitKey, 1);
    // No record exists, so the ruler stood at the default 70 kg, and 70 × 2.2046 is about 154.32
    // pounds. The new unit has to take effect without another notification.
    EXPECT_NEAR(sheet().rulerView()->value(), 154.32, 0.01);
    EXPECT_EQ(sheet().dataView()->unitText(), "lbs");
}

TEST_F(WeightSheetTest, TheBodyMassIndexFollowsTheWeightRuler)
{
    auto* user = m_controller->currentUser();
    user->setPrefHeight(200);
    openFromMenu();
    sheet().rulerView()->setValue(80);
    // The height counts in centimetres: 80 kg over 2 m squared is 80 / 4 = 20.
    EXPECT_EQ(sheet().dateDisplayView()->bmi(), 20);
    // A whole weight is shown without decimals, whereas 81.5 keeps its one.
    EXPECT_EQ(sheet().dataView()->weightText(), "80");
}

// The pie drawn over transparent pixels at a device pixel ratio; pixels are read at logical points.
class PieChartDrawingTest : public testing::TestWithParam<qreal>
{
protected:
    QImage render(const std::optional<OVPieChartData>& data) const
    {
        OVPieChart chart;
        chart.resize(110, 110);
        chart.setChartData(data);
        // The image is sized in device pixels, 220 by 220 at ratio 2. Setting the ratio on it next
        // lets the chart go on painting in its logical 110 by 110.
        QImage image(chart.size() * GetParam(), QImage::Format_ARGB32_Premultiplied);
        image.setDevicePixelRatio(GetParam());
        // A new QImage holds undefined pixels, so it must be cleared before transparency can be
        // checked.
        image.fill(Qt::transparent);
        // DrawChildren alone leaves out the window background, which would otherwise fill the
        // pixels expected to stay transparent.
        chart.render(&image, QPoint(), QRegion(), QWidget::DrawChildren);
        return image;
    }

    // Turns a logical point into a device pixel and cuts off the fraction: (55, 105.2) reads pixel
    // (55, 105) at ratio 1 and (110, 210) at ratio 2.
    QColor at(const QImage& image, qreal x, qreal y) const
    {
        return image.pixelColor(int(x * GetParam()), int(y * GetParam()));
    }
};

const QColor red = NamedColors::rgb(1, 0, 0);
const QColor blue = NamedColors::rgb(0, 0, 1);

TEST_P(PieChartDrawingTest, AQuarterFillsTheUpperRightQuadrantInsideABlackRing)
{
    OVPieChartData data;
    data.addPercentValue({25, red});
    // A share of 0 percent must neither show nor shift the quarter before it.
    data.addPercentValue({0, blue});
    const QImage image = render(data);
    // Centre (55, 55), radius 50.
    EXPECT_EQ(at(image, 80, 30), red);
    // The points tested lie 25 to each side of the centre, about 35 away from it, so they are well
    // inside the circle and clear of the ring.
    EXPECT_EQ(at(image, 30, 30).alpha(), 0) << "the rest of the circle stays empty";
    EXPECT_EQ(at(image, 30, 80).alpha(), 0);
    EXPECT_EQ(at(image, 80, 80).alpha(), 0);
    // 105.2 is 50.2 below the centre, on the line around the circle. The bounds on grey and alpha
    // leave room for smoothed edges.
    EXPECT_LT(qGray(at(image, 55, 105.2).rgb()), 60) << "the ring";
    EXPECT_GT(at(image, 55, 105.2).alpha(), 200);
}

TEST_P(PieChartDrawingTest, TwoHalvesStartAtTheRightAndTurnCounterClockwise)
{
    OVPieChartData data;
    data.addPercentValue({50, red});
    data.addPercentValue({50, blue});
    const QImage image = render(data);
    // y grows downwards in the image, so this point lies above the centre: the first half runs
    // from the right over the top, the second along the bottom.
    EXPECT_EQ(at(image, 55, 30), red);
    EXPECT_EQ(at(image, 55, 80), blue);
}

TEST_P(PieChartDrawingTest, WithoutDataNothingIsDrawn)
{
    const QImage image = render(std::nullopt);
    // Walks over device pixels rather than logical points, so a stray ring or edge would be found
    // at either ratio.
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x)
            ASSERT_EQ(qAlpha(image.pixel(x, y)), 0) << x << ", " << y;
}

INSTANTIATE_TEST_SUITE_P(Ratios, PieChartDrawingTest, testing::Values(1.0, 2.0),
                         [](const testing::TestParamInfo<qreal>& info) {
                             // GoogleTest allows only letters, digits and underscores in these
                             // names, so the ratios 1.0 and 2.0 cannot be used as they are.
                             return info.param == 1 ? std::string("Ratio1") : std::string("Ratio2");
                         });

} // namespace
