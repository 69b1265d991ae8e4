/*
 * Checks the list of nutrients from three sides: the descriptions in the user store, the built-in
 * catalogue and the property list reader that supplies integers by key. A nutrient's key links
 * them, since names, units, display positions and the keys of derived values are looked up by it
 * or built from it. The store tests need the fixture's context, while the catalogue and reader
 * tests run without one.
 */
#include "UserStoreFixture.h"

#include "model/OVNutrientCatalogue.h"
#include "model/OVNutrientDescription.h"
#include "model/OVNutrientKeys.h"
#include "model/OVNutrientSequenceNumbers.h"
#include "platform/foundation/AssertionFailure.h"
#include "platform/foundation/StringTable.h"
#include "platform/store/ObjectContext.h"
#include "support/QtPrinters.h"

#include <QFile>
#include <QHash>
#include <QSet>
#include <QTemporaryDir>

#include <ostream>

namespace {

// A nutrient key with the keys and names to be derived from it, and whether it is shown indented
// as a part of another nutrient.
struct NameCase
{
    const char* name;
    const char* key;
    const char* consumedKey;
    const char* defaultsKey;
    const char* simpleName;
    bool indented;

    friend void PrintTo(const NameCase& testCase, std::ostream* out) { *out << testCase.name; }
};

class NutrientCatalogueTest : public UserStoreFixture, public testing::WithParamInterface<NameCase>
{};

TEST_P(NutrientCatalogueTest, DerivedKeysAndNames)
{
    const NameCase& expected = GetParam();
    OVNutrientDescription* row = OVNutrientDescription::findNutrientDescriptionWithKey(expected.key, m_context);
    // The test has to stop here when the row is missing, since the lines below dereference it.
    ASSERT_NE(row, nullptr);
    EXPECT_EQ(row->consumedNutrientValuesKey(), expected.consumedKey);
    EXPECT_EQ(row->value("dailyIntakeGoalUserDefaultsKey").toString(), expected.defaultsKey);
    EXPECT_EQ(row->localizedSimpleName(), QString::fromUtf8(expected.simpleName));
    // The indent is read from the same string table that the names use, so changing its width
    // there does not break the test.
    const QString indent = StringTable::localizedString("indent", OVNutrientDescription::namesTable);
    EXPECT_EQ(row->localizedName(), (expected.indented ? indent : QString()) + QString::fromUtf8(expected.simpleName));
    // Here the caller supplies the indent. It goes before sub-nutrients only, so "Fat" stays plain
    // while "Lutein + zeaxanthin" becomes "> Lutein + zeaxanthin".
    EXPECT_EQ(row->getFormattedLocalizedName("> "),
              (expected.indented ? QString("> ") : QString()) + QString::fromUtf8(expected.simpleName));
}

// Derived keys put a prefix before the nutrient key and capitalise its first letter: totalFat
// becomes consumedTotalFat and OVDailyIntakeGoalForTotalFat. The displayed name is looked up
// instead, which is why totalFat reads "Fat".
INSTANTIATE_TEST_SUITE_P(
    Keys, NutrientCatalogueTest,
    testing::Values(NameCase{"Energy", "energy", "consumedEnergy", "OVDailyIntakeGoalForEnergy", "Energy", false},
                    NameCase{"SubNutrient", "luteinPlusZeaxanthin", "consumedLuteinPlusZeaxanthin",
                             "OVDailyIntakeGoalForLuteinPlusZeaxanthin", "Lutein + zeaxanthin", true},
                    NameCase{"TwoWordKey", "totalFat", "consumedTotalFat", "OVDailyIntakeGoalForTotalFat", "Fat",
                             false}),
    [](const testing::TestParamInfo<NameCase>& info) { return info.param.name; });

TEST(NutrientCatalogue, EveryKeyInOrderWithANameAUnitAndItsOwnDisplayPosition)
{
    QStringList keys;
    QSet<int> positions;
    for (const OVNutrientCatalogue::Entry& entry : OVNutrientCatalogue::entries()) {
        keys.append(entry.key);
        // A lookup without an entry gives back the key, so a result equal to the key means that
        // the name is missing from the table.
        EXPECT_NE(StringTable::localizedString(entry.key, OVNutrientDescription::namesTable), entry.key)
            << entry.key.toStdString();
        EXPECT_FALSE(entry.unit.isEmpty()) << entry.key.toStdString();
        EXPECT_GT(entry.nutrientCode, 200) << entry.key.toStdString();
        // A set drops duplicates, so 44 positions at the end mean that no two nutrients share one.
        // Zero is ruled out separately, being the number a description without a key reports.
        positions.insert(OVNutrientSequenceNumbers::sequenceNumberForKey(entry.key));
    }
    EXPECT_EQ(keys, OVNutrientKeys::allKeys());
    EXPECT_EQ(positions.size(), 44);
    EXPECT_FALSE(positions.contains(0));
    EXPECT_EQ(OVNutrientCatalogue::entryForKey("energy")->nutrientCode, 208);
}

TEST(NutrientCatalogue, DisplayOrderFollowsTheShippedPositionsWithEnergyFirst)
{
    QStringList keys;
    int previous = 0;
    for (const OVNutrientCatalogue::Entry& entry : OVNutrientCatalogue::entriesInDisplayOrder()) {
        keys.append(entry.key);
        const int position = OVNutrientSequenceNumbers::sequenceNumberForKey(entry.key);
        // Starting from 0 and demanding a strict rise rules out a missing position and a shared
        // one as well as a wrong order.
        EXPECT_GT(position, previous) << entry.key.toStdString();
        previous = position;
    }
    EXPECT_EQ(keys.size(), 44);
    EXPECT_EQ(keys.mid(0, 3), (QStringList{"energy", "protein", "carbohydrate"}));
    EXPECT_EQ(keys.last(), "sodium");
}

TEST(NutrientCatalogue, ReadersSeeWholeKilocaloriesTwoDecimalsOfGramsAndOneOfSmallerUnits)
{
    // Energy has no decimals, protein and water have two, and the smaller units one. The unknown
    // key vitaminX gets one decimal too, so a caller receives a usable number for it.
    const std::pair<const char*, int> cases[] = {{"energy", 0}, {"protein", 2},  {"water", 2},
                                                 {"iron", 1},   {"vitaminK", 1}, {"vitaminX", 1}};
    for (const auto& [key, decimals] : cases)
        EXPECT_EQ(OVNutrientCatalogue::decimalsForReading(key), decimals) << key;
}

TEST_F(UserStoreFixture, NutrientLookupAssertsAKeyAndAnswersNullForAnUnknownOne)
{
    // A null key is a mistake of the caller and throws, whereas an unknown key is a normal miss
    // and gives a null pointer that the caller must check.
    EXPECT_THROW(OVNutrientDescription::findNutrientDescriptionWithKey(QString(), m_context), AssertionFailure);
    EXPECT_EQ(OVNutrientDescription::findNutrientDescriptionWithKey("vitaminX", m_context), nullptr);
    // A description inserted without a key cannot build its defaults key and throws, but its
    // sequence number can still be read and is 0.
    auto* keyless = static_cast<OVNutrientDescription*>(m_context->insertObject(OVNutrientDescription::entityName));
    EXPECT_THROW(keyless->dailyIntakeGoalUserDefaultsKey(), AssertionFailure);
    EXPECT_EQ(keyless->sequenceNumber(), 0);
}

} // namespace

