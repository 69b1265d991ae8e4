/*
 * Checks that the user menu mirrors the users in the store and that choosing an item changes the
 * current user. The menu is filled by the controller and rebuilt when the user list changes, when
 * a user is deleted and when the menu is about to open. The tests compare titles and check marks,
 * since together they show who is listed and who is current.
 */
#include "PreferencesFixture.h"

#include "model/OVUser.h"
#include "preferences/ui/OVPreferences.h"
#include "preferences/ui/OVUserMenuController.h"

#include <QAction>
#include <QMenu>

namespace {

class UserMenuControllerTest : public PreferencesFixture
{
protected:
    // Puts "* " before checked items and two blanks before the others, so one comparison covers
    // order, titles and check marks.
    QStringList itemsWithChecks() const
    {
        QStringList items;
        for (const QAction* item : m_menu.actions())
            items << (item->isChecked() ? "* " : "  ") + item->text();
        return items;
    }

    QAction* item(const QString& title) const
    {
        for (QAction* item : m_menu.actions()) {
            if (item->text() == title)
                return item;
        }
        return nullptr;
    }

    QMenu m_menu;
};

TEST_F(UserMenuControllerTest, ListsTheUsersAndSwitchesTheCurrentUser)
{
    m_administrator->setFirstName("Ada");
    m_administrator->setLastName("Lovelace");
    new OVUserMenuController(&m_menu, m_context, m_users.get());
    EXPECT_EQ(itemsWithChecks(), QStringList{"* Ada Lovelace"});

    // Qt reads a single ampersand in a menu text as the mark of a shortcut letter, so "Hopper &
    // Co" has to appear as "Hopper && Co" to be shown correctly.
    OVUser* grace = addUser("Grace", "Hopper & Co");
    // addUser() posts nothing, so the change is announced by hand for the menu to follow.
    OVUser::postUserListChanged();
    EXPECT_EQ(itemsWithChecks(), QStringList({"* Ada Lovelace", "  Grace Hopper && Co"}))
        << "the new user without reopening the application";

    item("Grace Hopper && Co")->trigger();
    EXPECT_EQ(m_users->currentUser(), grace);
    EXPECT_EQ(itemsWithChecks(), QStringList({"  Ada Lovelace", "* Grace Hopper && Co"}));

    item("Grace Hopper && Co")->trigger();
    EXPECT_EQ(m_users->currentUser(), grace) << "choosing the current user again keeps it";

    // The deleted user was the current one, so afterwards no item carries a check mark.
    OVUser::deleteUser(grace, m_context);
    EXPECT_EQ(itemsWithChecks(), QStringList{"  Ada Lovelace"}) << "the deleted user's item is gone";
}

TEST_F(UserMenuControllerTest, ItemOfAUserWhoIsGoneChangesOnlyTheCheckMarks)
{
    OVUserMenuController controller(&m_menu, m_context, m_users.get());
    QAction* gone = m_menu.addAction("Gone");
    gone->setCheckable(true);
    // No user in this test has the id 99, so the item stands for one who was removed while the
    // menu still listed them.
    gone->setData(99);
    controller.changeCurrentUser(gone);
    EXPECT_EQ(m_users->currentUser(), m_administrator);
    EXPECT_TRUE(gone->isChecked());
    // Opening the menu discards the stray item and restores the check mark of the administrator,
    // who stayed current throughout.
    emit m_menu.aboutToShow();
    EXPECT_EQ(m_menu.actions().size(), 1) << "rebuilt when it opens";
    EXPECT_TRUE(m_menu.actions().constFirst()->isChecked());
}

} // namespace
