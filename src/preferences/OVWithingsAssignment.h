#pragma once

#include "reports/OVWithingsUser.h"

#include <QList>
#include <QString>

#include <optional>

class OVUser;

namespace store {
class ObjectContext;
}

// Which person of the scale account each user's measurements come from. One person belongs to at most one user.
class OVWithingsAssignment
{
public:
    // The pop-up of the persons: item 0 is "None", then one item per person in the account's order.
    static int popupIndexForUser(const OVUser* user, const QList<OVWithingsUser>& persons);

    // Item 0 removes the user's assignment (the last update stays); another item assigns that person and starts
    // the next import from the beginning. Nothing, or the name of the user who has the person already (then
    // nothing is stored).
    static std::optional<QString> changeWithingsUserForSelectedUser(int index, OVUser* user,
                                                                    const QList<OVWithingsUser>& persons,
                                                                    store::ObjectContext* context);

    // Every assigned user whose person now has another public key gets the new key.
    static void updateUserPublicKeys(const QList<OVWithingsUser>& persons, store::ObjectContext* context);

    // The scale measures lean mass: show it, and hide water, bones and muscle, which do not combine with it.
    static void enableLeanMassOption();
};
