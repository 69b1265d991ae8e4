/*
 * Builds configurations from small JSON files and looks up addresses and named values, first as
 * the file gives them and then with an override in the user defaults. Each test gets its own
 * temporary folder for the JSON file and the preferences. The overrides are set after the
 * configuration object was built, so a lookup has to consult the defaults at call time instead of
 * keeping what the constructor saw.
 */
#include "platform/services/ServiceConfiguration.h"
#include "platform/foundation/UserDefaults.h"
#include "support/QtPrinters.h"

#include <gtest/gtest.h>

#include <QFile>
#include <QTemporaryDir>

namespace {

class ServiceConfigurationTest : public testing::Test
{
protected:
    QString writeConfiguration(const QByteArray& json)
    {
        const QString path = m_folder.filePath("Services.json");
        // Its destructor closes the file before the caller gets the path, so a configuration built
        // from that path finds all the bytes written.
        QFile file(path);
        EXPECT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(json);
        return path;
    }

    // Declared before the defaults, whose initialiser takes a path from this folder; the reverse
    // order would use a folder not yet constructed.
    QTemporaryDir m_folder;
    UserDefaults m_defaults{m_folder.filePath("prefs.conf")};
};

TEST_F(ServiceConfigurationTest, TheUserDefaultsOverrideTheConfiguredAddress)
{
    const ServiceConfiguration configuration(
        writeConfiguration(R"({"OrvellaSyncService": {"baseURL": "https://sync.example.org/OrvellaSync"}})"),
        m_defaults);
    EXPECT_EQ(configuration.baseUrl("OrvellaSyncService"), QUrl("https://sync.example.org/OrvellaSync"));
    EXPECT_EQ(configuration.host("OrvellaSyncService"), "sync.example.org");

    m_defaults.setValue(ServiceConfiguration::overrideKey("OrvellaSyncService"), "http://127.0.0.1:40123/sync");
    EXPECT_EQ(configuration.baseUrl("OrvellaSyncService"), QUrl("http://127.0.0.1:40123/sync"));
    EXPECT_EQ(configuration.host("OrvellaSyncService"), "127.0.0.1");

    // Dropping the override brings the file's address back on the same object: an override hides
    // the configured value, it does not replace it.
    m_defaults.removeObjectForKey(ServiceConfiguration::overrideKey("OrvellaSyncService"));
    EXPECT_EQ(configuration.host("OrvellaSyncService"), "sync.example.org");
}

TEST_F(ServiceConfigurationTest, NamedValuesComeFromTheFileUnlessTheDefaultsOverrideThem)
{
    const ServiceConfiguration configuration(
        writeConfiguration(R"({"OrvellaSyncService": {"AccountService": "account", "Port": 8080}})"), m_defaults);
    EXPECT_EQ(configuration.value("OrvellaSyncService", "AccountService"), "account");
    // Only texts are values.
    EXPECT_TRUE(configuration.value("OrvellaSyncService", "Port").isNull());
    EXPECT_TRUE(configuration.value("ScaleService", "AccountService").isNull());

    const QString key = ServiceConfiguration::overrideKey("OrvellaSyncService", "AccountService");
    EXPECT_EQ(key, "OVService_OrvellaSyncService_AccountService");
    m_defaults.setValue(key, "accounts/v2");
    EXPECT_EQ(configuration.value("OrvellaSyncService", "AccountService"), "accounts/v2");
}

TEST_F(ServiceConfigurationTest, UnknownServicesAndBrokenFilesGiveNoAddress)
{
    const ServiceConfiguration configured(writeConfiguration(R"({"ScaleService": {"baseURL": "http://a.example/"}})"),
                                          m_defaults);
    EXPECT_TRUE(configured.baseUrl("OrvellaSyncService").isEmpty());

    // The JSON stops after the key, so it cannot be parsed. The write also replaces the file
    // behind the configuration above, which has been checked by then.
    const ServiceConfiguration broken(writeConfiguration(R"({"ScaleService": {"baseURL": )"), m_defaults);
    EXPECT_TRUE(broken.baseUrl("ScaleService").isEmpty());

    const ServiceConfiguration missing(m_folder.filePath("none.json"), m_defaults);
    EXPECT_TRUE(missing.baseUrl("ScaleService").isEmpty());
    // An override needs no configuration file.
    m_defaults.setValue(ServiceConfiguration::overrideKey("ScaleService"), "http://127.0.0.1:40124/");
    EXPECT_EQ(missing.host("ScaleService"), "127.0.0.1");
}

TEST_F(ServiceConfigurationTest, TheShippedConfigurationNamesEveryService)
{
    // Set before the configuration is built without arguments, so that the standard defaults lie
    // in the temporary folder and no override of the user running the tests can interfere.
    UserDefaults::setStandardUserDefaultsFile(m_folder.filePath("standard.conf"));
    const ServiceConfiguration shipped;
    for (const char* service : {"OrvellaSyncService", "ScaleService"}) {
        const QUrl url = shipped.baseUrl(service);
        EXPECT_TRUE(url.isValid() && !url.host().isEmpty()) << service;
    }
}

} // namespace
