/*
 * Links users with the persons of a scale account and keeps the stored public keys current. The
 * pop-up index is the person's position plus 1, and both popupIndexForUser and
 * changeWithingsUserForSelectedUser rely on that shift.
 */
#include "preferences/OVWithingsAssignment.h"

#include "model/OVUser.h"
#include "platform/foundation/UserDefaults.h"
#include "preferences/OVBodyComponentChoice.h"

#include <algorithm>

// Gives 0 for no user, for a user without a person, and for a person who is not in the list. The
// second person of the list gives 2.
int OVWithingsAssignment::popupIndexForUser(const OVUser* user, const QList<OVWithingsUser>& persons)
{
    const std::optional<qint64> personId = user ? user->withingsUserId() : std::nullopt;
    if (!personId)
        return 0;
    for (int index = 0; index < persons.size(); ++index) {
        if (persons.at(index).userId == *personId)
            return index + 1;
    }
    return 0;
}

std::optional<QString> OVWithingsAssignment::changeWithingsUserForSelectedUser(int index, OVUser* user,
                                                                               const QList<OVWithingsUser>& persons,
                                                                               store::ObjectContext* context)
{
    // The index may equal the number of persons, because item 0 comes before them: with 3 persons,
    // 0 to 3 are valid. Anything else is ignored and returns nothing, just like a successful
    // change.
    if (!user || index < 0 || index > persons.size())
        return std::nullopt;
    if (index == 0) {
        user->setWithingsUserId(std::nullopt);
        user->setWithingsPublicKey(QString());
        return std::nullopt;
    }
    const OVWithingsUser& person = persons.at(index - 1);
    QList<OVUser*> users = OVUser::getAllUsers(context);
    // The loop below does not stop at the first match, so the order decides which name is reported
    // if several users have the person: the one with the highest user id.
    std::sort(users.begin(), users.end(), [](OVUser* a, OVUser* b) { return a->userId() < b->userId(); });
    std::optional<QString> holder;
    for (const OVUser* other : users) {
        if (other->userId() != user->userId() && other->withingsUserId() == person.userId)
            holder = other->completeName();
    }
    if (holder)
        return holder;
    user->setWithingsUserId(person.userId);
    user->setWithingsPublicKey(person.publicKey);
    // Clearing the last update belongs to the new assignment: the old value came from the imports
    // before it.
    user->setWithingsLastUpdate(QString());
    return std::nullopt;
}

void OVWithingsAssignment::updateUserPublicKeys(const QList<OVWithingsUser>& persons, store::ObjectContext* context)
{
    for (OVUser* user : OVUser::getAllUsers(context)) {
        const std::optional<qint64> personId = user->withingsUserId();
        const QString publicKey = user->withingsPublicKey();
        // Users without a person or with a null key are left alone: this replaces keys but does
        // not add any.
        if (!personId || publicKey.isNull())
            continue;
        for (const OVWithingsUser& person : persons) {
            // Writes only a key that differs, so users whose key is current are not changed.
            if (person.userId == *personId && person.publicKey != publicKey)
                user->setWithingsPublicKey(person.publicKey);
        }
    }
}

void OVWithingsAssignment::enableLeanMassOption()
{
    UserDefaults& defaults = UserDefaults::standardUserDefaults();
    for (const OVBodyComponentChoice::Option hidden :
         {OVBodyComponentChoice::Water, OVBodyComponentChoice::Bones, OVBodyComponentChoice::Muscle})
        defaults.setValue(OVBodyComponentChoice::keyFor(hidden), false);
    defaults.setValue(OVBodyComponentChoice::keyFor(OVBodyComponentChoice::LeanMass), true);
}
