#include "platform/services/KeychainCredentialStore.h"
#include "CredentialStoreContract.h"
#include "platform/foundation/StringTable.h"
#include "support/QtPrinters.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QMutex>
#include <QStringList>

#include <thread>

namespace {

// Set by run-with-secret-service.sh, which starts a private D-Bus session with an unlocked gnome-keyring:
// there the tests must not skip.
bool secretServiceRequired()
{
    return qEnvironmentVariableIntValue("ORVELLA_SECRET_SERVICE_TEST") == 1;
}

// Every Qt message of the process while it exists, on any thread.
class QtMessageCapture
{
public:
    QtMessageCapture() { s_previous = qInstallMessageHandler(&QtMessageCapture::collect); }
    ~QtMessageCapture() { qInstallMessageHandler(s_previous); }

    static QString all()
    {
        const QMutexLocker lock(&s_mutex);
        return s_messages.join(u'\n');
    }

private:
    static void collect(QtMsgType type, const QMessageLogContext& context, const QString& message)
    {
        {
            const QMutexLocker lock(&s_mutex);
            s_messages.append(message);
        }
        s_previous(type, context, message);
    }

    static inline QtMessageHandler s_previous = nullptr;
    static inline QMutex s_mutex;
    static inline QStringList s_messages;
};

class KeychainIntegrationTest : public testing::Test
{
protected:
    void SetUp() override
    {
        if (KeychainCredentialStore::isSecretServiceAvailable())
            return;
        if (secretServiceRequired())
            FAIL() << "the wrapper started no reachable secret service";
        GTEST_SKIP() << "no secret service here; run-with-secret-service.sh runs this test";
    }

    KeychainCredentialStore m_store;
};

TEST_F(KeychainIntegrationTest, KeepsTheContractWithoutLoggingThePassword)
{
    const QtMessageCapture messages;
    expectCredentialStoreContract(m_store);
    EXPECT_FALSE(messages.all().contains("secret")) << messages.all().toStdString();
    EXPECT_FALSE(messages.all().contains(QStringLiteral("Pässwörd"))) << messages.all().toStdString();
}

// The jobs run on one keychain thread whoever calls, and a worker that has ended leaves it working.
TEST_F(KeychainIntegrationTest, WorkersAndTheMainThreadShareTheStore)
{
    const QString service = QStringLiteral("de.brenwick.Orvella.test.threads");
    bool stored = false;
    std::thread worker([&] { stored = m_store.storePassword(service, "Admin", "from a worker"); });
    worker.join();
    ASSERT_TRUE(stored);
    EXPECT_EQ(m_store.readPassword(service, "Admin"), QString("from a worker"));

    std::optional<QString> readByWorker;
    std::thread reader([&] { readByWorker = m_store.readPassword(service, "Admin"); });
    reader.join();
    EXPECT_EQ(readByWorker, QString("from a worker"));
    EXPECT_TRUE(m_store.deletePassword(service, "Admin"));
}

// run-with-secret-service.sh --without-login-collection starts a secret service whose keyring was never unlocked
// with a login password: reading works there, storing cannot.
class KeychainWithoutLoginCollectionTest : public testing::Test
{
protected:
    void SetUp() override
    {
        if (qEnvironmentVariable("ORVELLA_KEYCHAIN_UNLOCK") != "no")
            GTEST_SKIP() << "run-with-secret-service.sh --without-login-collection runs this test";
    }

    // Whether the text is in any file below the folders where a keyring or a plain-file fallback could keep it.
    static bool isInAnyFile(const QByteArray& text)
    {
        for (const char* variable : {"XDG_DATA_HOME", "XDG_CONFIG_HOME"}) {
            QDirIterator files(qEnvironmentVariable(variable), QDir::Files | QDir::Hidden,
                               QDirIterator::Subdirectories);
            while (files.hasNext()) {
                QFile file(files.next());
                if (file.open(QIODevice::ReadOnly) && file.readAll().contains(text))
                    return true;
            }
        }
        return false;
    }
};

TEST_F(KeychainWithoutLoginCollectionTest, TheCheckAndTheFailureSayThatTheLoginCollectionIsMissing)
{
    const QString expected = StringTable::localizedString("OV_Keychain_NoLoginCollection");
    const std::optional<Error> unavailability = KeychainCredentialStore::unavailability();
    ASSERT_TRUE(unavailability.has_value());
    EXPECT_EQ(unavailability->code(), CredentialStore::NoLoginCollection);
    EXPECT_EQ(unavailability->localizedDescription(), expected);
    EXPECT_FALSE(KeychainCredentialStore::isSecretServiceAvailable());

    KeychainCredentialStore store;
    Error error;
    EXPECT_FALSE(store.storePassword("de.brenwick.Orvella.test", "Admin", "never-kept-7f3a", &error));
    EXPECT_EQ(error.domain(), CredentialStore::errorDomain);
    EXPECT_EQ(error.code(), CredentialStore::NoLoginCollection) << error.description().toStdString();
    EXPECT_EQ(error.localizedDescription(), expected);
    EXPECT_FALSE(error.description().contains("never-kept-7f3a"));
    EXPECT_EQ(store.readPassword("de.brenwick.Orvella.test", "Admin"), std::nullopt);
    EXPECT_FALSE(isInAnyFile("never-kept-7f3a"));
}

// Where no secret service answers (the plain test run has no D-Bus session), the user gets a clear reason.
TEST(KeychainCredentialStoreTest, WithoutASecretServiceEveryCallFailsClearly)
{
    if (secretServiceRequired() || KeychainCredentialStore::isSecretServiceAvailable())
        GTEST_SKIP() << "a secret service is running here";
    KeychainCredentialStore store;
    Error error;
    EXPECT_FALSE(store.storePassword("de.brenwick.Orvella.test", "Admin", "never kept", &error));
    EXPECT_EQ(error.domain(), CredentialStore::errorDomain);
    EXPECT_EQ(error.code(), CredentialStore::NoSecretService) << error.description().toStdString();
    EXPECT_EQ(error.localizedDescription(), "No secret service is running, so Orvella cannot keep passwords.");
    EXPECT_FALSE(error.description().contains("never kept"));

    error = {};
    EXPECT_EQ(store.readPassword("de.brenwick.Orvella.test", "Admin", &error), std::nullopt);
    EXPECT_EQ(error.code(), CredentialStore::NoSecretService);
}

} // namespace
