/*
 * Checks that a predicate selects the same records when judged in memory, when run as SQL and when
 * used in a fetch, and that records compare and sort as values. PredicateStore builds a small
 * database in a temporary folder and keeps each record under a short name, which table rows use
 * for arguments and expected results. A row's arguments are resolved to records when it runs, and
 * the results are turned back into sorted names for comparison. Each table-driven suite shares one
 * store among its rows, while the record tests build one per test.
 */
#include "platform/store/ManagedObject.h"
#include "platform/store/ObjectContext.h"
#include "platform/store/ObjectModel.h"
#include "platform/store/Predicate.h"
#include "platform/store/SortDescriptor.h"
#include "platform/store/StoreCoordinator.h"
#include "platform/store/ValueComparison.h"

#include <SQLiteCpp/SQLiteCpp.h>
#include <gtest/gtest.h>

#include <QDateTime>
#include <QMap>
#include <QTemporaryDir>
#include <QTimeZone>

#include <algorithm>
#include <memory>

using namespace store;

namespace {

// A record of the fixture named in a table row, resolved when the row runs.
struct RecordName
{
    QString name;
};

} // namespace

// Has to stand at global scope, which is why the unnamed namespace is closed before it and opened
// again after it.
Q_DECLARE_METATYPE(RecordName)

namespace {

QVariant record(const char* name)
{
    return QVariant::fromValue(RecordName{QString::fromUtf8(name)});
}

// Fixed in UTC so that results don't depend on the time zone of the machine. It is defined ahead
// of the tables because their rows copy it during initialisation, which follows the order of
// definition within a file.
const QDateTime morning(QDate(2024, 3, 1), QTime(8, 0), QTimeZone::utc());

// Accepts only the kinds listed, so whole numbers must arrive as 64-bit values; a plain int or a
// bool ends in the failure below. The index counts from one, as SQLite numbers its parameters.
void bind(SQLite::Statement& statement, int index, const QVariant& value)
{
    switch (value.metaType().id()) {
    case QMetaType::UnknownType:
        // Binding with an index alone sets the parameter to NULL.
        statement.bind(index);
        break;
    case QMetaType::LongLong:
        statement.bind(index, static_cast<int64_t>(value.toLongLong()));
        break;
    case QMetaType::Double:
        statement.bind(index, value.toDouble());
        break;
    case QMetaType::QString:
        statement.bind(index, value.toString().toStdString());
        break;
    case QMetaType::QByteArray: {
        const QByteArray bytes = value.toByteArray();
        // The length is passed along because binary data may contain zero bytes. SQLiteCpp copies
        // the bytes, so the local array may go away at the end of the block.
        statement.bind(index, bytes.constData(), static_cast<int>(bytes.size()));
        break;
    }
    default:
        FAIL() << "binding of an unexpected type " << value.typeName();
    }
}

// Foods from two databases with their names, nutrient values and portions, saved in a real store. Some values
// are missing on purpose (the food "blank" has almost none), names differ in case and accents, and one is
// written decomposed (E + combining acute).
class PredicateStore
{
public:
    // The entities must be declared before the store is added, and the records saved before they
    // are read through the separate connection. Failures are reported with EXPECT because
    // GoogleTest's fatal assertions return from the function and can't be used in a constructor.
    PredicateStore()
    {
        declareModel();
        EXPECT_TRUE(m_coordinator.addStore(m_folder.filePath(QStringLiteral("Predicates.sqlite"))));
        m_context = std::make_unique<ObjectContext>(m_coordinator);
        fill();
        EXPECT_TRUE(m_context->save());
        // A second context that is never saved holds this record, so it stays unsaved for the life
        // of the store and can't reach the database with the other records.
        m_unsavedContext = std::make_unique<ObjectContext>(m_coordinator);
        m_records.insert(QStringLiteral("unsaved"), m_unsavedContext->insertObject(QStringLiteral("FoodDatabase")));
        m_connection = m_coordinator.newConnection();
        // SQLite keeps custom functions per connection, so this one needs its own registration
        // before bySql runs conditions that use them.
        Predicate::registerSqlFunctions(*m_connection);
    }

