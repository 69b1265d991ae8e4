/*
 * Checks how the administrator password is read, stored and changed, first on an in-memory store
 * and then on the real secret service where one can be reached. A missing item has to be told from
 * one that cannot be read, and a refused or failed change must leave the old password in place.
 * Tests bring about failures with setFailure, and where they look at the stored item afterwards
 * they first clear the failure with a null Error.
 */
#include "preferences/OVKeyChainManager.h"

#include "CredentialStoreScope.h"
#include "platform/services/KeychainCredentialStore.h"
#include "preferences/OVPasswordChange.h"
#include "support/LogCapture.h"
#include "support/QtPrinters.h"

#include <gtest/gtest.h>

namespace {

class KeyChainManagerTest : public testing::Test
{
protected:
    // Goes past OVKeyChainManager, so an item can hold what setOrvellaPassword would refuse, such
    // as 1500 characters.
    void storeDirectly(const QString& password)
    {
        ASSERT_TRUE(
            m_credentials.store().storePassword(OVKeyChainManager::service, OVKeyChainManager::account, password));
    }

    CredentialStoreScope<> m_credentials;
};

TEST_F(KeyChainManagerTest, TellsAMissingItemFromAnUnreadableOne)
{
    EXPECT_TRUE(OVKeyChainManager::readOrvellaPassword().missing());
    storeDirectly(QStringLiteral("geheim"));
    m_credentials.store().setFailure(
        Error(CredentialStore::errorDomain, CredentialStore::AccessDenied, QStringLiteral("denied")));
    // Starts capturing after the first read, so the single line expected below comes from the read
    // that fails.
    const LogCapture log;
    const OVKeyChainManager::StoredPassword stored = OVKeyChainManager::readOrvellaPassword();
    EXPECT_TRUE(stored.unreadable());
    EXPECT_FALSE(stored.password);
    EXPECT_EQ(log.lines(), QStringList{QStringLiteral("Error = 2")});
}

TEST_F(KeyChainManagerTest, CutsWhatIsReadAt1023Bytes)
{
    storeDirectly(QString(1500, QLatin1Char('a')));
    EXPECT_EQ(OVKeyChainManager::getOrvellaPassword(), QString(1023, QLatin1Char('a')));
    // Cut inside a two-byte character: not UTF-8, so no password.
    storeDirectly(QString(600, QChar(0x00e4)));
    // 600 characters of two bytes make 1200. The cut at 1023 leaves 511 whole characters, which
    // take 1022 bytes, and the first byte of the next one.
    EXPECT_FALSE(OVKeyChainManager::getOrvellaPassword());
}

TEST_F(KeyChainManagerTest, RefusesAPasswordThatWouldBeCutAndReportsAFailedStore)
{
    Error error;
    // 1024 bytes are one more than a read gives back, so the stored password could not be matched
    // again. It is refused before an item is created.
    EXPECT_FALSE(OVKeyChainManager::setOrvellaPassword(QString(1024, QLatin1Char('a')), &error));
    EXPECT_FALSE(error.isNull());
    EXPECT_EQ(m_credentials.store().itemCount(), 0);

    m_credentials.store().setFailure(
        Error(CredentialStore::errorDomain, CredentialStore::StoreFailed, QStringLiteral("failed")));
    const LogCapture log;
    EXPECT_FALSE(OVKeyChainManager::setOrvellaPassword(QStringLiteral("geheim"), &error));
    EXPECT_EQ(error.code(), CredentialStore::StoreFailed);
    EXPECT_TRUE(log.lines().contains(QStringLiteral("Error creating new item: 3")))
        << log.lines().join('\n').toStdString();
    // A log line may tell that storing failed, but the password itself must not appear in any of
    // them.
    for (const QString& line : log.lines())
        EXPECT_FALSE(line.contains(QStringLiteral("geheim")));
}

TEST_F(KeyChainManagerTest, ChangesThePasswordOnlyWhenEveryRuleHolds)
{
    storeDirectly(QStringLiteral("alt"));
    OVPasswordChange::Result wrongOld =
        OVPasswordChange::change(QStringLiteral("falsch"), QStringLiteral("neu"), QStringLiteral("anders"));
    // Both faults are reported at once: after "falsch" fails against "alt", the new password "neu"
    // is still compared with "anders".
    EXPECT_TRUE(wrongOld.oldPasswordIncorrect);
    EXPECT_TRUE(wrongOld.passwordsDoNotMatch);
    EXPECT_FALSE(wrongOld.succeeded());
    // The old password is right and the two empty entries match, so the rule against an empty
    // password is what refuses this change.
    OVPasswordChange::Result empty = OVPasswordChange::change(QStringLiteral("alt"), QString(), QString());
    EXPECT_TRUE(empty.newPasswordEmpty);
    EXPECT_FALSE(empty.succeeded());
    EXPECT_EQ(OVKeyChainManager::getOrvellaPassword(), QStringLiteral("alt"));

    EXPECT_TRUE(
        OVPasswordChange::change(QStringLiteral("alt"), QStringLiteral("neu"), QStringLiteral("neu")).succeeded());
    EXPECT_EQ(OVKeyChainManager::getOrvellaPassword(), QStringLiteral("neu"));
}

TEST_F(KeyChainManagerTest, NeverChangesAPasswordThatCannotBeRead)
{
    storeDirectly(QStringLiteral("alt"));
    m_credentials.store().setFailure(
        Error(CredentialStore::errorDomain, CredentialStore::AccessDenied, QStringLiteral("denied")));
    // The old password is given as empty, which must not pass for a match when the read yields no
    // password. The result carries the error of the store instead.
    const OVPasswordChange::Result result =
        OVPasswordChange::change(QString(), QStringLiteral("neu"), QStringLiteral("neu"));
    EXPECT_FALSE(result.succeeded());
    EXPECT_EQ(result.error.code(), CredentialStore::AccessDenied);
    m_credentials.store().setFailure(Error());
    EXPECT_EQ(OVKeyChainManager::getOrvellaPassword(), QStringLiteral("alt"));
}

// Set by run-with-secret-service.sh, which starts a private D-Bus session with an unlocked gnome-keyring.
class KeychainIntegrationTest : public testing::Test
{
protected:
    // Skips where no secret service can be reached, but fails if ORVELLA_SECRET_SERVICE_TEST is 1.
    // Otherwise a wrapper that did not start its service would show up as a mere skip. Both macros
    // return from SetUp, so the keychain store is installed only when the service is there.
    void SetUp() override
    {
        if (!KeychainCredentialStore::isSecretServiceAvailable()) {
            if (qEnvironmentVariableIntValue("ORVELLA_SECRET_SERVICE_TEST") == 1)
                FAIL() << "the wrapper started no reachable secret service";
            GTEST_SKIP() << "no secret service here; run-with-secret-service.sh runs this test";
        }
        m_previous = CredentialStore::install(&m_keychain);
    }

    void TearDown() override
    {
        if (!IsSkipped()) {
            // The secret service outlives this process, so the item has to be removed, and that
            // before the previous store is put back.
            m_keychain.deletePassword(OVKeyChainManager::service, OVKeyChainManager::account);
            CredentialStore::install(m_previous);
        }
    }

    KeychainCredentialStore m_keychain;
    CredentialStore* m_previous = nullptr;
};

TEST_F(KeychainIntegrationTest, KeepsTheAdministratorPasswordInTheSecretService)
{
    const QString password = QStringLiteral("Pässwörd ✓");
    ASSERT_TRUE(OVKeyChainManager::setOrvellaPassword(password));
    EXPECT_EQ(OVKeyChainManager::getOrvellaPassword(), password);
    // This write meets an item that already exists, and the read after it shows that the old value
    // was replaced.
    ASSERT_TRUE(OVPasswordChange::change(password, QStringLiteral("neu"), QStringLiteral("neu")).succeeded());
    EXPECT_EQ(OVKeyChainManager::getOrvellaPassword(), QStringLiteral("neu"));
}

} // namespace
