/*
 * Exercises the preferences window as a whole: its toolbar, the cross-fade between modules,
 * closing and reopening, and when modules store and announce changes. Geometry is compared only
 * after a fade has ended, because the window is still changing until then. Two kinds of effect are
 * kept apart: values written to the user defaults at once, and the user data notification that
 * follows on Apply or on closing. That notification is recorded in m_posted once a test has called
 * observeUserDataChanges().
 */
#include "PreferencesFixture.h"

#include "model/OVSharedCalendar.h"
#include "model/OVUser.h"
#include "platform/foundation/NotificationCenter.h"
#include "platform/foundation/UserDefaults.h"
#include "preferences/ui/OVDimensionsPreferencesModule.h"
#include "preferences/ui/OVGeneralPreferencesModule.h"
#include "preferences/ui/OVPreferences.h"
#include "preferences/ui/OVUserPreferencesModule.h"
#include "support/QtPrinters.h"

#include <QAction>
#include <QButtonGroup>
#include <QCheckBox>
#include <QComboBox>
#include <QMainWindow>
#include <QPushButton>
#include <QSignalSpy>
#include <QTest>
#include <QToolBar>

namespace {

using Option = OVBodyComponentChoice::Option;

class PreferencesWindowTest : public PreferencesFixture
{
protected:
    // Keeps processing events until the fade is over, for at most 2000 ms. A timeout fails the
    // test but leaves only this helper, so the statements after the call still run.
    void waitForTheCrossFade()
    {
        ASSERT_TRUE(QTest::qWaitFor([this] { return !preferences().isAnimating(); }, 2000));
    }

    QStringList postedUserDataChanges() { return m_posted; }

    // Called by the tests at a chosen moment, so that posts from earlier steps stay out of
    // m_posted.
    void observeUserDataChanges()
    {
        NotificationCenter::defaultCenter().addObserver(OVUser::userDataChangedNotification, &m_observer,
                                                        [this](const Notification& n) { m_posted << n.name; });
    }

