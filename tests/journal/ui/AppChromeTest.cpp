/*
 * Launches the whole application through the fixture and checks what surrounds the journal: where
 * the two bubbles lie, how they are put away, and that menus and buttons show something readable.
 * The helpers turn widgets into rectangles in window coordinates and icons into images, so the
 * tests compare geometry and rendered pixels. The bubble pointers are asked from the controller
 * again after a dismissal, and pending deletions are carried out first, because a dismissed bubble
 * is expected to read as null.
 */
#include "AppFixture.h"

#include "journal/OVFirstRunTips.h"
#include "journal/OVJournalOutlineModel.h"
#include "journal/ui/OVConsumedFoodsTableOutlineView.h"
#include "journal/ui/OVFoodActionsBar.h"
#include "journal/ui/OVFoodsSearchField.h"
#include "journal/ui/OVJournalController.h"
#include "platform/foundation/UserDefaults.h"
#include "platform/ui/AttachedPopover.h"
#include "support/QtPrinters.h"

#include <QAbstractButton>
#include <QAction>
#include <QHeaderView>
#include <QImage>
#include <QMainWindow>
#include <QMenu>
#include <QMenuBar>
#include <QTest>

#include <algorithm>
#include <ostream>

namespace {

// The journal's Energy, Amount and Portion columns, from their header down to the journal's bottom edge, in the
// window's coordinates.
QRect journalNumbers(OVAppController& controller)
{
    const OVConsumedFoodsTableOutlineView* outline = controller.journalController()->outlineView();
    const QHeaderView* header = outline->header();
    // Starts as a null rectangle, which a union ignores, so the result runs from the leftmost to
    // the rightmost of the three columns whatever their order.
    QRect sections;
    for (const int column : {OVJournalOutlineModel::EnergyColumn, OVJournalOutlineModel::AmountColumn,
                             OVJournalOutlineModel::PortionColumn})
        sections |= QRect(header->sectionViewportPosition(column), 0, header->sectionSize(column), header->height());
    QWidget* window = controller.mainWindow();
    // Section positions are relative to the header's viewport, so the mapping has to start from
    // there and not from the outline.
    const QPoint topLeft = header->viewport()->mapTo(window, sections.topLeft());
    const int bottom = outline->mapTo(window, QPoint(0, outline->height() - 1)).y();
    // Both corners belong to a QRect built this way, hence the 1 taken off: a left edge of 100 and
    // a width of 150 give a right edge of 249.
    return {topLeft, QPoint(topLeft.x() + sections.width() - 1, bottom)};
}

std::string describe(const QRect& rect)
{
    return QStringLiteral("%1,%2 %3x%4").arg(rect.x()).arg(rect.y()).arg(rect.width()).arg(rect.height()).toStdString();
}

QList<AttachedPopover*> popovers(const OVAppController& controller)
{
    // Asked anew on each call; an entry is null once its bubble is gone, so callers check before
    // use.
    return {controller.addFoodsHelpBubble(), controller.mobiqoAdWindow()};
}

// Drawn at 16 pixels, and at twice as many for a display with a device pixel ratio of 2: not blank at either.
bool isDrawn(const QIcon& icon)
{
    for (const qreal ratio : {1.0, 2.0}) {
        // The image is measured in device pixels: 16 wide at ratio 1 and 32 at ratio 2. An icon
        // that can supply no more than 16 pixels fails at the second ratio, and a null icon at the
        // first.
        const QImage image = icon.pixmap(QSize(16, 16), ratio).toImage();
        if (image.isNull() || image.width() != qRound(16 * ratio))
            return false;
        // One pixel that is not fully transparent is enough, and both loops stop there. An image
        // of the right size that is wholly transparent still fails.
        bool painted = false;
        for (int y = 0; y < image.height() && !painted; ++y) {
            for (int x = 0; x < image.width() && !painted; ++x)
                painted = qAlpha(image.pixel(x, y)) > 0;
        }
        if (!painted)
            return false;
    }
    return true;
}

class PopoverPlacementTest : public AppFixture, public testing::WithParamInterface<int>
{};

// The first start shows both bubbles; wherever they lie, the journal's numbers show through untouched.
TEST_P(PopoverPlacementTest, NeitherBubbleCoversTheJournalsNumbers)
{
    OVAppController& controller = launch();
    QMainWindow* window = controller.mainWindow();
    window->resize(GetParam(), 700);
    // Lets the layout and whatever follows the resize settle before positions are read.
    QCoreApplication::processEvents();
    const QRect numbers = journalNumbers(controller);
    // The pixel comparison below copies this rectangle out of a picture of the window; parts
    // outside it would be filled with the same blank pixels in both copies and prove nothing.
    ASSERT_TRUE(window->rect().contains(numbers)) << describe(numbers);
    ASSERT_GT(numbers.width(), 0);

    for (const AttachedPopover* popover : popovers(controller)) {
        ASSERT_NE(popover, nullptr);
        ASSERT_TRUE(popover->isVisible());
        EXPECT_FALSE(popover->coveredArea().intersects(numbers)) << describe(popover->geometry());
        EXPECT_TRUE(window->rect().contains(popover->geometry())) << describe(popover->geometry());
    }
    // Grabbing the window renders its child widgets too, so the two pictures differ by what the
    // bubbles paint.
    const QImage withBubbles = window->grab().toImage();
    for (AttachedPopover* popover : popovers(controller))
        popover->hide();
    const QImage withoutBubbles = window->grab().toImage();
    // Gives the next check its meaning: bubbles that painted nothing at all would also leave the
    // numbers untouched.
    EXPECT_NE(withBubbles, withoutBubbles) << "the bubbles are drawn";
    EXPECT_EQ(withBubbles.copy(numbers), withoutBubbles.copy(numbers)) << "nothing of them is drawn over the numbers";
}

INSTANTIATE_TEST_SUITE_P(WindowWidths, PopoverPlacementTest, testing::Values(1000, 1400),
                         [](const testing::TestParamInfo<int>& info) { return std::to_string(info.param) + "Pixels"; });

enum class Bubble
{
    Help,
    Advertisement
};

enum class Way
{
    CloseButton,
    Escape,
    ClickElsewhere
};

struct DismissalCase
{
    const char* name;
    Bubble bubble;
    Way way;

