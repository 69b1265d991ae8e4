/*
 * Checks how OVSyncAccountSettings puts an account together from the id and e-mail in the settings
 * and the password in the credential store. The tests share the fixture's m_context and
 * m_credentials. A password still kept in the settings moves to the credential store when it is
 * first read, and stays where it is while that store fails.
 */
#include "SyncStoreFixture.h"

#include "model/OVSettings.h"
#include "support/QtPrinters.h"
#include "sync/OVSyncAccountSettings.h"
#include "sync/OVSyncServiceError.h"
#include "sync/OrvellaAccountManager.h"

#include <gtest/gtest.h>

namespace {

class SyncAccountSettingsTest : public SyncStoreFixture
{
protected:
    // Leaves the password out, so each test decides where it is kept, or that there is none.
    void keepAccount()
    {
        OVSettings::putInt(OVSyncAccountSettings::accountIdKey, 42, m_context);
        OVSettings::putString(OVSyncAccountSettings::emailKey, "anna@example.org", m_context);
    }
};

TEST_F(SyncAccountSettingsTest, TheAccountComesFromTheSettingsAndTheCredentialStore)
{
    keepAccount();
    ASSERT_TRUE(OVSyncAccountSettings::storePassword("anna@example.org", "secret", nullptr));
    Error error;
    const std::optional<OVSyncAccount> account = OVSyncAccountSettings::account(m_context, &error);
    ASSERT_TRUE(account) << error.description().toStdString();
    EXPECT_EQ(account->accountId, 42);
    EXPECT_EQ(account->password, "secret");
    // No device id has been retained yet, so the placeholder is used; an account built after
    // retainDeviceId carries the new id.
    EXPECT_EQ(account->deviceId, "NULL_DEVICE_ID");

    OrvellaAccountManager::retainDeviceId("DEVICE-7");
    EXPECT_EQ(OVSyncAccountSettings::account(m_context, nullptr)->deviceId, "DEVICE-7");
}

TEST_F(SyncAccountSettingsTest, APasswordInTheStoreMovesIntoTheCredentialStore)
{
    keepAccount();
    OVSettings::putString(OVSyncAccountSettings::settingsPasswordKey, "old secret", m_context);
    EXPECT_EQ(OVSyncAccountSettings::password("anna@example.org", m_context, nullptr), "old secret");
    EXPECT_EQ(m_credentials.readPassword(OVSyncAccountSettings::credentialService, "anna@example.org"), "old secret");
    // The move deletes the settings row, so the read after the save can be answered from the
    // credential store alone.
    EXPECT_EQ(OVSettings::rowForKey(OVSyncAccountSettings::settingsPasswordKey, m_context), nullptr);
    save();
    EXPECT_EQ(OVSyncAccountSettings::password("anna@example.org", m_context, nullptr), "old secret");
}

TEST_F(SyncAccountSettingsTest, APasswordStaysInTheStoreWhileTheCredentialStoreFails)
{
    keepAccount();
    OVSettings::putString(OVSyncAccountSettings::settingsPasswordKey, "old secret", m_context);
    m_credentials.setFailure(Error(CredentialStore::errorDomain, CredentialStore::NoSecretService, "no keyring"));
    Error error;
    // The failing store gives no answer at all, so nothing is read from it either.
    EXPECT_FALSE(OVSyncAccountSettings::password("anna@example.org", m_context, &error));
    EXPECT_EQ(error.code(), OVSyncServiceError::NoAccountCode);
    // The row has to survive the failure, because it is still the only copy of the password.
    EXPECT_NE(OVSettings::rowForKey(OVSyncAccountSettings::settingsPasswordKey, m_context), nullptr);
}

TEST_F(SyncAccountSettingsTest, NoAccountWithoutIdEmailOrPassword)
{
    Error error;
    EXPECT_FALSE(OVSyncAccountSettings::account(m_context, &error));
    EXPECT_EQ(error.code(), OVSyncServiceError::NoAccountCode);
    keepAccount();
    // Cleared so that the code checked below cannot be left over from the first call. This time
    // just the password is lacking.
    error = {};
    EXPECT_FALSE(OVSyncAccountSettings::account(m_context, &error));
    EXPECT_EQ(error.code(), OVSyncServiceError::NoAccountCode);
}

} // namespace
