/*
 * Launches the application against a local scale service and checks whether the automatic import
 * of body measurements runs at the start. The setup points the services at the local server,
 * scripts one reply and stores a user with scale credentials, all before the launch. The tests
 * differ only in the automatic import setting, and compare the requests received and the records
 * stored.
 */
#include "AppFixture.h"
#include "model/OVBodyData.h"
#include "model/OVUser.h"
#include "model/OVUserManager.h"
#include "platform/foundation/UserDefaults.h"
#include "platform/services/ServiceConfiguration.h"
#include "reports/OVScaleMeasurementImport.h"
#include "reports/ScaleServiceServer.h"
#include "support/LogCapture.h"
#include "sync/OVSyncServiceConfiguration.h"

#include <QTest>

namespace {

// One group with one measure, so exactly one record is expected; updatetime comes back as the
// user's last update.
const QByteArray oneWeighing =
    R"({"status":0,"body":{"updatetime":1700000000,"measuregrps":[{"date":1699945200,"measures":[{"value":80,"unit":0,"type":1}]}]}})";

class AppScaleImportTest : public AppFixture
{
protected:
    void SetUp() override
    {
        AppFixture::SetUp();
        UserDefaults& defaults = UserDefaults::standardUserDefaults();
        // Writes the server's address into the defaults, from which the next statement builds the
        // synchronisation address, so this order is needed.
        m_server.pointAt(defaults);
        // The synchronisation host is the one whose reachability the launch tests: here the local scale service.
        defaults.setValue(ServiceConfiguration::overrideKey(OVSyncServiceConfiguration::serviceName),
                          defaults.stringForKey(ServiceConfiguration::overrideKey("ScaleService")) + "svc");
        defaults.setValue(ServiceConfiguration::overrideKey(OVSyncServiceConfiguration::serviceName,
                                                            OVSyncServiceConfiguration::serviceDomainKey),
                          "127.0.0.1");
        m_server.script({oneWeighing});
        // The launch reads the user from the store, so id and key have to be there beforehand.
        prepareStore([](store::ObjectContext* context) {
            OVUser* administrator = OVUserManager::insertAdministrator(context);
            administrator->setWithingsUserId(1234567);
            administrator->setWithingsPublicKey("abc123");
        });
    }

    ScaleServiceServer m_server{"anna@example.org", "secret"};
};

TEST_F(AppScaleImportTest, LaunchImportsTheCurrentUsersMeasurementsWhenTheAutomaticImportIsOn)
{
    UserDefaults::standardUserDefaults().setValue(OVScaleMeasurementImport::automaticUpdateKey, true);
    // Opened before launch(), as the import can log its end during the start.
    LogCapture log;

    OVAppController& controller = launch();
    ASSERT_NE(controller.scaleImport(), nullptr);
    // The import may already have ended while the launch let the event loop run.
    ASSERT_TRUE(QTest::qWaitFor([this] { return countInContext(OVBodyData::entityName) == 1; }, 10000));

    // The record alone could also come from a repeated request; this makes sure that the service
    // was asked just once.
    EXPECT_EQ(m_server.received("/measure").size(), 1u);
    EXPECT_EQ(countInContext(OVBodyData::entityName), 1);
    EXPECT_EQ(controller.currentUser()->withingsLastUpdate(), "1700000000");
    EXPECT_TRUE(log.lines().contains("start up withings update done"));
}

TEST_F(AppScaleImportTest, LaunchSendsNothingWhileTheAutomaticImportIsOff)
{
    launch();
    // Gives an import started by mistake a turn of the event loop to show itself.
    QCoreApplication::processEvents();

    EXPECT_TRUE(m_server.received().empty());
    EXPECT_EQ(countInContext(OVBodyData::entityName), 0);
}

} // namespace
