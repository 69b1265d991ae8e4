#include "platform/foundation/Resources.h"
#include "support/QtPrinters.h"
#include "support/TestData.h"

#include <gtest/gtest.h>

#include <QFileInfo>

namespace {

// Run from the build tree, a program finds the sources' resources first and then what the build made, such as
// the shipped store; a configured resource folder is the only folder on disk.
TEST(ResourcesTest, BuildTreeFindsTheBuiltStoreAfterTheSourceResources)
{
    ASSERT_FALSE(qEnvironmentVariableIsSet("ORVELLA_RESOURCES"));

    const QString store = Resources::pathForResource("Orvella", "orvelladata");
    ASSERT_TRUE(QFileInfo(store).isFile()) << store.toStdString();

    const QStringList roots = Resources::roots();
    ASSERT_EQ(roots.size(), 3);
    EXPECT_EQ(roots[0], ":/");
    EXPECT_EQ(roots[1], Resources::folder());
    EXPECT_EQ(roots[2], QFileInfo(store).absolutePath());
    EXPECT_TRUE(QFileInfo(Resources::pathForResource("ActivityTypes", "csv")).absolutePath().startsWith(roots[1]));
}

TEST(ResourcesTest, ConfiguredFolderIsTheOnlyFolderOnDisk)
{
    const QString folder = TestData::path("foundation/resources");
    qputenv("ORVELLA_RESOURCES", folder.toLocal8Bit());

    const QStringList roots = Resources::roots();
    const QString store = Resources::pathForResource("Orvella", "orvelladata");
    qunsetenv("ORVELLA_RESOURCES");

    EXPECT_EQ(roots, QStringList({":/", folder}));
    EXPECT_EQ(store, QString());
}

} // namespace
