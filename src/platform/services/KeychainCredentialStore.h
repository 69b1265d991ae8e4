#pragma once

#include "platform/services/CredentialStore.h"

// The system's secret service (gnome-keyring, KWallet, ...) through QtKeychain, never with its insecure
// plain-file fallback. QtKeychain runs one job at a time on a single thread, so every call is handed to one
// keychain thread of the process and waits there, in a local event loop, for the job to end.
class KeychainCredentialStore : public CredentialStore
{
public:
    bool storePassword(const QString& service, const QString& account, const QString& password,
                       Error* error = nullptr) override;
    std::optional<QString> readPassword(const QString& service, const QString& account,
                                        Error* error = nullptr) override;
    bool deletePassword(const QString& service, const QString& account, Error* error = nullptr) override;

    // Why no password can be kept, in the words storing one would fail with: no secret service, a keyring
    // without the login collection that new passwords go into, or the error of reading an item that does not
    // exist. Nothing when passwords can be kept.
    static std::optional<Error> unavailability();
    static bool isSecretServiceAvailable() { return !unavailability(); }
};
