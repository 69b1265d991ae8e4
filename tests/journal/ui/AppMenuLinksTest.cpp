/*
 * Triggers the address items of the Help menu in a launched application and checks where each
 * address ends up. Both tests run once per LinkCase: they put a known support mailbox into the
 * defaults, find the item by its localized title and trigger it. With a UrlRecorder in place the
 * exact address must be opened without an alert. Without one the open fails, and a single alert
 * must show the address.
 */
#include "AppFixture.h"

#include "journal/OVHelpLinks.h"
#include "platform/foundation/StringTable.h"
#include "platform/foundation/UserDefaults.h"
#include "support/QtPrinters.h"

#include <QAction>
#include <QMainWindow>
#include <QMenuBar>

#include <ostream>

namespace {

struct LinkCase
{
    const char* name;
    const char* menuTitleKey; // of the Help menu's item
    const char* addressKey;   // in the string table; null for the support mailbox

    friend void PrintTo(const LinkCase& testCase, std::ostream* out) { *out << testCase.name; }
};

class AppMenuLinksTest : public AppFixture, public testing::WithParamInterface<LinkCase>
{
protected:
    QAction* helpItem(const QString& title) const
    {
        // The search goes by the localized texts, so it works only on a menu bar that launch() has
        // already built. Without a match the result is null, which both tests assert against
        // before they trigger the item.
        for (QAction* menu : m_controller->mainWindow()->menuBar()->actions()) {
            if (menu->text() != StringTable::localizedString("Help"))
                continue;
            for (QAction* item : menu->menu()->actions()) {
                if (item->text() == title)
                    return item;
            }
        }
        return nullptr;
    }
};

TEST_P(AppMenuLinksTest, HelpItemsOpenTheirAddresses)
{
    launch();
    UserDefaults& defaults = UserDefaults::standardUserDefaults();
    // This reads the address the application itself registered, so it has to come after launch()
    // and before the next statement replaces the value.
    EXPECT_TRUE(defaults.stringForKey(OVHelpLinks::supportEmailAddressKey).contains('@'))
        << "the build's support address is registered";
    defaults.setValue(OVHelpLinks::supportEmailAddressKey, "help@test.example");
    const QUrl expected(GetParam().addressKey ? StringTable::localizedString(GetParam().addressKey)
                                              : QString("mailto:help@test.example"));
    if (GetParam().addressKey) {
        EXPECT_EQ(expected.scheme(), "https") << "the string table holds a web address under the key";
    }
    UrlRecorder recorder({"https", "mailto"});
    // Alerts already raised during launch are counted first, so that only those caused by the item
    // can fail the comparison at the end.
    const qsizetype launchAlerts = m_presenter.alerts().size();
    QAction* item = helpItem(StringTable::localizedString(GetParam().menuTitleKey));
    ASSERT_NE(item, nullptr);
    item->trigger();
    EXPECT_EQ(recorder.opened(), QList<QUrl>({expected}));
    EXPECT_EQ(m_presenter.alerts().size(), launchAlerts) << "an opened address needs no word";
}

// The offscreen platform has no browser and no mail program.
TEST_P(AppMenuLinksTest, AnAddressNoProgramOpensIsShownForTheUserToCopy)
{
    launch();
    UserDefaults::standardUserDefaults().setValue(OVHelpLinks::supportEmailAddressKey, "help@test.example");
    const QString expected = GetParam().addressKey ? StringTable::localizedString(GetParam().addressKey)
                                                   : QString("mailto:help@test.example");
    const qsizetype launchAlerts = m_presenter.alerts().size();
    QAction* item = helpItem(StringTable::localizedString(GetParam().menuTitleKey));
    ASSERT_NE(item, nullptr);
    item->trigger();

    // mid() drops the launch alerts: had launch raised two, the list would begin with the third.
    const QList<ScriptedPresenter::AlertCall> said = m_presenter.alerts().mid(launchAlerts);
    // The size is asserted rather than expected because first() must not be called on an empty
    // list.
    ASSERT_EQ(said.size(), 1);
    EXPECT_EQ(said.first().alert.messageText, "The address could not be opened.");
    EXPECT_TRUE(said.first().alert.informativeText.contains(expected))
        << said.first().alert.informativeText.toStdString();
}

// The case name becomes the suffix of the test name, so it must be unique in the list and hold
// only letters, digits and underscores, as GoogleTest requires.
INSTANTIATE_TEST_SUITE_P(Items, AppMenuLinksTest,
                         testing::Values(LinkCase{"Website", "MainMenu_Help_GoToWebsite",
                                                  "MainMenu_Help_GoToWebsiteURL"},
                                         LinkCase{"Manual", "MainMenu_Help_Manual", "OV_ManualURL"},
                                         LinkCase{"Feedback", "MainMenu_Help_ProvideFeedback", "Orvella_FeedbackURL"},
                                         LinkCase{"MobiqoWebsite", "MainMenu_Help_GoToMobiqoWebsite", "MobiqoURL"},
                                         LinkCase{"MobiqoManual", "MainMenu_Help_MobiqoManual", "MobiqoManualURL"},
                                         LinkCase{"ContactSupport", "MainMenu_Help_ContactSupport", nullptr}),
                         [](const testing::TestParamInfo<LinkCase>& info) { return info.param.name; });

} // namespace
