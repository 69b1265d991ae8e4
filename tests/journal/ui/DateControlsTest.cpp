/*
 * Tests the ruler, the day views, the week strip, the date display and the coloured background by
 * sending them mouse and wheel events and by sampling pixels of their rendered images. Positions
 * are given in logical points, so the same expected numbers serve at device pixel ratios 1 and 2.
 * The week strip also depends on process-wide settings, the first weekday and the default locale,
 * which its fixture changes before it builds the view and puts back afterwards.
 */
#include "journal/OVCalendarWeek.h"
#include "journal/OVDateRulerValue.h"
#include "journal/OVDateStateProvider.h"
#include "journal/ui/OVCalendarDayView.h"
#include "journal/ui/OVCalendarView.h"
#include "journal/ui/OVColouredBGView.h"
#include "journal/ui/OVDateDisplayView.h"
#include "journal/ui/OVImageButton.h"
#include "journal/ui/OVRulerView.h"
#include "model/OVSharedCalendar.h"
#include "support/ManualClock.h"
#include "support/QtPrinters.h"

#include <gtest/gtest.h>

#include <QImage>
#include <QLabel>
#include <QLocale>
#include <QMouseEvent>
#include <QSignalSpy>
#include <QWheelEvent>

#include <functional>
#include <ostream>

namespace {

// Delivers the event directly and returns when the widget has handled it, so a test can check the
// result on the next line. No hit test takes place: a release at a point outside the widget still
// reaches it, as it would during a real mouse grab. Press, move and double click report the left
// button as held, while a release reports none.
void send(QWidget& widget, QEvent::Type type, QPointF position)
{
    const Qt::MouseButtons held = type == QEvent::MouseButtonRelease ? Qt::NoButton : Qt::LeftButton;
    QMouseEvent event(type, position, widget.mapToGlobal(position), Qt::LeftButton, held, Qt::NoModifier);
    QCoreApplication::sendEvent(&widget, &event);
}

void click(QWidget& widget)
{
    const QPointF middle(widget.width() / 2.0, widget.height() / 2.0);
    send(widget, QEvent::MouseButtonPress, middle);
    send(widget, QEvent::MouseButtonRelease, middle);
}

// Follows the order in which Qt reports a double click: the second press arrives as
// MouseButtonDblClick and not as another MouseButtonPress. A widget therefore sees one full click
// before the double click.
void doubleClick(QWidget& widget)
{
    const QPointF middle(widget.width() / 2.0, widget.height() / 2.0);
    send(widget, QEvent::MouseButtonPress, middle);
    send(widget, QEvent::MouseButtonRelease, middle);
    send(widget, QEvent::MouseButtonDblClick, middle);
    send(widget, QEvent::MouseButtonRelease, middle);
}

// The widget drawn over black at a device pixel ratio; pixels are read at logical points.
class Render
{
public:
    Render(QWidget& widget, qreal ratio)
        : m_image(widget.size() * ratio, QImage::Format_ARGB32_Premultiplied)
    {
        // The ratio must be set before rendering, so that the painter works in points on the
        // larger image: a 44 x 36 widget at ratio 2 fills 88 x 72 pixels.
        m_image.setDevicePixelRatio(ratio);
        m_image.fill(Qt::black);
        // Passing DrawChildren alone leaves out the window background, so the black fill stays
        // visible wherever the widget paints nothing or paints with transparency.
        widget.render(&m_image, QPoint(), QRegion(), QWidget::DrawChildren);
    }

