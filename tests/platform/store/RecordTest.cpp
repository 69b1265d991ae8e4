/*
 * Checks the values and relationships of records, mostly in memory and in places against the saved
 * rows. A set value is converted to its attribute's type, key paths read such values across
 * relationships and aggregate them, and the relationship scenarios follow the inverse sides, the
 * will and did hooks and the comparison with the saved row. The two table-driven suites take one
 * row per run from GetParam(), while the other tests build their own scenario. A store has to be
 * open before the first insert, because openStore() creates m_context and StoreFixture::SetUp()
 * does not.
 */
#include "StoreFixture.h"
#include "platform/store/KeyValueCoding.h"
#include "platform/store/ManagedObject.h"

#include <QTimeZone>

#include <ostream>

using store::ManagedObject;

namespace {

// Zurich is one hour ahead of UTC on this date, so the DateInUtc case expects 11:00 UTC.
const QDateTime noonInZurich(QDate(2024, 3, 1), QTime(12, 0), QTimeZone("Europe/Zurich"));

} // namespace

struct CoercionCase
{
    const char* name;
    const char* entity;
    const char* key;
    QVariant given;
    // An invalid QVariant stands for null; a null QString would not match it, since the types are
    // compared too.
    QVariant expected; // with the type the record must hold

    // GoogleTest finds this overload by argument-dependent lookup and prints the case name instead
    // of the raw bytes of the struct.
    friend void PrintTo(const CoercionCase& testCase, std::ostream* out) { *out << testCase.name; }
};

class CoercionTest : public StoreFixture, public ::testing::WithParamInterface<CoercionCase>
{};

TEST_P(CoercionTest, SetValueBringsTheValueToTheAttributesType)
{
    openStore();
    const CoercionCase& row = GetParam();
    ManagedObject* record = m_context->insertObject(QString::fromLatin1(row.entity));

    record->setValue(QString::fromLatin1(row.key), row.given);

    const QVariant held = record->value(QString::fromLatin1(row.key));
    // QVariant equality converts between numeric types, so an int 7 would equal a qint64 7; it
    // takes the comparison of the types to show that the value was converted.
    EXPECT_EQ(held.metaType(), row.expected.metaType()) << held.typeName();
    EXPECT_EQ(held, row.expected);
}

INSTANTIATE_TEST_SUITE_P(
    Values, CoercionTest,
    ::testing::Values(CoercionCase{"IntegerFromText", "Parent", "rank", QStringLiteral("12"), qint64(12)},
                      CoercionCase{"IntegerFromTextWithUnit", "Parent", "rank", QStringLiteral(" 12.9 g"), qint64(12)},
                      CoercionCase{"IntegerFromTextWithoutNumber", "Parent", "rank", QStringLiteral("many"), qint64(0)},
                      CoercionCase{"IntegerFromFractionIsCut", "Parent", "rank", -12.7, qint64(-12)},
                      CoercionCase{"IntegerFromBoolean", "Parent", "rank", true, qint64(1)},
                      CoercionCase{"ShortIntegerIsHeldAsInt64", "Child", "age", 7, qint64(7)},
                      CoercionCase{"OptionalNullStaysNull", "Parent", "rank", QVariant(), QVariant()},
                      CoercionCase{"MandatoryNullTakesTheDefault", "Parent", "score", QVariant(), 1.5},
                      CoercionCase{"DoubleFromText", "Parent", "score", QStringLiteral("2.5\r"), 2.5},
                      CoercionCase{"FloatFromDouble", "Child", "weight", 0.1, 0.1f},
                      CoercionCase{"TextFromInteger", "Parent", "name", 5, QStringLiteral("5")},
                      CoercionCase{"TextFromDoubleInShortestForm", "Parent", "name", 0.1, QStringLiteral("0.1")},
                      CoercionCase{"NullTextIsNull", "Parent", "name", QString(), QVariant()},
                      CoercionCase{"BooleanFromText", "Parent", "flag", QStringLiteral("YES"), true},
                      CoercionCase{"BooleanFromZeroText", "Parent", "flag", QStringLiteral("0"), false},
                      CoercionCase{"DateInUtc", "Parent", "born", noonInZurich, noonInZurich.toUTC()},
                      CoercionCase{"DataFromText", "Parent", "picture", QStringLiteral("abc"), QByteArray("abc")}),
    [](const auto& info) { return std::string(info.param.name); });

// A parent "Pa" with children a (3, 1.5 kg), b (5, 2.5 kg), c (no age, no weight) and a profile; an orphan child.
struct KeyPathCase
{
    const char* name;
    const char* from; // "parent", "child" or "orphan"
    const char* path;
    QVariant expected;

    friend void PrintTo(const KeyPathCase& testCase, std::ostream* out) { *out << testCase.name; }
};