namespace {

// The text of a property list and the integers to be read from it.
struct PropertyListCase
{
    const char* name;
    const char* content; // null: no file
    QHash<QString, int> expected;

    friend void PrintTo(const PropertyListCase& testCase, std::ostream* out) { *out << testCase.name; }
};

class NutrientSequenceNumbersTest : public testing::TestWithParam<PropertyListCase>
{};

TEST_P(NutrientSequenceNumbersTest, ReadsADictionaryOfIntegers)
{
    QTemporaryDir folder;
    const QString path = folder.filePath("Numbers.plist");
    // Without content the file is not created, so the reader meets a path that does not exist and
    // has to answer with an empty dictionary.
    if (GetParam().content) {
        // The file object lives in this block only: leaving it closes the file and writes out its
        // buffer before the reader opens the path.
        QFile file(path);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(GetParam().content);
    }
    EXPECT_EQ(OVNutrientSequenceNumbers::readDictionary(path), GetParam().expected);
}

// Spaces around an integer are accepted, so " 12 " gives 12. An entry that is a string or no
// number is left out while its neighbours stay. A truncated file yields nothing, even though its
// energy entry was complete, so a caller does not get half a dictionary.
INSTANTIATE_TEST_SUITE_P(
    Files, NutrientSequenceNumbersTest,
    testing::Values(
        PropertyListCase{"Dictionary",
                         "<?xml version=\"1.0\"?><plist version=\"1.0\"><dict><key>energy</key><integer>1</integer>"
                         "<key>water</key><integer> 12 </integer></dict></plist>",
                         {{"energy", 1}, {"water", 12}}},
        PropertyListCase{"OtherValuesLeftOut",
                         "<plist><dict><key>name</key><string>x</string><key>zinc</key><integer>4</integer>"
                         "<key>iron</key><integer>many</integer></dict></plist>",
                         {{"zinc", 4}}},
        PropertyListCase{"NotADictionary", "<plist><array><integer>1</integer></array></plist>", {}},
        PropertyListCase{"Truncated", "<plist><dict><key>energy</key><integer>1</integer>", {}},
        PropertyListCase{"MissingFile", nullptr, {}}),
    [](const testing::TestParamInfo<PropertyListCase>& info) { return info.param.name; });

} // namespace
