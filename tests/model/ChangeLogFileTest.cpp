/*
 * Tests that pending changes outlive the program, through the file Changes.chg and through a table
 * in the store that is written with the records. Most tests log or save something, recreate the
 * changes manager and compare what it loads. Others put the file and the table at odds, by setting
 * back the file or by making the table refuse rows, to pin down which one counts. The bad-file
 * suite feeds damaged files and expects one log line for each.
 */
#include "ChangeLogFixture.h"

#include "platform/store/ManagedObject.h"
#include "platform/store/ObjectContext.h"
#include "support/LogCapture.h"
#include "support/QtPrinters.h"

#include <SQLiteCpp/SQLiteCpp.h>

#include <QDateTime>
#include <QFile>
#include <QFileInfo>

#include <ostream>

namespace {

class ChangeLogFileTest : public ChangeLogFixture
{
protected:
    // Replaces the whole file, since WriteOnly truncates it. The QFile closes at the end of the
    // function, so the text is on disk before a new manager reads it. A failed ASSERT here leaves
    // only this helper, not the calling test.
    void writeFile(const QByteArray& text)
    {
        QFile file(changesFilePath());
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(text);
    }
    // The forms the store's own table of pending changes holds, in log order.
    QStringList storedForms() const
    {
        // A separate connection, read-only by default in SQLiteCpp. It sees only committed rows,
        // so changes still pending in the context do not show up here.
        SQLite::Database database(m_stack->storeFilePath().toStdString());
        SQLite::Statement query(database, "SELECT form FROM ChangeLogEntry ORDER BY sequence");
        QStringList forms;
        while (query.executeStep())
            forms.append(QString::fromStdString(query.getColumn(0).getString()));
        return forms;
    }

    // Makes the store refuse every new row of the pending changes, as a full disk would in the middle of a save.
    void refuseStoredChanges(bool refuse)
    {
        // Creating or dropping a trigger needs write access. The trigger belongs to the database,
        // not to this connection, so it also stops the inserts of the context's save. It stays
        // until dropped, so a call with false must follow one with true.
        SQLite::Database database(m_stack->storeFilePath().toStdString(), SQLite::OPEN_READWRITE);
        database.exec(refuse ? "CREATE TRIGGER refuseChange BEFORE INSERT ON ChangeLogEntry "
                               "BEGIN SELECT RAISE(ABORT, 'disk full'); END"
                             : "DROP TRIGGER refuseChange");
    }

