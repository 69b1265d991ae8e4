/*
 * Tests two custom-drawn buttons by sending them mouse events and by rendering them into images
 * whose pixels are inspected. The image button is driven through a table of presses that separates
 * the state shown while the mouse is held from the state kept after the release, and counts the
 * clicked signals. Its drawing is checked for placement and sharpness at device pixel ratios 1 and
 * 2. The text button is checked for its caption colour at rest and while held. The pixel checks
 * rely on render() painting over black, where partly covered edge pixels come out darker than the
 * full colour.
 */
#include "journal/ui/OVImageButton.h"
#include "journal/ui/OVTextButton.h"

#include <gtest/gtest.h>

#include <QImage>
#include <QMouseEvent>
#include <QSignalSpy>

#include <algorithm>
#include <ostream>

namespace {

// A mouse event sent straight to the widget, at a position in its own coordinates.
void send(QWidget& widget, QEvent::Type type, QPointF position)
{
    // Qt's buttons() tells what is down after the event, so the left button is missing from it on
    // a release and present on a press or a move.
    const Qt::MouseButtons held = type == QEvent::MouseButtonRelease ? Qt::NoButton : Qt::LeftButton;
    QMouseEvent event(type, position, widget.mapToGlobal(position), Qt::LeftButton, held, Qt::NoModifier);
    QCoreApplication::sendEvent(&widget, &event);
}

QImage render(QWidget& widget, qreal ratio)
{
    // The image has ratio times as many pixels each way, while the device pixel ratio lets the
    // widget go on drawing in its own points.
    QImage image(widget.size() * ratio, QImage::Format_ARGB32_Premultiplied);
    image.setDevicePixelRatio(ratio);
    image.fill(Qt::black);
    // DrawChildren without DrawWindowBackground keeps the widget's background from being painted,
    // so the black fill stays wherever the button draws nothing.
    widget.render(&image, QPoint(), QRegion(), QWidget::DrawChildren);
    return image;
}

// The buttons in the press tests are 40 x 30, so x = 10 lies within them and x = 200 far to the
// right.
const QPointF inside(10, 10);
const QPointF outside(200, 10);

// One press, optional moves, one release; what the button's state and action are afterwards.
struct PressCase
{
    // Also becomes the test's name in the suite, so it has to be unique and made of letters and
    // digits.
    const char* name;
    int style;
    int initialState;
    QList<QPointF> movesWhileHeld;
    QPointF release;
    int displayedWhileHeld; // the state drawn just before the release
    int finalState;
    int actions;
    friend void PrintTo(const PressCase& testCase, std::ostream* out) { *out << testCase.name; }
};

class ImageButtonPressTest : public testing::TestWithParam<PressCase>
{};

// displayedState() is a preview that follows the mouse while it is held, and state() is what
// remains after the release. Reading the first before the release and both after it shows that the
// preview was either taken over or dropped.
TEST_P(ImageButtonPressTest, StateAndActionChangeTogetherOnlyOnAReleaseInside)
{
    const PressCase& testCase = GetParam();
    OVImageButton button;
    button.resize(40, 30);
    button.setButtonStyle(testCase.style);
    button.setState(testCase.initialState);
    // The spy has to be connected before the press, because the push style already sends its
    // signal there.
    QSignalSpy actions(&button, &OVImageButton::clicked);

    send(button, QEvent::MouseButtonPress, inside);
    for (const QPointF& move : testCase.movesWhileHeld)
        send(button, QEvent::MouseMove, move);
    EXPECT_EQ(button.displayedState(), testCase.displayedWhileHeld);
    send(button, QEvent::MouseButtonRelease, testCase.release);

    EXPECT_EQ(button.state(), testCase.finalState);
    EXPECT_EQ(button.displayedState(), testCase.finalState);
    EXPECT_EQ(actions.count(), testCase.actions);
}

constexpr int toggle = OVImageButton::OVImageButtonToggleStyle;
constexpr int radio = OVImageButton::OVImageButtonRadioStyle;
constexpr int push = OVImageButton::OVImageButtonPushStyle;

// The rows where the two states differ tell the most. In ToggleReleasedOutsideWithoutAMove a
// button at 1 shows 0 while held, and the release at x = 200 brings back 1 without an action,
// although no move announced that the mouse had left. The push rows keep their state but act once
// wherever the release falls.
INSTANTIATE_TEST_SUITE_P(
    Presses, ImageButtonPressTest,
    testing::Values(PressCase{"ToggleReleasedInsideSwitchesOn", toggle, 0, {}, inside, 1, 1, 1},
                    PressCase{"ToggleReleasedInsideSwitchesOff", toggle, 1, {}, inside, 0, 0, 1},
                    PressCase{"ToggleReleasedOutsideChangesNothing", toggle, 0, {outside}, outside, 0, 0, 0},
                    PressCase{"ToggleReleasedOutsideWithoutAMove", toggle, 1, {}, outside, 0, 1, 0},
                    PressCase{"ToggleBackInsideBeforeTheRelease", toggle, 0, {outside, inside}, inside, 1, 1, 1},
                    PressCase{"RadioSwitchesOn", radio, 0, {}, inside, 1, 1, 1},
                    PressCase{"RadioAlreadyOnStaysOn", radio, 1, {}, inside, 1, 1, 1},
                    PressCase{"RadioReleasedOutsideStaysOff", radio, 0, {outside}, outside, 0, 0, 0},
                    PressCase{"PushActsAtThePressEvenReleasedOutside", push, 0, {outside}, outside, 0, 0, 1},
                    PressCase{"PushKeepsItsState", push, 1, {}, inside, 1, 1, 1},
                    PressCase{"AnotherStyleOnlyActs", 0, 0, {}, inside, 0, 0, 1},
                    PressCase{"AnotherStyleReleasedOutside", 0, 0, {}, outside, 0, 0, 0}),
    [](const testing::TestParamInfo<PressCase>& info) { return info.param.name; });

// The table counts actions only after the release, so it cannot tell when the signal came. Here
// the count is read between the two events as well.
TEST(ImageButtonTest, APushButtonActsAtThePressBeforeAnyRelease)
{
    OVImageButton button;
    button.resize(40, 30);
    button.setButtonStyle(push);
    QSignalSpy actions(&button, &OVImageButton::clicked);
    send(button, QEvent::MouseButtonPress, inside);
    EXPECT_EQ(actions.count(), 1);
    send(button, QEvent::MouseButtonRelease, inside);
    EXPECT_EQ(actions.count(), 1) << "the release sends nothing more";
}

TEST(ImageButtonTest, AToggleClickedTwiceShowsTheDefaultImageAgain)
{
    OVImageButton button;
    button.resize(40, 30);
    button.setButtonStyle(toggle);
    for (int click = 0; click < 2; ++click) {
        send(button, QEvent::MouseButtonPress, inside);
        send(button, QEvent::MouseButtonRelease, inside);
    }
    // The clicks take the state from 0 to 1 and back to 0.
    EXPECT_EQ(button.state(), 0);
}

class ImageButtonDrawingTest : public testing::TestWithParam<qreal>
{};

// The arrows of the week strip: 14 x 20 points, a chevron with a 3-point stroke.
TEST_P(ImageButtonDrawingTest, DrawsTheImageOfItsStateCentredAtItsNaturalSize)
{
    const qreal ratio = GetParam();
    OVImageButton left;
    left.resize(30, 30);
    left.setDefaultImage(SvgImage::named("arrow_left"));
    left.setAltImage(SvgImage::named("arrow_right"));
    ASSERT_EQ(left.defaultImage().size(), QSizeF(14, 20));
    OVImageButton right;
    right.resize(30, 30);
    right.setDefaultImage(SvgImage::named("arrow_right"));

    // Taken in state 0 and kept, since setState(1) below changes what the same button renders.
    const QImage leftImage = render(left, ratio);
    ASSERT_EQ(leftImage.size(), QSize(30, 30) * ratio);
    left.setState(1);
    // The second button has the right arrow as its default image, so equal pixels show that the
    // alternate image is drawn at the same place and size as a default one.
    EXPECT_EQ(render(left, ratio), render(right, ratio)) << "state 1 shows the alternate image";
    EXPECT_NE(render(left, ratio), leftImage);

    // Nothing outside the centred 14 x 20 points.
    for (int y = 0; y < leftImage.height(); ++y) {
        for (int x = 0; x < leftImage.width(); ++x) {
            // Pixels are turned back into points: at ratio 2, pixel 16 is point 8.
            const QPointF point(x / ratio, y / ratio);
            if (leftImage.pixelColor(x, y) != QColor(Qt::black)) {
                // The free space is halved on each side: (30 - 14) / 2 = 8 from the left and (30 -
                // 20) / 2 = 5 from the top.
                EXPECT_TRUE(QRectF(8, 5, 14, 20).contains(point)) << point.x() << "," << point.y();
            }
        }
    }
}

// The pixels in the stroke's colour at full strength.
int fullStrokePixels(const QImage& image)
{
    // An edge pixel blends the stroke with the black behind it and falls below 0x33, so only fully
    // covered pixels are counted.
    int count = 0;
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x)
            count += qGray(image.pixel(x, y)) == 0x33 ? 1 : 0;
    return count;
}

