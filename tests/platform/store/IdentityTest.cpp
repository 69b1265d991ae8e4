/*
 * Checks that a record's identity holds when it is turned into a URI, kept in a handle or looked
 * up by key. The first suite passes URIs to objectIDForURI() and the ids it gives to
 * existingObject(), which must find nothing. The other tests save records so that their temporary
 * ids become permanent, then delete, undo, reset or destroy the context and see what the ids,
 * handles and keys still lead to. Keys in a new store are expected to count up from 1 in the order
 * of insertion, which the literal URIs and the key arithmetic need.
 */
#include "StoreFixture.h"
#include "platform/store/ManagedObject.h"
#include "platform/store/ObjectHandle.h"

#include <QUuid>

#include <ostream>

using store::ManagedObject;
using store::ObjectHandle;

// URIs that name nothing in this store give no id; the last ones are well formed but name a record that is gone.
struct UriCase
{
    // Also becomes the test's name unchanged, so it must be unique and hold only characters
    // GoogleTest accepts in names.
    const char* name;
    const char* uri; // "%1" is this store's UUID
    // True promises an id, not a record: the test expects existingObject() to give null for it.
    bool givesId;

    // Lets GoogleTest show the case's name in its messages instead of the bytes of the struct.
    friend void PrintTo(const UriCase& testCase, std::ostream* out) { *out << testCase.name; }
};

class UriTest : public StoreFixture, public ::testing::WithParamInterface<UriCase>
{};

TEST_P(UriTest, ResolvesOnlyToRecordsOfThisStoreThatStillExist)
{
    openStore();
    RecordingRecord* kept = insertParent(QStringLiteral("kept"));
    RecordingRecord* gone = insertParent(QStringLiteral("gone"));
    saveOrFail();
    // The URIs below hold literal keys, so p1 must be the record that stays and p2 the one deleted
    // next.
    ASSERT_EQ(kept->objectID().primaryKey(), 1);
    ASSERT_EQ(gone->objectID().primaryKey(), 2);
    m_context->deleteObject(gone);
    // Only this second save takes the row out of the store; DeletedRow depends on it.
    saveOrFail();
    const QString storeUUID = m_coordinator->storeUUID().toString(QUuid::WithoutBraces);

    // The placeholder is replaced instead of filled with arg(), which would warn about the
    // AnotherStore case, where there is none.
    const std::optional<store::ObjectID> id =
        m_context->objectIDForURI(QUrl(QString::fromLatin1(GetParam().uri).replace(QStringLiteral("%1"), storeUUID)));

    EXPECT_EQ(id.has_value(), GetParam().givesId);
    if (id) {
        EXPECT_EQ(m_context->existingObject(*id), nullptr);
    }
}

// The first eight are refused for their form, store or entity. The last four give an id without a
// look at the rows: Child/p1 gives one although only a Parent has key 1, and existingObject() then
// finds no such child.
INSTANTIATE_TEST_SUITE_P(Uris, UriTest,
                         ::testing::Values(UriCase{"AnotherStore",
                                                   "x-orvella://0b7b3a6e-1111-4a5b-9c1d-2e3f4a5b6c7d/Parent/p1", false},
                                           UriCase{"AnotherScheme", "https://%1/Parent/p1", false},
                                           UriCase{"UnknownEntity", "x-orvella://%1/Nothing/p1", false},
                                           UriCase{"NoKey", "x-orvella://%1/Parent", false},
                                           UriCase{"KeyNotANumber", "x-orvella://%1/Parent/pone", false},
                                           UriCase{"KeyZero", "x-orvella://%1/Parent/p0", false},
                                           UriCase{"WrongKeyKind", "x-orvella://%1/Parent/q1", false},
                                           UriCase{"ExtraSegment", "x-orvella://%1/Parent/p1/more", false},
                                           UriCase{"DeletedRow", "x-orvella://%1/Parent/p2", true},
                                           UriCase{"RowNeverThere", "x-orvella://%1/Parent/p99", true},
                                           UriCase{"RowOfAnotherEntity", "x-orvella://%1/Child/p1", true},
                                           UriCase{"TemporaryOfNoRecord", "x-orvella://%1/Parent/t99", true}),
                         [](const auto& info) { return std::string(info.param.name); });

class IdentityTest : public StoreFixture
{};

TEST_F(IdentityTest, UrisRoundTripForTemporaryAndPermanentIds)
{
    openStore();
    RecordingRecord* parent = insertParent(QStringLiteral("Ann"));
    const QUrl temporary = parent->objectID().uriRepresentation();
    EXPECT_TRUE(temporary.toString().startsWith(
        QStringLiteral("x-orvella://%1/Parent/t").arg(m_coordinator->storeUUID().toString(QUuid::WithoutBraces))));
    // Even before a save the URI leads back to the very object in memory.
    EXPECT_EQ(m_context->existingObject(*m_context->objectIDForURI(temporary)), parent);

    saveOrFail();
    // The save replaced the temporary id, so the URI is taken again.
    const QUrl permanent = parent->objectID().uriRepresentation();
    EXPECT_EQ(permanent.path(), QStringLiteral("/Parent/p%1").arg(parent->objectID().primaryKey()));
    // A second context starts without the record in memory, so the URI alone has to lead it to the
    // saved row.
    store::ObjectContext other(*m_coordinator);
    ManagedObject* elsewhere = other.existingObject(*other.objectIDForURI(permanent));
    ASSERT_NE(elsewhere, nullptr);
    EXPECT_EQ(elsewhere->objectID(), parent->objectID());
    // Equal ids must hash alike, or a hash keyed by id would miss a record that came from another
    // context.
    EXPECT_EQ(qHash(elsewhere->objectID()), qHash(parent->objectID()));
}