    ObjectContext& context() { return *m_context; }
    StoreCoordinator& coordinator() { return m_coordinator; }
    // Gives null for a name that was never made, so a misspelt name in a row shows up as a null
    // record and not as an error here.
    ManagedObject* operator[](const QString& name) const { return m_records.value(name); }

    // Record names in the arguments become the records.
    QVariant resolved(const QVariant& value) const
    {
        if (value.metaType() == QMetaType::fromType<RecordName>())
            return QVariant::fromValue((*this)[value.value<RecordName>().name]);
        if (value.metaType().id() == QMetaType::QVariantList) {
            QVariantList list;
            for (const QVariant& element : value.toList())
                list.append(resolved(element));
            return list;
        }
        return value;
    }

    // Searches the map by value. A record that isn't in it gives an empty name, which matches no
    // expected one and so fails the comparison.
    QString nameOf(ManagedObject* record) const { return m_records.key(record); }

    // Sorting takes the order of the results out of the comparison; order is checked by the
    // sorting tests alone.
    QStringList namesOf(const QList<ManagedObject*>& records) const
    {
        QStringList names;
        for (ManagedObject* found : records)
            names.append(nameOf(found));
        names.sort();
        return names;
    }

    QList<ManagedObject*> all(const QString& entity)
    {
        return m_context->execute(FetchRequest(entity)).value_or(QList<ManagedObject*>());
    }

    // Fetches the entity without a predicate and judges each record itself, so no SQL condition
    // takes part in the choice.
    QStringList inMemory(const QString& entity, const Predicate& predicate)
    {
        QList<ManagedObject*> matching;
        for (ManagedObject* candidate : all(entity)) {
            if (predicate.evaluate(candidate))
                matching.append(candidate);
        }
        return namesOf(matching);
    }

    QStringList bySql(const QString& entity, const SqlFragment& fragment)
    {
        // The fragment's conditions rely on the alias t0 for the main table. All three texts go
        // into a single arg call, because chained calls would also replace a "%2" or "%3" inside
        // text already inserted.
        SQLite::Statement statement(*m_connection, QStringLiteral("SELECT t0.\"_pk\" FROM \"%1\" t0 %2 WHERE %3")
                                                       .arg(entity, fragment.joins, fragment.where)
                                                       .toStdString());
        // Bindings are applied in list order, so the fragment must list them in the order of its
        // placeholders.
        for (int i = 0; i < fragment.bindings.size(); ++i)
            bind(statement, i + 1, fragment.bindings.at(i));
        QStringList names;
        while (statement.executeStep()) {
            const qint64 key = statement.getColumn(0).getInt64();
            // Turns a primary key back into a record name by rebuilding the permanent ID from
            // entity, key and store. If a join yields a food twice, its name is listed twice and
            // the comparison fails.
            for (auto found = m_records.cbegin(); found != m_records.cend(); ++found) {
                if (found.value()->objectID() == ObjectID::permanent(entity, key, m_coordinator.storeUUID()))
                    names.append(found.key());
            }
        }
        names.sort();
        return names;
    }

