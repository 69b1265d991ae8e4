/*
 * Derives the enabled and visible controls of the users module from three facts about the current
 * user.
 */
#include "preferences/OVUserRights.h"

OVUserRights OVUserRights::forUsers(bool admin, bool own, bool lockEngaged)
{
    // A closed lock is ignored for others, so a user who is no administrator can still edit the
    // own fields.
    const bool locked = admin && lockEngaged;
    OVUserRights rights;
    rights.addEnabled = admin && !locked;
    rights.removeEnabled = admin && !locked && !own;
    rights.changePasswordVisible = admin;
    rights.changePasswordEnabled = admin && own && !locked;
    rights.fieldsEnabled = !locked && (own || admin);
    rights.scaleAccountEnabled = !locked && own && admin;
    if (locked)
        rights.unlockEnabled = true;
    else if (!admin)
        // Only an administrator may open the lock or choose the administrator password.
        rights.unlockEnabled = false;
    return rights;
}