    QByteArray readFile() const
    {
        QFile file(changesFilePath());
        // A file that cannot be opened reads the same as an empty one.
        return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
    }
};

TEST_F(ChangeLogFileTest, PendingChangesAndTheirRecordsComeBackAfterARestart)
{
    store::ManagedObject* food = insertFood(200001);
    store::ManagedObject* portion = insertPortion(food, 31);
    // The slash and the ampersand in the id check that it passes through the file unchanged.
    store::ManagedObject* consumed = insert("ConsumedFood", {{"orvellaId", "C/1&"}});
    ASSERT_TRUE(m_context->save());
    m_changes->logChange(Change(Change::Updated, "OVWeightUnitKey", 2));
    m_changes->logInsertedChange("31", "FoodPortion", portion);
    m_changes->logInsertedChange("C/1&", "ConsumedFood", consumed);
    m_changes->logDeletedChange(qint64(77), "Meal");
    // The four changes were logged after the last save, so they have to be written out explicitly
    // before the restart.
    m_changes->saveToFileInDirectory(m_stack->applicationSupportFolder());

    // The id is made when the change is logged, so the expected JSON can only be built from the
    // log itself.
    const QString changeId = m_changes->changes().at(1)->changeId();
    EXPECT_TRUE(readFile().contains(
        QStringLiteral(
            "{\"changeId\":\"%1\",\"entityId\":\"31\",\"entityType\":10,\"properties\":{\"foodCode\":200001},"
            "\"type\":0}")
            .arg(changeId)
            .toUtf8()));
    EXPECT_TRUE(readFile().contains("\"entityId\":\"C/1&\""));

    remakeChangesManager();
    // Exactly the four logged changes return, in their order; inserting the three records above
    // added none of its own.
    EXPECT_EQ(pendingChanges(), (QStringList{"1/2/OVWeightUnitKey", "0/10/31 foodCode=200001", "0/14/C/1&", "2/7/77"}));
    const auto changes = m_changes->changes();
    ASSERT_NE(changes[0]->preference(), nullptr);
    EXPECT_EQ(changes[0]->preference()->key(), "OVWeightUnitKey");
    EXPECT_EQ(changes[1]->changeId(), changeId);
    // Compares pointers: the loaded change is tied again to the very object the context holds, not
    // to a copy.
    EXPECT_EQ(changes[1]->record(), portion);
    EXPECT_EQ(changes[2]->record(), consumed);
    // A delete has no record to point to; meal 77 never existed in this store.
    EXPECT_FALSE(changes[3]->hasEntity());
}

TEST_F(ChangeLogFileTest, ASavedChangeSurvivesACrash)
{
    store::ManagedObject* meal = insert("Meal", {{"sequenceNumber", 4}});
    // Setting the name is what logs the update of meal 4 expected below.
    meal->setValue("name", "Lunch");
    ASSERT_TRUE(m_context->save());
    remakeChangesManager(); // no quit: the file must already hold the change
    EXPECT_EQ(pendingChanges(), QStringList{"1/7/4"});
    EXPECT_EQ(m_changes->changes().first()->record(), meal);
}

TEST_F(ChangeLogFileTest, ASaveWhoseFileWriteIsCutOffLosesNothing)
{
    insert("Meal", {{"sequenceNumber", 3}})->setValue("name", "Breakfast");
    ASSERT_TRUE(m_context->save());
    // State after the first save, when only the change of meal 3 was pending.
    const QByteArray olderFile = readFile();
    const QDateTime olderTime = QFileInfo(changesFilePath()).lastModified();

    store::ManagedObject* meal = insert("Meal", {{"sequenceNumber", 4}});
    meal->setValue("name", "Lunch");
    ASSERT_TRUE(m_context->save());
    // Killed after the commit, before the file was written: the file is as it was before the save.
    writeFile(olderFile);
    // writeFile gave the file a fresh modification time. It is set back as well, so that the file
    // looks older than the second save, as it would after a crash; a newer file would win over the
    // table. The file has to be open for setFileTime, and ReadWrite keeps its content.
    QFile file(changesFilePath());
    ASSERT_TRUE(file.open(QIODevice::ReadWrite) && file.setFileTime(olderTime, QFileDevice::FileModificationTime));
    file.close();

    remakeChangesManager();
    EXPECT_EQ(pendingChanges(), (QStringList{"1/7/3", "1/7/4"}));
    EXPECT_EQ(m_changes->changes().last()->record(), meal);
    // A further save and restart shows that the recovered changes are neither lost nor doubled
    // once normal saving goes on.
    insert("Meal", {{"sequenceNumber", 5}})->setValue("name", "Dinner");
    ASSERT_TRUE(m_context->save());
    remakeChangesManager();
    EXPECT_EQ(pendingChanges(), (QStringList{"1/7/3", "1/7/4", "1/7/5"}));
}

// The records and the log's rows go in one transaction: a save that fails while writing the log keeps neither, and
// the change stays pending for the next save.
TEST_F(ChangeLogFileTest, AFailedSaveLeavesTheStoredLogAsItWasAndTheChangePending)
{
    insert("Meal", {{"sequenceNumber", 3}})->setValue("name", "Breakfast");
    ASSERT_TRUE(m_context->save());
    // Taken while one change is stored, so that the failed save can be compared with a log that is
    // not empty.
    const QStringList storedBefore = storedForms();
    ASSERT_EQ(storedBefore.size(), 1);

    refuseStoredChanges(true);
    insert("Meal", {{"sequenceNumber", 4}})->setValue("name", "Lunch");
    Error error;
    EXPECT_FALSE(m_context->save(&error));
    // Finding the trigger's own message shows that the save failed on the log row and not for
    // another reason.
    EXPECT_TRUE(error.description().contains("disk full")) << error.description().toStdString();
    EXPECT_EQ(storedForms(), storedBefore);
    EXPECT_TRUE(m_context->hasChanges());
    // In memory both changes are still there, although the table holds only the first.
    EXPECT_EQ(pendingChanges(), (QStringList{"1/7/3", "1/7/4"}));

    refuseStoredChanges(false);
    ASSERT_TRUE(m_context->save());
    // The retry needs no new edit: the records and the change left pending by the failed save go
    // in now.
    EXPECT_EQ(storedForms().size(), 2);
    remakeChangesManager();
    EXPECT_EQ(pendingChanges(), (QStringList{"1/7/3", "1/7/4"}));
}

TEST_F(ChangeLogFileTest, AFileWrittenAfterTheLastSaveWinsOverTheTable)
{
    insert("Meal", {{"sequenceNumber", 4}})->setValue("name", "Lunch");
    ASSERT_TRUE(m_context->save());
    m_changes->restoreChanges({}); // as after an accepted push, which saves no record
    // The table still holds the change of meal 4 from the save. The file is written later with an
    // empty log, and that newer state must count, or an accepted change would come back.
    m_changes->saveToFileInDirectory(m_stack->applicationSupportFolder());
    remakeChangesManager();
    EXPECT_TRUE(pendingChanges().isEmpty());
}

TEST_F(ChangeLogFileTest, UnknownPreferenceKeyComesBackAsAPreferenceWithoutValue)
{
    // Entity type 2 marks a preference. An unknown key does not drop the change: it keeps its key,
    // but its type tests false and its value is null.
    writeFile(R"([{"type":1,"changeId":"X","entityId":"SomeOtherKey","entityType":2}])");
    remakeChangesManager();
    const auto changes = m_changes->changes();
    ASSERT_EQ(changes.size(), 1);
    ASSERT_NE(changes.first()->preference(), nullptr);
    EXPECT_EQ(changes.first()->preference()->key(), "SomeOtherKey");
    EXPECT_FALSE(changes.first()->preference()->type());
    EXPECT_TRUE(changes.first()->preference()->value().isNull());
}

struct BadFileCase
{
    const char* name;
    std::optional<QByteArray> content; // nothing: no file
    // Only the start of the line is compared, so the rest may carry details.
    QString expectedLine;
    // Empty unless a sound entry stands beside the dropped one.
    QStringList expectedChanges = {};

