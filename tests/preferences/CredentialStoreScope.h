#pragma once

#include "support/InMemoryCredentialStore.h"

#include <optional>

// An in-memory credential store installed for the fixture's lifetime, and one that keeps nothing it is given
// (every read finds no item), as a password store that accepts a password and loses it would.
class ForgetfulCredentialStore : public InMemoryCredentialStore
{
public:
    std::optional<QString> readPassword(const QString&, const QString&, Error* = nullptr) override
    {
        return std::nullopt;
    }
};

template <class Store = InMemoryCredentialStore> class CredentialStoreScope
{
public:
    CredentialStoreScope() { m_previous = CredentialStore::install(&m_store); }
    ~CredentialStoreScope() { CredentialStore::install(m_previous); }
    CredentialStoreScope(const CredentialStoreScope&) = delete;
    CredentialStoreScope& operator=(const CredentialStoreScope&) = delete;

    Store& store() { return m_store; }

private:
    Store m_store;
    CredentialStore* m_previous = nullptr;
};
