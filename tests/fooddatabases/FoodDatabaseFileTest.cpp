/*
 * Runs the builder command as a child process to make food-database files and imports them into
 * the fixture's store. The parameterised test follows one table the whole way: the built file is
 * opened on its own, imported, read back through a new context, then imported again, which must be
 * refused. The other tests cover a missing country, files that must not be imported and argument
 * lists the command rejects.
 */
#include "ImportStoreFixture.h"

#include "fooddatabases/OVFoodDatabaseFileImport.h"
#include "fooddatabases/OVFoodDatabaseImporter.h"
#include "model/OVCountry.h"
#include "model/OVDataModel.h"
#include "model/OVFood.h"
#include "model/OVFoodDatabase.h"
#include "model/OVNutrientValues.h"
#include "model/OVSettings.h"
#include "platform/store/FetchRequest.h"
#include "support/TestData.h"

#include <SQLiteCpp/Database.h>

#include <QDir>
#include <QFile>
#include <QProcess>

#include <ostream>

namespace {

// The option and fixture fields drive the build and name labels the test. The rest is what must be
// found after the import; language and foodCount are also checked in the built file itself.
struct TableCase
{
    const char* name;
    const char* option;
    const char* fixture;
    // Finds the imported database and also ends the settings key of its language, so the Swiss
    // case looks for the prefix followed by 3.
    qint64 identifier;
    const char* databaseName;
    const char* language;
    const char* countryName;
    const char* someFoodName;
    int foodCount;
};

// GoogleTest finds this overload by argument-dependent lookup, so it has to stay in the namespace
// of TableCase; without it a failing case would be printed as raw bytes.
void PrintTo(const TableCase& testCase, std::ostream* out)
{
    *out << testCase.name;
}

// Food-database files made by the builder command from the small fixture tables, copied into the fixture's
// store as the food-database preferences do.
class FoodDatabaseFileTest : public ImportStoreFixture
{
protected:
    // The checks are EXPECTs because ASSERT needs a function that returns void, so the path comes
    // back even after a failed build. A test that needs a second file passes a name of its own.
    QString buildFile(const char* option, const char* fixture, const QString& name = QStringLiteral("db"))
    {
        const QString path = QDir(m_files.path()).filePath(name + QStringLiteral(".orvelladata"));
        QProcess tool;
        tool.start(QStringLiteral(ORVELLA_STORE_BUILDER),
                   {QString::fromLatin1(option), TestData::path(QString::fromLatin1(fixture)), "--output", path});
        EXPECT_TRUE(tool.waitForFinished(60000));
        EXPECT_EQ(tool.exitCode(), 0) << tool.readAllStandardError().toStdString();
        return path;
    }

    OVFoodDatabaseFileImport::Outcome import(const QString& path, Error* error)
    {
        return OVFoodDatabaseFileImport::importFoods(path, *m_coordinator, nullptr, error);
    }

