/*
 * Hands out the installed credential store, or a keychain one built when first needed. The atomic
 * pointer lets threads look up and swap without a lock.
 */
#include "platform/services/CredentialStore.h"

#include "platform/services/KeychainCredentialStore.h"

#include <atomic>

namespace {

std::atomic<CredentialStore*> installedStore = nullptr;

CredentialStore& systemStore()
{
    static KeychainCredentialStore store;
    return store;
}

} // namespace

CredentialStore& CredentialStore::shared()
{
    CredentialStore* installed = installedStore.load();
    return installed ? *installed : systemStore();
}

CredentialStore* CredentialStore::install(CredentialStore* store)
{
    // Exchanging in one step hands each replaced store to exactly one caller.
    return installedStore.exchange(store);
}
