/*
 * Runs the store builder as a separate process and judges it by what a user would see: exit code,
 * output texts, the entries of the target folder and the finished store opened read-only. The tool
 * tests each work in a temporary folder of their own. The failure cases share the bytes of one
 * store built beforehand and check that a failed run leaves them unchanged. A last test opens the
 * store that the application finds among its resources and compares it with known counts and
 * values.
 */
#include "ImportStoreFixture.h"

#include "model/OVActivityType.h"
#include "model/OVCountry.h"
#include "model/OVDataModel.h"
#include "model/OVFood.h"
#include "model/OVFoodDatabase.h"
#include "model/OVMeal.h"
#include "model/OVNutrientDescription.h"
#include "model/OVNutrientValues.h"
#include "model/OVUser.h"
#include "platform/foundation/Resources.h"
#include "platform/store/FetchRequest.h"
#include "support/QtPrinters.h"
#include "support/TestData.h"

#include <SQLiteCpp/Database.h>

#include <QDir>
#include <QFile>
#include <QProcess>

#include <functional>
#include <memory>
#include <ostream>
#include <string>

namespace {

using testing::ElementsAre;

// A store file opened read-only, as a food-database file from outside would be.
class StoreReader
{
public:
    // Opens the store at once and keeps the error if that fails. There is then no context, so
    // opened() has to be checked before countOf or fetch, which both use the context without a
    // test of their own.
    explicit StoreReader(const QString& path)
        : m_model(OVDataModel::createCurrentModel())
        , m_coordinator(*m_model)
    {
        store::StoreOptions options;
        options.readOnly = true;
        m_opened = m_coordinator.addStore(path, options, &m_error);
        if (m_opened)
            m_context = std::make_unique<store::ObjectContext>(m_coordinator);
    }

    bool opened() const { return m_opened; }
    const Error& error() const { return m_error; }
    store::ObjectContext* context() const { return m_context.get(); }

    // Gives -1 when the count itself fails, which no real count can equal.
    int countOf(const QString& entityName) const
    {
        return m_context->count(store::FetchRequest(entityName)).value_or(-1);
    }
    // Without a predicate all objects of the entity are returned. A failed fetch gives an empty
    // list and looks like a fetch without matches, so the tests expect sizes above zero.
    QList<store::ManagedObject*> fetch(const QString& entityName, const QString& predicate = {},
                                       const QVariantList& arguments = {}) const
    {
        store::FetchRequest request(entityName);
        if (!predicate.isEmpty())
            request.predicate = store::Predicate::format(predicate, arguments);
        return m_context->execute(request).value_or(QList<store::ManagedObject*>());
    }

private:
    // The order of these members matters. The coordinator is built from the model and the context
    // from the coordinator, and destruction runs in reverse, so each is gone before the one it was
    // built from.
    std::unique_ptr<store::ObjectModel> m_model;
    store::StoreCoordinator m_coordinator;
    std::unique_ptr<store::ObjectContext> m_context;
    Error m_error;
    bool m_opened = false;
};

struct ToolRun
{
    int exitCode = -1;
    QString standardOutput;
    QString standardError;
};

// An unreadable file gives a marker text instead of an empty array, so that it cannot pass for an
// empty file.
QByteArray contentsOf(const QString& path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray("(unreadable)");
}

// Replaces earlier contents, and counts a partial write as a failure.
bool writeFile(const QString& path, const QByteArray& contents)
{
    QFile file(path);
    return file.open(QIODevice::WriteOnly) && file.write(contents) == contents.size();
}

// GoogleTest makes a new fixture object for each test, so every test starts with an empty folder,
// which QTemporaryDir removes at the end.
class StoreBuilderToolTest : public testing::Test
{
protected:
    void SetUp() override { ASSERT_TRUE(m_folder.isValid()); }

    QString output() const { return QDir(m_folder.path()).filePath("Orvella.orvelladata"); }
    // Every entry of the folder, files and folders.
    QStringList folderEntries() const
    {
        // Hidden entries are included so that a leftover working file whose name starts with a dot
        // is noticed too.
        return QDir(m_folder.path()).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot);
    }

    // Static because the suite's setup needs it before a fixture object exists. Options and values
    // alternate, and the failure cases rely on that when they replace a value or drop the first
    // pair.
    static QStringList sampleArguments(const QString& output)
    {
        return {"--us-foods",       TestData::path("fooddatabases/us-fndds-sample"),
                "--countries",      Resources::pathForResource("countries", "txt"),
                "--activity-types", Resources::pathForResource("ActivityTypes", "csv"),
                "--output",         output};
    }
    QStringList sampleArguments() const { return sampleArguments(output()); }

