#pragma once

#include <optional>

// What the users module lets the current user do with the selected user. `admin`: the current user is an
// administrator; `own`: the selected user is the current user; `lockEngaged`: the administrator lock is closed
// (it counts only for administrators).
struct OVUserRights
{
    bool addEnabled = false;
    bool removeEnabled = false;
    bool changePasswordVisible = false;
    bool changePasswordEnabled = false;
    // Names, birthday, gender, height, weight goal, the goal amounts and restoring the default goals.
    bool fieldsEnabled = false;
    // Nothing: the lock button stays as it is.
    std::optional<bool> unlockEnabled;
    // The scale account's e-mail, password and check; the choice of the user's scale person goes with the fields.
    bool scaleAccountEnabled = false;

    static OVUserRights forUsers(bool admin, bool own, bool lockEngaged);
};
