#pragma once

#include "platform/foundation/Error.h"

#include <QString>

#include <optional>

// Passwords kept for the user by service and account name. Calls are synchronous and may be made from any
// thread. A password never goes to the log or to any file in the clear, and neither do the errors' texts.
class CredentialStore
{
public:
    static inline const QString errorDomain = QStringLiteral("CredentialStore");

    enum ErrorCode
    {
        NoSecretService = 1,
        AccessDenied,
        StoreFailed,
        NoLoginCollection, // a secret service runs, but its keyring has no collection to keep passwords in
    };

    virtual ~CredentialStore() = default;

    // Creates the item or replaces its password.
    virtual bool storePassword(const QString& service, const QString& account, const QString& password,
                               Error* error = nullptr) = 0;
    // Nothing when no item exists (`*error` stays null) or it cannot be read (`*error` says why).
    virtual std::optional<QString> readPassword(const QString& service, const QString& account,
                                                Error* error = nullptr) = 0;
    // True when no item is left, also when there was none.
    virtual bool deletePassword(const QString& service, const QString& account, Error* error = nullptr) = 0;

    // The system's secret service (a KeychainCredentialStore) until another store is installed.
    static CredentialStore& shared();
    // The store used from now on (nullptr: the system's again); returns the one installed before, or nullptr
    // for the system's. The caller owns what it installs.
    static CredentialStore* install(CredentialStore* store);
};
