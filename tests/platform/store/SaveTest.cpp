/*
 * Checks what a save writes to the file and what it leaves in memory, both when it succeeds and
 * when it fails. The failure suite puts the same pending changes before three different causes,
 * lets the save fail, removes the cause and saves again through the same context. The other tests
 * follow permanent ids, notifications, the round trip of values and the choice of rows to write.
 * File contents are read through the fixture's separate SQLite connections or through a second
 * context, so that the records in memory cannot vouch for themselves.
 */
#include "StoreFixture.h"
#include "platform/store/ManagedObject.h"
#include "platform/store/StoreError.h"

#include <QSignalSpy>
#include <QTimeZone>

#include <ostream>

using store::ManagedObject;
using store::StoreError;

// A save that fails, for whatever reason, writes nothing and leaves every change pending exactly as it was; once
// the cause is gone the same context saves them all.
struct FailedSaveCase
{
    // The name also selects the cause: the test compares it with literal texts, so a changed name
    // has to be changed there too.
    const char* name;
    StoreError::Code expectedCode;

    friend void PrintTo(const FailedSaveCase& testCase, std::ostream* out) { *out << testCase.name; }
};

class FailedSaveTest : public StoreFixture, public ::testing::WithParamInterface<FailedSaveCase>
{};

// The steps are a saved starting point, a mix of pending changes, one cause of failure, the
// failing save, checks of file and memory, and a second save without the cause.
TEST_P(FailedSaveTest, KeepsEveryChangePendingUntilTheCauseIsGone)
{
    const std::string cause = GetParam().name;
    openStore();
    RecordingRecord* ann = insertParent(QStringLiteral("Ann"), 1);
    RecordingRecord* bob = insertParent(QStringLiteral("Bob"), 2);
    RecordingRecord* old = insertParent(QStringLiteral("Old"), 3);
    RecordingRecord* tag = insert(QStringLiteral("Tag"), {{QStringLiteral("label"), QStringLiteral("t")}});
    // The deny rule case rests on this link: Bob cannot be deleted while the tag has him as its
    // owner.
    tag->setObject(QStringLiteral("owner"), bob);
    saveOrFail();

    // From here on an insert of two linked records, an update and a deletion are pending in each
    // of the three cases.
    RecordingRecord* added = insertParent(QStringLiteral("New"), 4);
    RecordingRecord* kid = insert(QStringLiteral("Child"), {{QStringLiteral("name"), QStringLiteral("Kid")}});
    kid->setObject(QStringLiteral("parent"), added);
    ann->setValue(QStringLiteral("rank"), 5);
    m_context->deleteObject(old);
    QList<ManagedObject*> expectedDeleted{old};
    // The trigger fires for the row of Kid alone, so the failure comes from SQLite in the middle
    // of writing and not from a check beforehand.
    if (cause == "trigger refuses a row")
        executeSql(QStringLiteral("CREATE TRIGGER refuse BEFORE INSERT ON Child WHEN NEW.name = 'Kid' "
                                  "BEGIN SELECT RAISE(ABORT, 'refused by a trigger'); END"));
    if (cause == "deny rule holds records") {
        // The deletion is accepted here and refused only by the save, which is why Bob has to
        // appear among the pending deletions below.
        m_context->deleteObject(bob);
        expectedDeleted.prepend(bob);
    }
    if (cause == "validation refuses")
        ann->refuseValidation = true;

    Error error;
    EXPECT_FALSE(m_context->save(&error));
    EXPECT_EQ(error.domain(), StoreError::domain);
    EXPECT_EQ(error.code(), GetParam().expectedCode) << error.description().toStdString();

    // Nothing reached the file: the rows written before the failing one were rolled back with it.
    EXPECT_EQ(queryColumn(QStringLiteral("SELECT name FROM Parent ORDER BY name")), (QStringList{"Ann", "Bob", "Old"}));
    // Memory holds 5 by now, but the file has to keep the saved 1.
    EXPECT_EQ(queryValue(QStringLiteral("SELECT rank FROM Parent WHERE name = 'Ann'")).toInt(), 1);
    EXPECT_EQ(queryValue(QStringLiteral("SELECT COUNT(*) FROM Child")).toInt(), 0);
    // And everything is still pending in memory.
    EXPECT_TRUE(m_context->hasChanges());
    // The lists are compared in full, so the order of insertion has to survive the failed save as
    // well.
    EXPECT_EQ(m_context->insertedObjects(), (QList<ManagedObject*>{added, kid}));
    EXPECT_EQ(m_context->updatedObjects(), QList<ManagedObject*>{ann});
    EXPECT_EQ(m_context->deletedObjects().size(), expectedDeleted.size());
    for (ManagedObject* record : expectedDeleted)
        EXPECT_TRUE(m_context->deletedObjects().contains(record));
    // A failed save must not hand out permanent ids, since no row stands behind them.
    EXPECT_TRUE(added->objectID().isTemporary());
    EXPECT_EQ(kid->object(QStringLiteral("parent")), added);
    EXPECT_EQ(ann->intValue(QStringLiteral("rank")), 5);

    if (cause == "trigger refuses a row")
        executeSql(QStringLiteral("DROP TRIGGER refuse"));
    // Without the tag nothing refers to Bob any more, so his pending deletion can go through.
    if (cause == "deny rule holds records")
        m_context->deleteObject(tag);
    ann->refuseValidation = false;
    saveOrFail();

    // Old is gone in each case, and Bob too where his deletion was pending.
    const QStringList expectedNames =
        cause == "deny rule holds records" ? QStringList{"Ann", "New"} : QStringList{"Ann", "Bob", "New"};
    EXPECT_EQ(queryColumn(QStringLiteral("SELECT name FROM Parent ORDER BY name")), expectedNames);
    EXPECT_EQ(queryValue(QStringLiteral("SELECT rank FROM Parent WHERE name = 'Ann'")).toInt(), 5);
    // Kid was linked while its parent had just a temporary id; the row has to carry the key that
    // the parent received in the second save.
    EXPECT_EQ(queryValue(QStringLiteral("SELECT parent FROM Child WHERE name = 'Kid'")).toLongLong(),
              added->objectID().primaryKey());
    EXPECT_FALSE(m_context->hasChanges());
}

