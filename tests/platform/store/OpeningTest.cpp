/*
 * Checks what happens when a coordinator opens a store file: it creates, upgrades, reads or
 * refuses it. Helpers first put a file on disk, by way of an older model, SQL statements or raw
 * bytes, and addStore() then opens it. The tests compare the reported error or metadata, the
 * records read and, where nothing may be written, the bytes and the folder's file names before and
 * after. The order matters in the preparation: SQLite moves its write-ahead log into the store
 * when the last connection closes, so stores are closed before their bytes are compared.
 */
#include "StoreFixture.h"
#include "platform/store/ManagedObject.h"
#include "platform/store/StoreError.h"

#include <SQLiteCpp/Database.h>

#include <QDir>
#include <QFile>
#include <QMap>

#include <ostream>

using store::ManagedObject;
using store::StoreCoordinator;
using store::StoreError;
using store::StoreOptions;

class OpeningTest : public StoreFixture
{
protected:
    // A store written by the older model, with one parent and its child.
    void writeVersion1Store()
    {
        // Declared first so that it is destroyed last, after the coordinator and context that work
        // with it.
        const std::unique_ptr<store::ObjectModel> older = TestModel::version1();
        StoreCoordinator coordinator(*older);
        // A failed assertion leaves only this helper, not the test that called it.
        ASSERT_TRUE(coordinator.addStore(storePath()));
        store::ObjectContext context(coordinator);
        ManagedObject* parent = context.insertObject(QStringLiteral("Parent"));
        parent->setValue(QStringLiteral("name"), QStringLiteral("Old"));
        parent->setValue(QStringLiteral("rank"), 3);
        ManagedObject* child = context.insertObject(QStringLiteral("Child"));
        child->setObject(QStringLiteral("parent"), parent);
        ASSERT_TRUE(context.save());
    }

    // Sorted by name, so two listings can be compared; a log, index or copy left behind would show
    // as an extra name.
    QStringList filesInFolder() const { return QDir(m_folder.path()).entryList(QDir::Files); }

    // The state a crash leaves: the statement's change is in the write-ahead log beside the store, not yet in the
    // store file itself, and the log's shared-memory index lies beside too.
    void leaveInLogBeside(const QString& sql)
    {
        // The bytes are held in memory because closing the last connection moves the log into the
        // store and removes it.
        QMap<QString, QByteArray> files;
        {
            SQLite::Database database(storePath().toStdString(), SQLite::OPEN_READWRITE, 5000);
            // Keeps SQLite from moving the log into the store file by itself while the connection
            // is open.
            database.exec("PRAGMA wal_autocheckpoint = 0");
            database.exec(sql.toStdString());
            // Read while the connection is still open; the empty suffix stands for the store file
            // itself.
            for (const QString& suffix : {QString(), QStringLiteral("-wal"), QStringLiteral("-shm")})
                files.insert(storePath() + suffix, fileContents(storePath() + suffix));
        }
        // Without a filled log the callers would test an ordinary, cleanly closed store.
        ASSERT_FALSE(files.value(storePath() + QStringLiteral("-wal")).isEmpty());
        // The block above has closed the database by now, so writing the three files back restores
        // the state from before the close.
        for (auto file = files.cbegin(); file != files.cend(); ++file) {
            QFile copy(file.key());
            ASSERT_TRUE(copy.open(QIODevice::WriteOnly | QIODevice::Truncate));
            ASSERT_EQ(copy.write(file.value()), file.value().size());
        }
    }
};

