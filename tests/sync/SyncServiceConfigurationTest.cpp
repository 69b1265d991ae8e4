/*
 * Checks how the sync client's settings are derived from the user defaults, and how reachability
 * follows from them. A test writes overrides through defaults(), which the fixture keeps in a file
 * of a temporary folder, and then reads the result through OVSyncServiceConfiguration or
 * OVSyncServiceReachability. The only socket opened by this code is a listener on the local host.
 */
#include "SyncStoreFixture.h"

#include "platform/foundation/UserDefaults.h"
#include "platform/services/ServiceConfiguration.h"
#include "support/QtPrinters.h"
#include "sync/OVSyncServiceConfiguration.h"
#include "sync/OVSyncServiceError.h"
#include "sync/OVSyncServiceReachability.h"

#include <gtest/gtest.h>

#include <QTcpServer>

namespace {

class SyncServiceConfigurationTest : public SyncStoreFixture
{};

// The shipped configuration must work as it stands: https, three endpoints below one base, a usable key.
TEST_F(SyncServiceConfigurationTest, TheShippedConfigurationIsComplete)
{
    // No override is set in this test and SetUp() gives it a new defaults file, so the getters
    // show the shipped values.
    const OVSyncServiceConfiguration configuration;
    for (const QUrl& url : {configuration.getAccountServiceURL(), configuration.getSyncServiceURL(),
                            configuration.getChangesServiceURL()}) {
        EXPECT_EQ(url.scheme(), "https") << url.toString().toStdString();
        EXPECT_FALSE(url.path().endsWith('/')) << url.toString().toStdString();
    }
    EXPECT_FALSE(configuration.serviceDomain().isEmpty());
    EXPECT_EQ(configuration.servicePort(), 443);
    EXPECT_TRUE(configuration.passwordKey());
}

TEST_F(SyncServiceConfigurationTest, EndpointsAreTheBaseAndThePath)
{
    const QString service = OVSyncServiceConfiguration::serviceName;
    // The endpoint name is appended to the base, giving /svc/changes.php. Ordinary relative URL
    // resolution would replace the last segment "svc" and give /changes.php.
    defaults().setValue(ServiceConfiguration::overrideKey(service), "http://127.0.0.1:4711/svc");
    defaults().setValue(ServiceConfiguration::overrideKey(service, "ChangesService"), "changes.php");
    const OVSyncServiceConfiguration configuration;
    EXPECT_EQ(configuration.getChangesServiceURL(), QUrl("http://127.0.0.1:4711/svc/changes.php"));
    EXPECT_EQ(configuration.servicePort(), 4711);
    defaults().setValue(ServiceConfiguration::overrideKey(service, "OrvellaSyncServiceDomain"), "");
    // With an empty domain override, the domain has to come from the host of the base address.
    EXPECT_EQ(configuration.serviceDomain(), "127.0.0.1");
}

TEST_F(SyncServiceConfigurationTest, AKeyMustBeSixteenUtf8Bytes)
{
    const QString keySetting = ServiceConfiguration::overrideKey("OrvellaSyncService", "PasswordKey");
    // Sixteen characters, but seventeen bytes.
    defaults().setValue(keySetting, QStringLiteral("0123456789ABCDEü"));
    Error error;
    // The "ü" takes two bytes in UTF-8, so the length is 15 + 2 = 17. A check that counted
    // characters would see 16 and accept this key.
    EXPECT_FALSE(OVSyncServiceConfiguration().passwordKey(&error));
    EXPECT_EQ(error.domain(), "OrvellaSyncService");
    EXPECT_EQ(error.code(), OVSyncServiceError::BadPasswordKeyCode);
    defaults().setValue(keySetting, "0123456789ABCDEF");
    EXPECT_EQ(OVSyncServiceConfiguration().passwordKey(), QByteArray("0123456789ABCDEF"));
}

TEST_F(SyncServiceConfigurationTest, TheServiceIsReachableWhileItsHostTakesConnections)
{
    QTcpServer server;
    // No port is given, so the system picks a free one, which the address below needs. The test
    // never accepts a connection: a listening socket is enough for the system to complete the TCP
    // handshake.
    ASSERT_TRUE(server.listen(QHostAddress::LocalHost));
    const QString service = OVSyncServiceConfiguration::serviceName;
    defaults().setValue(ServiceConfiguration::overrideKey(service),
                        QStringLiteral("http://127.0.0.1:%1/svc").arg(server.serverPort()));
    defaults().setValue(ServiceConfiguration::overrideKey(service, "OrvellaSyncServiceDomain"), "127.0.0.1");
    EXPECT_TRUE(OVSyncServiceReachability::isInternetAvail());
    // The same address is asked again after closing, so an answer remembered from the first call
    // would fail the test.
    server.close();
    EXPECT_FALSE(OVSyncServiceReachability::isInternetAvail());
}

} // namespace
