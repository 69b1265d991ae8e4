#pragma once

#include "platform/foundation/Error.h"

#include <QString>

#include <optional>

// The administrator password of the installation, kept in the system's credential store under the account
// "Admin" of the service "Orvella 2.0"; never written anywhere else.
class OVKeyChainManager
{
public:
    static inline const QString service = QStringLiteral("Orvella 2.0");
    static inline const QString account = QStringLiteral("Admin");
    // Passwords longer than this many UTF-8 bytes are cut when read.
    static constexpr int maximumPasswordBytes = 1023;

    struct StoredPassword
    {
        // Nothing when there is no item or it cannot be read.
        std::optional<QString> password;
        // Null when the item is missing or was read; otherwise why it could not be read.
        Error error;

        bool missing() const { return !password && error.isNull(); }
        bool unreadable() const { return !error.isNull(); }
    };

    static StoredPassword readOrvellaPassword();
    // The stored password; nothing when there is no item or it cannot be read.
    static std::optional<QString> getOrvellaPassword();
    // Creates or replaces the item and reads it back: true only when the store gives back the same text. A
    // password of more than maximumPasswordBytes is refused.
    static bool setOrvellaPassword(const QString& password, Error* error = nullptr);

private:
    static std::optional<QString> cutToMaximumLength(const QString& password);
};
