#pragma once

#include "platform/foundation/Error.h"

#include <QString>

#include <optional>

namespace store {
class ObjectContext;
}

// The installation's scale account: the e-mail in the store's settings, the password in the credential store. A
// password that an older store keeps in its settings is moved into the credential store when it is first read
// and deleted from the settings (the caller's save makes that last).
class OVWithingsAccount
{
public:
    static inline const QString emailKey = QStringLiteral("OVWithingsEmailKey");
    static inline const QString settingsPasswordKey = QStringLiteral("OVWithingsPasswordKey");
    // 1 after a successful check of the account from the users module, 0 after one that ended with a message.
    static inline const QString accountValidatedKey = QStringLiteral("OVWithingsAccountValidated");
    // The credential store's item of the password.
    static inline const QString credentialService = QStringLiteral("Orvella Scale Account");
    static inline const QString credentialAccount = QStringLiteral("ScaleAccount");

    static std::optional<QString> email(store::ObjectContext* context);
    // Nothing when none is kept or the credential store cannot be read (then `*error` says why).
    static std::optional<QString> password(store::ObjectContext* context, Error* error = nullptr);
    // The e-mail goes into the settings even when the credential store refuses the password.
    static bool store(const QString& email, const QString& password, store::ObjectContext* context,
                      Error* error = nullptr);
};