TEST_F(OpeningTest, ANewStoreGetsItsSchemaAndMetadata)
{
    EXPECT_FALSE(StoreCoordinator::metadataForStore(storePath()).has_value());
    openStore();
    const QUuid storeUUID = m_coordinator->storeUUID();
    // Closed first, so that the metadata is read from the file and not from an open coordinator.
    closeStore();

    const std::optional<store::StoreMetadata> metadata = StoreCoordinator::metadataForStore(storePath());
    ASSERT_TRUE(metadata.has_value());
    EXPECT_EQ(metadata->modelVersion, TestModel::currentVersion);
    EXPECT_FALSE(metadata->storeUUID.isNull());
    EXPECT_EQ(metadata->storeUUID, storeUUID);
    EXPECT_TRUE(m_model->isCompatibleWithMetadata(*metadata));
    // The counterpart of the line before: a check that accepted just any model would pass there
    // but fail here.
    EXPECT_FALSE(TestModel::version1()->isCompatibleWithMetadata(*metadata));
    EXPECT_EQ(queryValue(QStringLiteral("PRAGMA journal_mode")).toString(), QStringLiteral("wal"));
    EXPECT_EQ(queryColumn(QStringLiteral("SELECT name FROM sqlite_schema WHERE type = 'table' AND name NOT LIKE "
                                         "'sqlite%' ORDER BY name")),
              (QStringList{"Child", "Note", "Parent", "Profile", "Tag", "_metadata"}));
    // The indexed attribute and every to-one column.
    EXPECT_EQ(queryColumn(QStringLiteral("SELECT tbl_name || '.' || (SELECT name FROM pragma_index_info(s.name)) "
                                         "FROM sqlite_schema s WHERE type = 'index' AND sql IS NOT NULL ORDER BY 1")),
              (QStringList{"Child.parent", "Note.favorite", "Note.parent", "Parent.name", "Parent.profile",
                           "Profile.parent", "Tag.owner"}));
    // The table info gives the default as the text of an SQL expression, hence a string and not a
    // number.
    EXPECT_EQ(queryColumn(QStringLiteral("SELECT dflt_value FROM pragma_table_info('Parent') WHERE name = 'score'")),
              QStringList{"1.5"});

    openStore();
    EXPECT_EQ(m_coordinator->storeUUID(), storeUUID) << "reopening keeps the store's identity";
}

TEST_F(OpeningTest, AStoreOfAnOlderVersionIsUpgradedAndKeepsItsData)
{
    writeVersion1Store();

    // The fixture opens with the current model, so the upgrade happens within this call.
    openStore();

    EXPECT_EQ(StoreCoordinator::metadataForStore(storePath())->modelVersion, TestModel::currentVersion);
    const QList<ManagedObject*> parents = fetch(QStringLiteral("Parent"));
    ASSERT_EQ(parents.size(), 1);
    ManagedObject* parent = parents.first();
    EXPECT_EQ(parent->stringValue(QStringLiteral("name")), QStringLiteral("Old"));
    EXPECT_EQ(parent->intValue(QStringLiteral("rank")), 3);
    EXPECT_EQ(parent->value(QStringLiteral("score")), QVariant(1.5)) << "a new column takes its default";
    // The older store holds nothing for this attribute, and the upgrade must not make up a value.
    EXPECT_FALSE(parent->value(QStringLiteral("born")).isValid());
    EXPECT_EQ(parent->objects(QStringLiteral("children")).size(), 1);
    // What the new version added works like the rest.
    RecordingRecord* note = insert(QStringLiteral("Note"), {{QStringLiteral("text"), QStringLiteral("new")}});
    // Links a record of the added table to a row from before the upgrade, so the old keys must
    // still be valid.
    note->setObject(QStringLiteral("parent"), parent);
    saveOrFail();
    EXPECT_EQ(queryValue(QStringLiteral("SELECT parent FROM Note")).toLongLong(), parent->objectID().primaryKey());
    // The upgrade has to make the indexes of the added table too, as the creation of a new store
    // does.
    EXPECT_EQ(queryColumn(QStringLiteral("SELECT name FROM sqlite_schema WHERE type = 'index' AND tbl_name = 'Note' "
                                         "ORDER BY name")),
              (QStringList{"Note_favorite_index", "Note_parent_index"}));
}

// Files that must not be opened: each fails with an error naming the file and stays exactly as it was.
struct RefusedFileCase
{
    // Chooses the branch in prepareFile(), so both spellings must agree, and names the test once
    // other characters have become underscores. A new case needs its branch there, unless it only
    // adds " read-only" to one that has it.
    const char* name;
    StoreError::Code expectedCode;
    // Two cases can share one kind of file and differ only in this.
    StoreOptions options;

    friend void PrintTo(const RefusedFileCase& testCase, std::ostream* out) { *out << testCase.name; }
};

class RefusedFileTest : public OpeningTest, public ::testing::WithParamInterface<RefusedFileCase>
{
protected:
    // Leaves the store closed, so that the branches below can change its file from outside.
    void writeCurrentStore()
    {
        openStore();
        insertParent(QStringLiteral("Ann"));
        saveOrFail();
        closeStore();
    }

