/*
 * Takes the administrator lock through choosing a password, unlocking with it and closing again,
 * and through a credential store that has no item, refuses access or loses what it is given. The
 * lock depends on two pieces of state, the password in the credential store and a flag in the
 * settings, and the tests set these directly to reach a case. Each call returns a step that tells
 * the caller what comes next, while engaged() shows whether the lock is still closed.
 */
#include "preferences/OVAdministratorLock.h"

#include "CredentialStoreScope.h"
#include "model/OVSettings.h"
#include "model/UserStoreFixture.h"
#include "platform/foundation/UserDefaults.h"
#include "platform/services/CredentialStore.h"
#include "preferences/OVKeyChainManager.h"
#include "support/QtPrinters.h"

#include <gtest/gtest.h>

namespace {

using Step = OVAdministratorLock::Step;

class AdministratorLockTest : public UserStoreFixture
{
protected:
    void SetUp() override
    {
        // The base goes first because the lock is built on its m_context.
        UserStoreFixture::SetUp();
        m_lock = std::make_unique<OVAdministratorLock>(m_context);
    }

    // Writes the item past the lock, so a test can start with a password that the lock did not set
    // itself.
    void storePassword(const QString& password)
    {
        ASSERT_TRUE(
            m_credentials.store().storePassword(OVKeyChainManager::service, OVKeyChainManager::account, password));
    }

    void markPasswordChosen()
    {
        OVSettings::putInt(OVAdministratorLock::passwordPanelWarningShownBeforeKey, 1, m_context);
    }

    std::optional<qint64> passwordChosenSetting() const
    {
        return OVSettings::getInt(OVAdministratorLock::passwordPanelWarningShownBeforeKey);
    }

