#include "platform/foundation/Resources.h"
#include "support/QtPrinters.h"
#include "support/TestData.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>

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

// Look-ups remember what they found, but never what they did not find nor a file that has gone since.
TEST(ResourcesTest, AFileAddedOrRemovedOnDiskIsFollowed)
{
    QTemporaryDir folder;
    ASSERT_TRUE(folder.isValid());
    ASSERT_TRUE(QDir(folder.path()).mkpath("data/en"));
    const QString path = folder.filePath("data/en/Late.txt");
    qputenv("ORVELLA_RESOURCES", folder.path().toLocal8Bit());

    const QString beforeItExists = Resources::pathForResource("Late", "txt");
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.close();
    const QString once = Resources::pathForResource("Late", "txt");
    const QString again = Resources::pathForResource("Late", "txt");
    ASSERT_TRUE(QFile::remove(path));
    const QString afterItWent = Resources::pathForResource("Late", "txt");
    qunsetenv("ORVELLA_RESOURCES");

    EXPECT_EQ(beforeItExists, QString());
    EXPECT_EQ(once, path);
    EXPECT_EQ(again, path);
    EXPECT_EQ(afterItWent, QString());
}

} // namespace