    QObject m_observer;
    QStringList m_posted;
};

TEST_F(PreferencesWindowTest, OpensOnTheGeneralModuleAndKeepsTheTopLeftCornerWhenSwitching)
{
    OVPreferences& window = preferences();
    window.showPreferencesPanel();
    ASSERT_NE(window.window(), nullptr);
    const QList<QAction*> items = window.toolbarItems();
    ASSERT_EQ(items.size(), static_cast<qsizetype>(window.modules().size())) << "one toolbar item per module";
    EXPECT_TRUE(items.at(0)->isChecked());
    EXPECT_EQ(items.at(0)->objectName(), "0");
    // Rules out null first; otherwise the comparison below would also hold if both sides were
    // null.
    EXPECT_NE(window.displayedModule(), nullptr);
    EXPECT_EQ(window.displayedModule(), window.module<OVGeneralPreferencesModule>());
    EXPECT_EQ(window.window()->windowTitle(), "General");
    waitForTheCrossFade();
    // Taken after the fade, when the window has settled, as the reference for the position after
    // the switch.
    const QPoint topLeft = window.window()->geometry().topLeft();

    items.at(1)->trigger();
    // The title changes with the click itself, before the fade has run.
    EXPECT_EQ(window.window()->windowTitle(), "Users");
    waitForTheCrossFade();
    QWidget* usersView = window.module<OVUserPreferencesModule>()->preferencesView();
    EXPECT_EQ(window.displayedModule(), window.module<OVUserPreferencesModule>());
    EXPECT_EQ(window.window()->geometry().topLeft(), topLeft);
    EXPECT_EQ(window.window()->width(), usersView->width());
    // The window is exactly as high as the toolbar and the view together; a view of 400 pixels
    // under a toolbar of 60 would need 460. Since the top left corner stays put, the window grows
    // or shrinks to the right and downwards.
    EXPECT_EQ(window.window()->geometry().height(),
              usersView->height() + window.window()->findChild<QToolBar*>()->sizeHint().height());
    EXPECT_EQ(usersView->graphicsEffect(), nullptr) << "the fade ends fully opaque, without its effect";
    EXPECT_EQ(window.module<OVGeneralPreferencesModule>()->preferencesView()->parent(), nullptr)
        << "the view faded out left the window";
}

TEST_F(PreferencesWindowTest, CtrlWClosesTheWindow)
{
    OVPreferences& window = preferences();
    window.showPreferencesPanel();
    waitForTheCrossFade();
    // QKeySequence::Close stands for the platform's own shortcuts for closing, so the test follows
    // the desktop's key binding.
    QTest::keySequence(window.window(), QKeySequence::Close);
    EXPECT_FALSE(window.window()->isVisible());
}

TEST_F(PreferencesWindowTest, ReopeningShowsTheSameModuleAgainAndRefreshesIt)
{
    OVPreferences& window = preferences();
    window.showPreferencesPanel();
    waitForTheCrossFade();
    auto* general = window.module<OVGeneralPreferencesModule>();
    // setCurrentIndex() does not emit activated(), which Qt reserves for a choice made by the
    // user, so the signal is emitted by hand. Index 1 is stored as weekday 2, one more than the
    // index.
    general->firstWeekdayPopUpButton()->setCurrentIndex(1);
    emit general->firstWeekdayPopUpButton()->activated(1);
    EXPECT_EQ(UserDefaults::standardUserDefaults().integerForKey(OVGeneralPreferencesModule::firstWeekdayKey), 2);
    // A newly made calendar already starts on the chosen day, so the setting reaches beyond this
    // module.
    EXPECT_EQ(OVCalendar().firstWeekday(), 2);

    window.hidePreferencesPanel();
    // Weekday 1 belongs to index 0. The change is made while the window is hidden, so the popup
    // can only show it if the module reads the value again on display.
    OVCalendar().setFirstWeekday(1);
    // A marker: switching modules sets the title, so a title that survives the reopening proves
    // that no switch took place.
    window.window()->setWindowTitle(QStringLiteral("changed elsewhere"));
    window.showPreferencesPanel();
    EXPECT_EQ(general->firstWeekdayPopUpButton()->currentIndex(), 0) << "willBeDisplayed ran again";
    EXPECT_EQ(window.window()->windowTitle(), "changed elsewhere") << "the same module is not switched to";
    EXPECT_FALSE(window.isAnimating());
    EXPECT_EQ(general->firstWeekdayPopUpButton()->count(), 2);

    general->automaticUpdatesCheckBox()->click();
    // Compared with the check box instead of a fixed value, so the test holds whichever state the
    // box starts in.
    EXPECT_EQ(OVGeneralPreferencesModule::automaticallyChecksForUpdates(),
              general->automaticUpdatesCheckBox()->isChecked());
}

TEST_F(PreferencesWindowTest, DimensionChoicesAreStoredAtOnceAndCommittedOnceAtClose)
{
    observeUserDataChanges();
    OVPreferences& window = preferences();
    auto* dimensions = window.module<OVDimensionsPreferencesModule>();
    window.selectPreferenceModule(dimensions);
    // Closing is a moment at which changes are committed, so a close without any change must stay
    // silent.
    window.window()->close();
    EXPECT_TRUE(m_posted.isEmpty()) << "nothing to commit";

    UserDefaults& defaults = UserDefaults::standardUserDefaults();
    // Written behind the module's back while the window is closed, so the boxes can only be right
    // if the module reads the defaults again on display.
    defaults.setValue(OVBodyComponentChoice::keyFor(Option::Water), true);
    defaults.setValue(OVBodyComponentChoice::keyFor(Option::Muscle), true);
    window.showPreferencesPanel();
    window.selectPreferenceModule(dimensions);
    ASSERT_TRUE(dimensions->checkBox(Option::Water)->isChecked());
    // Values that were merely loaded do not count as changes, so there is nothing to apply yet.
    EXPECT_FALSE(dimensions->commitChangesButton()->isEnabled());

    // Lean mass excludes water and muscle. Checking it clears both boxes and their stored values
    // at once, without waiting for Apply.
    dimensions->checkBox(Option::LeanMass)->click();
    EXPECT_FALSE(dimensions->checkBox(Option::Water)->isChecked());
    EXPECT_FALSE(dimensions->checkBox(Option::Muscle)->isChecked());
    EXPECT_FALSE(defaults.boolForKey(OVBodyComponentChoice::keyFor(Option::Water)));
    EXPECT_TRUE(defaults.boolForKey(OVBodyComponentChoice::keyFor(Option::LeanMass)));
    dimensions->checkBox(Option::AutomaticUpdate)->click();
    // This second click unchecks lean mass again, and the automatic update that was just switched
    // on goes off with it, in the box as well as in the defaults.
    dimensions->checkBox(Option::LeanMass)->click();
    EXPECT_FALSE(dimensions->checkBox(Option::AutomaticUpdate)->isChecked());
    EXPECT_FALSE(defaults.boolForKey(OVBodyComponentChoice::keyFor(Option::AutomaticUpdate)));
    EXPECT_TRUE(dimensions->commitChangesButton()->isEnabled());

    window.window()->close();
    // Three clicks changed several values, yet closing posts just once. Comparing the whole list
    // checks the number of posts and the name together.
    EXPECT_EQ(m_posted, QStringList{OVUser::userDataChangedNotification});
    EXPECT_FALSE(dimensions->commitButtonEnabled());
}

TEST_F(PreferencesWindowTest, ChoosingTheSameUnitAgainEnablesApplyButStoresNothing)
{
    OVPreferences& window = preferences();
    auto* dimensions = window.module<OVDimensionsPreferencesModule>();
    window.selectPreferenceModule(dimensions);
    // The spy starts after the module is shown, so writes made during display are not counted.
    QSignalSpy writes(&UserDefaults::standardUserDefaults(), &UserDefaults::changed);
    // The fixture registers unit 0, so this button is already the chosen one. The click enables
    // Apply but leads to no write.
    dimensions->unitMatrix()->button(0)->click();
    EXPECT_EQ(writes.count(), 0);
    EXPECT_TRUE(dimensions->commitChangesButton()->isEnabled());

    dimensions->unitMatrix()->button(1)->click();
    ASSERT_EQ(writes.count(), 1);
    EXPECT_EQ(UserDefaults::standardUserDefaults().integerForKey(OVDimensionsPreferencesModule::weightUnitKey), 1);
    // Observation starts only now, so the one post counted below belongs to the click on Apply.
    observeUserDataChanges();
    dimensions->commitChangesButton()->click();
    EXPECT_EQ(m_posted.size(), 1);
    EXPECT_FALSE(dimensions->commitChangesButton()->isEnabled());
}

} // namespace