    QTemporaryDir m_files;
};

class FoodDatabaseFileTableTest : public FoodDatabaseFileTest, public testing::WithParamInterface<TableCase>
{};

TEST_P(FoodDatabaseFileTableTest, BuiltFileIsImportedWithItsCodesLanguageAndCountry)
{
    const TableCase& table = GetParam();
    const QString path = buildFile(table.option, table.fixture);
    // The file holds the database alone.
    {
        OVFoodDatabaseImporter importer;
        Error error;
        ASSERT_TRUE(importer.openFile(path, &error)) << error.description().toStdString();
        ASSERT_NE(importer.getContainedDatabase(&error), nullptr);
        EXPECT_EQ(importer.languageCode(&error).value_or(QString()), table.language);
        EXPECT_EQ(importer.foods(&error).value_or(QList<OVFood*>()).size(), table.foodCount);
    }
    // Read after the importer above has gone out of scope and before the import, so the comparison
    // further down covers the import itself.
    const QByteArray fileBefore = [&path] {
        QFile file(path);
        return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
    }();
    // The user's store knows the country of the foods.
    auto* country = m_context->insertObject(OVCountry::entityName);
    country->setValue("id", 7);
    country->setValue("name", QString::fromUtf8(table.countryName));
    // The import is handed the coordinator, not this context, so the country has to be saved
    // before it can be found.
    ASSERT_TRUE(m_context->save());

    Error error;
    ASSERT_EQ(import(path, &error), OVFoodDatabaseFileImport::Outcome::Imported) << error.description().toStdString();

    // A new context shows what reached the store, not what m_context already holds. It must
    // outlive database, foods and request, whose predicate points to one of its objects.
    const std::unique_ptr<store::ObjectContext> store = freshContext();
    OVFoodDatabase* database = OVFoodDatabase::findFoodDatabaseWithId(table.identifier, store.get());
    ASSERT_NE(database, nullptr);
    EXPECT_EQ(database->databaseName(), table.databaseName);
    store::FetchRequest request(OVFood::entityName);
    request.predicate =
        store::Predicate::format("foodDatabase = %@", {QVariant::fromValue<store::ManagedObject*>(database)});
    const auto foods = store->execute(request);
    ASSERT_TRUE(foods);
    ASSERT_EQ(foods->size(), table.foodCount);
    QStringList names;
    for (store::ManagedObject* record : *foods) {
        auto* food = static_cast<OVFood*>(record);
        names << food->mainDescription();
        EXPECT_EQ(food->referenceCount(), 0);
        EXPECT_GT(food->foodCode(), OVFood::highestCustomFoodCode);
        ASSERT_NE(food->object<OVCountry>("country"), nullptr);
        EXPECT_EQ(food->object<OVCountry>("country")->intValue("id"), 7) << "the user's own country record";
        EXPECT_EQ(portionSummary(food), QStringList{"1 gram portion/1/1"});
        ASSERT_NE(food->nutrientValues(), nullptr);
    }
    EXPECT_TRUE(names.contains(QString::fromUtf8(table.someFoodName))) << names.join(" | ").toStdString();
    const auto language = store->execute([&] {
        store::FetchRequest settings(OVSettings::entityName);
        settings.predicate = store::Predicate::format(
            "key = %@", {OVFoodDatabase::languageKeyPrefix + QString::number(table.identifier)});
        return settings;
    }());
    ASSERT_TRUE(language && language->size() == 1);
    EXPECT_EQ(language->constFirst()->value("stringValue").toString(), table.language);

    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    EXPECT_EQ(file.readAll(), fileBefore) << "the file is never written";

    EXPECT_EQ(import(path, &error), OVFoodDatabaseFileImport::Outcome::Failed);
    EXPECT_EQ(error.code(), OVFoodDatabaseFileImport::sameDatabaseCode);
    EXPECT_EQ(error.localizedDescription(), "This food database is already in your journal.");
    // The request still names the database object of the context above, which is alive here. A
    // failed count becomes -1, so it can't pass for a real number of foods.
    EXPECT_EQ(freshContext()->count(request).value_or(-1), table.foodCount) << "nothing added the second time";
}

// The last argument turns name into the suffix of the test's name, so each name must be unique and
// hold no spaces or punctuation.
INSTANTIATE_TEST_SUITE_P(Tables, FoodDatabaseFileTableTest,
                         testing::Values(TableCase{"Swiss", "--swiss-foods", "fooddatabases/swiss/good", 3,
                                                   "Swiss Food Database", "German", "Switzerland", "Apfel, roh", 3},
                                         TableCase{"Canadian", "--canadian-foods", "fooddatabases/canadian/good", 4,
                                                   "Canadian Food Database", "French", "Canada", "Fromage bleu", 3}),
                         [](const testing::TestParamInfo<TableCase>& info) { return info.param.name; });

// No country is inserted here, so the import must succeed and leave the link null.
TEST_F(FoodDatabaseFileTest, FoodWhoseCountryTheStoreLacksComesWithoutCountry)
{
    Error error;
    ASSERT_EQ(import(buildFile("--swiss-foods", "fooddatabases/swiss/good"), &error),
              OVFoodDatabaseFileImport::Outcome::Imported);
    for (store::ManagedObject* food : fetchAll(OVFood::entityName))
        EXPECT_EQ(food->object("country"), nullptr);
}

TEST_F(FoodDatabaseFileTest, RefusesFilesThatAreNoFoodDatabaseOfOurs)
{
    const QString notSqlite = QDir(m_files.path()).filePath("text.orvelladata");
    {
        QFile file(notSqlite);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write("This is no store at all, only some text that pretends to be one.\n");
    }
    // A good file under its own name, changed in a single metadata value, so that a refusal points
    // to the version and not to the contents.
    const QString unknownVersion = buildFile("--swiss-foods", "fooddatabases/swiss/good", "future");
    {
        SQLite::Database database(QFile::encodeName(unknownVersion).toStdString(), SQLite::OPEN_READWRITE);
        database.exec("UPDATE _metadata SET value = '99' WHERE key = 'modelVersion'");
    }
    const QString emptyStore = QDir(m_files.path()).filePath("empty.orvelladata");
    {
        // The block closes this store before the import opens the file. The model is declared
        // first because the coordinator is built on it, and so is destroyed last.
        std::unique_ptr<store::ObjectModel> model = OVDataModel::createCurrentModel();
        store::StoreCoordinator coordinator(*model);
        ASSERT_TRUE(coordinator.addStore(emptyStore));
    }
    Error error;
    EXPECT_EQ(import(notSqlite, &error), OVFoodDatabaseFileImport::Outcome::Failed);
    EXPECT_FALSE(error.isNull());
    // Cleared so that the code left by one import can't satisfy the check after the next.
    error = Error();
    EXPECT_EQ(import(unknownVersion, &error), OVFoodDatabaseFileImport::Outcome::Failed);
    EXPECT_EQ(error.code(), OVFoodDatabaseImporter::unknownVersionCode);
    error = Error();
    EXPECT_EQ(import(emptyStore, &error), OVFoodDatabaseFileImport::Outcome::NoDatabase);
    EXPECT_EQ(countOf(OVFoodDatabase::entityName), 0);
    EXPECT_EQ(countOf(OVFood::entityName), 0);
}

TEST_F(FoodDatabaseFileTest, CommandBuildsOneTableAloneAndNeedsAnOutput)
{
    const QString swiss = TestData::path("fooddatabases/swiss/good");
    const QString canadian = TestData::path("fooddatabases/canadian/good");
    const QString output = QDir(m_files.path()).filePath("refused.orvelladata");
    // Two tables at once, a table together with a country list, and a table without an output. The
    // rounds share one output path, so a file left by one would fail the later ones too.
    for (const QStringList& arguments :
         {QStringList{"--swiss-foods", swiss, "--canadian-foods", canadian, "--output", output},
          QStringList{"--swiss-foods", swiss, "--countries", "countries.txt", "--output", output},
          QStringList{"--german-foods", swiss}}) {
        SCOPED_TRACE(arguments.join(' ').toStdString());
        QProcess tool;
        tool.start(QStringLiteral(ORVELLA_STORE_BUILDER), arguments);
        ASSERT_TRUE(tool.waitForFinished(60000));
        EXPECT_EQ(tool.exitCode(), 2);
        EXPECT_FALSE(QFile::exists(output));
    }
}

} // namespace
