/*
 * Imports activity lists from small fixture files and from the shipped resource, then compares the
 * resulting types as short texts. The tests cover the numbering, lines that are dropped or hold no
 * numbers, a store that already has a type, and a list that cannot be read. They read the result
 * back through types(), so the text form it builds is also the form of the expected values.
 */
#include "ImportStoreFixture.h"

#include "fooddatabases/OVActivityTypesImporter.h"
#include "fooddatabases/RBTable.h"
#include "model/OVActivityType.h"
#include "platform/foundation/Error.h"
#include "platform/foundation/Resources.h"
#include "support/LogCapture.h"
#include "support/QtPrinters.h"

#include <QFile>

#include <ostream>
#include <string>
#include <vector>

namespace {

using testing::ElementsAreArray;

class ActivityTypesImporterTest : public ImportStoreFixture
{
protected:
    // Each type in id order as "id/name/hundredths", with "!" after types that are not default types.
    QStringList types() const
    {
        QStringList lines;
        for (const store::ManagedObject* record : fetchAll(OVActivityType::entityName, "id")) {
            const auto* type = static_cast<const OVActivityType*>(record);
            // A rate of 6.0 per hour shows here as 600.
            lines.append(QStringLiteral("%1/%2/%3%4")
                             .arg(type->typeId())
                             .arg(type->name())
                             .arg(type->deduzovoPerHour())
                             .arg(type->isDefault() ? "" : "!"));
        }
        return lines;
    }
};

// One list and what it should leave in the store. The name becomes part of the test's name, so it
// may hold only letters, digits and underscores.
struct ListCase
{
    const char* name;
    const char* fixture;
    std::vector<QString> expectedTypes;

    // Without this function GoogleTest would describe a case by the bytes of the struct.
    friend void PrintTo(const ListCase& testCase, std::ostream* out) { *out << testCase.name; }
};

class ActivityTypeListTest : public ActivityTypesImporterTest, public testing::WithParamInterface<ListCase>
{};

TEST_P(ActivityTypeListTest, InsertsDefaultTypesNumberedFromTwo)
{
    const ListCase& list = GetParam();
    // Success doesn't mean that types were added: the list with nothing but a header returns true
    // as well.
    EXPECT_TRUE(OVActivityTypesImporter::importActivityTypesIntoContext(
        m_context.get(), fixture(QStringLiteral("activitytypes/") + list.fixture)));
    // The matcher checks number and order too, so a surplus type fails the test.
    EXPECT_THAT(types(), ElementsAreArray(list.expectedTypes));
}

// A value that is no number keeps its line and counts as 0, as with "2/Resting/0", whereas a line
// with the wrong number of fields is dropped whole.
INSTANTIATE_TEST_SUITE_P(
    Cases, ActivityTypeListTest,
    testing::Values(ListCase{"HeaderAndThreeLines",
                             "ThreeTypes.csv",
                             {"2/Cycling, general/750", "3/Sleeping/95", "4/Running, 10 mph/1450"}},
                    ListCase{"HeaderOnly", "HeaderOnly.csv", {}},
                    // The discarded line takes no id: the ids stay consecutive.
                    ListCase{"LineWithThreeFields", "LineWithThreeFields.csv", {"2/Yoga/250", "3/Walking/350"}},
                    ListCase{
                        "ValuesThatAreNotNumbers", "ValuesThatAreNotNumbers.csv", {"2/Resting/0", "3/Gardening/380"}}),
    [](const testing::TestParamInfo<ListCase>& info) { return std::string(info.param.name); });

TEST_F(ActivityTypesImporterTest, StoreWithATypeGetsNoneFromTheList)
{
    // Id 7 clashes with none of the ids 2 to 4 that the list would take, so it is the mere
    // presence of a type that keeps the list out.
    OVActivityType::insertActivityTypeWithName("My own sport", 6.0f, 7, m_context.get());

    EXPECT_TRUE(OVActivityTypesImporter::importActivityTypesIntoContext(m_context.get(),
                                                                        fixture("activitytypes/ThreeTypes.csv")));

    EXPECT_THAT(types(), testing::ElementsAre("7/My own sport/600!"));
}

TEST_F(ActivityTypesImporterTest, MissingListIsLoggedAndInsertsNothing)
{
    // The capture has to exist before the import, or the line logged there would be missed.
    LogCapture log;
    Error error;

    EXPECT_FALSE(OVActivityTypesImporter::importActivityTypesIntoContext(
        m_context.get(), fixture("activitytypes/NoSuchList.csv"), &error));

    EXPECT_EQ(error.code(), RBTable::FileNotReadable);
    EXPECT_TRUE(log.lines().contains("Following Error occured: " + error.description()));
    EXPECT_EQ(countOf(OVActivityType::entityName), 0);
}

TEST_F(ActivityTypesImporterTest, ShippedListIsFoundAndImportedWhole)
{
    const QString path = Resources::pathForResource("ActivityTypes", "csv");
    QFile list(path);
    ASSERT_TRUE(list.open(QIODevice::ReadOnly)) << path.toStdString();
    // trimmed() drops the last line end, so the line feeds left are one fewer than the lines: a
    // header and three types hold three. The expected number thus follows the shipped file when it
    // grows.
    const int dataLines = static_cast<int>(list.readAll().trimmed().count('\n')); // lines after the header

    EXPECT_TRUE(OVActivityTypesImporter::importActivityTypesIntoContext(m_context.get()));

    const QStringList imported = types();
    // This must stop the test on a mismatch, because first() below needs a list that isn't empty.
    ASSERT_EQ(imported.size(), dataLines);
    EXPECT_EQ(imported.first(), "2/Cycling, general/750");
    EXPECT_FALSE(imported.join(' ').contains('!'));
}

} // namespace