INSTANTIATE_TEST_SUITE_P(Causes, FailedSaveTest,
                         ::testing::Values(FailedSaveCase{"trigger refuses a row", StoreError::SaveFailed},
                                           FailedSaveCase{"deny rule holds records", StoreError::DeleteDenied},
                                           FailedSaveCase{"validation refuses", StoreError::ValidationFailed}),
                         [](const auto& info) {
                             std::string name = info.param.name;
                             // GoogleTest does not accept spaces in test names, so "validation
                             // refuses" becomes "validation_refuses".
                             std::replace(name.begin(), name.end(), ' ', '_');
                             return name;
                         });

class SaveTest : public StoreFixture
{};

TEST_F(SaveTest, GivesPermanentIdsEverywhereAndNotifiesWhatItWrote)
{
    openStore();
    RecordingRecord* parent = insertParent(QStringLiteral("Ann"));
    RecordingRecord* child = insert(QStringLiteral("Child"), {{QStringLiteral("name"), QStringLiteral("Cid")}});
    child->setObject(QStringLiteral("parent"), parent);
    // A copy is kept, because the save gives the record another id and the old one is looked up
    // afterwards.
    const store::ObjectID temporaryId = parent->objectID();
    ASSERT_TRUE(temporaryId.isTemporary());
    QSignalSpy saved(m_context.get(), &store::ObjectContext::didSave);

    saveOrFail();

    ASSERT_FALSE(parent->objectID().isTemporary());
    EXPECT_EQ(parent->objectID().entityName(), QStringLiteral("Parent"));
    EXPECT_EQ(parent->objectID().storeUUID(), m_coordinator->storeUUID());
    EXPECT_EQ(m_context->existingObject(parent->objectID()), parent);
    // The temporary id is not kept as an alias; whoever stored it has to switch to the permanent
    // one.
    EXPECT_EQ(m_context->existingObject(temporaryId), nullptr);
    EXPECT_EQ(child->object(QStringLiteral("parent")), parent);
    EXPECT_EQ(queryValue(QStringLiteral("SELECT parent FROM Child")).toLongLong(), parent->objectID().primaryKey());
    ASSERT_EQ(saved.size(), 1);
    const auto inserted = saved.at(0).at(0).value<store::SaveNotification>();
    // The notification carries the permanent ids, in the order of insertion.
    EXPECT_EQ(inserted.insertedObjects, (QList<store::ObjectID>{parent->objectID(), child->objectID()}));
    EXPECT_TRUE(inserted.updatedObjects.isEmpty());

    parent->setValue(QStringLiteral("rank"), 3);
    m_context->deleteObject(child);
    saveOrFail();

    ASSERT_EQ(saved.size(), 2);
    const auto changed = saved.at(1).at(0).value<store::SaveNotification>();
    EXPECT_TRUE(changed.insertedObjects.isEmpty());
    EXPECT_TRUE(changed.updatedObjects.contains(parent->objectID()));
    EXPECT_EQ(changed.deletedObjects, QList<store::ObjectID>{child->objectID()});
    // Once its deletion is saved, the record leaves its context but can still be asked for its id
    // and state.
    EXPECT_EQ(child->context(), nullptr);
    EXPECT_TRUE(child->isDeleted());
}