class KeyPathTest : public StoreFixture, public ::testing::WithParamInterface<KeyPathCase>
{
protected:
    // The base SetUp has to come first, since openStore() dereferences the model that it creates.
    void SetUp() override
    {
        StoreFixture::SetUp();
        openStore();
        m_parent = insertParent(QStringLiteral("Pa"));
        // The child c has neither age nor weight, so that the aggregates meet nulls.
        const QList<std::tuple<QString, QVariant, QVariant>> children{
            {"a", 3, 1.5}, {"b", 5, 2.5}, {"c", QVariant(), QVariant()}};
        for (const auto& [name, age, weight] : children) {
            RecordingRecord* child = insert(
                QStringLiteral("Child"),
                {{QStringLiteral("name"), name}, {QStringLiteral("age"), age}, {QStringLiteral("weight"), weight}});
            // Just the child's side is set; the parent's children, which many paths start from,
            // follow through the inverse.
            child->setObject(QStringLiteral("parent"), m_parent);
        }
        insert(QStringLiteral("Profile"), {{QStringLiteral("motto"), QStringLiteral("carpe diem")}})
            ->setObject(QStringLiteral("parent"), m_parent);
        // It never gets a parent, so a path that leads through its parent meets null on the way.
        m_orphan = insert(QStringLiteral("Child"), {{QStringLiteral("name"), QStringLiteral("alone")}});
    }

    // The first child is a, because the to-many lists the children in the order they were
    // attached. A name other than "parent" or "child" gives the orphan.
    ManagedObject* start(const std::string& from) const
    {
        if (from == "parent")
            return m_parent;
        return from == "child" ? m_parent->objects(QStringLiteral("children")).first() : m_orphan;
    }

    RecordingRecord* m_parent = nullptr;
    RecordingRecord* m_orphan = nullptr;
};

TEST_P(KeyPathTest, FollowsRelationshipsAndAggregates)
{
    const QVariant value = start(GetParam().from)->valueForKeyPath(QString::fromLatin1(GetParam().path));
    // The type counts here as well: the sum of the ages has to be a qint64 and their average a
    // double, though both are whole numbers.
    EXPECT_EQ(value.metaType(), GetParam().expected.metaType()) << value.typeName();
    EXPECT_EQ(value, GetParam().expected);
}