    // Google Test finds this by argument-dependent lookup and prints the case's name in messages
    // instead of the struct's raw bytes.
    friend void PrintTo(const DismissalCase& testCase, std::ostream* out) { *out << testCase.name; }
};

class PopoverDismissalTest : public AppFixture, public testing::WithParamInterface<DismissalCase>
{
protected:
    AttachedPopover* bubble(Bubble which) const
    {
        // Goes through the controller rather than keeping a pointer, so the same call can tell
        // after the dismissal that the bubble no longer exists.
        return which == Bubble::Help ? m_controller->addFoodsHelpBubble() : m_controller->mobiqoAdWindow();
    }
};

TEST_P(PopoverDismissalTest, TheUserPutsABubbleAwayWithoutChangingHowOftenItShows)
{
    const DismissalCase& testCase = GetParam();
    launch();
    // Out of the way (a click on its close button would also be a click elsewhere for this one).
    bubble(testCase.bubble == Bubble::Help ? Bubble::Advertisement : Bubble::Help)->hide();
    AttachedPopover* shown = bubble(testCase.bubble);
    ASSERT_NE(shown, nullptr);
    EXPECT_TRUE(shown->closeButton()->text().isEmpty());
    EXPECT_TRUE(isDrawn(shown->closeButton()->icon())) << "the close button is a drawn icon";

    switch (testCase.way) {
    case Way::CloseButton:
        QTest::mouseClick(shown->closeButton(), Qt::LeftButton);
        break;
    case Way::Escape:
        // The key goes to the search field, as while the user is typing there, and not to the
        // bubble itself.
        QTest::keyClick(m_controller->searchField(), Qt::Key_Escape);
        break;
    case Way::ClickElsewhere:
        QTest::mouseClick(m_controller->journalController()->outlineView()->viewport(), Qt::LeftButton, {},
                          QPoint(5, 5));
        break;
    }
    // Carries out pending deleteLater() calls now, as no event loop runs in the test body to do
    // so. The bubble may be destroyed here, so `shown` must not be used below.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);

    EXPECT_EQ(bubble(testCase.bubble), nullptr);
    const UserDefaults& defaults = UserDefaults::standardUserDefaults();
    // The launch showed both bubbles, so both counters stand at 1, including that of the bubble
    // hidden by hand. Putting one away must neither raise nor reset them.
    EXPECT_EQ(defaults.integerForKey(OVFirstRunTips::advancedSearchDisplayedKey), 1);
    EXPECT_EQ(defaults.integerForKey(OVFirstRunTips::advertisementShownKey), 1);
}

INSTANTIATE_TEST_SUITE_P(
    Ways, PopoverDismissalTest,
    testing::Values(DismissalCase{"HelpByItsCloseButton", Bubble::Help, Way::CloseButton},
                    DismissalCase{"HelpByEscape", Bubble::Help, Way::Escape},
                    DismissalCase{"HelpByAClickElsewhere", Bubble::Help, Way::ClickElsewhere},
                    DismissalCase{"AdvertisementByItsCloseButton", Bubble::Advertisement, Way::CloseButton},
                    DismissalCase{"AdvertisementByEscape", Bubble::Advertisement, Way::Escape},
                    DismissalCase{"AdvertisementByAClickElsewhere", Bubble::Advertisement, Way::ClickElsewhere}),
    [](const testing::TestParamInfo<DismissalCase>& info) { return info.param.name; });

// With both bubbles open, the first Escape must take the advertisement and leave the help bubble;
// the second takes the help bubble.
TEST_F(AppFixture, EscapePutsTheNewestBubbleAwayFirst)
{
    OVAppController& controller = launch();
    QTest::keyClick(controller.searchField(), Qt::Key_Escape);
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_EQ(controller.mobiqoAdWindow(), nullptr);
    ASSERT_NE(controller.addFoodsHelpBubble(), nullptr);
    QTest::keyClick(controller.searchField(), Qt::Key_Escape);
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_EQ(controller.addFoodsHelpBubble(), nullptr);
}

// A symbol such as "+" or "Σ" may be missing from the user's font; what has no word to show draws its icon.
TEST_F(AppFixture, EveryMenuItemAndButtonShowsADrawnIconOrWords)
{
    OVAppController& controller = launch();
    QMainWindow* window = controller.mainWindow();
    for (const QAction* menu : window->menuBar()->actions()) {
        for (const QAction* item : menu->menu()->actions()) {
            // Separators have neither icon nor words. Items inside submenus are not visited.
            if (!item->isSeparator()) {
                EXPECT_TRUE(isDrawn(item->icon())) << item->text().toStdString();
            }
        }
    }
    for (int tag = 0; tag < OVFoodActionsBar::SegmentCount; ++tag) {
        const QAbstractButton* segment = controller.foodActionsBar()->segment(tag);
        EXPECT_TRUE(isDrawn(segment->icon())) << "segment " << tag;
        EXPECT_TRUE(segment->text().isEmpty()) << "segment " << tag;
        // Without text, the tool tip is the one place where the segment is named in words.
        EXPECT_FALSE(segment->toolTip().isEmpty()) << "segment " << tag;
    }
    const QList<QAbstractButton*> buttons = window->findChildren<QAbstractButton*>();
    ASSERT_FALSE(buttons.isEmpty());
    for (const QAbstractButton* button : buttons) {
        // Asks whether the button would show if the window did, which leaves out buttons that are
        // hidden themselves or lie in a hidden parent.
        if (!button->isVisibleTo(window))
            continue;
        // A QAction derives its icon text by dropping the mnemonic's ampersand and trailing dots,
        // so "&Add..." becomes "Add" and an ampersand is not taken for a symbol on display.
        const QString shown = QAction(button->text()).iconText();
        const bool hasWords = std::any_of(shown.cbegin(), shown.cend(), [](QChar c) { return c.isLetter(); });
        // A text such as "+" fails here, being neither empty nor containing a letter. An empty
        // text passes but then needs a drawn icon below.
        EXPECT_TRUE(shown.isEmpty() || hasWords) << shown.toStdString();
        if (!hasWords) {
            EXPECT_TRUE(isDrawn(button->icon())) << button->toolTip().toStdString();
        }
    }
    EXPECT_TRUE(isDrawn(window->windowIcon()));
}

} // namespace
