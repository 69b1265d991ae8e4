#pragma once

#include <QObject>

class OVUserManager;
class QAction;
class QMenu;

namespace store {
class ObjectContext;
}

// The Users menu: one checkable item per user of the installation, named by the user's complete name, the
// current user checked. Choosing an item makes that user current, without a password. The menu is rebuilt when
// the user list changes and every time it opens, so it always shows the users of the store.
class OVUserMenuController : public QObject
{
    Q_OBJECT

public:
    OVUserMenuController(QMenu* usersMenu, store::ObjectContext* context, OVUserManager* userManager);
    ~OVUserMenuController() override;

    QMenu* usersMenu() const { return m_usersMenu; }
    void loadUserMenuItems();
    void changeCurrentUser(QAction* item);

private:
    QMenu* m_usersMenu;
    store::ObjectContext* m_context;
    OVUserManager* m_userManager;
};
