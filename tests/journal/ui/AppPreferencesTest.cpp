/*
 * Starts the whole application through the fixture and checks two ways into the preferences
 * window: the menu item and the first launch. Defaults and answers are put in place before
 * launch(), since the start already acts on them. Each test then compares the displayed module
 * with the one looked up by its type.
 */
#include "AppFixture.h"

#include "platform/foundation/StringTable.h"
#include "platform/foundation/UserDefaults.h"
#include "preferences/ui/OVGeneralPreferencesModule.h"
#include "preferences/ui/OVPreferences.h"
#include "preferences/ui/OVUserPreferencesModule.h"
#include "support/QtPrinters.h"

#include <QAction>
#include <QMainWindow>
#include <QMenu>
#include <QMenuBar>

namespace {

class AppPreferencesTest : public AppFixture
{
protected:
    QAction* preferencesItem() const
    {
        // Entries of the menu bar without a submenu are passed over; a null result means that no
        // item has the localized title.
        for (QAction* menu : m_controller->mainWindow()->menuBar()->actions()) {
            if (!menu->menu())
                continue;
            for (QAction* item : menu->menu()->actions()) {
                if (item->text() == StringTable::localizedString("MainMenu_Preferences"))
                    return item;
            }
        }
        return nullptr;
    }
};

TEST_F(AppPreferencesTest, TheEditMenuOpensThePreferencesWithControlComma)
{
    // Set before the launch, so that the menu item opens the preferences and not the question of a
    // first launch, as in the next test.
    UserDefaults::standardUserDefaults().setValue(OVAppController::addressBookUserImportedKey, true);
    launch();
    QAction* item = preferencesItem();
    ASSERT_NE(item, nullptr);
    EXPECT_TRUE(item->shortcuts().contains(QKeySequence(Qt::CTRL | Qt::Key_Comma)));
    EXPECT_EQ(item->menuRole(), QAction::PreferencesRole);
    item->trigger();
    ASSERT_NE(m_controller->preferences(), nullptr);
    ASSERT_NE(m_controller->preferences()->window(), nullptr);
    EXPECT_TRUE(m_controller->preferences()->window()->isVisible());
    EXPECT_EQ(m_controller->preferences()->displayedModule(),
              m_controller->preferences()->module<OVGeneralPreferencesModule>());
}

TEST_F(AppPreferencesTest, EnteringTheFirstUsersDetailsOpensTheUsersModule)
{
    // Has to be queued before launch(), which asks while starting. Answers count the buttons from
    // 0, so 1 takes the second.
    m_presenter.queueAnswers({1});
    launch();
    ASSERT_NE(m_controller->preferences(), nullptr);
    OVPreferences& preferences = *m_controller->preferences();
    EXPECT_TRUE(preferences.window()->isVisible());
    auto* users = preferences.module<OVUserPreferencesModule>();
    EXPECT_EQ(preferences.displayedModule(), users);
    EXPECT_TRUE(preferences.toolbarItems().at(1)->isChecked());
    EXPECT_EQ(users->selectedUser(), m_controller->currentUser());
}

} // namespace