    // Installs the in-memory store on construction, before SetUp creates the lock. It is declared
    // ahead of m_lock so that the lock is destroyed first and the previous store comes back after
    // that.
    CredentialStoreScope<> m_credentials;
    std::unique_ptr<OVAdministratorLock> m_lock;
};

TEST_F(AdministratorLockTest, AFreshInstallationChoosesThePasswordThenAsksForIt)
{
    m_lock->prepare();
    EXPECT_EQ(OVKeyChainManager::getOrvellaPassword(), QString()) << "the item exists, with an empty password";
    m_lock->engage();
    EXPECT_TRUE(m_lock->isLocked(true));

    EXPECT_EQ(m_lock->lockButtonClicked(true).step, Step::ChooseNewPassword);
    // The flag is already set here, before any password has been accepted, so the flag alone does
    // not prove that one exists.
    EXPECT_EQ(passwordChosenSetting(), 1);
    // Two empty entries match each other and are still refused. After this and the differing pair
    // below, the lock has to be engaged as before.
    EXPECT_EQ(m_lock->passwordChosen(QString(), QString()).step, Step::EmptyPassword);
    EXPECT_EQ(m_lock->passwordChosen(QStringLiteral("geheim"), QStringLiteral("geheimer")).step,
              Step::PasswordsDoNotMatch);
    EXPECT_TRUE(m_lock->engaged());
    EXPECT_EQ(m_lock->passwordChosen(QStringLiteral("geheim"), QStringLiteral("geheim")).step, Step::Unlocked);
    EXPECT_FALSE(m_lock->isLocked(true));
    EXPECT_EQ(OVKeyChainManager::getOrvellaPassword(), QStringLiteral("geheim"));

    // The next display locks again, and opening asks for the password chosen.
    m_lock->engage();
    EXPECT_EQ(m_lock->lockButtonClicked(true).step, Step::AskForPassword);
    // The comparison is case-sensitive: "Geheim" does not open a lock set with "geheim".
    EXPECT_EQ(m_lock->passwordEntered(QStringLiteral("Geheim")).step, Step::WrongPassword);
    EXPECT_TRUE(m_lock->engaged());
    EXPECT_EQ(m_lock->passwordEntered(QStringLiteral("geheim")).step, Step::Unlocked);
    EXPECT_FALSE(m_lock->engaged());

    // Closing the open lock engages it at once.
    EXPECT_EQ(m_lock->lockButtonClicked(false).step, Step::Engaged);
    EXPECT_TRUE(m_lock->isLocked(true));
}

TEST_F(AdministratorLockTest, NeverCountsForAUserWhoIsNoAdministrator)
{
    // The argument says whether the user is an administrator. The same engaged lock gives false
    // for false and true for true, so isLocked and engaged cannot stand in for each other.
    m_lock->engage();
    EXPECT_FALSE(m_lock->isLocked(false));
    EXPECT_TRUE(m_lock->isLocked(true));
}

TEST_F(AdministratorLockTest, KeepsANonAsciiPasswordUnchanged)
{
    // Holds characters outside Latin-1, so a conversion to a narrower encoding on the way to the
    // store or back would change the text.
    const QString password = QStringLiteral("Pässwörd ✓ 密码");
    m_lock->prepare();
    ASSERT_EQ(m_lock->lockButtonClicked(true).step, Step::ChooseNewPassword);
    ASSERT_EQ(m_lock->passwordChosen(password, password).step, Step::Unlocked);
    EXPECT_EQ(OVKeyChainManager::getOrvellaPassword(), password);
    m_lock->engage();
    ASSERT_EQ(m_lock->lockButtonClicked(true).step, Step::AskForPassword);
    EXPECT_EQ(m_lock->passwordEntered(password).step, Step::Unlocked);
}

TEST_F(AdministratorLockTest, HonoursTheFlagOfAnEarlierVersion)
{
    storePassword(QStringLiteral("alt"));
    // Written to UserDefaults as a boolean, whereas markPasswordChosen goes through OVSettings.
    // The lock has to accept this form too, and the setting must read 1 afterwards.
    UserDefaults::standardUserDefaults().setValue(OVAdministratorLock::passwordPanelWarningShownBeforeKey, true);
    m_lock->prepare();
    EXPECT_EQ(m_lock->lockButtonClicked(true).step, Step::AskForPassword);
    EXPECT_EQ(passwordChosenSetting(), 1);
    EXPECT_EQ(OVKeyChainManager::getOrvellaPassword(), QStringLiteral("alt")) << "prepare keeps what is stored";
}

TEST_F(AdministratorLockTest, AMissingItemNeverUnlocksButLetsTheAdministratorChooseAgain)
{
    markPasswordChosen();
    // The flag is set but there is no item. An empty entry must not count as equal to the missing
    // password.
    EXPECT_EQ(m_lock->passwordEntered(QString()).step, Step::WrongPassword);
    EXPECT_EQ(m_lock->passwordEntered(QStringLiteral("anything")).step, Step::WrongPassword);
    m_lock->prepare();
    // Despite the flag the click offers a new choice, since asking for a password would lead to a
    // prompt that no entry can satisfy.
    EXPECT_EQ(m_lock->lockButtonClicked(true).step, Step::ChooseNewPassword);
    EXPECT_TRUE(m_lock->engaged());
}

TEST_F(AdministratorLockTest, AnUnreadableItemNeverUnlocksAndIsNeverReplaced)
{
    storePassword(QStringLiteral("geheim"));
    markPasswordChosen();
    // Set only after the password is stored, because the failure applies to the store's calls from
    // here on.
    m_credentials.store().setFailure(
        Error(CredentialStore::errorDomain, CredentialStore::AccessDenied, QStringLiteral("denied")));
    // prepare must not take the denied access for a missing item and write an empty password over
    // "geheim". The read at the end of the test shows that it did not.
    m_lock->prepare();
    const OVAdministratorLock::Outcome opened = m_lock->lockButtonClicked(true);
    EXPECT_EQ(opened.step, Step::Failed);
    EXPECT_EQ(opened.error.code(), CredentialStore::AccessDenied);
    // Even the right password gives Failed and not WrongPassword, because there is nothing to
    // compare it with.
    EXPECT_EQ(m_lock->passwordEntered(QStringLiteral("geheim")).step, Step::Failed);
    EXPECT_TRUE(m_lock->engaged());

    // A null Error ends the failure, so the item can be read again.
    m_credentials.store().setFailure(Error());
    EXPECT_EQ(OVKeyChainManager::getOrvellaPassword(), QStringLiteral("geheim"));
}

TEST_F(AdministratorLockTest, StaysClosedWithoutASecretService)
{
    m_credentials.store().setFailure(
        Error(CredentialStore::errorDomain, CredentialStore::NoSecretService, QStringLiteral("no service")));
    m_lock->prepare();
    const OVAdministratorLock::Outcome opened = m_lock->lockButtonClicked(true);
    EXPECT_EQ(opened.step, Step::Failed);
    EXPECT_EQ(opened.error.code(), CredentialStore::NoSecretService);
    EXPECT_TRUE(m_lock->engaged());
    EXPECT_EQ(m_credentials.store().itemCount(), 0);
}

class ForgetfulStoreLockTest : public UserStoreFixture
{
protected:
    // AdministratorLockTest fixes its store type, so this fixture brings its own scope with the
    // store that finds no item on any read.
    CredentialStoreScope<ForgetfulCredentialStore> m_credentials;
};

TEST_F(ForgetfulStoreLockTest, UnlocksOnlyOnceThePasswordReadsBack)
{
    OVAdministratorLock lock(m_context);
    ASSERT_EQ(lock.lockButtonClicked(true).step, Step::ChooseNewPassword);
    // The store accepts the password, but reading it back finds nothing. The lock opens only after
    // a successful read, as otherwise the user would be left with a password that is not there the
    // next time. The error must carry a text that can be shown.
    const OVAdministratorLock::Outcome chosen = lock.passwordChosen(QStringLiteral("geheim"), QStringLiteral("geheim"));
    EXPECT_EQ(chosen.step, Step::Failed);
    EXPECT_FALSE(chosen.error.localizedDescription().isEmpty());
    EXPECT_TRUE(lock.engaged());
}

} // namespace
