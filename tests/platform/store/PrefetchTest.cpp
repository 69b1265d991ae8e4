/*
 * Checks that loading a relationship for many records in one call gives the same result as
 * following it record by record, also when records have unsaved changes. The fixture saves a small
 * set of records and drops its context, so a test starts from the store. A row's prepare function
 * then runs on two new contexts over the same coordinator: the first is described by ordinary
 * loading, the second after prefetchRelationship. The ordinary pass has to come first, because the
 * child and profile rows are deleted before the prefetched one is described. A separate test
 * covers failed prefetches and loading afterwards.
 */
#include "StoreFixture.h"
#include "platform/store/ManagedObject.h"
#include "platform/store/StoreError.h"

#include <functional>
#include <ostream>

using store::ManagedObject;
using store::ObjectContext;

namespace {

// Entities here keep their display text under different attributes, so the first of the three that
// the entity declares is used: motto for a Profile, text for a Note. The attribute is looked up
// before it is read; a record with none of them gives an empty string.
QString label(const ManagedObject* record)
{
    for (const QString& key : {QStringLiteral("name"), QStringLiteral("motto"), QStringLiteral("text")}) {
        if (record->entity().attribute(key))
            return record->stringValue(key);
    }
    return {};
}

// The request sets no sort order, and the expected lists follow the order in which the records
// were inserted.
QList<ManagedObject*> all(ObjectContext& context, const QString& entity)
{
    return *context.execute(store::FetchRequest(entity));
}

// Fetches all records of the entity and returns the first whose label matches, or null. Used in a
// prepare step, it therefore fetches more records than the one it returns.
ManagedObject* named(ObjectContext& context, const QString& entity, const QString& name)
{
    for (ManagedObject* record : all(context, entity)) {
        if (label(record) == name)
            return record;
    }
    return nullptr;
}

// "Ann: Cal,Cy" for a to-many, "Ann: calm" for a to-one, "-" for none.
QStringList describe(const QList<ManagedObject*>& records, const QString& relationship)
{
    QStringList lines;
    for (const ManagedObject* record : records) {
        QString destinations;
        // The model decides the form, not the number of destinations. The relationship must exist
        // on the record's entity, since the lookup is dereferenced.
        if (record->entity().relationship(relationship)->toMany) {
            QStringList names;
            for (const ManagedObject* member : record->objects(relationship))
                names.append(label(member));
            // No members join to empty text, so a childless parent reads "Cid: ", unlike the "-"
            // of an empty to-one.
            destinations = names.join(QLatin1Char(','));
        } else {
            const ManagedObject* destination = record->object(relationship);
            destinations = destination ? label(destination) : QStringLiteral("-");
        }
        lines.append(label(record) + QStringLiteral(": ") + destinations);
    }
    return lines;
}

// One row is used for two contexts, so prepare runs twice and must take its records from the
// context it is given, never from an earlier call.
struct PrefetchCase
{
    const char* name;
    const char* relationship;
    // Run on a new context: may change records in memory first; gives the records whose relationship is loaded.
    std::function<QList<ManagedObject*>(ObjectContext&)> prepare;
    // One line for each record prepare returns, in that order and with repeats kept.
    QStringList expected;
    // The empty default means that no SQL is run.
    const char* storeChange = ""; // SQL run on the saved store before any context reads it
};

void PrintTo(const PrefetchCase& row, std::ostream* out)
{
    *out << row.name;
}

// Saved: Ann (children Cal and Cy, profile "calm"), Bob (child Bea, no profile), Cid (no child, profile "bold");
// notes "first" (favorite Cy), "second" (no favorite), "third" (favorite Bea).
class PrefetchTest : public StoreFixture, public testing::WithParamInterface<PrefetchCase>
{
protected:
    // Insertion order counts: Cal goes in before Cy, and the expected text is "Cal,Cy".
    void SetUp() override
    {
        StoreFixture::SetUp();
        openStore();
        RecordingRecord* ann = insertParent(QStringLiteral("Ann"));
        RecordingRecord* bob = insertParent(QStringLiteral("Bob"));
        RecordingRecord* cid = insertParent(QStringLiteral("Cid"));
        // The parent parameter is a ManagedObject pointer on purpose: fromValue stores the static
        // type, and a RecordingRecord pointer would give a QVariant of another type. The loops
        // below name the type explicitly for the same reason.
        const auto child = [this](const QString& name, ManagedObject* parent) {
            return insert(QStringLiteral("Child"),
                          {{QStringLiteral("name"), name}, {QStringLiteral("parent"), QVariant::fromValue(parent)}});
        };
        child(QStringLiteral("Cal"), ann);
        RecordingRecord* cy = child(QStringLiteral("Cy"), ann);
        RecordingRecord* bea = child(QStringLiteral("Bea"), bob);
        for (const auto& [parent, motto] : {std::pair{ann, "calm"}, std::pair{cid, "bold"}})
            insert(QStringLiteral("Profile"),
                   {{QStringLiteral("motto"), QString::fromLatin1(motto)},
                    {QStringLiteral("parent"), QVariant::fromValue<ManagedObject*>(parent)}});
        // The middle pair spells out its types because a bare nullptr would be deduced as
        // nullptr_t, and the three pairs would then have no common type for the list.
        for (const auto& [text, favorite] :
             {std::pair{"first", cy}, std::pair<const char*, RecordingRecord*>{"second", nullptr},
              std::pair{"third", bea}})
            insert(QStringLiteral("Note"),
                   {{QStringLiteral("text"), QString::fromLatin1(text)},
                    {QStringLiteral("favorite"), QVariant::fromValue<ManagedObject*>(favorite)}});
        saveOrFail();
        // Drops the context with the records it loaded, so the contexts made in the test have to
        // read from the store. The local record pointers are not used after this.
        m_context.reset();
    }
};

TEST_P(PrefetchTest, GivesWhatLoadingRecordByRecordGivesAndReadsNoRowAfterwards)
{
    const PrefetchCase& row = GetParam();
    // Has to run before either context exists, so that both see the changed rows.
    if (*row.storeChange)
        executeSql(QString::fromLatin1(row.storeChange));
    ObjectContext recordByRecord(*m_coordinator);
    // Shows that the expected text is what ordinary loading gives. The changes made by prepare
    // stay unsaved, so the second context starts from the same rows.
    EXPECT_EQ(describe(row.prepare(recordByRecord), row.relationship), row.expected);

    ObjectContext prefetching(*m_coordinator);
    const QList<ManagedObject*> records = row.prepare(prefetching);
    Error error;
    ASSERT_TRUE(prefetching.prefetchRelationship(records, row.relationship, &error))
        << error.description().toStdString();
    // What is read from here on comes from memory.
    executeSql(QStringLiteral("DELETE FROM Child; DELETE FROM Profile"));
    // With the rows gone, a relationship that was not really loaded would show up here: Ann would
    // read "Ann: " and not "Ann: Cal,Cy". The destinations' own attributes must be in memory as
    // well, since the labels are built from them.
    EXPECT_EQ(describe(records, row.relationship), row.expected);
}

// The first three rows cover the kinds of relationship; the others vary what is already in memory
// or missing from the store.
INSTANTIATE_TEST_SUITE_P(
    Records, PrefetchTest,
    testing::Values(PrefetchCase{"ToMany",
                                 "children",
                                 [](ObjectContext& context) { return all(context, "Parent"); },
                                 {"Ann: Cal,Cy", "Bob: Bea", "Cid: "}},
                    PrefetchCase{"OneToOne",
                                 "profile",
                                 [](ObjectContext& context) { return all(context, "Parent"); },
                                 {"Ann: calm", "Bob: -", "Cid: bold"}},
                    PrefetchCase{"ToOneWithoutInverse",
                                 "favorite",
                                 [](ObjectContext& context) { return all(context, "Note"); },
                                 {"first: Cy", "second: -", "third: Bea"}},
                    PrefetchCase{"RecordListedTwice",
                                 "children",
                                 [](ObjectContext& context) {
                                     // Bob appears twice, before and after Ann, so results must be
                                     // assigned by record and not by position, and his children
                                     // must not be doubled.
                                     return QList<ManagedObject*>{named(context, "Parent", "Bob"),
                                                                  named(context, "Parent", "Ann"),
                                                                  named(context, "Parent", "Bob")};
                                 },
                                 {"Bob: Bea", "Ann: Cal,Cy", "Bob: Bea"}},
                    // Ann's children are loaded before, and Bea is loaded and renamed in memory.
                    PrefetchCase{"SomeLoadedBefore",
                                 "children",
                                 [](ObjectContext& context) {
                                     // Called for its effect alone: Ann's children are loaded
                                     // while Bob's and Cid's are not.
                                     named(context, "Parent", "Ann")->objects("children");
                                     // The store still says Bea, so a prefetch that refreshed
                                     // loaded records from their rows would lose the new name.
                                     named(context, "Child", "Bea")->setValue("name", "Beatrice");
                                     return all(context, "Parent");
                                 },
                                 {"Ann: Cal,Cy", "Bob: Beatrice", "Cid: "}},
                    PrefetchCase{"DestinationsLoadedBefore",
                                 "favorite",
                                 [](ObjectContext& context) {
                                     all(context, "Child");
                                     return all(context, "Note");
                                 },
                                 {"first: Cy", "second: -", "third: Bea"}},
                    // Cy moves to Cid, Bob gets a new child, Cal is deleted: none of it saved.
                    PrefetchCase{
                        "MembersChangedInMemory",
                        "children",
                        [](ObjectContext& context) {
                            // The change is made from the child's side. The stored row still
                            // points to Ann, so the prefetch has to respect the move or Cy would
                            // be listed under her again.
                            named(context, "Child", "Cy")->setObject("parent", named(context, "Parent", "Cid"));
                            // Dot has no row yet and must be added to what the store gives for
                            // Bob, hence "Bea,Dot".
                            ManagedObject* dot = context.insertObject("Child");
                            dot->setValue("name", "Dot");
                            dot->setObject("parent", named(context, "Parent", "Bob"));
                            context.deleteObject(named(context, "Child", "Cal"));
                            return all(context, "Parent");
                        },
                        {"Ann: ", "Bob: Bea,Dot", "Cid: Cy"}},
                    // Bob's deletion takes Bea with it; Dee and her child are new.
                    PrefetchCase{"DeletedAndUnsavedOwners",
                                 "children",
                                 [](ObjectContext& context) {
                                     // Taken before the deletion, so that Bob is in the list as a
                                     // deleted record; he must come out with no children.
                                     QList<ManagedObject*> parents = all(context, "Parent");
                                     context.deleteObject(named(context, "Parent", "Bob"));
                                     // Dee has no row, so her child can come only from memory. She
                                     // is appended by hand because the list was fetched before she
                                     // existed.
                                     ManagedObject* dee = context.insertObject("Parent");
                                     dee->setValue("name", "Dee");
                                     ManagedObject* dot = context.insertObject("Child");
                                     dot->setValue("name", "Dot");
                                     dot->setObject("parent", dee);
                                     parents.append(dee);
                                     return parents;
                                 },
                                 {"Ann: Cal,Cy", "Bob: ", "Cid: ", "Dee: Dot"}},
                    PrefetchCase{"ToOneChangedInMemory",
                                 "profile",
                                 [](ObjectContext& context) {
                                     // Replaces the stored "calm" for Ann, while Cid's profile is
                                     // cleared below. The prefetch must put back neither stored
                                     // value.
                                     ManagedObject* fresh = context.insertObject("Profile");
                                     fresh->setValue("motto", "new");
                                     named(context, "Parent", "Ann")->setObject("profile", fresh);
                                     named(context, "Parent", "Cid")->setObject("profile", nullptr);
                                     return all(context, "Parent");
                                 },
                                 {"Ann: new", "Bob: -", "Cid: -"}},
                    // Cid's row still holds the key of its profile, whose row is gone.
                    PrefetchCase{"KeyWithoutItsRow",
                                 "profile",
                                 [](ObjectContext& context) { return all(context, "Parent"); },
                                 {"Ann: calm", "Bob: -", "Cid: -"},
                                 "DELETE FROM Profile WHERE motto = 'bold'"}),
    [](const testing::TestParamInfo<PrefetchCase>& info) { return std::string(info.param.name); });

// Starts from the plain fixture, because its test needs one parent and a context that stays in use
// after a failure.
class PrefetchFailureTest : public StoreFixture
{};

TEST_F(PrefetchFailureTest, LeavesTheRelationshipToLoadLaterWhenItCannotBeRead)
{
    openStore();
    RecordingRecord* ann = insertParent(QStringLiteral("Ann"));
    insert(QStringLiteral("Child"), {{QStringLiteral("name"), QStringLiteral("Cal")},
                                     {QStringLiteral("parent"), QVariant::fromValue<ManagedObject*>(ann)}});
    saveOrFail();
    // The assignment destroys the old context, so Ann is fetched again from the new one below; the
    // earlier pointer must not be used with it.
    m_context = std::make_unique<ObjectContext>(*m_coordinator);
    ann = recording(fetch(QStringLiteral("Parent")).value(0));
    ASSERT_TRUE(ann);
    RecordingRecord* dot = insert(QStringLiteral("Child"), {{QStringLiteral("name"), QStringLiteral("Dot")}});
    // Added before Ann's stored children have been loaded, which leaves the relationship with an
    // unsaved member that later loading has to keep.
    dot->setObject(QStringLiteral("parent"), ann);

    Error error;
    // name is an attribute and not a relationship, so the call is refused with an error.
    EXPECT_FALSE(m_context->prefetchRelationship(QList<ManagedObject*>{ann}, QStringLiteral("name"), &error));
    EXPECT_EQ(error.code(), store::StoreError::FetchFailed);

    // Moving the table away makes reading the children fail while the rows themselves survive.
    executeSql(QStringLiteral("ALTER TABLE Child RENAME TO Away"));
    // Both failures give the same code, so without this reset the check below could pass on the
    // error left from the first call.
    error = {};
    EXPECT_FALSE(m_context->prefetchRelationship(QList<ManagedObject*>{ann}, QStringLiteral("children"), &error));
    EXPECT_EQ(error.code(), store::StoreError::FetchFailed);
    EXPECT_TRUE(error.description().contains(QStringLiteral("children"))) << error.description().toStdString();
    executeSql(QStringLiteral("ALTER TABLE Away RENAME TO Child"));
    // With the table back, ordinary loading must still find Cal and join him with the unsaved Dot.
    // Had the failed call marked the children as loaded, this would read "Ann: Dot".
    EXPECT_EQ(describe({ann}, QStringLiteral("children")), QStringList{"Ann: Cal,Dot"});
}

} // namespace
