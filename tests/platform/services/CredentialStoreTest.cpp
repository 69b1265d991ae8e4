/*
 * Runs the in-memory store through the shared contract, then checks its injected failures and its
 * use as the process-wide store through CredentialStore::install().
 */
#include "CredentialStoreContract.h"
#include "support/InMemoryCredentialStore.h"
#include "support/QtPrinters.h"

#include <gtest/gtest.h>

#include <thread>

namespace {

TEST(InMemoryCredentialStoreTest, KeepsTheContract)
{
    InMemoryCredentialStore store;
    expectCredentialStoreContract(store);
    // The contract deletes its three items, so a count above zero would mean that an overwrite or
    // a delete left something behind.
    EXPECT_EQ(store.itemCount(), 0);
}

TEST(InMemoryCredentialStoreTest, AnInjectedFailureReachesEveryCall)
{
    InMemoryCredentialStore store;
    ASSERT_TRUE(store.storePassword("Orvella", "Admin", "kept"));
    const Error unavailable(CredentialStore::errorDomain, CredentialStore::NoSecretService, "no service");
    store.setFailure(unavailable);

    Error error;
    EXPECT_FALSE(store.storePassword("Orvella", "Admin", "new", &error));
    EXPECT_EQ(error.code(), CredentialStore::NoSecretService);
    // Cleared before the next call, so the code checked afterwards cannot be left over from the
    // previous one.
    error = {};
    EXPECT_EQ(store.readPassword("Orvella", "Admin", &error), std::nullopt);
    EXPECT_EQ(error.code(), CredentialStore::NoSecretService);
    error = {};
    EXPECT_FALSE(store.deletePassword("Orvella", "Admin", &error));
    EXPECT_EQ(error.code(), CredentialStore::NoSecretService);

    // A null error ends the failure. Reading "kept" shows that the refused store and delete
    // changed nothing.
    store.setFailure({});
    EXPECT_EQ(store.readPassword("Orvella", "Admin"), QString("kept"));
}

TEST(CredentialStoreTest, AnInstalledStoreServesEveryThreadUntilRemoved)
{
    InMemoryCredentialStore fake;
    EXPECT_EQ(CredentialStore::install(&fake), nullptr);
    EXPECT_EQ(&CredentialStore::shared(), &fake);

    std::thread worker([] { CredentialStore::shared().storePassword("Orvella", "Admin", "from a worker"); });
    worker.join();
    EXPECT_EQ(fake.readPassword("Orvella", "Admin"), QString("from a worker"));

    // Must come before `fake` goes out of scope, as shared() refers to the installed object
    // itself.
    EXPECT_EQ(CredentialStore::install(nullptr), &fake);
    EXPECT_NE(&CredentialStore::shared(), &fake);
}

} // namespace