TEST_F(SaveTest, StoresEveryTypeAndReadsItBackInAnotherContext)
{
    openStore();
    const QDateTime born(QDate(2021, 3, 4), QTime(5, 6, 7, 890), QTimeZone::utc());
    // The length is given because the data starts with a zero byte, where a plain C string would
    // end. The 8 counts the seven bytes written and the closing zero of the literal.
    const QByteArray picture("\x00\x01\xff png", 8);
    RecordingRecord* parent = insertParent(QStringLiteral("Ånn \"quoted\""), 7);
    parent->setValue(QStringLiteral("score"), 2.25);
    parent->setValue(QStringLiteral("born"), born);
    parent->setValue(QStringLiteral("flag"), true);
    parent->setValue(QStringLiteral("picture"), picture);
    parent->setValue(QStringLiteral("scratch"), QStringLiteral("only in memory"));
    saveOrFail();
    // Dates are stored as whole milliseconds since the epoch, so the 890 ms survive.
    EXPECT_EQ(queryValue(QStringLiteral("SELECT born FROM Parent")).toLongLong(), born.toMSecsSinceEpoch());

    // A new context has to read the row, whereas m_context would return the object that already
    // holds the values.
    store::ObjectContext other(*m_coordinator);
    ManagedObject* loaded = other.existingObject(parent->objectID());
    ASSERT_NE(loaded, nullptr);
    ASSERT_NE(loaded, parent);
    EXPECT_EQ(loaded->value(QStringLiteral("name")), QVariant(QStringLiteral("Ånn \"quoted\"")));
    EXPECT_EQ(loaded->value(QStringLiteral("rank")), QVariant(qint64(7)));
    EXPECT_EQ(loaded->value(QStringLiteral("score")), QVariant(2.25));
    EXPECT_EQ(loaded->value(QStringLiteral("born")), QVariant(born));
    // QDateTime equality compares instants whatever the zone, so UTC is checked separately.
    EXPECT_EQ(loaded->value(QStringLiteral("born")).toDateTime().timeSpec(), Qt::UTC);
    EXPECT_EQ(loaded->value(QStringLiteral("flag")), QVariant(true));
    EXPECT_EQ(loaded->value(QStringLiteral("picture")), QVariant(picture));
    EXPECT_FALSE(loaded->value(QStringLiteral("scratch")).isValid());
    // Filling a record from its row runs no will or did hooks.
    EXPECT_EQ(recording(loaded)->events, QStringList{"awakeFromFetch"});
    EXPECT_EQ(other.existingObject(parent->objectID()), loaded) << "one record object per row";
}

TEST_F(SaveTest, NeverHandsOutTheKeyOfADeletedRowAgain)
{
    openStore();
    insertParent(QStringLiteral("Ann"));
    // Bob gets the highest key on purpose: without AUTOINCREMENT, SQLite would give the key of a
    // deleted last row to the next insert.
    RecordingRecord* last = insertParent(QStringLiteral("Bob"));
    saveOrFail();
    const QUrl lastURI = last->objectID().uriRepresentation();
    m_context->deleteObject(last);
    saveOrFail();

    RecordingRecord* next = insertParent(QStringLiteral("Cid"));
    saveOrFail();

    EXPECT_GT(next->objectID().primaryKey(), last->objectID().primaryKey());
    // The URI of a deleted row still turns into an id; it is the lookup of the record that finds
    // nothing.
    const std::optional<store::ObjectID> id = m_context->objectIDForURI(lastURI);
    ASSERT_TRUE(id.has_value());
    EXPECT_EQ(m_context->existingObject(*id), nullptr);
}

TEST_F(SaveTest, FetchedRecordsAreSavedOnlyWhenAColumnChanged)
{
    openStore();
    insertParent(QStringLiteral("Ann"), 1);
    saveOrFail();
    // The trigger makes any UPDATE of a Parent row fail, so a save that succeeds proves that none
    // was sent.
    executeSql(QStringLiteral("CREATE TRIGGER refuse BEFORE UPDATE ON Parent BEGIN SELECT RAISE(ABORT, 'no'); END"));
    store::ObjectContext other(*m_coordinator);
    store::FetchRequest request(QStringLiteral("Parent"));
    ManagedObject* ann = other.execute(request)->first();

    ann->setValue(QStringLiteral("rank"), 2);
    // The rank goes from 1 to 2 and back to the saved 1, which leaves no column to write.
    ann->setValue(QStringLiteral("rank"), 1);
    ann->setValue(QStringLiteral("scratch"), QStringLiteral("transient"));

    EXPECT_TRUE(ann->changedValues().isEmpty());
    Error error;
    EXPECT_TRUE(other.save(&error)) << error.description().toStdString();
    EXPECT_FALSE(other.hasChanges());
}
