/*
 * Drives OVStoreStack on temporary folders and checks which file becomes the user's store, what is
 * logged and what the user is shown. The order of choice is an existing store, the previous
 * installation's file, the shipped file, then a new empty store; a migrator is asked only about a
 * copy of the previous installation's file. Tests lay out the files first, build a stack with
 * makeStack, call managedObjectContext and then read the "marker" setting to see which file was
 * opened. The later tests cover damaged files, saving and the settings rows.
 */
#include "model/OVSettings.h"
#include "model/OVStoreStack.h"
#include "platform/foundation/StringTable.h"
#include "platform/store/FetchRequest.h"
#include "platform/store/ObjectContext.h"
#include "platform/store/StoreError.h"
#include "support/LogCapture.h"
#include "support/PresenterScope.h"
#include "support/QtPrinters.h"
#include "support/ScriptedPresenter.h"

#include <SQLiteCpp/Database.h>
#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>

#include <stdexcept>

namespace {

// These texts are compared whole and in order with the captured log, so a change of wording in the
// stack has to be made here too.
const QString missingStoreLine = "No orvelladata file found in Application Support Folder...";
const QString copiedPreviousLine = "Copied the previous installation data file successfully!";
const QString copiedShippedLine = "Copy successful.";
const QString noShippedStoreLine =
    "Copy failed, no orvelladata file in Application Bundle. Creating new orvella data file without food databank.";

// The form in which the presenter records the sheet going up. The text comes from the string
// table, so rewording the message does not break the tests.
QString migrationSheetStep()
{
    return "show: " + StringTable::localizedString("Migration_ProgressMessage");
}

// Shared between a test and the fake migrator. The stack gets the migrator from a factory and a
// test has no pointer to it, so the test sets the flags here beforehand and reads the recorded
// calls afterwards.
struct MigratorCalls
{
    bool needsMigration = false;
    bool throwsStandardException = false;
    QStringList calls;
};

class FakeMigrator : public OVUserDataMigrator
{
public:
    FakeMigrator(MigratorCalls& calls, const QString& path)
        : m_calls(calls)
    {
        // Just the file name is recorded, because the folder is temporary and differs from run to
        // run.
        m_calls.calls.append("create " + QFileInfo(path).fileName());
    }
    bool needsDataMigration() override
    {
        m_calls.calls.append("needsDataMigration");
        return m_calls.needsMigration;
    }
    void migrateUserData() override
    {
        m_calls.calls.append("migrateUserData");
        // Thrown after the call is recorded, so the list shows the attempt even when the upgrade
        // fails.
        if (m_calls.throwsStandardException)
            throw std::runtime_error("upgrade went wrong");
    }

private:
    MigratorCalls& m_calls;
};

class StoreStackTest : public testing::Test
{
protected:
    // A fatal failure in SetUp keeps the test body from running without a folder.
    void SetUp() override { ASSERT_TRUE(m_root.isValid()); }

    QString root() const { return m_root.path(); }
    QString programFolder() const { return root() + "/Orvella 2.0"; }
    QString storePath() const { return programFolder() + "/Orvella.orvelladata"; }
    QString previousStorePath() const { return root() + "/Orvella/Orvella.orvelladata"; }
    // Kept in a second temporary folder, so the shipped file cannot be taken for a store below the
    // application support root.
    QString shippedStorePath() const { return m_sources.path() + "/shipped.orvelladata"; }