// A plain test without the ratio parameter, because it compares both ratios with each other.
TEST(ImageButtonDrawingTest, StaysCrispAtADevicePixelRatioOf2)
{
    OVImageButton button;
    button.resize(30, 30);
    button.setDefaultImage(SvgImage::named("arrow_left"));
    const int atRatio1 = fullStrokePixels(render(button, 1));
    const int atRatio2 = fullStrokePixels(render(button, 2));
    // Makes sure that a real stroke was drawn before the two counts are compared.
    ASSERT_GT(atRatio1, 20);
    // An image drawn at 1 and enlarged would have exactly four times as many; drawn at the device's pixels its
    // edges are sharper, so more of its pixels are fully covered.
    EXPECT_GT(atRatio2, 4 * atRatio1);
}

INSTANTIATE_TEST_SUITE_P(Ratios, ImageButtonDrawingTest, testing::Values(1.0, 2.0),
                         [](const auto& info) { return info.param > 1 ? "AtRatio2" : "AtRatio1"; });

// Gives the caption's colour as a grey level: glyph edges blend with the black behind them and are
// darker, so the maximum comes from pixels the text covers fully.
int brightestGrey(const QImage& image)
{
    int brightest = 0;
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x)
            brightest = std::max(brightest, qGray(image.pixel(x, y)));
    return brightest;
}

