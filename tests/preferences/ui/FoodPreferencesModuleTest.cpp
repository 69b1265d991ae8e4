/*
 * Imports, activates and deletes food databases through the preferences module. SetUp builds a
 * Swiss database file from test data for each test; importAndWait then runs the import, which goes
 * on in the background and reports its end by a signal, for good and bad files alike. The tests
 * follow the result through the module's list, the food search, the error and alert presenter and
 * the change log. Logging of changes is off during an import and must be on again afterwards,
 * whatever its outcome.
 */
#include "PreferencesFixture.h"

#include "fooddatabases/OVFoodDatabaseFileBuilder.h"
#include "journal/OVFoodSearchDriver.h"
#include "model/OVConsumedFood.h"
#include "model/OVFood.h"
#include "model/OVFoodDatabase.h"
#include "platform/store/FetchRequest.h"
#include "platform/store/ObjectContext.h"
#include "preferences/ui/OVFoodPreferencesModule.h"
#include "preferences/ui/OVPreferences.h"
#include "support/TestData.h"

#include <QDir>
#include <QFile>
#include <QProgressBar>
#include <QPushButton>
#include <QSignalSpy>
#include <QTableWidget>

namespace {

class FoodPreferencesModuleTest : public PreferencesFixture
{
protected:
    void SetUp() override
    {
        PreferencesFixture::SetUp();
        ASSERT_TRUE(m_files.isValid());
        m_swissFile = QDir(m_files.path()).filePath("swiss.orvelladata");
        Error error;
        ASSERT_TRUE(OVFoodDatabaseFileBuilder::buildFile(
            OVFoodDatabaseFileBuilder::Table::Swiss, TestData::path("fooddatabases/swiss/good"), m_swissFile, &error))
            << error.description().toStdString();
    }

    OVFoodPreferencesModule& showFoodDatabases()
    {
        auto* module = preferences().module<OVFoodPreferencesModule>();
        preferences().selectPreferenceModule(module);
        return *module;
    }

    void importAndWait(OVFoodPreferencesModule& module, const QString& path)
    {
        // The spy is created before the import starts, so that the signal cannot be missed.
        QSignalSpy finished(&module, &OVFoodPreferencesModule::importFinished);
        module.importDatabaseFile(path);
        EXPECT_TRUE(module.isImporting());
        // isHidden() looks only at the widget's own flag, so the check holds even if the window
        // around it is not on screen.
        EXPECT_FALSE(module.progressIndicator()->isHidden());
        // Runs the event loop for up to 20 seconds, which the import needs to deliver its result,
        // and returns false when the signal has not come by then.
        ASSERT_TRUE(finished.wait(20000));
        EXPECT_TRUE(module.progressIndicator()->isHidden());
        EXPECT_TRUE(m_changes->loggingEnabled()) << "logging is on again after every import";
    }

    // Row numbers follow the order of databases() and can shift when one is added or removed, so
    // tests ask for the row again after such a change. The result is -1 for a database that is not
    // listed.
    int rowOf(OVFoodPreferencesModule& module, qint64 identifier)
    {
        for (int row = 0; row < module.databases().size(); ++row) {
            if (module.databases().at(row)->identifier() == identifier)
                return row;
        }
        return -1;
    }

