/*
 * Keeps passwords in a hash under the pair of service and account. Each public method takes the
 * mutex first, and the three password operations then ask failed() whether to stop before they
 * touch the hash, so a set failure leaves the stored items as they are.
 */
#include "support/InMemoryCredentialStore.h"

#include <QMutexLocker>

bool InMemoryCredentialStore::storePassword(const QString& service, const QString& account, const QString& password,
                                            Error* error)
{
    const QMutexLocker lock(&m_mutex);
    if (failed(error))
        return false;
    m_passwords.insert({service, account}, password);
    return true;
}

std::optional<QString> InMemoryCredentialStore::readPassword(const QString& service, const QString& account,
                                                             Error* error)
{
    const QMutexLocker lock(&m_mutex);
    if (failed(error))
        return std::nullopt;
    // A missing item gives no value and leaves the error untouched, unlike a failure.
    const auto found = m_passwords.constFind({service, account});
    if (found == m_passwords.constEnd())
        return std::nullopt;
    return *found;
}

bool InMemoryCredentialStore::deletePassword(const QString& service, const QString& account, Error* error)
{
    const QMutexLocker lock(&m_mutex);
    if (failed(error))
        return false;
    // Deleting an item that does not exist succeeds too.
    m_passwords.remove({service, account});
    return true;
}

void InMemoryCredentialStore::setFailure(const Error& failure)
{
    const QMutexLocker lock(&m_mutex);
    m_failure = failure;
}

int InMemoryCredentialStore::itemCount() const
{
    const QMutexLocker lock(&m_mutex);
    return int(m_passwords.size());
}

// Call with the mutex held: it reads m_failure without locking, and locking again here would
// deadlock.
bool InMemoryCredentialStore::failed(Error* error) const
{
    if (m_failure.isNull())
        return false;
    if (error)
        *error = m_failure;
    return true;
}