// The ages 3 and 5 sum to 8 and the weights 1.5 and 2.5 to 4.0. The average age is 8 / 2 = 4.0, as
// c has no age and is left out of the divisor too, while @count still counts it and gives 3. A
// null to-one ends the path with null even before an aggregate, so SumOfNone expects null and not
// the 0 that an empty list would give.
INSTANTIATE_TEST_SUITE_P(
    Paths, KeyPathTest,
    ::testing::Values(KeyPathCase{"Attribute", "parent", "name", QStringLiteral("Pa")},
                      KeyPathCase{"DerivedKey", "parent", "displayName", QStringLiteral("PA")},
                      KeyPathCase{"ThroughToOne", "child", "parent.profile.motto", QStringLiteral("carpe diem")},
                      KeyPathCase{"NullOnTheWay", "orphan", "parent.name", QVariant()},
                      KeyPathCase{"OverToMany", "parent", "children.name",
                                  QVariantList{QStringLiteral("a"), QStringLiteral("b"), QStringLiteral("c")}},
                      KeyPathCase{"Count", "parent", "children.@count", qint64(3)},
                      KeyPathCase{"IntegerSum", "parent", "children.@sum.age", qint64(8)},
                      KeyPathCase{"FloatingSum", "parent", "children.@sum.weight", 4.0},
                      KeyPathCase{"AverageLeavesOutNull", "parent", "children.@avg.age", 4.0},
                      KeyPathCase{"Maximum", "parent", "children.@max.age", qint64(5)},
                      KeyPathCase{"Minimum", "parent", "children.@min.age", qint64(3)},
                      KeyPathCase{"SumOfNone", "orphan", "parent.children.@sum.age", QVariant()},
                      KeyPathCase{"AggregateAfterToOne", "child", "parent.children.@max.name", QStringLiteral("c")}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(KeyPathTest, AggregatesOverAListAndSetsAlongAPath)
{
    const QList<ManagedObject*> children = m_parent->objects(QStringLiteral("children"));
    EXPECT_EQ(store::KeyValueCoding::valueForKeyPath(children, QStringLiteral("@sum.age")), QVariant(qint64(8)));
    // An empty list has a sum, an integer 0, but no average, since there is nothing to divide by.
    EXPECT_EQ(store::KeyValueCoding::valueForKeyPath(QList<ManagedObject*>(), QStringLiteral("@sum.age")),
              QVariant(qint64(0)));
    EXPECT_FALSE(store::KeyValueCoding::valueForKeyPath(QList<ManagedObject*>(), QStringLiteral("@avg.age")).isValid());

    // The path is followed up to its last key, and the value is set on the record reached there,
    // here the parent and not the child.
    children.first()->setValueForKeyPath(QStringLiteral("parent.name"), QStringLiteral("Renamed"));
    EXPECT_EQ(m_parent->stringValue(QStringLiteral("name")), QStringLiteral("Renamed"));
    // Just the last two events are compared, because filling the parent in SetUp has already
    // recorded others.
    EXPECT_EQ(m_parent->events.mid(m_parent->events.size() - 2), (QStringList{"will:name", "did:name"}));
}

class RelationshipTest : public StoreFixture
{};

// Walks one child between two parents, from the to-one side and then from the to-many side, and
// checks after each step that the other side has followed.
TEST_F(RelationshipTest, SettingEitherSideKeepsTheInverseInStep)
{
    openStore();
    RecordingRecord* first = insertParent(QStringLiteral("first"));
    RecordingRecord* second = insertParent(QStringLiteral("second"));
    RecordingRecord* child = insert(QStringLiteral("Child"));

    child->setObject(QStringLiteral("parent"), first);
    EXPECT_EQ(first->objects(QStringLiteral("children")), QList<ManagedObject*>{child});
    child->setObject(QStringLiteral("parent"), second);
    EXPECT_TRUE(first->objects(QStringLiteral("children")).isEmpty());
    EXPECT_EQ(second->objects(QStringLiteral("children")), QList<ManagedObject*>{child});
    // Adding from the to-many side also has to take the child away from its previous parent, as a
    // child can have just one.
    first->addObject(QStringLiteral("children"), child);
    EXPECT_EQ(child->object(QStringLiteral("parent")), first);
    EXPECT_TRUE(second->objects(QStringLiteral("children")).isEmpty());
    first->removeObject(QStringLiteral("children"), child);
    EXPECT_EQ(child->object(QStringLiteral("parent")), nullptr);
    EXPECT_TRUE(first->objects(QStringLiteral("children")).isEmpty());

    // One-to-one: a profile taken by another parent leaves the first without one.
    RecordingRecord* profile = insert(QStringLiteral("Profile"));
    profile->setObject(QStringLiteral("parent"), first);
    EXPECT_EQ(first->object(QStringLiteral("profile")), profile);
    second->setObject(QStringLiteral("profile"), profile);
    EXPECT_EQ(profile->object(QStringLiteral("parent")), second);
    EXPECT_EQ(first->object(QStringLiteral("profile")), nullptr);
    // The event loop has not turned since the store was opened, so the inserts and all the setters
    // lie in one undo group. Undoing the last setter alone would have given the profile back to
    // first.
    m_context->undoManager().undo();
    EXPECT_EQ(profile->object(QStringLiteral("parent")), nullptr) << "the whole group is undone";
    EXPECT_EQ(second->object(QStringLiteral("profile")), nullptr);
}

TEST_F(RelationshipTest, AToManyOfAStoredRecordJoinsTheStoreWithWhatChangedInMemory)
{
    openStore();
    RecordingRecord* first = insertParent(QStringLiteral("first"));
    RecordingRecord* second = insertParent(QStringLiteral("second"));
    for (const char* name : {"stays", "moves"})
        insert(QStringLiteral("Child"), {{QStringLiteral("name"), QString::fromLatin1(name)}})
            ->setObject(QStringLiteral("parent"), first);
    saveOrFail();

    // A second context on the same coordinator has record objects of its own, so its to-manys
    // start out unloaded although those of m_context are filled.
    store::ObjectContext context(*m_coordinator);
    ManagedObject* stored = context.existingObject(first->objectID());
    ManagedObject* other = context.existingObject(second->objectID());
    ManagedObject* added = context.insertObject(QStringLiteral("Child"));
    added->setValue(QStringLiteral("name"), QStringLiteral("added"));
    // Neither to-many has been loaded yet.
    added->setObject(QStringLiteral("parent"), stored);
    // Loading has to merge two sources: the rows "stays" and "moves" from the file and the unsaved
    // "added" from memory, three in all.
    const QList<ManagedObject*> children = stored->objects(QStringLiteral("children"));
    ASSERT_EQ(children.size(), 3);
    ManagedObject* moving = children.at(1);
    EXPECT_EQ(moving->stringValue(QStringLiteral("name")), QStringLiteral("moves"));
    // The saved row of this child still names the first parent. The list of stored is loaded by
    // now and has to drop it, while the list of other is not and has to find it in memory when it
    // loads.
    moving->setObject(QStringLiteral("parent"), other);

    QStringList names;
    for (const ManagedObject* child : stored->objects(QStringLiteral("children")))
        names.append(child->stringValue(QStringLiteral("name")));
    EXPECT_EQ(names, (QStringList{"stays", "added"}));
    EXPECT_EQ(other->objects(QStringLiteral("children")), QList<ManagedObject*>{moving});
}

TEST_F(RelationshipTest, ChangeHooksRunAroundSettersButNotPrimitiveOrToManyChanges)
{
    openStore();
    RecordingRecord* parent = insertParent(QStringLiteral("Pa"));
    RecordingRecord* child = insert(QStringLiteral("Child"));
    saveOrFail();
    // Inserting and filling the records has left events behind; without clearing them the exact
    // comparisons below would fail.
    parent->events.clear();
    child->events.clear();

    child->setObject(QStringLiteral("parent"), parent);
    parent->setValue(QStringLiteral("scratch"), QStringLiteral("transient"));
    EXPECT_EQ(child->events, (QStringList{"will:parent", "did:parent"}));
    // The parent gained a child as well, yet no hook ran for "children": the inverse to-many
    // changes silently.
    EXPECT_EQ(parent->events, (QStringList{"will:scratch", "did:scratch"}));
    EXPECT_FALSE(parent->isUpdated()) << "transient values are no change";

    parent->events.clear();
    child->events.clear();
    // This also empties the child's to-one, but the child records no event, since the change did
    // not come through its own setter.
    parent->removeObject(QStringLiteral("children"), child);
    parent->setPrimitiveValue(QStringLiteral("name"), QStringLiteral("quiet"));
    EXPECT_TRUE(parent->events.isEmpty());
    EXPECT_TRUE(child->events.isEmpty());
    // A primitive change skips the hooks but still counts as a change, so the next save writes it.
    EXPECT_TRUE(parent->isUpdated());
    saveOrFail();
    EXPECT_EQ(queryValue(QStringLiteral("SELECT name FROM Parent")).toString(), QStringLiteral("quiet"));
}

TEST_F(RelationshipTest, ChangedAndCommittedValuesCompareWithTheSavedRow)
{
    openStore();
    RecordingRecord* first = insertParent(QStringLiteral("first"), 1);
    RecordingRecord* second = insertParent(QStringLiteral("second"));
    RecordingRecord* child = insert(QStringLiteral("Child"), {{QStringLiteral("name"), QStringLiteral("c")}});
    child->setObject(QStringLiteral("parent"), first);
    // Before the first save there is no row to compare with, so the values set so far count as
    // changed. QVariantMap sorts its keys, which fixes their order here.
    EXPECT_EQ(child->changedValues().keys(), (QStringList{"name", "parent"}));
    saveOrFail();
    EXPECT_TRUE(child->changedValues().isEmpty());

    child->setValue(QStringLiteral("name"), QStringLiteral("renamed"));
    child->setObject(QStringLiteral("parent"), second);
    // The rank was saved as 1, so this setter leaves nothing to save.
    first->setValue(QStringLiteral("rank"), 1);

    const QVariantMap changed = child->changedValues();
    EXPECT_EQ(changed.keys(), (QStringList{"name", "parent"}));
    // A changed to-one is reported as the record itself, not as its key.
    EXPECT_EQ(changed.value(QStringLiteral("parent")).value<ManagedObject*>(), second);
    const QVariantMap committed = child->committedValues();
    EXPECT_EQ(committed.value(QStringLiteral("name")).toString(), QStringLiteral("c"));
    EXPECT_EQ(committed.value(QStringLiteral("parent")).value<ManagedObject*>(), first);
    // The link is stored in the child's row, so moving the child marks neither the old nor the new
    // parent as updated.
    EXPECT_EQ(m_context->updatedObjects(), QList<ManagedObject*>{child}) << "a value set to what it was is no change";
}

// Tries the setter, the primitive setter and the to-many side in turn; a refused record leaves the
// relationship as it was.
TEST_F(RelationshipTest, RefusesARecordOfAnotherContextOrEntity)
{
    openStore();
    RecordingRecord* parent = insertParent(QStringLiteral("mine"));
    RecordingRecord* child = insert(QStringLiteral("Child"));
    child->setObject(QStringLiteral("parent"), parent);
    store::ObjectContext other(*m_coordinator);
    ManagedObject* foreign = other.insertObject(QStringLiteral("Parent"));
    // This one belongs to the right context but has the wrong entity, so it tests the second
    // reason to refuse.
    ManagedObject* tag = m_context->insertObject(QStringLiteral("Tag"));

    child->setObject(QStringLiteral("parent"), foreign);
    child->setPrimitiveValue(QStringLiteral("parent"), QVariant::fromValue<ManagedObject*>(tag));
    foreign->addObject(QStringLiteral("children"), child);

    EXPECT_EQ(child->object(QStringLiteral("parent")), parent);
    EXPECT_TRUE(foreign->objects(QStringLiteral("children")).isEmpty());
}