    // Leaves it to the context how the predicate is run, so it also covers the rows whose
    // predicate has no SQL form.
    QStringList byFetch(const QString& entity, const Predicate& predicate)
    {
        FetchRequest request(entity);
        request.predicate = predicate;
        return namesOf(m_context->execute(request).value_or(QList<ManagedObject*>()));
    }

private:
    // Relationships are declared from both sides, each naming the other as its inverse; the
    // boolean is true on the side that leads to many records. selectedFoodPortion is the
    // exception, with no inverse.
    void declareModel()
    {
        EntityDescription& database = m_model.addEntity(QStringLiteral("FoodDatabase"), nullptr);
        database.addAttribute({QStringLiteral("code"), AttributeType::String});
        database.addRelationship(
            {QStringLiteral("foods"), QStringLiteral("Food"), true, QStringLiteral("foodDatabase")});

        EntityDescription& food = m_model.addEntity(QStringLiteral("Food"), nullptr);
        food.addAttribute({QStringLiteral("foodCode"), AttributeType::Integer32});
        food.addAttribute({QStringLiteral("name"), AttributeType::String});
        food.addAttribute({QStringLiteral("referenceCount"), AttributeType::Integer16});
        food.addAttribute({QStringLiteral("weight"), AttributeType::Float});
        food.addAttribute({QStringLiteral("vegan"), AttributeType::Boolean});
        food.addAttribute({QStringLiteral("addedOn"), AttributeType::Date});
        food.addAttribute({QStringLiteral("data"), AttributeType::Binary});
        AttributeDescription note{QStringLiteral("note"), AttributeType::String};
        // A transient attribute has no column, so a predicate on it can't be put into SQL. The row
        // "TransientInMemory" depends on this.
        note.transient = true;
        food.addAttribute(note);
        food.addRelationship(
            {QStringLiteral("foodDatabase"), QStringLiteral("FoodDatabase"), false, QStringLiteral("foods")});
        food.addRelationship({QStringLiteral("nutrientValues"), QStringLiteral("NutrientValues"), false,
                              QStringLiteral("food"), DeleteRule::Cascade});
        food.addRelationship({QStringLiteral("foodPortions"), QStringLiteral("FoodPortion"), true,
                              QStringLiteral("food"), DeleteRule::Cascade});
        food.addRelationship({QStringLiteral("selectedFoodPortion"), QStringLiteral("FoodPortion"), false, {}});

        EntityDescription& values = m_model.addEntity(QStringLiteral("NutrientValues"), nullptr);
        values.addAttribute({QStringLiteral("energy"), AttributeType::Double});
        values.addAttribute({QStringLiteral("protein"), AttributeType::Double});
        values.addRelationship(
            {QStringLiteral("food"), QStringLiteral("Food"), false, QStringLiteral("nutrientValues")});

        EntityDescription& portion = m_model.addEntity(QStringLiteral("FoodPortion"), nullptr);
        portion.addAttribute({QStringLiteral("portionWeight"), AttributeType::Double});
        portion.addAttribute({QStringLiteral("portionDescription"), AttributeType::String});
        portion.addRelationship(
            {QStringLiteral("food"), QStringLiteral("Food"), false, QStringLiteral("foodPortions")});
    }

    // Record names among the values are looked up at once, so a record must be made before another
    // one refers to it.
    void make(const QString& name, const QString& entity, const QVariantMap& values)
    {
        ManagedObject* made = m_context->insertObject(entity);
        for (auto value = values.cbegin(); value != values.cend(); ++value)
            made->setValue(value.key(), resolved(value.value()));
        m_records.insert(name, made);
    }

