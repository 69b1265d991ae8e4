/*
 * Checks string tables and resource look-ups against a fixture folder named by an environment
 * variable. The fixture sets the variable before each test and clears it afterwards. A text that
 * can't be found comes back as its key, while a resource that can't be found gives an empty path.
 * Tables are remembered between look-ups, which matters to the test that counts log lines.
 */
#include "platform/foundation/StringTable.h"
#include "platform/foundation/Resources.h"
#include "support/LogCapture.h"
#include "support/QtPrinters.h"
#include "support/TestData.h"

#include <gtest/gtest.h>

#include <QDir>

#include <ostream>
#include <string>

namespace {

// The fixture folder stands in for the resource folder on disk; the compiled-in resources stay in front of it.
class ResourceFolderTest : public testing::Test
{
protected:
    void SetUp() override
    {
        m_folder = TestData::path("foundation/resources");
        ASSERT_TRUE(QDir(m_folder).exists()) << m_folder.toStdString();
        // The variable belongs to the whole process, so TearDown must clear it or later tests
        // would look in this folder too.
        qputenv("ORVELLA_RESOURCES", m_folder.toLocal8Bit());
    }
    void TearDown() override { qunsetenv("ORVELLA_RESOURCES"); }

    QString m_folder;
};

TEST_F(ResourceFolderTest, TableTextsAndTheKeyWhenKeyOrTableIsMissing)
{
    // Only the first two keys are answered from the table; the second shows that a placeholder is
    // passed through unfilled.
    EXPECT_EQ(StringTable::localizedString("hello", "Greetings"), "Hello");
    EXPECT_EQ(StringTable::localizedString("Energy %@", "Greetings"), "Energy %@");
    EXPECT_EQ(StringTable::localizedString("goodbye", "Greetings"), "goodbye");
    EXPECT_EQ(StringTable::localizedString("count", "Greetings"), "count"); // not a text
    EXPECT_EQ(StringTable::localizedString("hello", "NoSuchTable"), "hello");
    EXPECT_EQ(StringTable::localizedString("hello"), "hello");
}

TEST_F(ResourceFolderTest, BrokenTableGivesKeysAndIsReportedOnce)
{
    // Without this, an earlier read of the broken table could have used up its one report, and the
    // log would stay empty.
    StringTable::forgetTablesForTesting();
    LogCapture log;
    EXPECT_EQ(StringTable::localizedString("hello", "Broken"), "hello");
    EXPECT_EQ(StringTable::localizedString("hello", "Broken"), "hello");
    // Two look-ups but one line: the failure is remembered as well.
    ASSERT_EQ(log.lines().size(), 1);
    EXPECT_TRUE(log.lines()[0].startsWith("The string table ")) << log.lines()[0].toStdString();
}

struct LookupCase
{
    const char* name;
    const char* resource;
    const char* type;
    const char* localization;
    const char* expectedRelativePath; // empty when nothing is found

    friend void PrintTo(const LookupCase& testCase, std::ostream* out) { *out << testCase.name; }
};

// Joins the fixture with the parameter, so the folder is set up and cleared for each case.
class ResourceLookupTest : public ResourceFolderTest, public testing::WithParamInterface<LookupCase>
{};

TEST_P(ResourceLookupTest, FindsByNameTypeAndLocalization)
{
    const LookupCase& row = GetParam();
    const QString found = Resources::pathForResource(row.resource, row.type, row.localization);
    // Both sides are full paths; a case without an expected path needs an empty string, not the
    // folder itself.
    const QString expected = *row.expectedRelativePath ? QDir(m_folder).filePath(row.expectedRelativePath) : QString();
    EXPECT_EQ(found, expected);
}

// Without a localization "FoodNames" is found in the English folder, but asking for "fr" does not
// fall back to English. A directory such as "Sample.bundle" counts as a resource too.
INSTANTIATE_TEST_SUITE_P(
    Cases, ResourceLookupTest,
    testing::Values(LookupCase{"Unlocalized", "ActivityTypes", "csv", "", "data/ActivityTypes.csv"},
                    LookupCase{"Localized", "FoodNames", "txt", "de", "foodnames/de/FoodNames.txt"},
                    LookupCase{"EnglishWithoutLocalization", "FoodNames", "txt", "", "foodnames/en/FoodNames.txt"},
                    LookupCase{"MissingLocalization", "FoodNames", "txt", "fr", ""},
                    LookupCase{"WrongType", "ActivityTypes", "txt", "", ""},
                    LookupCase{"MissingName", "Nothing", "csv", "", ""},
                    LookupCase{"Folder", "Sample", "bundle", "", "templates/Sample.bundle"}),
    [](const testing::TestParamInfo<LookupCase>& info) { return std::string(info.param.name); });

TEST_F(ResourceFolderTest, CompiledInTablesComeFirst)
{
    // The path begins with ":/", Qt's prefix for compiled-in resources, although a folder on disk
    // is configured.
    EXPECT_EQ(Resources::pathForResource("Localizable", "json"), ":/strings/en/Localizable.json");
}

} // namespace