    static ToolRun run(const QStringList& arguments)
    {
        QProcess tool;
        tool.start(QStringLiteral(ORVELLA_STORE_BUILDER), arguments);
        // Waits up to two minutes, as building a store can take longer than QProcess's default of
        // 30 seconds. The call also gives false when the program could not be started, so a wrong
        // path fails here.
        EXPECT_TRUE(tool.waitForFinished(120000));
        return {tool.exitCode(), QString::fromUtf8(tool.readAllStandardOutput()),
                QString::fromUtf8(tool.readAllStandardError())};
    }

    QTemporaryDir m_folder;
};

// Over an earlier store, whose log files the new one must not take for its own.
TEST_F(StoreBuilderToolTest, BuildsOneSelfContainedStoreFromTheSample)
{
    // The three files stand for a store in SQLite's write-ahead mode, with the log and index files
    // that belong beside it. Their contents are plain text, so any part of them that the builder
    // kept would spoil the new store.
    ASSERT_TRUE(writeFile(output(), "the earlier store"));
    ASSERT_TRUE(writeFile(output() + "-wal", "the earlier store's log"));
    ASSERT_TRUE(writeFile(output() + "-shm", "the earlier store's log index"));

    const ToolRun result =
        run(sampleArguments() << "--brand-foods" << TestData::path("fooddatabases/defaultdata/BrandFoods.txt"));

    ASSERT_EQ(result.exitCode, 0) << result.standardError.toStdString();
    EXPECT_TRUE(result.standardOutput.startsWith("Wrote " + output())) << result.standardOutput.toStdString();
    // Checked before the store is opened, because SQLite may put files of its own beside a
    // database in use. One entry means that the old log files are gone and no working files
    // remain.
    EXPECT_THAT(folderEntries(), ElementsAre("Orvella.orvelladata"));

    const StoreReader store(output());
    ASSERT_TRUE(store.opened()) << store.error().description().toStdString();
    EXPECT_EQ(store.fetch(OVFood::entityName, "foodDatabase.identifier = 1").size(), 5);
    // These foods come from the file given with --brand-foods; the sample arguments alone do not
    // name it.
    EXPECT_EQ(store.fetch(OVFood::entityName, "foodDatabase.identifier = 2 AND country.name = 'Germany'").size(), 3);
    EXPECT_EQ(store.countOf("Company"), 1);
    EXPECT_EQ(store.countOf(OVNutrientDescription::entityName), 44);
    EXPECT_EQ(store.fetch(OVUser::entityName, "id = 1 AND isAdmin = YES").size(), 1);
    EXPECT_EQ(store.fetch(OVMeal::entityName, "startHour != nil").size(), 4);
    EXPECT_EQ(store.fetch(OVFoodDatabase::entityName, "identifier = 0").size(), 1);
    EXPECT_GT(store.countOf(OVActivityType::entityName), 0);

    // Opened directly with SQLite because sqlite_stat1 is not an entity of the model. ANALYZE
    // creates that table, so a store that was never analysed has none, and the query throws
    // instead of giving zero.
    SQLite::Database file(output().toStdString(), SQLite::OPEN_READONLY);
    EXPECT_GT(file.execAndGet("SELECT COUNT(*) FROM sqlite_stat1 WHERE tbl = 'Food'").getInt(), 0)
        << "the planner's statistics";
}

// Builds twice into the same folder, first without --check to show that the report is missing
// then, and afterwards with it. The second store replaces the first.
TEST_F(StoreBuilderToolTest, CheckShowsFoodsWithoutPortionsTheFoodsCountriesAndTheMeals)
{
    const ToolRun quiet = run(sampleArguments());
    ASSERT_EQ(quiet.exitCode, 0) << quiet.standardError.toStdString();
    EXPECT_FALSE(quiet.standardError.contains("Check completed.")) << "only asked for";

    const ToolRun result = run(sampleArguments() << "--check");
    ASSERT_EQ(result.exitCode, 0) << result.standardError.toStdString();
    const StoreReader store(output());
    ASSERT_TRUE(store.opened());
    // The expected number is counted in the finished store instead of being written down here, so
    // it stays right when the sample changes. It counts foods without any portion.
    const int withoutPortions =
        int(store.fetch(OVFood::entityName, "foodDatabase.identifier = 1 AND foodPortions.@count == 0").size());
    EXPECT_TRUE(
        result.standardError.contains(QStringLiteral("Check completed. %1 foods not valid.").arg(withoutPortions)))
        << result.standardError.toStdString();
    const QList<store::ManagedObject*> foods = store.fetch(OVFood::entityName, "foodDatabase.identifier = 1");
    ASSERT_FALSE(foods.isEmpty());
    // The cast relies on the fetch naming OVFood's entity. No order is requested, so any food of
    // the sample may come first, and the report has to contain a line for whichever it is.
    const auto* food = static_cast<const OVFood*>(foods.first());
    EXPECT_TRUE(result.standardError.contains(food->mainDescription() + " -> United States || USDA Food Database"))
        << result.standardError.toStdString();
    EXPECT_TRUE(result.standardError.contains("Breakfast, 1")) << result.standardError.toStdString();
}