    // The databases come first, then the foods, then the values and portions that point to them.
    // The expected results of both tables depend on these values and on the ones left out, so a
    // change here has to be traced through the rows.
    void fill()
    {
        make("DE", "FoodDatabase", {{"code", "DE"}});
        make("US", "FoodDatabase", {{"code", "US"}});
        make("oats", "Food",
             {{"foodCode", 100},
              {"name", "Haferflocken"},
              {"referenceCount", 3},
              {"weight", 1.5f},
              {"vegan", true},
              {"addedOn", morning},
              {"data", QByteArray("\x01", 1)},
              {"foodDatabase", record("DE")}});
        // 0.1f widened to double is about 0.1000000015 and not 0.1, so the row comparing weight
        // with the literal 0.1 finds nothing while the one passing 0.1f finds this food.
        make("latte", "Food",
             {{"foodCode", 200000},
              {"name", "Caf\u00e9 au lait"},
              {"referenceCount", 0},
              {"weight", 0.1f},
              {"vegan", false},
              {"addedOn", morning.addDays(1)},
              {"data", QByteArray("\xff", 1)},
              {"foodDatabase", record("US")}});
        // Has neither a database nor a reference count, and gets no portions. It is the food that
        // shows how a missing relationship behaves.
        make("noir", "Food", {{"foodCode", 300}, {"name", "CAFE\u0301 NOIR"}});
        make("blank", "Food", {{"foodDatabase", record("DE")}});
        make("apples", "Food",
             {{"foodCode", 150000},
              {"name", "\u00c4pfel"},
              {"referenceCount", 1},
              {"vegan", true},
              {"addedOn", morning.addDays(2)},
              {"foodDatabase", record("US")}});
        make("oatsValues", "NutrientValues", {{"energy", 370.0}, {"protein", 13.5}, {"food", record("oats")}});
        make("latteValues", "NutrientValues", {{"energy", 50.0}, {"protein", 3.4}, {"food", record("latte")}});
        // Leaves out energy, so "nutrientValues.energy = nil" finds "noir" through a null value
        // and "blank" through a missing values record.
        make("noirValues", "NutrientValues", {{"protein", 0.2}, {"food", record("noir")}});
        make("appleValues", "NutrientValues", {{"energy", 52.5}, {"protein", 0.3}, {"food", record("apples")}});
        make("oatsSpoon", "FoodPortion",
             {{"portionWeight", 10.0}, {"portionDescription", "1 EL"}, {"food", record("oats")}});
        make("oatsCup", "FoodPortion",
             {{"portionWeight", 90.0}, {"portionDescription", "1 Tasse"}, {"food", record("oats")}});
        make("latteCup", "FoodPortion",
             {{"portionWeight", 250.0}, {"portionDescription", "1 cup (8 fl oz)"}, {"food", record("latte")}});
        // Has no weight, and its description contains wildcard characters as plain data. As the
        // only portion of "blank" it makes ALL fail there, since a null weight isn't above 50.
        make("odd", "FoodPortion", {{"portionDescription", "a?b*c"}, {"food", record("blank")}});
        make("applePiece", "FoodPortion",
             {{"portionWeight", 182.0}, {"portionDescription", "1 St\u00fcck"}, {"food", record("apples")}});
        // Set last because the portion "latteCup" is made after the food "noir".
        m_records.value("noir")->setValue("selectedFoodPortion", resolved(record("latteCup")));
    }

