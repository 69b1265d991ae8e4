#pragma once

#include "platform/foundation/Error.h"

#include <QString>

// Changing the administrator password: the old one must match the stored one, the new one must not be empty and
// must equal its confirmation. What the change-password sheet shows comes from the result.
class OVPasswordChange
{
public:
    struct Result
    {
        bool oldPasswordIncorrect = false;
        bool newPasswordEmpty = false;
        bool passwordsDoNotMatch = false;
        // The credential store failed to read or to keep the password.
        Error error;

        bool succeeded() const
        {
            return !oldPasswordIncorrect && !newPasswordEmpty && !passwordsDoNotMatch && error.isNull();
        }
    };

    // Checks every rule (so that the sheet can show every label at once) and stores the new password when all
    // hold.
    static Result change(const QString& oldPassword, const QString& newPassword, const QString& confirmation);
    static Result validate(const QString& oldPassword, const QString& newPassword, const QString& confirmation);
};
