#include "platform/services/KeychainCredentialStore.h"
#include "CredentialStoreContract.h"
#include "support/QtPrinters.h"

#include <gtest/gtest.h>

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
