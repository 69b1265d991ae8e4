#pragma once

#include "platform/store/ObjectHandle.h"

#include <QObject>
#include <QString>

namespace store {
class ObjectContext;
}

class OVUser;

// Holds the current user, whose journal every view shows and to whom every new journal record belongs, and
// remembers it across runs in the user default "OVCurrentUserId".
class OVUserManager : public QObject
{
    Q_OBJECT

public:
    static inline const QString currentUserIdKey = QStringLiteral("OVCurrentUserId");

    // Sets the current user up from the remembered id, in `context` (the application's main context).
    explicit OVUserManager(store::ObjectContext* context, QObject* parent = nullptr);
    ~OVUserManager() override;

    // The installed manager; without one, a manager on the shared store stack's main context is made on first
    // call and kept.
    static OVUserManager& sharedUserManager();
    // The manager used from now on (null: make one on the next call); gives back the previous installed one.
    static OVUserManager* install(OVUserManager* manager);

    // The user of the remembered id, else user 1, else the user with the lowest id; none only in a store without
    // users.
    void setupCurrentUser();
    OVUser* currentUser() const;
    void setCurrentUser(OVUser* user);
    // The current user's energy goal in kcal; 0 without a user or without an energy goal.
    float currentEnergyGoalValue() const;
    // Remembers the current user's id for the next run.
    void saveCurrentUser() const;

    static int numberOfUsersInContext(store::ObjectContext* context);
    // The administrator a store without users starts with: user 1 unless ids were handed out before, with an
    // empty password and the new-user defaults; recorded in the change log like every new user. The caller saves.
    static OVUser* insertAdministrator(store::ObjectContext* context);

signals:
    void currentUserChanged();
    // The current user's energy goal value may be another: there is another current user, or the goal of the
    // current one (in the manager's context) was changed.
    void currentUserEnergyGoalChanged();

private:
    store::ObjectContext* m_context;
    store::ObjectHandle m_currentUser;
};