    // Scales the point and cuts off the fraction: (3, 3) at ratio 2 reads pixel (6, 6). The point
    // must lie inside the widget, as there is no pixel to read beyond it.
    QColor at(qreal x, qreal y) const
    {
        const qreal ratio = m_image.devicePixelRatio();
        return m_image.pixelColor(int(x * ratio), int(y * ratio));
    }
    int greyAt(qreal x, qreal y) const { return qGray(at(x, y).rgb()); }
    // The darkest grey in a rectangle of points.
    int darkestIn(const QRectF& area) const
    {
        const qreal ratio = m_image.devicePixelRatio();
        // Starting from white means that an area without pixels gives 255. The right and bottom
        // edges are not included.
        int darkest = 255;
        for (int y = int(area.top() * ratio); y < int(area.bottom() * ratio); ++y)
            for (int x = int(area.left() * ratio); x < int(area.right() * ratio); ++x)
                darkest = std::min(darkest, qGray(m_image.pixel(x, y)));
        return darkest;
    }

private:
    QImage m_image;
};

// The tolerance applies to each channel separately and absorbs the rounding of painted colours.
void expectColor(const QColor& actual, const QColor& expected, int tolerance = 2)
{
    EXPECT_NEAR(actual.red(), expected.red(), tolerance);
    EXPECT_NEAR(actual.green(), expected.green(), tolerance);
    EXPECT_NEAR(actual.blue(), expected.blue(), tolerance);
}

// The ruler.

TEST(RulerViewTest, AValueOutsideTheRangeIsClampedAndTheSameValueAgainAnnouncesNothing)
{
    OVRulerView ruler;
    QSignalSpy changes(&ruler, &OVRulerView::valueChanged);
    ruler.setLockingEnabled(true);
    ruler.setLocked(true);

    // A new ruler runs from 0 to 80, so 90 becomes 80. The value is accepted although the ruler is
    // locked, unlike the setValueWithDelta() call in the locked ruler's test.
    ruler.setValue(90);
    EXPECT_EQ(ruler.value(), 80);
    ASSERT_EQ(changes.count(), 1);
    EXPECT_EQ(changes.first().first().toFloat(), 80);
    EXPECT_FALSE(ruler.locked()) << "a change of the value clears the lock";
    EXPECT_FALSE(ruler.lockingEnabled());

    // None of these three is a change: 90 is clamped to the current 80, 80 is the current value,
    // and NaN is ignored. The count therefore stays at 1 until -3 is clamped to 0.
    ruler.setValue(90);
    ruler.setValue(80);
    ruler.setValue(std::nanf(""));
    EXPECT_EQ(changes.count(), 1);
    ruler.setValue(-3);
    EXPECT_EQ(ruler.value(), 0);
    EXPECT_EQ(changes.count(), 2);
}

// The date sheet's ruler, 407 x 50, in March 2010.
class DateRulerTest : public testing::Test
{
protected:
    void SetUp() override
    {
        m_ruler.resize(OVRulerView::normalSize());
        m_ruler.setIntermediateSubsegmentsNumber(OVDateRulerValue::intermediateSubsegments);
        m_ruler.setStep(OVDateRulerValue::step);
        m_ruler.setNumberOfSegments(OVDateRulerValue::numberOfSegments);
        // The range has to be set before the value. With the initial maximum of 80 a year such as
        // 2010 would be clamped.
        m_ruler.setMinValue(OVDateRulerValue::minimumValue);
        m_ruler.setMaxValue(2110);
        m_ruler.setValue(OVDateRulerValue::valueForYearAndMonth(2010, 4));
    }