struct FailingRun
{
    const char* name;
    // Receives the complete sample arguments and returns them with the one change that should make
    // the run fail.
    std::function<QStringList(QStringList sample)> arguments;
    // The cases expect 1 when the build fails over its input and 2 when the command line lacks an
    // option.
    int expectedExitCode;
    const char* inStandardError;

    friend void PrintTo(const FailingRun& testCase, std::ostream* out) { *out << testCase.name; }
};

// Every case starts from the same earlier store, a real one built from the sample once.
class StoreBuilderToolFailureTest : public StoreBuilderToolTest, public testing::WithParamInterface<FailingRun>
{
protected:
    // Runs once before the first case, as a build for every case would cost much more time. Only
    // the bytes are handed on, and each test writes its own copy, so no case can spoil the store
    // for the next.
    static void SetUpTestSuite()
    {
        earlierFolder = std::make_unique<QTemporaryDir>();
        const QString path = QDir(earlierFolder->path()).filePath("Orvella.orvelladata");
        const ToolRun result = run(sampleArguments(path));
        ASSERT_EQ(result.exitCode, 0) << result.standardError.toStdString();
        earlierStore = contentsOf(path);
    }
    static void TearDownTestSuite() { earlierFolder.reset(); }

    // The base class goes first because it checks the folder that the copy is written to. An empty
    // earlierStore means that the shared build did not get as far as reading its result, and the
    // comparisons would then prove nothing.
    void SetUp() override
    {
        StoreBuilderToolTest::SetUp();
        ASSERT_FALSE(earlierStore.isEmpty());
        ASSERT_TRUE(writeFile(output(), earlierStore));
    }

    static inline std::unique_ptr<QTemporaryDir> earlierFolder;
    static inline QByteArray earlierStore;
};

// Changes a copy, so the caller's list stays as it was. The option has to be in the list with its
// value right behind it: "--countries" stands at index 2, so element 3 is overwritten.
QStringList replaced(QStringList arguments, const QString& option, const QString& value)
{
    arguments[arguments.indexOf(option) + 1] = value;
    return arguments;
}

TEST_P(StoreBuilderToolFailureTest, SaysWhyOnStandardErrorAndKeepsTheEarlierStoreByteForByte)
{
    const ToolRun result = run(GetParam().arguments(sampleArguments()));

    EXPECT_EQ(result.exitCode, GetParam().expectedExitCode);
    EXPECT_TRUE(result.standardError.contains(GetParam().inStandardError)) << result.standardError.toStdString();
    EXPECT_THAT(folderEntries(), ElementsAre("Orvella.orvelladata")) << "nothing else is left behind";
    // Compared inside EXPECT_TRUE so that a failure prints the short message and not the bytes of
    // two whole stores.
    EXPECT_TRUE(contentsOf(output()) == earlierStore) << "the earlier store changed";
}

// Each case spoils one input and leaves the others valid, so the message can only come from that
// input. Dropping the first two arguments with mid(2) removes --us-foods together with its value.
INSTANTIATE_TEST_SUITE_P(
    Cases, StoreBuilderToolFailureTest,
    testing::Values(
        FailingRun{"MissingUsFolder",
                   [](const QStringList& sample) { return replaced(sample, "--us-foods", "/nonexistent/us-fndds"); }, 1,
                   "The folder “/nonexistent/us-fndds” of the US food files does not exist."},
        FailingRun{"UsValuesNotUtf8",
                   [](const QStringList& sample) {
                       return replaced(sample, "--us-foods", TestData::path("fooddatabases/us-fndds-bad-utf8"));
                   },
                   1, "FNDDSNutVal.txt” is not valid UTF-8 text: line 3"},
        FailingRun{"CountryListNotUtf8",
                   [](const QStringList& sample) {
                       return replaced(sample, "--countries",
                                       TestData::path("fooddatabases/defaultdata/CountriesInLatin1.txt"));
                   },
                   1, "CountriesInLatin1.txt” is not valid UTF-8 text: line 2"},
        FailingRun{"MissingActivityTypes",
                   [](const QStringList& sample) { return replaced(sample, "--activity-types", "/nonexistent.csv"); },
                   1, "/nonexistent.csv"},
        FailingRun{"MissingOption", [](const QStringList& sample) { return sample.mid(2); }, 2,
                   "Missing options: --us-foods"}),
    [](const testing::TestParamInfo<FailingRun>& info) { return std::string(info.param.name); });