    // Members are destroyed in reverse order, so the connection and the contexts go before the
    // coordinator, and the coordinator before the folder with the database file. Moving a
    // declaration changes that order.
    ObjectModel m_model{1};
    QTemporaryDir m_folder;
    StoreCoordinator m_coordinator{m_model};
    std::unique_ptr<ObjectContext> m_context;
    std::unique_ptr<ObjectContext> m_unsavedContext;
    std::unique_ptr<SQLite::Database> m_connection;
    // Holds plain pointers, used both to find a record by name and to name a record that was
    // found.
    QMap<QString, ManagedObject*> m_records;
};

// ---- One table of predicates, each run in memory, as SQL and through a fetch.

struct StoreCase
{
    const char* name;
    QString entity;
    QString format;
    QVariantList arguments;
    // May be listed in any order, since the test sorts it before comparing.
    QStringList expected;
    bool asSql = true; // false: the predicate has no exact SQL form and is evaluated in memory
};

// GoogleTest finds this through the namespace of the type, so it has to stay in the same namespace
// as StoreCase.
void PrintTo(const StoreCase& row, std::ostream* out)
{
    *out << row.entity.toStdString() << ": " << row.format.toStdString();
}

// The store is only read by the rows, so a suite shares one.
template <typename Row> class StoreTableTest : public testing::TestWithParam<Row>
{
protected:
    // Runs once before the first row of a suite. The static member belongs to the template
    // instance, so the suites for StoreCase and SortCase each have their own store.
    static void SetUpTestSuite() { s_store = std::make_unique<PredicateStore>(); }
    static void TearDownTestSuite() { s_store.reset(); }

    static inline std::unique_ptr<PredicateStore> s_store;
};

class PredicateSqlTest : public StoreTableTest<StoreCase>
{};

// Runs one row in three ways against the same expected names, so a disagreement points to the way
// that differs.
TEST_P(PredicateSqlTest, MemoryAndSqlSelectTheSameRecords)
{
    const StoreCase& row = GetParam();
    PredicateStore& store = *s_store;
    QVariantList arguments;
    for (const QVariant& argument : row.arguments)
        arguments.append(store.resolved(argument));
    const Predicate predicate = Predicate::format(row.format, arguments);
    QStringList expected = row.expected;
    expected.sort();

    EXPECT_EQ(store.inMemory(row.entity, predicate), expected) << "in memory";
    const std::optional<SqlFragment> sql = predicate.toSql(*store.coordinator().model().entity(row.entity));
    // Checks both directions: a predicate that loses its SQL form fails, and so does one that
    // gains a form the row doesn't expect. A mismatch ends the test before the fetch is tried.
    ASSERT_EQ(sql.has_value(), row.asSql);
    if (sql) {
        EXPECT_EQ(store.bySql(row.entity, *sql), expected)
            << sql->joins.toStdString() << " WHERE " << sql->where.toStdString();
        // Identifiers are double-quoted and values bound: no single quote ever reaches the SQL text.
        EXPECT_FALSE(sql->where.contains(QLatin1Char('\'')) || sql->joins.contains(QLatin1Char('\'')));
    }
    EXPECT_EQ(store.byFetch(row.entity, predicate), expected) << "through a fetch";
}

const QStringList allFoods{"oats", "latte", "noir", "blank", "apples"};

// Many rows pin down nulls. "blank" has no foodCode, so "foodCode < 100000" is false for it and
// its NOT is true, giving latte, blank and apples. "referenceCount != 0" likewise includes noir
// and blank. ALL holds for "noir", which has no portions at all, and "foodCode = name" finds only
// "blank", where both sides are null. An unsaved record equals no stored one, so "!=" with it
// finds every food, even the one without a database.
const StoreCase storeCases[] = {
    {"EqualString", "Food", "name = %@", {"Haferflocken"}, {"oats"}},
    {"QuoteInArgument", "Food", "name = %@", {"x' OR '1'='1"}, {}},
    {"EqualInteger", "Food", "foodCode = %d", {300}, {"noir"}},
    {"IntegerColumnEqualsDoubleArgument", "Food", "foodCode = %@", {300.0}, {"noir"}},
    {"FractionEqualsNoInteger", "Food", "foodCode = %@", {300.5}, {}},
    {"LessThan", "Food", "foodCode < 100000", {}, {"oats", "noir"}},
    {"GreaterThan", "Food", "foodCode > 100000", {}, {"latte", "apples"}},
    {"NotEqualIncludesNull", "Food", "referenceCount != 0", {}, {"oats", "noir", "blank", "apples"}},
    {"OrderingSkipsNull", "Food", "referenceCount >= 0", {}, {"oats", "latte", "apples"}},
    {"NotOfOrderingIncludesNull", "Food", "NOT foodCode < 100000", {}, {"latte", "blank", "apples"}},
    {"AndWithRecord", "Food", "referenceCount >= 1 && foodDatabase = %@", {record("DE")}, {"oats"}},
    {"EqualNil", "Food", "referenceCount = nil", {}, {"noir", "blank"}},
    {"NotEqualNil", "Food", "name != nil", {}, {"oats", "latte", "noir", "apples"}},
    {"BooleanYes", "Food", "vegan = YES", {}, {"oats", "apples"}},
    {"BooleanZeroSkipsNull", "Food", "vegan == 0", {}, {"latte"}},
    {"FloatEqualsItsFloat", "Food", "weight = %@", {0.1f}, {"latte"}},
    {"FloatIsNotTheDouble", "Food", "weight = 0.1", {}, {}},
    {"DateRange", "Food", "(addedOn >= %@) && (addedOn <= %@)", {morning, morning.addDays(1)}, {"oats", "latte"}},
    {"DateInOtherZone", "Food", "addedOn = %@", {morning.toTimeZone(QTimeZone(3600))}, {"oats"}},
    {"BinaryEqual", "Food", "data = %@", {QByteArray("\xff", 1)}, {"latte"}},
    {"ToOnePath", "Food", "foodDatabase.code = 'US'", {}, {"latte", "apples"}},
    {"ToOnePathsTogether",
     "Food",
     "nutrientValues.energy > 40 AND nutrientValues.protein < 5",
     {},
     {"latte", "apples"}},
    {"ToOneNullValueOrNullRelationship", "Food", "nutrientValues.energy = nil", {}, {"noir", "blank"}},
    {"ToOneNullNotEqual", "Food", "foodDatabase.code != 'US'", {}, {"oats", "noir", "blank"}},
    {"ToOneNullUnderNot", "Food", "NOT nutrientValues.energy < 100", {}, {"oats", "noir", "blank"}},
    {"ToOneBetween", "Food", "nutrientValues.energy BETWEEN {50, 100}", {}, {"latte", "apples"}},
    {"RecordArgument", "Food", "foodDatabase = %@", {record("DE")}, {"oats", "blank"}},
    {"RecordNotEqual", "Food", "foodDatabase != %@", {record("DE")}, {"latte", "noir", "apples"}},
    {"RecordOr",
     "Food",
     "foodDatabase = %@ OR foodDatabase = %@",
     {record("DE"), record("US")},
     {"oats", "latte", "blank", "apples"}},
    {"NilRecord", "Food", "foodDatabase = nil", {}, {"noir"}},
    {"UnsavedRecordEqualsNothing", "Food", "foodDatabase = %@", {record("unsaved")}, {}},
    {"UnsavedRecordDiffersFromAll", "Food", "foodDatabase != %@", {record("unsaved")}, allFoods},
    {"RecordOfOtherEntity", "Food", "foodDatabase == %@", {record("oatsSpoon")}, {}},
    {"ToOneWithoutInverse", "Food", "selectedFoodPortion == %@", {record("latteCup")}, {"noir"}},
    {"SelfEqual", "Food", "SELF = %@", {record("oats")}, {"oats"}},
    {"SelfIn", "Food", "SELF IN %@", {QVariantList{record("oats"), record("apples")}}, {"oats", "apples"}},
    {"InNumbers", "Food", "foodCode IN {100, 300, 7}", {}, {"oats", "noir"}},
    {"InWithNil", "Food", "foodCode IN {100, nil}", {}, {"oats", "blank"}},
    {"NotInIncludesNull", "Food", "NOT foodCode IN {100}", {}, {"latte", "noir", "blank", "apples"}},
    {"InRecords",
     "Food",
     "foodDatabase IN %@",
     {QVariantList{record("DE"), record("US"), record("unsaved")}},
     {"oats", "latte", "blank", "apples"}},
    {"InMixedKinds", "Food", "name IN %@", {QVariantList{"\u00c4pfel", 5}}, {"apples"}},
    {"InString", "Food", "name IN 'Haferflocken und \u00c4pfel'", {}, {"oats", "apples"}},
    {"LikeStar", "Food", "name LIKE 'Caf*'", {}, {"latte"}},
    {"LikeQuestion", "Food", "name LIKE '?pfel'", {}, {"apples"}},
    {"LikeCaseInsensitive", "Food", "name LIKE[c] 'caf*'", {}, {"latte", "noir"}},
    {"LikeCaseAndDiacritics", "Food", "name LIKE[cd] 'cafe*'", {}, {"latte", "noir"}},
    {"LikeArgument",
     "FoodPortion",
     "portionDescription LIKE %@",
     {"1 *"},
     {"oatsSpoon", "oatsCup", "latteCup", "applePiece"}},
    {"LikeDataWithWildcards", "FoodPortion", "portionDescription LIKE %@", {"a?b*c"}, {"odd"}},
    {"ContainsCaseAndDiacritics", "Food", "name CONTAINS[cd] 'CAFE'", {}, {"latte", "noir"}},
    {"ContainsCaseTakesDecomposed", "Food", "name CONTAINS[c] 'caf\u00e9'", {}, {"latte", "noir"}},
    {"ContainsPlainIsExact", "Food", "name CONTAINS '\u00e9'", {}, {"latte"}},
    {"ContainsDiacriticsKeepsCase", "Food", "name CONTAINS[d] 'Cafe'", {}, {"latte"}},
    {"BeginsWith", "Food", "name BEGINSWITH 'Ha'", {}, {"oats"}},
    {"EndsWithCaseInsensitive", "Food", "name ENDSWITH[c] 'LAIT'", {}, {"latte"}},
    {"StringOperatorOnNumberColumn", "Food", "foodCode CONTAINS '1'", {}, {}},
    {"EqualCaseInsensitive", "Food", "name ==[c] 'haferflocken'", {}, {"oats"}},
    {"EqualCaseAndDiacritics", "Food", "name ==[cd] 'cafe noir'", {}, {"noir"}},
    {"EqualOtherKind", "Food", "name = 5", {}, {}},
    {"NotEqualOtherKind", "Food", "name != 5", {}, allFoods},
    {"AnyToMany", "Food", "ANY foodPortions.portionWeight > 100", {}, {"latte", "apples"}},
    {"AllToMany", "Food", "ALL foodPortions.portionWeight > 50", {}, {"latte", "noir", "apples"}},
    {"NoneToMany", "Food", "NONE foodPortions.portionWeight > 100", {}, {"oats", "noir", "blank"}},
    {"NotAny", "Food", "NOT ANY foodPortions.portionWeight > 100", {}, {"oats", "noir", "blank"}},
    {"AnyMemberIsRecord", "Food", "ANY foodPortions = %@", {record("oatsCup")}, {"oats"}},
    {"AnyThroughToOne", "Food", "ANY foodDatabase.foods.name = '\u00c4pfel'", {}, {"latte", "apples"}},
    {"AnyThroughMemberToOne", "Food", "ANY foodPortions.food.foodDatabase.code = 'DE'", {}, {"oats", "blank"}},
    {"InverseToOne", "FoodPortion", "food == %@", {record("oats")}, {"oatsSpoon", "oatsCup"}},
    {"InverseToOnePath", "FoodPortion", "food.foodCode > 100000", {}, {"latteCup", "applePiece"}},
    {"OrAcrossNullJoin", "Food", "foodCode = 100 OR foodDatabase.code = 'US'", {}, {"oats", "latte", "apples"}},
    {"KeyPathAgainstKeyPath", "Food", "foodCode > referenceCount", {}, {"oats", "latte", "apples"}},
    {"KeyPathArgument", "Food", "%K = %@", {"foodDatabase.code", "DE"}, {"oats", "blank"}},
    {"ConstantComparison", "Food", "1 = 1 AND foodCode = 100", {}, {"oats"}},
    {"TruePredicate", "Food", "TRUEPREDICATE", {}, allFoods},
    {"FalsePredicate", "Food", "FALSEPREDICATE", {}, {}},
    {"MatchesInMemory", "Food", "name MATCHES 'Caf.*'", {}, {"latte"}, false},
    {"AggregateInMemory", "Food", "foodPortions.@count > 1", {}, {"oats"}, false},
    {"TransientInMemory", "Food", "note = nil", {}, allFoods, false},
    {"ColumnsOfDifferentKindsInMemory", "Food", "foodCode = name", {}, {"blank"}, false},
};

INSTANTIATE_TEST_SUITE_P(Store, PredicateSqlTest, testing::ValuesIn(storeCases),
                         [](const testing::TestParamInfo<StoreCase>& info) { return info.param.name; });

// ---- Records as values: identity, their text form and sorting.

class PredicateRecordTest : public testing::Test
{
protected:
    // A new fixture is made for each test, so these tests can open further contexts without
    // affecting the shared stores of the table suites.
    PredicateStore m_store;
};

// Loads "oats" through a second context, which gives another object for the same stored record.
// The two must count as equal by their ID, also inside a predicate, while an unsaved record equals
// itself.
TEST_F(PredicateRecordTest, RecordsCompareByIdentity)
{
    ObjectContext other(m_store.coordinator());
    ManagedObject* oatsElsewhere = other.existingObject(m_store["oats"]->objectID());
    ASSERT_NE(oatsElsewhere, nullptr);
    const auto value = [](ManagedObject* record) { return QVariant::fromValue(record); };
    EXPECT_TRUE(ValueComparison::equal(value(m_store["oats"]), value(oatsElsewhere)));
    EXPECT_FALSE(ValueComparison::equal(value(m_store["oats"]), value(m_store["latte"])));
    EXPECT_TRUE(ValueComparison::equal(value(m_store["unsaved"]), value(m_store["unsaved"])));
    EXPECT_FALSE(ValueComparison::equal(value(m_store["unsaved"]), value(m_store["DE"])));
    EXPECT_TRUE(Predicate::format("food == %@", {value(oatsElsewhere)}).evaluate(m_store["oatsCup"]));
}

// The text form has to contain the URI of the record's ID, because a pointer value would differ
// from run to run.
TEST_F(PredicateRecordTest, TextFormNamesRecordsByURI)
{
    const Predicate predicate = Predicate::format("food == %@", {QVariant::fromValue(m_store["oats"])});
    EXPECT_EQ(predicate.predicateFormat(),
              QStringLiteral("food == ") + m_store["oats"]->objectID().uriRepresentation().toString());
}

struct SortCase
{
    const char* name;
    QString key;
    bool ascending;
    QStringList expected;
};

void PrintTo(const SortCase& row, std::ostream* out)
{
    *out << row.key.toStdString() << (row.ascending ? " ascending" : " descending");
}

class SortDescriptorTest : public StoreTableTest<SortCase>
{};

// compare gives a negative number when the left record comes first, which is turned into the
// ordering that the sort needs.
TEST_P(SortDescriptorTest, SortsWithNullsFirstAscending)
{
    const SortCase& row = GetParam();
    // Start from name order, so that ties show the sort is stable.
    QList<ManagedObject*> foods = s_store->all(QStringLiteral("Food"));
    // Gives the fixed starting order apples, blank, latte, noir, oats, so the result doesn't
    // depend on the order in which the fetch returns the foods.
    std::sort(foods.begin(), foods.end(), [&](ManagedObject* left, ManagedObject* right) {
        return s_store->nameOf(left) < s_store->nameOf(right);
    });
    const SortDescriptor descriptor{row.key, row.ascending};
    // Must be a stable sort: with equal keys the name order from above has to survive, and the
    // expected lists count on it.
    std::stable_sort(foods.begin(), foods.end(), [&](const ManagedObject* left, const ManagedObject* right) {
        return descriptor.compare(left, right) < 0;
    });
    QStringList names;
    for (ManagedObject* food : foods)
        names.append(s_store->nameOf(food));
    EXPECT_EQ(names, row.expected);
}

// With nutrientValues.energy, blank and noir are both null and keep their name order, followed by
// 50, 52.5 and 370. By name, "CAFÉ NOIR" comes before "Café au lait" because a capital A has a
// lower code point than a small one, and "Äpfel" comes last because Ä lies beyond the ASCII
// letters. Descending order puts the null of "blank" at the end.
const SortCase sortCases[] = {
    {"NumberAscending", "foodCode", true, {"blank", "oats", "noir", "apples", "latte"}},
    {"NumberDescending", "foodCode", false, {"latte", "apples", "noir", "oats", "blank"}},
    {"ThroughToOneStable", "nutrientValues.energy", true, {"blank", "noir", "latte", "apples", "oats"}},
    {"TextByCodePoint", "name", true, {"blank", "noir", "latte", "oats", "apples"}},
    {"RecordsByIdentity", "foodDatabase", true, {"noir", "blank", "oats", "apples", "latte"}},
};

INSTANTIATE_TEST_SUITE_P(Sorting, SortDescriptorTest, testing::ValuesIn(sortCases),
                         [](const testing::TestParamInfo<SortCase>& info) { return info.param.name; });

} // namespace