    QTemporaryDir m_files;
    QString m_swissFile;
};

TEST_F(FoodPreferencesModuleTest, ImportedDatabaseIsListedSearchableOnceActiveAndImportedOnlyOnce)
{
    OVFoodPreferencesModule& module = showFoodDatabases();
    // Other steps may have logged changes before, so the number is compared with this one and not
    // with zero.
    const auto changesBefore = m_changes->changes().size();
    importAndWait(module, m_swissFile);
    EXPECT_TRUE(m_presenter.errors().isEmpty());
    // The Swiss database carries the identifier 3.
    const int row = rowOf(module, 3);
    ASSERT_GE(row, 0) << "listed after the import";
    EXPECT_EQ(module.databasesTableView()->item(row, 1)->text(), "Swiss Food Database");
    // A new database starts inactive. The test stops if it does not, because checking a box that
    // is already checked would trigger nothing.
    ASSERT_EQ(module.databasesTableView()->item(row, 0)->checkState(), Qt::Unchecked);
    EXPECT_EQ(m_changes->changes().size(), changesBefore) << "imported foods are not sent";
    EXPECT_EQ(m_applicationCalls, QStringList{"fixFoodCodes"}) << "the imported foods' codes are repaired";

    OVFoodSearchDriver search(m_context);
    search.searchFoods(QStringLiteral("Apfel"));
    EXPECT_TRUE(search.foundFoods().isEmpty()) << "an inactive database is not searched";
    // Changing the item makes the table signal the change, as a click on the box does, and the
    // module has to pass it on to the database.
    module.databasesTableView()->item(row, 0)->setCheckState(Qt::Checked);
    EXPECT_TRUE(module.databases().at(row)->active());
    search.searchFoods(QStringLiteral("Apfel"));
    ASSERT_EQ(search.foundFoods().size(), 1);
    EXPECT_EQ(search.foundFoods().constFirst()->mainDescription(), "Apfel, roh");

    // The same file again must end in an error but still emit the signal, or the wait would time
    // out. The list of application calls keeps its single entry from the first import.
    importAndWait(module, m_swissFile);
    ASSERT_EQ(m_presenter.errors().size(), 1);
    EXPECT_EQ(m_presenter.errors().constFirst().localizedDescription(),
              "This food database is already in your journal.");
    EXPECT_EQ(m_applicationCalls, QStringList{"fixFoodCodes"}) << "a refused file repairs nothing";
}

TEST_F(FoodPreferencesModuleTest, TheLanguageButtonOpensTheFoodNameSheetOnThePreferencesWindow)
{
    OVFoodPreferencesModule& module = showFoodDatabases();
    module.translateButton()->click();
    EXPECT_EQ(m_applicationCalls, QStringList{"translate"});
    EXPECT_EQ(m_translationWindow, preferences().window());
}

TEST_F(FoodPreferencesModuleTest, BrokenFileIsAnErrorAndChangesNothing)
{
    const QString broken = QDir(m_files.path()).filePath("broken.orvelladata");
    QFile file(broken);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    // The beginning looks like a SQLite file and 200 meaningless bytes follow, so looking at the
    // first characters is not enough to find the fault.
    file.write(QByteArray("SQLite format 3") + QByteArray(200, '\x01'));
    // Closing writes out the buffered bytes before the import opens the file.
    file.close();
    OVFoodPreferencesModule& module = showFoodDatabases();
    const auto before = module.databases().size();
    importAndWait(module, broken);
    EXPECT_EQ(m_presenter.errors().size(), 1);
    EXPECT_EQ(module.databases().size(), before);
}

TEST_F(FoodPreferencesModuleTest, DatabaseUsedInTheJournalIsNotDeleted)
{
    OVFoodPreferencesModule& module = showFoodDatabases();
    importAndWait(module, m_swissFile);
    const int row = rowOf(module, 3);
    ASSERT_GE(row, 0);
    store::FetchRequest request(OVFood::entityName);
    // Any food of the database will do, since a single one in the journal is enough to keep the
    // whole database.
    request.predicate = store::Predicate::format(
        "foodDatabase = %@", {QVariant::fromValue<store::ManagedObject*>(module.databases().at(row))});
    const auto foods = m_context->execute(request);
    ASSERT_TRUE(foods && !foods->isEmpty());
    auto* food = static_cast<OVFood*>(foods->constFirst());
    auto* consumedFood = static_cast<OVConsumedFood*>(m_context->insertObject(OVConsumedFood::entityName));
    consumedFood->setFood(food);
    consumedFood->setUser(m_administrator);
    food->setHidden(true); // hidden foods count too

    module.selectDatabaseAtRow(row);
    ASSERT_TRUE(module.deleteFoodDatabaseButton()->isEnabled());
    // Two answers are needed because the refusal comes as a further alert; the deletion that
    // succeeds below uses one.
    m_presenter.queueAnswers({0, 0});
    module.deleteFoodDatabaseButton()->click();
    ASSERT_FALSE(m_presenter.alerts().isEmpty());
    EXPECT_EQ(m_presenter.alerts().constLast().alert.messageText,
              "Foods of this database are in your journal, so it cannot be deleted.");
    EXPECT_NE(OVFoodDatabase::findFoodDatabaseWithId(3, m_context), nullptr);

    // With the only journal entry gone nothing refers to the database any more, so the same steps
    // now delete it.
    m_context->deleteObject(consumedFood);
    module.selectDatabaseAtRow(rowOf(module, 3));
    m_presenter.queueAnswers({0});
    module.deleteFoodDatabaseButton()->click();
    EXPECT_EQ(OVFoodDatabase::findFoodDatabaseWithId(3, m_context), nullptr);
    EXPECT_EQ(rowOf(module, 3), -1);
}

TEST_F(FoodPreferencesModuleTest, BuiltInDatabasesCannotBeDeleted)
{
    // Bare records with just an identifier are enough here, and they must exist before the module
    // is shown and lists them.
    for (const qint64 identifier : {0, 1, 2, 3})
        m_context->insertObject(OVFoodDatabase::entityName)->setValue("identifier", identifier);
    OVFoodPreferencesModule& module = showFoodDatabases();
    ASSERT_EQ(module.databases().size(), 4);
    for (int row = 0; row < module.databases().size(); ++row) {
        module.selectDatabaseAtRow(row);
        // Enabling is compared with isDefault() for each row, so the test does not repeat which
        // identifiers count as built in.
        EXPECT_EQ(module.deleteFoodDatabaseButton()->isEnabled(), !module.databases().at(row)->isDefault());
    }
}

TEST_F(FoodPreferencesModuleTest, ClosingDuringAnImportWaitsForIt)
{
    // Declared before the module, since the callback holds a reference to it and may run as late
    // as the module's destruction.
    int repairs = 0;
    // Built directly and not taken from the preferences window, so the test decides when it is
    // destroyed.
    auto module = std::make_unique<OVFoodPreferencesModule>(
        m_context, OVFoodPreferencesModule::Application{.fixFoodCodes = [&repairs] { ++repairs; }});
    module->preferencesView();
    module->importDatabaseFile(m_swissFile);
    ASSERT_TRUE(module->isImporting());
    // The view is deleted first and the module after it, while the import is still running. The
    // module must cope with its widgets being gone when the import ends.
    delete module->preferencesView();
    module.reset();
    EXPECT_TRUE(m_changes->loggingEnabled());
    // No event loop runs between the reset and this line, so the destructor itself has to wait for
    // the import, complete it, turn logging on again and have the food codes repaired exactly
    // once.
    EXPECT_NE(OVFoodDatabase::findFoodDatabaseWithId(3, m_context), nullptr) << "the import was completed";
    EXPECT_EQ(repairs, 1);
}

} // namespace
