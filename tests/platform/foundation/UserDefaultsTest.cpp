/*
 * Checks a settings store that keeps its values in an INI file through QSettings and falls back to
 * registered defaults held only in memory. Values set in code reach the file on synchronize(),
 * when the instance ends or when the shared instance changes its file; tests read the raw file to
 * prove it. Typed getters convert whatever is stored, including the text that comes back from a
 * file. Further tests cover the change signal and moving settings from one domain's file to
 * another's. The files lie in temporary folders.
 */
#include "platform/foundation/UserDefaults.h"
#include "support/QtPrinters.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QSignalSpy>
#include <QTemporaryDir>

#include <ostream>
#include <string>

namespace {

// A file that can't be opened gives the same empty result as an empty one, so a missing file shows
// up as a failed contains() check.
QByteArray fileContents(const QString& path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// Returns void because ASSERT_TRUE needs that, and its failure leaves only this helper, not the
// calling test. The file is closed on return, so the contents can be read at once.
void writeFile(const QString& path, const QByteArray& contents)
{
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(contents);
}

class UserDefaultsTest : public testing::Test
{
protected:
    QString path(const QString& name) const { return m_folder.filePath(name); }

    // GoogleTest builds a new fixture for each test, so no test sees another's file.
    QTemporaryDir m_folder;
};

TEST_F(UserDefaultsTest, RegisteredDefaultsApplyUntilSetAndAreNeverWritten)
{
    UserDefaults defaults(path("prefs.conf"));
    defaults.registerDefaults({{"OVFirstWeekday", 2}, {"OVShowHelp", true}});
    EXPECT_EQ(defaults.integerForKey("OVFirstWeekday"), 2);

    defaults.setValue("OVFirstWeekday", 1);
    EXPECT_EQ(defaults.integerForKey("OVFirstWeekday"), 1);
    // Writes the pending values out; the file is read directly below, while the instance is still
    // alive.
    ASSERT_TRUE(defaults.synchronize());
    const QByteArray written = fileContents(path("prefs.conf"));
    EXPECT_TRUE(written.contains("OVFirstWeekday=1")) << written.constData();
    // Only registered, never set, so it has no place in the file.
    EXPECT_FALSE(written.contains("OVShowHelp")) << written.constData();

    // Removing the set value uncovers the registered 2 again.
    defaults.removeObjectForKey("OVFirstWeekday");
    EXPECT_EQ(defaults.integerForKey("OVFirstWeekday"), 2);
    EXPECT_FALSE(defaults.objectForKey("OVNeverSet").isValid());
    EXPECT_TRUE(defaults.stringForKey("OVNeverSet").isNull());
}

TEST_F(UserDefaultsTest, ValuesReachTheFileWhenTheInstanceEnds)
{
    {
        UserDefaults defaults(path("prefs.conf"));
        defaults.setValue("OVWeightUnit", "lbs");
        defaults.setValue("OVGoal", 1850.5);
    }
    const QByteArray written = fileContents(path("prefs.conf"));
    // The line break in the expected text makes sure that nothing follows the value, such as
    // quotes or a type mark.
    EXPECT_TRUE(written.contains("OVWeightUnit=lbs\n")) << written.constData();
    EXPECT_TRUE(written.contains("OVGoal=1850.5\n")) << written.constData();
}

struct IniValueCase
{
    const char* name;
    const char* iniText;
    bool expectedBool;
    qint64 expectedInteger;
    double expectedDouble;

    friend void PrintTo(const IniValueCase& testCase, std::ostream* out) { *out << testCase.name; }
};

class UserDefaultsFromIniTest : public testing::TestWithParam<IniValueCase>
{};

// Whatever type a value was written with, QSettings reads it back from the file as text. A text is true when
// its first character after blanks, a sign and zeros is Y, y, T, t or 1-9, so "0.5" is false.
TEST_P(UserDefaultsFromIniTest, TypedGettersConvertTheText)
{
    const IniValueCase& row = GetParam();
    QTemporaryDir folder;
    const QString file = folder.filePath("prefs.conf");
    // QSettings maps the [General] section to keys without a group, so the key is plain "value".
    writeFile(file, QByteArray("[General]\nvalue=") + row.iniText + "\n");
    UserDefaults defaults(file);
    // Makes sure that the getters below really start from text and not from a number.
    EXPECT_EQ(defaults.objectForKey("value").typeId(), QMetaType::QString);
    EXPECT_EQ(defaults.boolForKey("value"), row.expectedBool);
    EXPECT_EQ(defaults.integerForKey("value"), row.expectedInteger);
    EXPECT_EQ(defaults.doubleForKey("value"), row.expectedDouble);
    EXPECT_EQ(defaults.floatForKey("value"), static_cast<float>(row.expectedDouble));
}

// In "0.5" the zero is skipped and the point is no match, so it is false though the double is 0.5.
// In "-3" the sign is skipped and 3 makes it true. "1e3" is 1000 as a double, but its integer
// stops at the "e" and is 1.
INSTANTIATE_TEST_SUITE_P(
    Cases, UserDefaultsFromIniTest,
    testing::Values(IniValueCase{"One", "1", true, 1, 1}, IniValueCase{"Zero", "0", false, 0, 0},
                    IniValueCase{"True", "true", true, 0, 0}, IniValueCase{"False", "false", false, 0, 0},
                    IniValueCase{"Yes", "YES", true, 0, 0}, IniValueCase{"Fraction", "12.5", true, 12, 12.5},
                    IniValueCase{"Negative", "-3", true, -3, -3}, IniValueCase{"ZeroFraction", "0.5", false, 0, 0.5},
                    IniValueCase{"Exponent", "1e3", true, 1, 1000}, IniValueCase{"Word", "abc", false, 0, 0},
                    IniValueCase{"Empty", "", false, 0, 0}),
    [](const testing::TestParamInfo<IniValueCase>& info) { return std::string(info.param.name); });

// These values never pass through a file, so the getters convert from the double, bool or integer
// that was set, not from text.
TEST_F(UserDefaultsTest, TypedGettersOfTypedValues)
{
    UserDefaults defaults(path("prefs.conf"));
    defaults.setValue("double", 2.9);
    defaults.setValue("bool", true);
    defaults.setValue("integer", 7);
    EXPECT_EQ(defaults.integerForKey("double"), 2); // cut, not rounded
    EXPECT_EQ(defaults.stringForKey("double"), "2.9");
    EXPECT_TRUE(defaults.boolForKey("bool"));
    EXPECT_EQ(defaults.stringForKey("integer"), "7");
    EXPECT_EQ(defaults.floatForKey("integer"), 7.0f);
}

TEST_F(UserDefaultsTest, EveryWriteAndRemovalSignalsTheKey)
{
    UserDefaults defaults(path("prefs.conf"));
    QSignalSpy changes(&defaults, &UserDefaults::changed);
    // Registering a default is not a change and sends no signal.
    defaults.registerDefaults({{"registered", 1}});
    defaults.setValue("a", 1);
    // Setting the same value again still signals; the store doesn't compare it with the old one.
    defaults.setValue("a", 1);
    defaults.removeObjectForKey("a");
    // An invalid value signals as well, which makes four: three for "a" and one for "b".
    defaults.setValue("b", QVariant());
    ASSERT_EQ(changes.count(), 4);
    EXPECT_EQ(changes[0][0].toString(), "a");
    EXPECT_EQ(changes[1][0].toString(), "a");
    EXPECT_EQ(changes[2][0].toString(), "a");
    EXPECT_EQ(changes[3][0].toString(), "b");
    EXPECT_FALSE(defaults.objectForKey("a").isValid());
}

TEST_F(UserDefaultsTest, StandardDefaultsFollowTheTestFileAndForgetRegisteredDefaults)
{
    // Changing the file keeps the same object, so this reference stays usable throughout the test.
    UserDefaults& shared = UserDefaults::standardUserDefaults();
    UserDefaults::setStandardUserDefaultsFile(path("first.conf"));
    shared.registerDefaults({{"registered", 1}});
    shared.setValue("written", 5);
    // Created after the first write, so it counts only what follows.
    QSignalSpy changes(&shared, &UserDefaults::changed);

    UserDefaults::setStandardUserDefaultsFile(path("second.conf"));
    EXPECT_EQ(&UserDefaults::standardUserDefaults(), &shared);
    EXPECT_EQ(shared.filePath(), path("second.conf"));
    EXPECT_FALSE(shared.objectForKey("registered").isValid());
    EXPECT_FALSE(shared.objectForKey("written").isValid());
    shared.setValue("written", 6);
    // The one signal comes from the write of 6; switching files sends none, even though values
    // disappear.
    EXPECT_EQ(changes.count(), 1);
    // The value was never synchronized by the test, so the switch itself must have written it to
    // the old file.
    EXPECT_TRUE(fileContents(path("first.conf")).contains("written=5"));
}

TEST(UserDefaultsFileTest, ApplicationFileIsInTheConfigFolder)
{
    EXPECT_EQ(UserDefaults::domainFile(UserDefaults::applicationDomain, "/home/anna/.config"),
              "/home/anna/.config/de.brenwick.Orvella.conf");
}

struct DomainMoveCase
{
    const char* name;
    bool oldExists;
    bool newExists;
    bool expectedMove;

    friend void PrintTo(const DomainMoveCase& testCase, std::ostream* out) { *out << testCase.name; }
};

class DomainMoveTest : public testing::TestWithParam<DomainMoveCase>
{};

// Existing settings under the new domain are never overwritten; in that case the old file stays
// where it is.
TEST_P(DomainMoveTest, MovesOnlyWhenTheNewFileIsMissing)
{
    const DomainMoveCase& row = GetParam();
    QTemporaryDir folder;
    const QString oldFile = UserDefaults::domainFile("com.quintaro.Orvella", folder.path());
    const QString newFile = UserDefaults::domainFile("de.brenwick.Orvella", folder.path());
    if (row.oldExists)
        writeFile(oldFile, "[General]\nwho=old\n");
    if (row.newExists)
        writeFile(newFile, "[General]\nwho=new\n");

    EXPECT_EQ(UserDefaults::moveDomain("com.quintaro.Orvella", "de.brenwick.Orvella", folder.path()), row.expectedMove);

    // The old file is gone only after a move; if it was never there, it must not appear either.
    EXPECT_EQ(QFile::exists(oldFile), row.oldExists && !row.expectedMove);
    // After a move the new file holds "old"; without one it keeps "new" if it existed. With
    // neither file there is nothing to read, and the null pointer leads to the check that none was
    // created.
    const char* expectedNew = row.expectedMove ? "old" : row.newExists ? "new" : nullptr;
    if (expectedNew)
        EXPECT_EQ(UserDefaults(newFile).stringForKey("who"), expectedNew);
    else
        EXPECT_FALSE(QFile::exists(newFile));
}

INSTANTIATE_TEST_SUITE_P(
    Cases, DomainMoveTest,
    testing::Values(DomainMoveCase{"OldOnly", true, false, true}, DomainMoveCase{"Both", true, true, false},
                    DomainMoveCase{"NewOnly", false, true, false}, DomainMoveCase{"Neither", false, false, false}),
    [](const testing::TestParamInfo<DomainMoveCase>& info) { return std::string(info.param.name); });

} // namespace
