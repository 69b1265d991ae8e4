#pragma once

#include "platform/services/CredentialStore.h"

#include <QHash>
#include <QMutex>
#include <QPair>

// Passwords in memory only, for tests; `setFailure` makes every later call fail with the given error, as an
// unavailable secret service would.
class InMemoryCredentialStore : public CredentialStore
{
public:
    bool storePassword(const QString& service, const QString& account, const QString& password,
                       Error* error = nullptr) override;
    std::optional<QString> readPassword(const QString& service, const QString& account,
                                        Error* error = nullptr) override;
    bool deletePassword(const QString& service, const QString& account, Error* error = nullptr) override;

    // A null Error ends the failures.
    void setFailure(const Error& failure);
    int itemCount() const;

private:
    bool failed(Error* error) const;

    mutable QMutex m_mutex;
    QHash<QPair<QString, QString>, QString> m_passwords;
    Error m_failure;
};