    // Makes the file for a case. The name is taken by value because the read-only suffix is cut
    // off: "not a database read-only" becomes "not a database" and gets the same file as the case
    // opened for writing.
    void prepareFile(std::string name)
    {
        const std::string readOnlySuffix = " read-only";
        // "older version read-only" stays whole because it has a branch of its own; cut to "older
        // version" it would match none, and no file would be made.
        if (name.ends_with(readOnlySuffix) && name != "older version read-only")
            name.resize(name.size() - readOnlySuffix.size());
        if (name == "newer version" || name == "unknown older version") {
            writeCurrentStore();
            // Only the recorded number changes, to one above the current version or to 0; the
            // tables stay those of the current model, so the number alone must lead to the
            // refusal.
            executeSql(QStringLiteral("UPDATE _metadata SET value = '%1' WHERE key = 'modelVersion'")
                           .arg(name == "newer version" ? TestModel::currentVersion + 1 : 0));
        } else if (name == "upgrade switched off" || name == "older version read-only") {
            // The same file serves both cases; what forbids the upgrade is in their options.
            writeVersion1Store();
        } else if (name == "upgrade fails") {
            // The upgrade starts on a good version 1 store and fails on the way, so whatever it
            // had done must be taken back for the bytes to match.
            writeVersion1Store();
            // The table the new version adds cannot be made under that name.
            executeSql(QStringLiteral("CREATE VIEW Note AS SELECT name FROM Parent"));
        } else if (name == "not a database") {
            QFile file(storePath());
            ASSERT_TRUE(file.open(QIODevice::WriteOnly));
            // These 21 bytes of text stand where an SQLite file has its header.
            file.write("Name;Energy\nOats;389\n");
        } else if (name == "another program's database") {
            // A sound database, but without the store's metadata, so the error must differ from
            // that for a file that is no database.
            executeSql(QStringLiteral("CREATE TABLE accounts (id INTEGER, owner TEXT)"));
        } else if (name == "another program's database with a write-ahead log") {
            // The journal mode is recorded in the file, so merely reading it can make SQLite put a
            // log and an index beside it. The comparison of file names shows whether any stay.
            executeSql(QStringLiteral("PRAGMA journal_mode = WAL; CREATE TABLE accounts (id INTEGER, owner TEXT)"));
        } else if (name == "newer version with its log beside") {
            writeCurrentStore();
            // The store file itself still has the current version and only the log has the newer
            // one. The log must be read to refuse the file, yet not be moved into it.
            leaveInLogBeside(QStringLiteral("UPDATE _metadata SET value = '%1' WHERE key = 'modelVersion'")
                                 .arg(TestModel::currentVersion + 1));
        } else if (name == "a table lacking a column") {
            writeCurrentStore();
            // The metadata still claims the current version, so this shows only when the tables
            // are compared with the model.
            executeSql(QStringLiteral("ALTER TABLE Parent DROP COLUMN rank"));
        } else if (name == "a view in place of a table") {
            writeCurrentStore();
            // The view answers to the table's name and has an owner column, so being able to
            // select from it does not prove that the table is there.
            executeSql(QStringLiteral(
                "DROP TABLE Tag; CREATE VIEW Tag AS SELECT _pk, name AS label, _pk AS owner FROM Parent"));
        } else if (name == "cut short") {
            writeCurrentStore();
            QFile file(storePath());
            // The store must be longer than 12288 bytes, or the next line would cut nothing off.
            // The start of the file stays, so it still looks like a database.
            ASSERT_GT(file.size(), 3 * 4096);
            ASSERT_TRUE(file.resize(3 * 4096));
        } else if (name == "damaged schema") {
            writeCurrentStore();
            QFile file(storePath());
            ASSERT_TRUE(file.open(QIODevice::ReadWrite));
            // The first 100 bytes are SQLite's header and stay whole. Bytes 100 to 499, where the
            // page with the schema begins, are overwritten, so the file counts as damaged and not
            // as something other than a database.
            file.seek(100);
            file.write(QByteArray(400, '\x5a'));
        }
    }
};

TEST_P(RefusedFileTest, FailsWithAnErrorNamingTheFileAndLeavesItUntouched)
{
    prepareFile(GetParam().name);
    const QByteArray before = fileContents(storePath());
    const QStringList filesBefore = filesInFolder();
    // Matters for the case with a log beside the store, where a refusal could otherwise move the
    // log's content unnoticed.
    const QByteArray logBefore = fileContents(storePath() + QStringLiteral("-wal"));
    // Guards against a preparation that made no file, for which the comparisons below would mean
    // little.
    ASSERT_FALSE(before.isEmpty());

    // Knows the older models, so a version 1 store is refused for the options or the failing
    // upgrade and not because its model is unknown.
    StoreCoordinator coordinator(*m_model, TestModel::olderModels());
    Error error;
    EXPECT_FALSE(coordinator.addStore(storePath(), GetParam().options, &error));

    EXPECT_EQ(error.domain(), StoreError::domain);
    EXPECT_EQ(error.code(), GetParam().expectedCode) << error.description().toStdString();
    EXPECT_TRUE(error.localizedDescription().contains(QDir::toNativeSeparators(storePath())))
        << error.localizedDescription().toStdString();
    // The text for the user has the path with the platform's separators, while the user info keeps
    // it as it was passed in.
    EXPECT_EQ(error.userInfo().value(QStringLiteral("path")).toString(), storePath());
    EXPECT_FALSE(coordinator.hasStore());
    EXPECT_EQ(fileContents(storePath()), before);
    EXPECT_EQ(filesInFolder(), filesBefore);
    EXPECT_EQ(fileContents(storePath() + QStringLiteral("-wal")), logBefore);
}

