/*
 * Takes any CredentialStore through one sequence of calls in which each step builds on the items
 * left by earlier ones. It keeps two accounts under one service and one account under a second
 * service, so a change to one item can be checked against the others. When it runs to its end it
 * has deleted all three.
 */
#include "CredentialStoreContract.h"

#include "platform/services/CredentialStore.h"
#include "support/QtPrinters.h"

#include <gtest/gtest.h>

#include <QUuid>

void expectCredentialStoreContract(CredentialStore& store)
{
    // A service name of its own, so a real keychain holds nothing of it beforehand.
    const QString service = QStringLiteral("de.brenwick.Orvella.test.") + QUuid::createUuid().toString(QUuid::Id128);
    // Begins with the whole first name, so a store that matched services by prefix would mix up
    // the two.
    const QString otherService = service + QStringLiteral(".other");
    Error error;

    EXPECT_EQ(store.readPassword(service, "Admin", &error), std::nullopt);
    EXPECT_TRUE(error.isNull()) << error.description().toStdString();

    // A failed ASSERT returns from this function only: the caller goes on, and items stored so far
    // stay in the store.
    ASSERT_TRUE(store.storePassword(service, "Admin", "first secret", &error)) << error.description().toStdString();
    ASSERT_TRUE(store.storePassword(service, "anna@example.org", QStringLiteral("Pässwörd ✓"), &error));
    ASSERT_TRUE(store.storePassword(otherService, "Admin", "other service", &error));
    EXPECT_EQ(store.readPassword(service, "Admin", &error), QString("first secret"));
    EXPECT_EQ(store.readPassword(service, "anna@example.org", &error), QStringLiteral("Pässwörd ✓"));

    // An empty password is a value of its own: reading it gives an empty text, not the
    // std::nullopt of a missing item.
    ASSERT_TRUE(store.storePassword(service, "Admin", "", &error));
    EXPECT_EQ(store.readPassword(service, "Admin", &error), QString(""));
    ASSERT_TRUE(store.storePassword(service, "Admin", "second secret", &error));
    EXPECT_EQ(store.readPassword(service, "Admin", &error), QString("second secret"));

    EXPECT_TRUE(store.deletePassword(service, "Admin", &error)) << error.description().toStdString();
    EXPECT_EQ(store.readPassword(service, "Admin", &error), std::nullopt);
    EXPECT_TRUE(error.isNull()) << error.description().toStdString();
    EXPECT_TRUE(store.deletePassword(service, "Admin", &error)) << "deleting a missing item succeeds";
    EXPECT_EQ(store.readPassword(service, "anna@example.org", &error), QStringLiteral("Pässwörd ✓"));
    EXPECT_EQ(store.readPassword(otherService, "Admin", &error), QString("other service"));

    EXPECT_TRUE(store.deletePassword(service, "anna@example.org", &error));
    EXPECT_TRUE(store.deletePassword(otherService, "Admin", &error));
    EXPECT_TRUE(error.isNull()) << error.description().toStdString();
}