    OVRulerView m_ruler;
};

TEST_F(DateRulerTest, DraggingHalfTheWidthToTheLeftAddsAYear)
{
    QSignalSpy changes(&m_ruler, &OVRulerView::valueChanged);
    // The width is 407 points, so half is 203.5 and stands for one year. The first move adds 50 /
    // 203.5, about 0.246, and the second the remaining 153.5 points, which takes 2010.25 to
    // 2011.25. Dragging to the left raises the value because the scale moves under a fixed cursor.
    send(m_ruler, QEvent::MouseButtonPress, QPointF(300, 25));
    send(m_ruler, QEvent::MouseMove, QPointF(250, 25));
    send(m_ruler, QEvent::MouseMove, QPointF(300 - 203.5, 25));
    send(m_ruler, QEvent::MouseButtonRelease, QPointF(300 - 203.5, 25));
    EXPECT_NEAR(m_ruler.value(), 2011.25, 1e-3);
    EXPECT_EQ(changes.count(), 2) << "each move is a change";
    EXPECT_NEAR(m_ruler.getValueAtX(203.5), m_ruler.value(), 1e-3) << "the value stands under the cursor";
    // The year 2012 is 0.75 years above the value, so it stands 152.625 points to the right of the
    // middle, at x = 356.125.
    EXPECT_NEAR(m_ruler.getXForValue(2012), 203.5 + 0.75 * 203.5, 1e-2);
}

TEST_F(DateRulerTest, ScrollingSidewaysMovesTheScaleAsADragDoes)
{
    const float before = m_ruler.value();
    // The movement is given as a pixel delta of -20 with an empty angle delta. Twenty points to
    // the left add 20 / 203.5, about 0.098 of a year.
    QWheelEvent wheel(QPointF(100, 25), m_ruler.mapToGlobal(QPointF(100, 25)), QPoint(-20, 0), QPoint(), Qt::NoButton,
                      Qt::NoModifier, Qt::NoScrollPhase, false);
    QCoreApplication::sendEvent(&m_ruler, &wheel);
    EXPECT_NEAR(m_ruler.value(), before + 20 / 203.5, 1e-4);
}

TEST_F(DateRulerTest, ALockedRulerIgnoresDragsWhileLockingIsEnabled)
{
    const float before = m_ruler.value();
    // Locking must be enabled before the double click, which sets the lock. The delta that follows
    // then leaves the value exactly as it was.
    m_ruler.setLockingEnabled(true);
    send(m_ruler, QEvent::MouseButtonPress, QPointF(200, 25));
    send(m_ruler, QEvent::MouseButtonDblClick, QPointF(200, 25));
    EXPECT_TRUE(m_ruler.locked()) << "a double click locks";
    m_ruler.setValueWithDelta(-100);
    EXPECT_EQ(m_ruler.value(), before);
}

TEST(RulerViewTest, WithoutSegmentsOrStepItDrawsAndIgnoresDrags)
{
    // Zero segments and a zero step each leave the scale without a span, so a distance in points
    // has no value to stand for. The value must survive the drag, and painting must still work.
    for (const auto& [segments, step] : {std::pair{0, 1}, std::pair{4, 0}}) {
        OVRulerView ruler;
        ruler.resize(OVRulerView::normalSize());
        ruler.setValue(10);
        ruler.setNumberOfSegments(segments);
        ruler.setStep(step);
        ruler.setValueWithDelta(50);
        EXPECT_EQ(ruler.value(), 10);
        const Render render(ruler, 1);
        EXPECT_GT(render.greyAt(100, 4), 0) << "the background is drawn";
    }
}

// The parameter is the device pixel ratio of the image.
class RulerDrawingTest : public testing::TestWithParam<qreal>
{};

TEST_P(RulerDrawingTest, TheBackgroundBrightensTowardsTheMiddleUnderABlueGlassCursor)
{
    OVRulerView ruler;
    ruler.resize(OVRulerView::normalSize());
    ruler.setValue(2.05f);
    const Render render(ruler, GetParam());
    // Between the top margin line and the ticks, which hang from 7 points below the top.
    const qreal y = 4.5;
    // The sample points climb from the left edge and again from the right edge towards the middle.
    // They stop well short of the cursor at 203.5, whose tint would disturb the comparison.
    EXPECT_LT(render.greyAt(2, y), render.greyAt(100, y));
    EXPECT_LT(render.greyAt(100, y), render.greyAt(170, y));
    EXPECT_LT(render.greyAt(404, y), render.greyAt(305, y));
    // White 0.2 at opacity 0.7 over black gives 0.2 * 0.7 * 255 = 35.7. The wide tolerance allows
    // for the gradient having already risen a little at x = 2.
    EXPECT_NEAR(render.greyAt(2, y), 0.2 * 0.7 * 255, 12) << "white 0.2 at 0.7 over black at the left edge";

    // The two samples lie 12 points on either side of the middle, at 215.5 and 191.5, one in each
    // half of the cursor.
    const QColor rightHalf = render.at(203.5 + 12, y);
    const QColor leftHalf = render.at(203.5 - 12, y);
    EXPECT_GT(rightHalf.blue(), rightHalf.red() + 20) << "the cursor's right half is tinted blue";
    EXPECT_GT(rightHalf.blue(), leftHalf.blue()) << "more blue on the right half";
    EXPECT_GT(render.greyAt(100, 1), render.greyAt(100, 4.5)) << "the dark grey margin line under the background";
}

TEST_P(RulerDrawingTest, LargeTicksHangFromTheTopWithTheirLabelsBelow)
{
    OVRulerView ruler;
    ruler.resize(OVRulerView::normalSize());
    ruler.setValue(2);
    const Render render(ruler, GetParam());
    // Value 2 puts the large tick of 1 at x = 407/4, 3 points wide, drawn from 7 to 29.5 points below the top.
    const qreal tickX = 407.0 / 4 - 1.5;
    // Six points to the right is clear of a tick 3 points wide, so the second sample shows the
    // bare background at the same height.
    EXPECT_LT(render.greyAt(tickX, 15), render.greyAt(tickX + 6, 15)) << "the tick is darker than beside it";
    EXPECT_LT(render.darkestIn(QRectF(tickX - 8, 30, 16, 18)), 60) << "its black label below";
    // This strip starts 20 points to the right of the tick, beyond the label's area, and a dark
    // pixel in it would mean a label was drawn where no large tick stands.
    EXPECT_GT(render.darkestIn(QRectF(tickX + 20, 30, 10, 18)), 60) << "no label between large ticks";
}

// The ratios are turned into words because a test name may not contain the point of "1.0".
INSTANTIATE_TEST_SUITE_P(Ratios, RulerDrawingTest, testing::Values(1.0, 2.0),
                         [](const auto& info) { return info.param > 1 ? "AtRatio2" : "AtRatio1"; });

// The day views.

struct DayStateCase
{
    const char* name;
    int state;
    QColor colour;
    friend void PrintTo(const DayStateCase& testCase, std::ostream* out) { *out << testCase.name; }
};

// Each state is combined with each ratio: five states at two ratios make ten tests.
class DayViewStateTest : public testing::TestWithParam<std::tuple<DayStateCase, qreal>>
{};

TEST_P(DayViewStateTest, FillsItsBoundsWithTheColourOfItsState)
{
    const auto& [testCase, ratio] = GetParam();
    OVCalendarDayView day;
    day.resize(44, 36);
    day.setDayOfMonth(5);
    day.setState(testCase.state);
    const Render render(day, ratio);
    // The two points lie near opposite corners, inside the frame and away from the number in the
    // middle, so they show the plain background.
    expectColor(render.at(3, 3), testCase.colour);
    expectColor(render.at(40, 32), testCase.colour);
    expectColor(render.at(0, 18), QColor(85, 85, 85)); // the dark grey frame
    EXPECT_EQ(day.currentBgColor(), testCase.colour);
}

INSTANTIATE_TEST_SUITE_P(
    States, DayViewStateTest,
    testing::Combine(testing::Values(DayStateCase{"CurrentDate", 0, QColor::fromRgbF(0.5f, 0.6f, 0.75f)},
                                     DayStateCase{"Today", 1, QColor(170, 170, 170)},
                                     DayStateCase{"HasData", 2, QColor(170, 170, 170)},
                                     DayStateCase{"HasNoData", 3, QColor(255, 0, 0)},
                                     DayStateCase{"NoProvider", 4, QColor(170, 170, 170)}),
                     testing::Values(1.0, 2.0)),
    [](const auto& info) {
        return std::string(std::get<0>(info.param).name) + (std::get<1>(info.param) > 1 ? "AtRatio2" : "AtRatio1");
    });

TEST(DayViewTest, AStateOutsideTheTableKeepsThePreviousColour)
{
    OVCalendarDayView day;
    day.resize(44, 36);
    day.setState(3);
    // State 3 is painted once before the state changes, so red has really been on show when 9,
    // which lies beyond the states 0 to 4, is set.
    Render(day, 1);
    day.setState(9);
    const Render render(day, 1);
    expectColor(render.at(3, 3), QColor(255, 0, 0));
}

TEST(DayViewTest, WhileHeldAGradientRunsFromLightGreyAtTheTopToTheStateColour)
{
    for (const qreal ratio : {1.0, 2.0}) {
        OVCalendarDayView day;
        day.resize(44, 36);
        day.setState(0);
        send(day, QEvent::MouseButtonPress, QPointF(22, 18));
        ASSERT_TRUE(day.isClicked());
        const Render held(day, ratio);
        EXPECT_GT(held.greyAt(3, 1.5), 150) << "towards light grey at the top";
        // The height of 0.275 * 36 = 9.9 points lies between a fifth (7.2) and a third (12) of the
        // view, where the gradient is flat at 0.45 * 255, about 115. At x = 3 the digits are not
        // in the way.
        EXPECT_NEAR(held.greyAt(3, 0.275 * 36), 0.45 * 255, 5) << "white 0.45 from a fifth to a third down";
        expectColor(held.at(3, 34), QColor::fromRgbF(0.5f, 0.6f, 0.75f), 12);
        send(day, QEvent::MouseButtonRelease, QPointF(22, 18));
        EXPECT_FALSE(day.isClicked());
    }
}

TEST(DayViewTest, NumbersHaveTwoDigitsAndAreLighterInAnotherMonth)
{
    EXPECT_EQ(OVCalendarDayView::dayText(5), "05");
    EXPECT_EQ(OVCalendarDayView::dayText(31), "31");
    for (const qreal ratio : {1.0, 2.0}) {
        OVCalendarDayView day;
        day.resize(44, 36);
        day.setState(4);
        day.setDayOfMonth(8);
        // The rectangle keeps clear of the frame, whose grey of 85 is darker than the 102 expected
        // for another month and would be found in place of the digits. The background of state 4
        // is 170, lighter than both text colours.
        const QRectF text(8, 4, 28, 28);
        EXPECT_NEAR(Render(day, ratio).darkestIn(text), 51, 6) << "white 0.2";
        day.setDifferentMonth(true);
        EXPECT_NEAR(Render(day, ratio).darkestIn(text), 102, 6) << "white 0.4 in another month";
    }
}

// The bounding box, in points, of the pixels inside the frame whose grey passes a test.
QRectF boxOf(const QImage& image, const std::function<bool(int)>& matches)
{
    const qreal ratio = image.devicePixelRatio();
    // Two points are skipped on each side because the frame's grey of 85 would pass the test for
    // dark text and stretch the box to the whole view. At ratio 2 that is 4 pixels.
    const int frame = int(2 * ratio);
    QRect box;
    for (int y = frame; y < image.height() - frame; ++y)
        for (int x = frame; x < image.width() - frame; ++x)
            if (matches(qGray(image.pixel(x, y))))
                box |= QRect(x, y, 1, 1);
    // When no pixel matches, the box stays empty and so does the result, which the caller must
    // check before using its edges.
    return QRectF(box.x() / ratio, box.y() / ratio, box.width() / ratio, box.height() / ratio);
}

TEST(DayViewTest, TheNumberCastsALightShadowAPointBelowIt)
{
    for (const qreal ratio : {1.0, 2.0}) {
        OVCalendarDayView day;
        day.resize(44, 36);
        day.setState(4); // light grey, 170
        day.setDayOfMonth(21);
        QImage image(day.size() * ratio, QImage::Format_ARGB32_Premultiplied);
        image.setDevicePixelRatio(ratio);
        image.fill(Qt::black);
        day.render(&image, QPoint(), QRegion(), QWidget::DrawChildren);
        // The two limits lie on either side of the background's 170: the digits at about 51 fall
        // below 90, and the shadow rises above 190. Neither box can pick up the background.
        const QRectF text = boxOf(image, [](int grey) { return grey < 90; });
        const QRectF shadow = boxOf(image, [](int grey) { return grey > 190; }); // white 0.78 is 199
        ASSERT_FALSE(text.isEmpty());
        ASSERT_FALSE(shadow.isEmpty());
        // The shadow is expected 1.2 points lower and 0.4 points further right than the digits.
        // The tolerances leave room for smoothed edge pixels that miss the limits.
        EXPECT_NEAR(shadow.bottom(), text.bottom() + 1.2, 1) << "ratio " << ratio;
        EXPECT_NEAR(shadow.right(), text.right() + 0.4, 1) << "ratio " << ratio;
        EXPECT_NEAR(shadow.width(), text.width(), 1.5) << "the same glyphs, in the same font";
    }
}

TEST(DayViewTest, AClickActsOnAReleaseInsideAndADoubleClickActsTwice)
{
    OVCalendarDayView day;
    day.resize(44, 36);
    QSignalSpy clicks(&day, &OVCalendarDayView::clicked);
    QSignalSpy doubleClicks(&day, &OVCalendarDayView::doubleClicked);
    send(day, QEvent::MouseButtonPress, QPointF(10, 10));
    // The view is 44 points wide, so a release at x = 100 is outside and cancels the click.
    send(day, QEvent::MouseButtonRelease, QPointF(100, 10));
    EXPECT_EQ(clicks.count(), 0) << "released outside";
    doubleClick(day);
    // The first press and release give the click. The release that follows the double click must
    // not add a second one.
    EXPECT_EQ(clicks.count(), 1);
    EXPECT_EQ(doubleClicks.count(), 1);
}

// The week strip.

class EvenDaysProvider : public OVDateStateProvider
{
public:
    int getStateForDate(const QDateTime& date) override
    {
        return date.date().day() % 2 == 0 ? OVCalendarWeek::HasData : OVCalendarWeek::HasNoData;
    }
};

class CalendarViewTest : public testing::Test
{
protected:
    void SetUp() override
    {
        // The old weekday and locale are saved before they are changed. Both changes come before
        // the view is built, so it starts with Monday first and with English names whatever the
        // machine's settings are.
        m_firstWeekday = OVCalendar().firstWeekday();
        OVCalendar().setFirstWeekday(2); // Monday
        m_locale = QLocale();
        QLocale::setDefault(QLocale(QLocale::English, QLocale::UnitedStates));
        m_view = std::make_unique<OVCalendarView>();
        m_view->show();
    }