// A file opened read-only must give the same error as one opened for writing if it is no database
// or damaged. An older version differs: its upgrade would have to write, so it is reported as
// required.
INSTANTIATE_TEST_SUITE_P(
    Files, RefusedFileTest,
    ::testing::Values(RefusedFileCase{"newer version", StoreError::NewerVersion, {}},
                      RefusedFileCase{"unknown older version", StoreError::UnknownVersion, {}},
                      RefusedFileCase{
                          "upgrade switched off", StoreError::MigrationRequired, {.migrateAutomatically = false}},
                      RefusedFileCase{"older version read-only", StoreError::MigrationRequired, {.readOnly = true}},
                      RefusedFileCase{"upgrade fails", StoreError::MigrationFailed, {}},
                      RefusedFileCase{"not a database", StoreError::NotADatabase, {}},
                      RefusedFileCase{"not a database read-only", StoreError::NotADatabase, {.readOnly = true}},
                      RefusedFileCase{"another program's database", StoreError::NotAStore, {}},
                      RefusedFileCase{"another program's database with a write-ahead log", StoreError::NotAStore, {}},
                      RefusedFileCase{"newer version with its log beside", StoreError::NewerVersion, {}},
                      RefusedFileCase{"a table lacking a column", StoreError::Damaged, {}},
                      RefusedFileCase{"a view in place of a table", StoreError::Damaged, {}},
                      RefusedFileCase{"cut short", StoreError::Damaged, {}},
                      RefusedFileCase{"damaged schema", StoreError::Damaged, {}},
                      RefusedFileCase{"damaged schema read-only", StoreError::Damaged, {.readOnly = true}}),
    [](const auto& info) {
        std::string name = info.param.name;
        // GoogleTest takes only letters, digits and underscores, so "another program's database"
        // becomes "another_program_s_database". The cast is needed because std::isalnum is
        // undefined for negative characters.
        for (char& character : name)
            character = std::isalnum(static_cast<unsigned char>(character)) ? character : '_';
        return name;
    });

// The connection that opened an existing store serves the first context; it and every later one are set up alike,
// and none keeps the short busy timeout of the statistics gathered at the opening.
TEST_F(OpeningTest, EveryConnectionOfAReopenedStoreIsSetUpAlike)
{
    openStore();
    insertParent(QStringLiteral("Ann"), 4);
    saveOrFail();
    closeStore();
    // The fixture made the store and closed it, so this coordinator takes the way of an existing
    // file, not that of a new one.
    StoreCoordinator coordinator(*m_model, TestModel::olderModels());
    ASSERT_TRUE(coordinator.addStore(storePath()));

    // Each connection is closed at the end of its round and not given back, so the second and
    // third have to be opened anew.
    for (int connection = 0; connection < 3; ++connection) {
        const std::unique_ptr<SQLite::Database> database = coordinator.newConnection();
        ASSERT_TRUE(database) << "connection " << connection;
        // This setting and the busy timeout belong to a connection and are not kept in the file,
        // so every new connection has to set them; the journal mode comes with the file.
        EXPECT_EQ(database->execAndGet("PRAGMA synchronous").getInt(), 1) << "NORMAL, connection " << connection;
        EXPECT_EQ(database->execAndGet("PRAGMA busy_timeout").getInt(), 5000) << "connection " << connection;
        EXPECT_EQ(database->execAndGet("PRAGMA journal_mode").getString(), "wal") << "connection " << connection;
        EXPECT_EQ(database->execAndGet("SELECT count(*) FROM Parent").getInt(), 1) << "connection " << connection;
    }
    // One given back after it was read through serves the next, a second one given back is closed.
    std::unique_ptr<SQLite::Database> read = coordinator.newConnection();
    std::unique_ptr<SQLite::Database> other = coordinator.newConnection();
    // Only the address is kept, to be compared after the owner has been moved away.
    const SQLite::Database* const handle = read.get();
    // The order decides: the first one given back is kept for reuse, and the second finds the
    // place taken.
    coordinator.giveBackConnection(std::move(read));
    coordinator.giveBackConnection(std::move(other));
    const std::unique_ptr<SQLite::Database> next = coordinator.newConnection();
    EXPECT_EQ(next.get(), handle);
}