    // A store file holding one settings row "marker" with the given text.
    void writeStoreWithMarker(const QString& path, const QString& marker)
    {
        // The file is made by a real stack in a scratch folder and then copied, so it has the same
        // layout as a user's store. The inner block closes the stack before its file is copied.
        QTemporaryDir scratch;
        {
            // A presenter of its own takes the progress sheet of the scratch stack, which would
            // otherwise turn up among the steps recorded in m_presenter.
            ScriptedPresenter quiet;
            PresenterScope scope(quiet);
            OVStoreStack stack({.applicationSupportRoot = scratch.path()});
            // The context is passed explicitly because this stack is not made the shared one.
            OVSettings::putString("marker", marker, stack.managedObjectContext());
            ASSERT_TRUE(stack.managedObjectContext()->save(nullptr));
        }
        // QFile::copy neither creates folders nor overwrites a file, so the folder is made first
        // and the target must not exist yet.
        QDir().mkpath(QFileInfo(path).path());
        ASSERT_TRUE(QFile::copy(scratch.path() + "/Orvella 2.0/Orvella.orvelladata", path));
    }

    std::unique_ptr<OVStoreStack> makeStack(bool withShippedStore)
    {
        // An empty shipped path stands for an installation without a shipped store. The factory
        // refers to the fixture's m_migrator, so calls from successive stacks in one test end up
        // in the same list.
        OVStoreStack::Configuration configuration{.applicationSupportRoot = root(),
                                                  .shippedStorePath = withShippedStore ? shippedStorePath() : QString(),
                                                  .migratorFactory = [this](const QString& path) {
                                                      return std::make_unique<FakeMigrator>(m_migrator, path);
                                                  }};
        auto stack = std::make_unique<OVStoreStack>(std::move(configuration));
        // marker() names no context and finds the store through the shared stack. That is a bare
        // pointer, so the caller must hold on to the returned stack while reading settings.
        OVStoreStack::setShared(stack.get());
        return stack;
    }

    QString marker() { return OVSettings::getString("marker").value_or("<none>"); }