    void TearDown() override
    {
        // The view goes first, so it no longer exists when the weekday and the locale return to
        // their old values.
        m_view.reset();
        OVCalendar().setFirstWeekday(m_firstWeekday);
        QLocale::setDefault(m_locale);
    }

    QList<int> dayNumbers() const
    {
        QList<int> numbers;
        for (const OVCalendarDayView* day : m_view->buttons())
            numbers.append(day->dayOfMonth());
        return numbers;
    }
    QList<int> states() const
    {
        QList<int> states;
        for (const OVCalendarDayView* day : m_view->buttons())
            states.append(day->state());
        return states;
    }

    // Today is Friday 29 January 2010; the strip shows Wednesday 3 February, in the week from Monday 1 February.
    ManualClock m_clock{QDateTime(QDate(2010, 1, 29), QTime(8, 0))};
    // The odd time of day makes it visible whether a change of day keeps the time, which the tests
    // below expect.
    const QDateTime m_current{QDate(2010, 2, 3), QTime(13, 45, 10)};
    int m_firstWeekday = 1;
    QLocale m_locale;
    std::unique_ptr<OVCalendarView> m_view;
};

TEST_F(CalendarViewTest, ShowsTheWeekOfTheCurrentDateFromTheFirstWeekday)
{
    QSignalSpy dates(m_view.get(), &OVCalendarView::currentDateChanged);
    m_view->setCurrentDate(m_current);
    EXPECT_EQ(dates.count(), 1);
    // The start date is the Monday of the week but carries the time of the current date.
    EXPECT_EQ(m_view->currentStartDate(), QDateTime(QDate(2010, 2, 1), QTime(13, 45, 10)));
    EXPECT_EQ(m_view->monthLabel()->text(), "February 2010");
    EXPECT_EQ(dayNumbers(), QList<int>({1, 2, 3, 4, 5, 6, 7}));
    // Wednesday at position 2 is the current date and has state 0. The others have state 4, since
    // no provider is set and today, 29 January, is not in this week.
    EXPECT_EQ(states(), QList<int>({4, 4, 0, 4, 4, 4, 4}));
    QStringList weekdays;
    for (const QLabel* label : m_view->labels())
        weekdays.append(label->text());
    EXPECT_EQ(weekdays, QStringList({"Mon", "Tue", "Wed", "Thu", "Fri", "Sat", "Sun"}));
    for (int position = 0; position < 7; ++position)
        EXPECT_EQ(m_view->buttons().at(position)->tag(), position);
}

TEST_F(CalendarViewTest, TheArrowsMoveAWeekAtThePressAndTheOtherMonthsDaysAreMarked)
{
    m_view->setCurrentDate(m_current);
    // Only a press is sent, with no release, so the date must already have changed when the press
    // has been handled.
    send(*m_view->leftButton(), QEvent::MouseButtonPress, QPointF(5, 5));
    EXPECT_EQ(m_view->currentDate(), m_current.addDays(-7));
    EXPECT_EQ(dayNumbers(), QList<int>({25, 26, 27, 28, 29, 30, 31}));
    EXPECT_EQ(states(), QList<int>({4, 4, 0, 4, 1, 4, 4})) << "today, the 29th, is marked";
    QList<bool> otherMonth;
    for (const OVCalendarDayView* day : m_view->buttons())
        otherMonth.append(day->differentMonth());
    EXPECT_EQ(otherMonth, QList<bool>(7, false)) << "the current date is in January now";

    // Two steps forward from 27 January pass 3 February and end at 10 February, a week after the
    // date the test began with.
    m_view->selectNextWeek();
    m_view->selectNextWeek();
    EXPECT_EQ(m_view->currentDate(), m_current.addDays(7));
    m_view->setCurrentDate(QDateTime(QDate(2010, 4, 2), QTime(9, 0)));
    otherMonth.clear();
    for (const OVCalendarDayView* day : m_view->buttons())
        otherMonth.append(day->differentMonth());
    EXPECT_EQ(dayNumbers(), QList<int>({29, 30, 31, 1, 2, 3, 4}));
    // A day is marked by comparing its month with that of the current date, 2 April, so the 29th
    // to the 31st are marked and the four April days are not.
    EXPECT_EQ(otherMonth, QList<bool>({true, true, true, false, false, false, false}))
        << "the week of Friday 2 April starts in March";
}

TEST_F(CalendarViewTest, AClickSelectsADayAndADoubleClickAlsoTellsTheDelegate)
{
    m_view->setCurrentDate(m_current);
    QList<QDateTime> delegated;
    m_view->setDoubleClickDelegate([&](OVCalendarView* sender) {
        EXPECT_EQ(sender, m_view.get());
        delegated.append(sender->currentDate());
    });

    // Position 4 is Friday the 5th. The selection takes over the day and keeps the time 13:45:10,
    // and state 0 moves along with it.
    click(*m_view->buttons().at(4));
    EXPECT_EQ(m_view->currentDate(), QDateTime(QDate(2010, 2, 5), QTime(13, 45, 10)));
    EXPECT_TRUE(delegated.isEmpty());
    EXPECT_EQ(states(), QList<int>({4, 4, 4, 4, 0, 4, 4}));

    // The click that comes before the double click has already selected Sunday the 7th, so the
    // delegate reads the new date from its sender.
    doubleClick(*m_view->buttons().at(6));
    ASSERT_EQ(delegated.size(), 1);
    EXPECT_EQ(delegated.first(), QDateTime(QDate(2010, 2, 7), QTime(13, 45, 10)));
}

TEST_F(CalendarViewTest, AProviderMarksTheOtherDaysAndWithoutOneTheyAreState4)
{
    EvenDaysProvider provider;
    m_view->setCurrentDate(m_current);
    m_view->setDateStateProvider(&provider);
    // Odd days get 3 and even days 2, but the 3rd keeps 0 because the current date takes
    // precedence over the provider. The states change as soon as the provider is set, without a
    // new date.
    EXPECT_EQ(states(), QList<int>({3, 2, 0, 2, 3, 2, 3}));
    m_view->setDateStateProvider(nullptr);
    EXPECT_EQ(states(), QList<int>({4, 4, 0, 4, 4, 4, 4}));
}

TEST_F(CalendarViewTest, SettingTheStartDateAnnouncesItAndMakesItTheCurrentDate)
{
    QSignalSpy starts(m_view.get(), &OVCalendarView::currentStartDateChanged);
    // A Wednesday is passed in. It becomes the current date unchanged, while the start date moves
    // back to Monday the 1st.
    m_view->setCurrentStartDate(m_current);
    EXPECT_EQ(starts.count(), 1);
    EXPECT_EQ(m_view->currentDate(), m_current);
    EXPECT_EQ(m_view->currentStartDate(), QDateTime(QDate(2010, 2, 1), QTime(13, 45, 10)));
}

TEST_F(CalendarViewTest, TheStripsBackgroundIsLighterInTheMiddle)
{
    m_view->setCurrentDate(m_current);
    for (const qreal ratio : {1.0, 2.0}) {
        const Render render(*m_view, ratio);
        const qreal y = 2;
        // The expected greys are 0.75 * 255, about 191, at both ends and 0.85 * 255, about 217, in
        // the middle.
        EXPECT_NEAR(render.greyAt(1, y), 0.75 * 255, 3);
        EXPECT_NEAR(render.greyAt(m_view->width() / 2.0, y), 0.85 * 255, 3);
        EXPECT_NEAR(render.greyAt(m_view->width() - 1.0, y), 0.75 * 255, 3);
    }
}

// The date display and the coloured background.

TEST(DateDisplayViewTest, ShowsTheWeekdayWithTheDateAndTheBMIOrATildeWhileUnknown)
{
    const QLocale english(QLocale::English, QLocale::UnitedStates);
    EXPECT_EQ(OVDateDisplayView::dateText(QDateTime(QDate(2010, 1, 5), QTime(9, 0)), english), "Tuesday, 05 Jan 2010");
    // A BMI of -1 stands for unknown, which is also the value of a new view.
    EXPECT_EQ(OVDateDisplayView::bmiText(-1, english), "BMI~");
    EXPECT_EQ(OVDateDisplayView::bmiText(22.46f, english), "BMI22.5");
    EXPECT_EQ(OVDateDisplayView::bmiText(22, english), "BMI22");
    EXPECT_EQ(OVDateDisplayView::bmiText(22.46f, QLocale(QLocale::German, QLocale::Germany)), "BMI22,5");

    OVDateDisplayView view;
    EXPECT_EQ(view.bmi(), -1);
    EXPECT_EQ(view.bmiLabel()->text(), "BMI~");
    view.setBMI(24.04f);
    // One decimal is kept and a zero is dropped: 24.04 rounds to 24.0 and shows as 24, while 22.46
    // shows as 22.5.
    EXPECT_EQ(view.bmiLabel()->text(), "BMI24");
    view.setTimeDescription("morning");
    EXPECT_EQ(view.timeDescription(), "morning");
    // The time description can be read back but does not appear in the date's label.
    EXPECT_FALSE(view.dateLabel()->text().contains("morning"));
    expectColor(*view.bgColor(), QColor(31, 31, 31));
}

TEST(ColouredBGViewTest, FillsItselfOnlyWithAColour)
{
    OVColouredBGView view;
    view.resize(20, 20);
    // The black comes from the fill in Render, so it shows that the view left its pixels alone.
    EXPECT_EQ(Render(view, 2).at(10, 10), QColor(Qt::black)) << "no colour, nothing drawn";
    view.setBgColor(QColor(10, 200, 30));
    EXPECT_EQ(Render(view, 2).at(10, 10), QColor(10, 200, 30));
    // At ratio 2 the point 19.5 falls on pixel 39, the last of 40, so a fill that stops short of
    // the right or bottom edge would be seen.
    EXPECT_EQ(Render(view, 2).at(19.5, 19.5), QColor(10, 200, 30));
}

} // namespace