TEST_F(IdentityTest, AHandleFollowsItsRecordThroughSaveDeletionUndoAndReset)
{
    openStore();
    RecordingRecord* parent = insertParent(QStringLiteral("Ann"));
    // Made while the id is still temporary; after the save the handle must report the permanent
    // one.
    const ObjectHandle handle(parent);
    saveOrFail();
    EXPECT_EQ(handle.get(), parent);
    EXPECT_FALSE(handle.objectID().isTemporary());

    // Forgets the steps of the insertion, so that undo() below takes back the deletion alone.
    m_context->undoManager().removeAllActions();
    m_context->undoManager().beginUndoGrouping();
    m_context->deleteObject(parent);
    m_context->undoManager().endUndoGrouping();
    EXPECT_EQ(handle.get(), nullptr);
    m_context->undoManager().undo();
    EXPECT_EQ(handle.get(), parent);

    const store::ObjectID id = parent->objectID();
    // Resets the context itself, which lives on; the handle then has to fetch the record again by
    // its id.
    m_context->reset();
    ManagedObject* reloaded = handle.get();
    ASSERT_NE(reloaded, nullptr);
    EXPECT_EQ(reloaded->objectID(), id);
    EXPECT_EQ(reloaded->stringValue(QStringLiteral("name")), QStringLiteral("Ann"));

    // This resets the smart pointer and so destroys the context, unlike the call above; the handle
    // must notice and give null.
    m_context.reset();
    EXPECT_EQ(handle.get(), nullptr);
}

// Many records by their keys in one go give what existingObject() gives for each, in the order of the keys, and
// keep what changed in memory.
TEST_F(IdentityTest, RecordsByTheirKeysAreThoseOfEachKeyInTheirOrder)
{
    openStore();
    RecordingRecord* kept = insertParent(QStringLiteral("Ann"));
    RecordingRecord* changed = insertParent(QStringLiteral("Bob"));
    RecordingRecord* deleted = insertParent(QStringLiteral("Cid"));
    insertParent(QStringLiteral("Dan"));
    saveOrFail();
    const qint64 keptKey = kept->objectID().primaryKey();
    const qint64 changedKey = changed->objectID().primaryKey();
    const qint64 deletedKey = deleted->objectID().primaryKey();
    // Dan was inserted three places after Ann, so with her key 1 his is 4. Nothing loads him
    // before the lookup of many keys.
    const qint64 unloadedKey = keptKey + 3;
    m_context->reset();
    ManagedObject* changedAgain = m_context->existingObjects(QStringLiteral("Parent"), {changedKey}).value(0);
    ASSERT_NE(changedAgain, nullptr);
    changedAgain->setValue(QStringLiteral("name"), QStringLiteral("Bea"));
    // Neither this deletion nor Bob's new name is saved, so the rows in the store still say
    // otherwise and the context's own state must win.
    m_context->deleteObject(m_context->existingObjects(QStringLiteral("Parent"), {deletedKey}).value(0));

    // With keys 1 to 4 this asks for 4, 3, 99, 2, 1, 4 and must give Dan, null, null, Bea, Ann,
    // Dan: a missing record keeps its place as null.
    const QList<ManagedObject*> records = m_context->existingObjects(
        QStringLiteral("Parent"), {unloadedKey, deletedKey, 99, changedKey, keptKey, unloadedKey});

    ASSERT_EQ(records.size(), 6);
    for (const qsizetype index : {0, 3, 4, 5}) {
        ASSERT_NE(records.at(index), nullptr) << index;
        EXPECT_EQ(records.at(index), m_context->existingObject(records.at(index)->objectID())) << index;
    }
    EXPECT_EQ(records.at(0)->stringValue(QStringLiteral("name")), QStringLiteral("Dan"));
    // A key asked for twice gives the same object, not a second copy.
    EXPECT_EQ(records.at(0), records.at(5));
    EXPECT_EQ(records.at(1), nullptr);
    EXPECT_EQ(records.at(2), nullptr);
    EXPECT_EQ(records.at(3), changedAgain);
    EXPECT_EQ(records.at(3)->stringValue(QStringLiteral("name")), QStringLiteral("Bea"));
    EXPECT_EQ(records.at(4)->stringValue(QStringLiteral("name")), QStringLiteral("Ann"));
    // An unknown entity still gives one null for the key, not an empty list.
    EXPECT_EQ(m_context->existingObjects(QStringLiteral("Nothing"), {keptKey}), QList<ManagedObject*>{nullptr});
}