    friend void PrintTo(const BadFileCase& testCase, std::ostream* out) { *out << testCase.name; }
};

class ChangeLogBadFileTest : public ChangeLogFileTest, public testing::WithParamInterface<BadFileCase>
{};

TEST_P(ChangeLogBadFileTest, GivesAnEmptyOrFilteredLogAndOneLineSayingWhy)
{
    // Clears any file already there; the case without content depends on it.
    QFile::remove(changesFilePath());
    if (GetParam().content)
        writeFile(*GetParam().content);
    // Starts right before the manager is remade, so that earlier lines do not count toward the
    // single one expected.
    LogCapture capture;
    remakeChangesManager();
    EXPECT_EQ(pendingChanges(), GetParam().expectedChanges);
    ASSERT_EQ(capture.lines().size(), 1) << capture.lines().join("\n").toStdString();
    EXPECT_TRUE(capture.lines().first().startsWith(GetParam().expectedLine)) << capture.lines().first().toStdString();
}

// A file that is not an array of objects is refused whole: the sound entry next to the 5 is lost
// too. Inside a proper array only the faulty entry goes, and a missing changeId is accepted.
// Several values would turn into a real id if converted: 4294967303 is 2^32 + 7 and becomes 7, a
// meal, when cut to 32 bits, and 7.6 would become 7.
INSTANTIATE_TEST_SUITE_P(
    Files, ChangeLogBadFileTest,
    testing::Values(
        BadFileCase{"Missing", std::nullopt, "No Changes.chg found"},
        BadFileCase{"Empty", QByteArray(""), "Changes.chg is empty"},
        BadFileCase{"NotJson", QByteArray("[{\"type\":1,"), "Changes.chg is not valid JSON"},
        BadFileCase{"NotAnArray", QByteArray(R"({"type":1})"), "Changes.chg does not hold an array"},
        BadFileCase{"ArrayWithANonObject", QByteArray(R"([{"type":1,"entityId":"3","entityType":7},5])"),
                    "Changes.chg holds an element that is not an object"},
        BadFileCase{
            "EntryWithoutEntityId",
            QByteArray(R"([{"type":1,"entityType":7,"changeId":"A"},{"type":1,"entityId":"3","entityType":7}])"),
            "Dropping a change of the change log: \"entityId\"", QStringList{"1/7/3"}},
        BadFileCase{"EntryWithoutType", QByteArray(R"([{"entityId":"3","entityType":7,"changeId":"A"}])"),
                    "Dropping a change of the change log: \"type\""},
        // A field of the wrong type is never coerced into the id of another record.
        BadFileCase{"TypeAsText", QByteArray(R"([{"type":"1","entityId":"3","entityType":7}])"),
                    "Dropping a change of the change log: \"type\""},
        BadFileCase{"TypeOutOfRange", QByteArray(R"([{"type":3,"entityId":"3","entityType":7}])"),
                    "Dropping a change of the change log: \"type\""},
        BadFileCase{"EntityTypeAsText", QByteArray(R"([{"type":1,"entityId":"3","entityType":"7"}])"),
                    "Dropping a change of the change log: \"entityType\""},
        BadFileCase{"EntityTypeBeyondAnyCode", QByteArray(R"([{"type":1,"entityId":"3","entityType":4294967303}])"),
                    "Dropping a change of the change log: \"entityType\""},
        BadFileCase{"FractionalEntityId", QByteArray(R"([{"type":1,"entityId":7.6,"entityType":7}])"),
                    "Dropping a change of the change log: \"entityId\""},
        BadFileCase{"EntityIdAsFlag", QByteArray(R"([{"type":1,"entityId":true,"entityType":7}])"),
                    "Dropping a change of the change log: \"entityId\""},
        BadFileCase{"ChangeIdAsNumber", QByteArray(R"([{"type":1,"entityId":"3","entityType":7,"changeId":5}])"),
                    "Dropping a change of the change log: \"changeId\""},
        BadFileCase{"PropertiesAsList",
                    QByteArray(R"([{"type":1,"entityId":"3","entityType":10,"properties":[200001]}])"),
                    "Dropping a change of the change log: \"properties\""},
        BadFileCase{"FoodCodeAsFraction",
                    QByteArray(R"([{"type":1,"entityId":"3","entityType":10,"properties":{"foodCode":1.5}}])"),
                    "Dropping a change of the change log: \"foodCode\""}),
    [](const testing::TestParamInfo<BadFileCase>& info) { return std::string(info.param.name); });

TEST_F(ChangeLogFileTest, EmptyLogIsWrittenAsAnEmptyArray)
{
    m_changes->saveToFileInDirectory(m_stack->applicationSupportFolder());
    // An empty log must not give an empty file, which would be reported as "Changes.chg is empty"
    // on the next start; "[]" loads without a line.
    EXPECT_EQ(readFile(), "[]");
    LogCapture capture;
    remakeChangesManager();
    EXPECT_TRUE(pendingChanges().isEmpty());
    EXPECT_TRUE(capture.lines().isEmpty());
}

TEST_F(ChangeLogFileTest, WriteFailureIsLoggedAndTheLogKept)
{
    m_changes->logChange(Change(Change::Updated, "3", 7));
    LogCapture capture;
    // The folder does not exist, so the file cannot be created in it.
    m_changes->saveToFileInDirectory(m_root.path() + "/no such folder");
    EXPECT_TRUE(capture.lines().last().startsWith("Changes.chg could not be written"))
        << capture.lines().join("\n").toStdString();
    // The failed write must not clear the log in memory, so a later write can still include the
    // change.
    EXPECT_EQ(pendingChanges(), QStringList{"1/7/3"});
}

} // namespace