TEST_F(OpeningTest, ReadOnlyOpeningReadsButNeverWritesTheFile)
{
    openStore();
    RecordingRecord* ann = insertParent(QStringLiteral("Ann"), 4);
    insert(QStringLiteral("Child"))->setObject(QStringLiteral("parent"), ann);
    saveOrFail();
    closeStore();
    const QByteArray before = fileContents(storePath());
    // The store is in write-ahead mode, where even reading can create files beside it, so the
    // names are compared as well as the bytes.
    const QStringList filesBefore = filesInFolder();

    {
        StoreCoordinator coordinator(*m_model);
        Error error;
        ASSERT_TRUE(coordinator.addStore(storePath(), {.readOnly = true}, &error)) << error.description().toStdString();
        EXPECT_TRUE(coordinator.isReadOnly());
        store::ObjectContext context(coordinator);
        const auto parents = context.execute(store::FetchRequest(QStringLiteral("Parent")), &error);
        ASSERT_TRUE(parents.has_value()) << error.description().toStdString();
        ASSERT_EQ(parents->size(), 1);
        ManagedObject* parent = parents->first();
        EXPECT_EQ(parent->intValue(QStringLiteral("rank")), 4);
        EXPECT_EQ(parent->objects(QStringLiteral("children")).size(), 1);

        // One changed and one new record, so the save has both kinds of writing to refuse.
        parent->setValue(QStringLiteral("rank"), 5);
        context.insertObject(QStringLiteral("Tag"));
        EXPECT_FALSE(context.save(&error));
        EXPECT_EQ(error.code(), StoreError::ReadOnly);
        // A refused save must leave the changes in memory, not drop them.
        EXPECT_TRUE(context.hasChanges());
    }

    // Compared after the block has ended the context and the coordinator, so that a write made
    // while closing would show too.
    EXPECT_EQ(fileContents(storePath()), before);
    EXPECT_EQ(filesInFolder(), filesBefore);
}

// After a crash the last saved changes are in the write-ahead log beside the store; opening keeps them.
TEST_F(OpeningTest, AStoreLeftWithItsLogBesideOpensWithItsLastChanges)
{
    openStore();
    insertParent(QStringLiteral("Ann"), 4);
    saveOrFail();
    closeStore();
    // The store file keeps rank 4, and 5 stands only in the log.
    leaveInLogBeside(QStringLiteral("UPDATE Parent SET rank = 5"));

    openStore();

    const QList<ManagedObject*> parents = fetch(QStringLiteral("Parent"));
    ASSERT_EQ(parents.size(), 1);
    // Reading the store file without its log would give 4.
    EXPECT_EQ(parents.first()->intValue(QStringLiteral("rank")), 5);
    // The store must also take new changes after the recovery, not just be readable.
    insertParent(QStringLiteral("Bea"));
    saveOrFail();
    EXPECT_EQ(queryValue(QStringLiteral("SELECT count(*) FROM Parent")).toInt(), 2);
}

// The caller hears when the opening goes on to create or upgrade the store, so it can show that it is busy; the
// opening of a current store, the start of every application's day, is not that.
TEST_F(OpeningTest, TellsWhenItCreatesOrUpgradesTheStoreAndOnlyThen)
{
    QStringList heard;
    // Opens the store once with a coordinator that is gone on return, so the file is closed before
    // the next step. The callback notes the given word only if addStore() calls it.
    const auto openingThat = [&](const QString& what) {
        StoreCoordinator coordinator(*m_model, TestModel::olderModels());
        StoreOptions options;
        options.willBuildStore = [&] { heard.append(what); };
        Error error;
        EXPECT_TRUE(coordinator.addStore(storePath(), options, &error)) << error.description().toStdString();
    };

    openingThat(QStringLiteral("creates"));
    openingThat(QStringLiteral("opens the current store"));
    // Clears the way for the older model to make its own file; otherwise it would meet the current
    // store.
    ASSERT_TRUE(QFile::remove(storePath()));
    writeVersion1Store();
    openingThat(QStringLiteral("upgrades"));

    // The middle opening must add nothing, and a callback that came twice would show as a repeated
    // word.
    EXPECT_EQ(heard, (QStringList{"creates", "upgrades"}));
}