// The last step fails: a folder stands where the store goes. The finished store is taken away again.
TEST_F(StoreBuilderToolTest, AFinishedStoreThatCannotTakeItsPlaceLeavesNothingBehind)
{
    ASSERT_TRUE(QDir(m_folder.path()).mkdir("Orvella.orvelladata"));
    // The file makes sure that the folder is not empty and shows afterwards that the builder did
    // not clear it away to make room.
    ASSERT_TRUE(writeFile(QDir(output()).filePath("kept"), "a file in the folder"));

    const ToolRun result = run(sampleArguments());

    EXPECT_EQ(result.exitCode, 1);
    EXPECT_TRUE(result.standardError.contains("cannot be moved there")) << result.standardError.toStdString();
    EXPECT_THAT(folderEntries(), ElementsAre("Orvella.orvelladata"));
    EXPECT_THAT(QDir(output()).entryList(QDir::Files), ElementsAre("kept"));
    EXPECT_EQ(contentsOf(QDir(output()).filePath("kept")), "a file in the folder");
}

// The store the build made from the real US databank, as the application finds it when it runs from the build tree.
TEST(ShippedStoreTest, HoldsTheUsDatabankAndTheDefaultData)
{
    // Finds the store through the resource lookup, so it has to be built before this test runs.
    const QString path = Resources::pathForResource("Orvella", "orvelladata");
    ASSERT_FALSE(path.isEmpty());
    const StoreReader store(path);
    ASSERT_TRUE(store.opened()) << store.error().description().toStdString();

    // Both food counts are 7412, so every food belongs to database 1 and to the United States, and
    // no brand foods are in the store. The exact numbers here depend on the data it was built from
    // and have to change with it.
    EXPECT_EQ(store.countOf(OVFood::entityName), 7412);
    EXPECT_EQ(store.fetch(OVFood::entityName, "foodDatabase.identifier = 1 AND country.name = 'United States'").size(),
              7412);
    EXPECT_EQ(store.countOf(OVNutrientDescription::entityName), 44);
    EXPECT_EQ(store.countOf(OVCountry::entityName), 250);

    const QList<store::ManagedObject*> butter = store.fetch(OVFood::entityName, "foodCode = 10001001");
    ASSERT_EQ(butter.size(), 1);
    const auto* food = static_cast<const OVFood*>(butter.first());
    EXPECT_EQ(food->mainDescription(), "Butter, salted");
    const OVNutrientValues* values = food->nutrientValues();
    EXPECT_FLOAT_EQ(values->nutrientValue("energy"), 717);
    // The suffix makes the expected value a float, since 81.11 has no exact binary form.
    // EXPECT_FLOAT_EQ allows for the last few units of rounding.
    EXPECT_FLOAT_EQ(values->nutrientValue("totalFat"), 81.11f);
    EXPECT_FLOAT_EQ(values->nutrientValue("sodium"), 576);
    EXPECT_FLOAT_EQ(values->nutrientValue("cholesterol"), 215);
    // ElementsAre checks the order as well as the contents. One portion name contains a slash
    // itself, so the summaries are compared as whole texts and not split into parts.
    EXPECT_THAT(ImportStoreFixture::portionSummary(food),
                ElementsAre("cup/227/10000", "tbsp/14.2/10001", "pat (1\" sq, 1/3\" high)/5/10002", "stick/113/10003",
                            "1 gram portion/1/1", "ml/0.959473/2"));

    const QList<OVUser*> users = OVUser::getAllUsers(store.context());
    ASSERT_EQ(users.size(), 1);
    EXPECT_EQ(users.first()->userId(), 1);
    EXPECT_TRUE(users.first()->isAdmin());
    EXPECT_EQ(store.fetch(OVMeal::entityName, "isCustom = NO AND startHour != nil").size(), 4);
    EXPECT_EQ(store.fetch(OVActivityType::entityName, "isDefault = YES").size(), 143);
    EXPECT_EQ(store.fetch(OVFoodDatabase::entityName, "identifier = 0").size(), 1);
}

} // namespace