TEST(TextButtonTest, TheCaptionTurnsGreyWhileHeldAndTheActionFollowsOnlyAReleaseInside)
{
    OVTextButton button;
    button.setText("Today");
    button.setFontSize(14);
    button.resize(button.sizeHint());
    QSignalSpy actions(&button, &QPushButton::clicked);
    EXPECT_EQ(button.textFont().pixelSize(), 14);
    EXPECT_TRUE(button.textFont().bold());
    EXPECT_EQ(brightestGrey(render(button, 1)), 255) << "white at rest";

    // The button has the size of its own hint, which depends on the font, so the point is worked
    // out and not fixed.
    const QPointF middle(button.width() / 2.0, button.height() / 2.0);
    send(button, QEvent::MouseButtonPress, middle);
    EXPECT_TRUE(button.isClicked());
    EXPECT_EQ(button.textColor(), QColor::fromRgbF(0.572f, 0.572f, 0.572f));
    // 0.572 of 255 is 145.9, hence 146. The tolerance of 2 leaves room for rounding while the text
    // is blended.
    EXPECT_NEAR(brightestGrey(render(button, 2)), 146, 2) << "grey while held";
    send(button, QEvent::MouseButtonRelease, middle);
    EXPECT_FALSE(button.isClicked());
    EXPECT_EQ(actions.count(), 1);
    EXPECT_EQ(brightestGrey(render(button, 2)), 255) << "white again afterwards";

    send(button, QEvent::MouseButtonPress, middle);
    // 50 points past the right edge with the button still down. isClicked() means held, so it must
    // stay true here and change only at the release.
    send(button, QEvent::MouseMove, QPointF(button.width() + 50, middle.y()));
    EXPECT_TRUE(button.isClicked()) << "still held outside";
    send(button, QEvent::MouseButtonRelease, QPointF(button.width() + 50, middle.y()));
    EXPECT_FALSE(button.isClicked());
    // The spy still holds the signal of the first click, so 1 means that this second press added
    // none.
    EXPECT_EQ(actions.count(), 1) << "released outside: no action";
}

} // namespace