    QTemporaryDir m_root;
    QTemporaryDir m_sources;
    MigratorCalls m_migrator;
    ScriptedPresenter m_presenter;
    // Declared after m_presenter, which it refers to, so that it is destroyed first.
    PresenterScope m_presenterScope{m_presenter};
};

TEST_F(StoreStackTest, WithNothingToCopyCreatesAnEmptyStoreBehindTheProgressSheet)
{
    LogCapture log;
    auto stack = makeStack(false);
    ASSERT_NE(stack->managedObjectContext(), nullptr);

    EXPECT_TRUE(QFileInfo(programFolder()).isDir());
    EXPECT_EQ(log.lines(), QStringList({missingStoreLine, noShippedStoreLine}));
    EXPECT_EQ(m_presenter.progressSteps(), QStringList({migrationSheetStep(), "hide"}));
    EXPECT_TRUE(m_presenter.errors().isEmpty());
    EXPECT_TRUE(QFileInfo::exists(storePath()));
    EXPECT_EQ(marker(), "<none>");
    // A newly created store holds no old data, so no migrator is even constructed for it.
    EXPECT_TRUE(m_migrator.calls.isEmpty());
}

TEST_F(StoreStackTest, CreatesTheProgramFolderWhereNoDataFolderExistsYet)
{
    // Several levels of this path are missing, so the whole chain of folders has to be created,
    // not just the last one.
    OVStoreStack stack({.applicationSupportRoot = root() + "/new-account/.local/share"});
    ASSERT_NE(stack.managedObjectContext(), nullptr);
    EXPECT_TRUE(QFileInfo::exists(root() + "/new-account/.local/share/Orvella 2.0/Orvella.orvelladata"));
    EXPECT_TRUE(m_presenter.errors().isEmpty());
}

TEST_F(StoreStackTest, CopiesTheShippedStoreWithoutTheSheet)
{
    writeStoreWithMarker(shippedStorePath(), "shipped");
    LogCapture log;
    auto stack = makeStack(true);
    stack->managedObjectContext();

    EXPECT_EQ(log.lines(), QStringList({missingStoreLine, copiedShippedLine}));
    EXPECT_TRUE(m_presenter.progressSteps().isEmpty());
    EXPECT_EQ(marker(), "shipped");
    EXPECT_TRUE(m_migrator.calls.isEmpty());
}

TEST_F(StoreStackTest, CopiesThePreviousInstallationAndAsksTheUpgradeOnce)
{
    writeStoreWithMarker(previousStorePath(), "previous");
    // Both sources are present, which shows that the user's previous file wins over the shipped
    // one.
    writeStoreWithMarker(shippedStorePath(), "shipped");
    LogCapture log;
    auto stack = makeStack(true);
    stack->managedObjectContext();

    EXPECT_EQ(log.lines(), QStringList({missingStoreLine, copiedPreviousLine}));
    // The answer was no, so migrateUserData is missing from the list and the sheet stays away.
    EXPECT_EQ(m_migrator.calls, QStringList({"create Orvella.orvelladata", "needsDataMigration"}));
    EXPECT_TRUE(m_presenter.progressSteps().isEmpty());
    EXPECT_EQ(marker(), "previous");
    // The previous file is copied, not moved, so the old installation keeps its data.
    EXPECT_TRUE(QFileInfo::exists(previousStorePath()));
}

TEST_F(StoreStackTest, RunsTheUpgradeBehindTheSheetWhenItIsNeeded)
{
    writeStoreWithMarker(previousStorePath(), "previous");
    m_migrator.needsMigration = true;
    auto stack = makeStack(false);
    stack->managedObjectContext();

    EXPECT_EQ(m_migrator.calls, QStringList({"create Orvella.orvelladata", "needsDataMigration", "migrateUserData"}));
    EXPECT_EQ(m_presenter.progressSteps(), QStringList({migrationSheetStep(), "hide"}));
    EXPECT_EQ(marker(), "previous");
}

TEST_F(StoreStackTest, AFailedUpgradeIsLoggedAndTheCopyIsOpenedUnchanged)
{
    writeStoreWithMarker(previousStorePath(), "previous");
    m_migrator.needsMigration = true;
    m_migrator.throwsStandardException = true;
    LogCapture log;
    auto stack = makeStack(false);
    stack->managedObjectContext();

    EXPECT_TRUE(log.lines().contains("upgrade went wrong"));
    // The sheet has to be hidden after an exception too, or it would stay in front of the user.
    EXPECT_EQ(m_presenter.progressSteps(), QStringList({migrationSheetStep(), "hide"}));
    EXPECT_EQ(marker(), "previous");
}

TEST_F(StoreStackTest, AnExistingStoreIsNeverReplaced)
{
    writeStoreWithMarker(storePath(), "existing");
    writeStoreWithMarker(previousStorePath(), "previous");
    writeStoreWithMarker(shippedStorePath(), "shipped");
    LogCapture log;
    auto stack = makeStack(true);
    stack->managedObjectContext();

    // An empty log shows that neither the search for other files nor a copy was started.
    EXPECT_TRUE(log.lines().isEmpty());
    EXPECT_TRUE(m_migrator.calls.isEmpty());
    EXPECT_TRUE(m_presenter.progressSteps().isEmpty());
    EXPECT_EQ(marker(), "existing");
}

TEST_F(StoreStackTest, ADamagedStoreIsReportedOnceAndLeftAsItWas)
{
    QDir().mkpath(programFolder());
    QFile file(storePath());
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    const QByteArray garbage("this is not a database, just some words a user once saved here\n");
    file.write(garbage);
    file.close();

    auto stack = makeStack(false);
    // Even with an unreadable file the caller gets a context, so code that uses it needs no
    // special case; the failure shows up as one presented error.
    ASSERT_NE(stack->managedObjectContext(), nullptr);
    ASSERT_EQ(m_presenter.errors().size(), 1);
    EXPECT_TRUE(m_presenter.errors().first().localizedDescription().contains("Orvella.orvelladata"))
        << m_presenter.errors().first().localizedDescription().toStdString();

    // Saving after the failed open must not write a new store over the file, whose bytes may still
    // be of use to the user.
    stack->saveAction();
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    EXPECT_EQ(file.readAll(), garbage);
}

// A store whose header is sound but one of whose pages is not opens without a word; the first read that reaches the
// page tells the user, once, which file it is and what to do.
TEST_F(StoreStackTest, DamageFoundByAFetchIsToldOnceNamingTheFile)
{
    {
        QTemporaryDir scratch;
        {
            ScriptedPresenter quiet;
            PresenterScope scope(quiet);
            OVStoreStack stack({.applicationSupportRoot = scratch.path()});
            // 400 values of 40 characters come to 16,000 characters, more than fits on one page of
            // SQLite's default 4096 bytes.
            for (int index = 0; index < 400; ++index)
                OVSettings::putString(QStringLiteral("key %1").arg(index), QString(40, 'x'),
                                      stack.managedObjectContext());
            ASSERT_TRUE(stack.managedObjectContext()->save(nullptr));
        }
        QDir().mkpath(programFolder());
        ASSERT_TRUE(QFile::copy(scratch.path() + "/Orvella 2.0/Orvella.orvelladata", storePath()));
    }
    qint64 pageSize = 0;
    qint64 settingsRoot = 0;
    {
        // The block closes this connection before the file is overwritten below. LIKE ignores the
        // case of ASCII letters, so the pattern also matches the table name Settings.
        SQLite::Database database(storePath().toStdString());
        pageSize = database.execAndGet("PRAGMA page_size").getInt64();
        settingsRoot = database
                           .execAndGet("SELECT rootpage FROM sqlite_master WHERE type = 'table' AND "
                                       "name LIKE '%setting%' ORDER BY rootpage LIMIT 1")
                           .getInt64();
    }
    // Page 1 carries the file header and the schema. Damaging it would make the open fail, which
    // is the case of the test before.
    ASSERT_GT(settingsRoot, 1);
    QFile file(storePath());
    // SQLite numbers pages from 1, so page n starts at (n - 1) * pageSize: page 5 of a file with
    // 4096-byte pages starts at byte 16384. One full page is replaced and the file keeps its
    // length.
    ASSERT_TRUE(file.open(QIODevice::ReadWrite) && file.seek((settingsRoot - 1) * pageSize));
    file.write(QByteArray(int(pageSize), char(0xa5)));
    file.close();

    auto stack = makeStack(false);
    ASSERT_NE(stack->managedObjectContext(), nullptr);
    EXPECT_TRUE(m_presenter.errors().isEmpty());
    EXPECT_TRUE(m_presenter.alerts().isEmpty());

    // To the caller a failed read looks like a missing key; the alert is what tells the
    // difference.
    EXPECT_EQ(OVSettings::getString("key 1"), std::nullopt);
    ASSERT_EQ(m_presenter.alerts().size(), 1);
    const Alert& alert = m_presenter.alerts().first().alert;
    EXPECT_EQ(alert.messageText, "The journal file “" + storePath() + "” is damaged.");
    EXPECT_EQ(alert.informativeText, StringTable::localizedString("OV_Store_Damaged_Info"));
    EXPECT_EQ(alert.style, Alert::Style::Critical);

    store::FetchRequest request(OVSettings::entityName);
    Error error;
    // A second read fails with the same cause and reports it through the error object, but the
    // count of alerts below must stay at 1.
    EXPECT_EQ(stack->managedObjectContext()->execute(request, &error), std::nullopt);
    EXPECT_EQ(error.code(), store::StoreError::Damaged);
    EXPECT_EQ(m_presenter.alerts().size(), 1);
}

TEST_F(StoreStackTest, SaveActionSavesOnlyWhenThereAreChanges)
{
    auto stack = makeStack(false);
    stack->managedObjectContext();
    {
        LogCapture log;
        stack->saveAction();
        EXPECT_EQ(log.lines(), QStringList({"."}));
    }
    OVSettings::putString("marker", "saved", stack->managedObjectContext());
    {
        LogCapture log;
        stack->saveAction();
        // The dot is logged for a call to saveAction, the star when there are changes to save.
        EXPECT_EQ(log.lines(), QStringList({".", "*"}));
    }
    EXPECT_FALSE(stack->managedObjectContext()->hasChanges());
    // The stack is closed before a new one opens the file, so the value read next comes from disk
    // and not from the old context.
    stack.reset();

    auto reopened = makeStack(false);
    EXPECT_EQ(marker(), "saved");
}

TEST_F(StoreStackTest, AFailedSaveIsPresentedAndKeepsTheChangesForTheNextSave)
{
    auto stack = makeStack(false);
    store::ObjectContext* context = stack->managedObjectContext();
    OVSettings::putString("marker", "kept", context);
    {
        SQLite::Database database(storePath().toStdString(), SQLite::OPEN_READWRITE);
        // The marker is a new row, so saving it needs an INSERT, and the trigger makes that fail
        // on a file that is otherwise in order.
        database.exec("CREATE TRIGGER refuse BEFORE INSERT ON Settings BEGIN SELECT RAISE(ABORT, 'disk full'); END");
    }
    {
        LogCapture log;
        stack->saveAction();
        ASSERT_GE(log.lines().size(), 3);
        // The star appears although the save fails, so it marks the attempt and not the success.
        // The wording of the lines after it is left open.
        EXPECT_EQ(log.lines().mid(0, 2), QStringList({".", "*"}));
    }
    ASSERT_EQ(m_presenter.errors().size(), 1);
    EXPECT_TRUE(context->hasChanges());
    // The unsaved value is still readable, because the failed save left it in the context.
    EXPECT_EQ(marker(), "kept");
    {
        SQLite::Database database(storePath().toStdString(), SQLite::OPEN_READWRITE);
        database.exec("DROP TRIGGER refuse");
    }
    stack->saveAction();
    // Still the one error from the first attempt: the retry went through without the user entering
    // anything again.
    EXPECT_EQ(m_presenter.errors().size(), 1);
    EXPECT_FALSE(context->hasChanges());
    stack.reset();

    auto reopened = makeStack(false);
    EXPECT_EQ(marker(), "kept");
}

TEST_F(StoreStackTest, SettingsKeepOneRowPerKeyAndTypedValuesApart)
{
    auto stack = makeStack(false);
    store::ObjectContext* context = stack->managedObjectContext();

    OVSettings::putInt("USER__ID_INCREMENT", 7, context);
    OVSettings::putInt("USER__ID_INCREMENT", 8, context);
    OVSettings::putString("OVWithingsEmailKey", "someone@example.org", context);
    ASSERT_TRUE(context->save(nullptr));
    // Set after the save and not saved again, so the 9 read below is a pending change to a row
    // already in the file.
    OVSettings::putInt("USER__ID_INCREMENT", 9, context);

    EXPECT_EQ(OVSettings::getInt("USER__ID_INCREMENT"), 9);
    // A value is found only through the type it was stored with; a text key read as a number
    // counts as missing.
    EXPECT_EQ(OVSettings::getInt("OVWithingsEmailKey"), std::nullopt);
    EXPECT_EQ(OVSettings::getString("OVWithingsEmailKey"), "someone@example.org");
    EXPECT_EQ(OVSettings::getString("USER__ID_INCREMENT"), std::nullopt);
    EXPECT_EQ(OVSettings::getInt("MEAL_ID_INCREMENT"), std::nullopt);

    store::FetchRequest all(OVSettings::entityName);
    // Three puts to one key and one to another leave two rows, as a repeated put updates the row
    // it finds.
    EXPECT_EQ(context->count(all, nullptr), 2);

    OVSettings::deleteForKey("USER__ID_INCREMENT", context);
    EXPECT_EQ(OVSettings::getInt("USER__ID_INCREMENT"), std::nullopt);
    // The deletion has not been saved yet, so the count takes pending changes into account.
    EXPECT_EQ(context->count(all, nullptr), 1);
}

} // namespace
