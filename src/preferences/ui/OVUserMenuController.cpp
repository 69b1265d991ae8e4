/*
 * Fills a menu with the users of the store and makes the chosen one current through the user
 * manager. The items hold the user's ID, not a pointer, and the user is looked up when an item is
 * chosen, so one deleted since is logged and the current user stays.
 */
#include "preferences/ui/OVUserMenuController.h"

#include "model/OVUser.h"
#include "model/OVUserManager.h"
#include "platform/foundation/Log.h"
#include "platform/foundation/NotificationCenter.h"
#include "platform/ui/ControlTitle.h"
#include "platform/ui/Icons.h"

#include <QAction>
#include <QMenu>

OVUserMenuController::OVUserMenuController(QMenu* usersMenu, store::ObjectContext* context, OVUserManager* userManager)
    : QObject(usersMenu)
    , m_usersMenu(usersMenu)
    , m_context(context)
    , m_userManager(userManager)
{
    loadUserMenuItems();
    NotificationCenter::defaultCenter().addObserver(OVUser::userListChangedNotification, this,
                                                    [this](const Notification&) { loadUserMenuItems(); });
    connect(m_usersMenu, &QMenu::aboutToShow, this, &OVUserMenuController::loadUserMenuItems);
}

OVUserMenuController::~OVUserMenuController()
{
    // The registered callback captures `this`, so it must be gone before the controller is.
    NotificationCenter::defaultCenter().removeObserver(this);
}

void OVUserMenuController::loadUserMenuItems()
{
    // Clearing deletes the old items, and their connections go with them.
    m_usersMenu->clear();
    const OVUser* currentUser = m_userManager->currentUser();
    for (const OVUser* user : OVUser::getAllUsers(m_context)) {
        QAction* item = m_usersMenu->addAction(Icons::named(QStringLiteral("system-users")),
                                               ControlTitle::fromText(user->completeName()));
        item->setData(user->userId());
        item->setCheckable(true);
        item->setChecked(user == currentUser);
        connect(item, &QAction::triggered, this, [this, item] { changeCurrentUser(item); });
    }
}

void OVUserMenuController::changeCurrentUser(QAction* item)
{
    Log::debug(lcPreferences, QStringLiteral("user changed to %1").arg(item->text()));
    // The items form no exclusive group, and Qt toggles a chosen item by itself. Choosing the
    // current user again would uncheck it, so each check mark is set anew.
    for (QAction* other : m_usersMenu->actions())
        other->setChecked(other == item);
    const qint64 userId = item->data().toLongLong();
    if (OVUser* user = OVUser::findUserWithId(userId, m_context))
        m_userManager->setCurrentUser(user);
    else
        Log::warning(lcPreferences, QStringLiteral("cannot find the user with the ID %1").arg(userId));
}
