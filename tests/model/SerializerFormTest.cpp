/*
 * Compares the form written for each kind of record with a golden JSON file, then reads the form
 * back and writes it once more to see that nothing it carried was lost. A FormCase names a builder
 * function, which makes its record through Records in the context of the running test. The case
 * name selects the golden file, and the record's entity name selects the serializer for reading.
 * Keys that are written but not read are listed in the case and left out of the second comparison.
 */
#include "UserStoreFixture.h"

#include "model/OVActivityType.h"
#include "model/OVNutrientUserGoals.h"
#include "model/OVSerializationManager.h"
#include "model/OVUser.h"
#include "platform/store/EntityDescription.h"
#include "platform/store/ObjectContext.h"
#include "support/QtPrinters.h"
#include "support/TestData.h"

#include <QDateTime>
#include <QFile>
#include <QJsonDocument>
#include <QJsonObject>

#include <ostream>

namespace {

// Builds the records whose forms the golden files hold, with primitive values so that nothing else is set.
class Records
{
public:
    explicit Records(store::ObjectContext* context)
        : m_context(context)
    {}

    store::ManagedObject* insert(const QString& entityName, const QVariantMap& values)
    {
        store::ManagedObject* record = m_context->insertObject(entityName);
        for (auto entry = values.cbegin(); entry != values.cend(); ++entry)
            record->setPrimitiveValue(entry.key(), entry.value());
        return record;
    }

    // The parameter type makes the variant hold a ManagedObject pointer whatever class the record
    // has; a variant made from a derived pointer would carry a different type.
    void relate(store::ManagedObject* record, const QString& key, store::ManagedObject* destination)
    {
        record->setPrimitiveValue(key, QVariant::fromValue(destination));
    }

    // The code and the name belong to a separate description record, so a portion is two linked
    // records. With an empty map of values the portion itself has nothing set but that link.
    store::ManagedObject* portion(qint64 code, const QString& name, const QVariantMap& values)
    {
        store::ManagedObject* portion = insert("FoodPortion", values);
        relate(portion, "foodPortionDescription",
               insert("FoodPortionDescription", {{"portionCode", code}, {"foodPortionDescription", name}}));
        return portion;
    }

    // Its portions out of sequence order, to show that the form orders them.
    store::ManagedObject* food(qint64 foodCode)
    {
        // The ampersand, slash and space in the description matter when the same food is written
        // with URL encoding.
        store::ManagedObject* food = insert("Food", {{"foodCode", foodCode}});
        relate(food, "mainFoodDescription",
               insert("MainFoodDescription", {{"mainFoodDescription", "Pea & Mint/Soup"}}));
        relate(food, "nutrientValues", insert("NutrientValues", {{"energy", 251.5f}}));
        const QVariantMap slice{{"portionWeight", 30.0f}, {"defaultAmount", 2.0f}, {"sequenceNumber", 2.0}};
        const QVariantMap bowl{{"portionWeight", 250.5f}, {"defaultAmount", 1.0f}, {"sequenceNumber", 1.0}};
        // Each portion is linked to the food from its own side; nothing is added to the food
        // directly. The slice, sequence number 2, comes first and the bowl, number 1, second.
        relate(portion(8, "slice/thin", slice), "food", food);
        relate(portion(7, "bowl", bowl), "food", food);
        return food;
    }

    // A user with nothing but an id, enough for records that refer to their user.
    store::ManagedObject* owner() { return insert("User", {{"id", 7}}); }
    store::ObjectContext* context() const { return m_context; }

private:
    store::ObjectContext* m_context;
};

// Starts from the regular way of making a user because that also creates the energy goal, which is
// used below without a null check. Two numbers carry more digits than a form keeps: 61.2505 has a
// fourth decimal, and the goal 2345.9 is written as a whole number of units, 2345000. The birthday
// lies beyond 2038, where seconds no longer fit a signed 32-bit number.
store::ManagedObject* fullUser(Records& records)
{
    OVUser* user = OVUser::insertNewUserIntoMOC(records.context());
    user->setPrimitiveValue("firstName", "Ada");
    user->setPrimitiveValue("lastName", "Lovelace");
    user->setPrimitiveValue("height", 172.5);
    user->setPrimitiveValue("gender", OVFemaleGender);
    user->setPrimitiveValue("birthday", QDateTime(QDate(2040, 6, 1), QTime(12, 0), Qt::UTC));
    user->setPrimitiveValue("id", 7);
    user->setPrimitiveValue("weightGoal", 61.2505);
    user->energyGoal()->setPrimitiveValue("goalValue", 2345.9);
    return user;
}

// Inserted directly, so no goals are created along with it; the serializer has to cope with a user
// who has no energy goal.
store::ManagedObject* userWithoutGoals(Records& records)
{
    return records.insert("User", {{"firstName", "Bo"}, {"id", 8}});
}

// The name holds a slash, a space and a percent sign. The percent sign has to be encoded itself,
// or the text could not be decoded again.
store::ManagedObject* activityType(Records& records)
{
    store::ManagedObject* type =
        OVActivityType::insertActivityTypeWithName("Run/Walk 50%", 8.5f, 12, records.context());
    type->setPrimitiveValue("isDefault", true);
    return type;
}

store::ManagedObject* meal(Records& records)
{
    return records.insert(
        "Meal",
        {{"isCustom", true}, {"startHour", "10:00"}, {"endHour", "12:00"}, {"name", "Brunch"}, {"sequenceNumber", 5}});
}

// The sodium value has four decimals, one more than the thousandths of the form can hold.
store::ManagedObject* nutrientValues(Records& records)
{
    return records.insert("NutrientValues", {{"energy", 0.251f}, {"protein", 12.5f}, {"sodium", 2.3459f}});
}

// The name adds a character outside ASCII to the space, slash and percent sign, so encoding also
// has to deal with a character of several bytes.
store::ManagedObject* foodPortion(Records& records)
{
    return records.portion(9, "½ cup / 50%",
                           {{"portionWeight", 0.251f}, {"defaultAmount", 1.5f}, {"sequenceNumber", 2.0}});
}

store::ManagedObject* food(Records& records)
{
    return records.food(42);
}

// Differs from food() in the food code alone; its case is also the one written with URL encoding.
store::ManagedObject* databaseFood(Records& records)
{
    return records.food(200001);
}

store::ManagedObject* activity(Records& records)
{
    store::ManagedObject* activity = records.insert("Activity", {{"consumedOnDay", "2041-03-02"},
                                                                 {"burnedDeduzovo", 312.5f},
                                                                 {"timeAmountInMinutes", 45},
                                                                 {"orvellaId", "A-1"}});
    records.relate(activity, "user", records.owner());
    records.relate(activity, "activityType", records.insert("ActivityType", {{"id", 12}}));
    return activity;
}

// Both numbers are -1 and no type is linked, so the form has to carry negative values and do
// without the type's id.
store::ManagedObject* activityWithoutType(Records& records)
{
    store::ManagedObject* activity = records.insert("Activity", {{"consumedOnDay", "2041-03-02"},
                                                                 {"burnedDeduzovo", -1.0f},
                                                                 {"timeAmountInMinutes", -1},
                                                                 {"orvellaId", "A-2"}});
    records.relate(activity, "user", records.owner());
    return activity;
}

store::ManagedObject* bodyData(Records& records)
{
    store::ManagedObject* bodyData = records.insert("BodyData", {{"weight", 70.25f},
                                                                 {"fat", 18.5f},
                                                                 {"bones", 3.1f},
                                                                 {"muscle", 30.0f},
                                                                 {"leanMass", 55.5f},
                                                                 {"consumedOnDay", "2039-12-31"},
                                                                 {"sequenceNumber", 1},
                                                                 {"orvellaId", "B-1"}});
    records.relate(bodyData, "user", records.owner());
    return bodyData;
}

// The linked records hold little more than the number by which the form refers to them. The
// numbers differ, with 3 for the record's own sequence and 2 for the meal's, so a mix-up of the
// two shows.
store::ManagedObject* consumedFood(Records& records)
{
    store::ManagedObject* consumed = records.insert(
        "ConsumedFood",
        {{"consumedOnDay", "2041-03-02"}, {"consumedAmount", 1.5f}, {"sequenceNumber", 3}, {"orvellaId", "C-1"}});
    records.relate(consumed, "user", records.owner());
    records.relate(consumed, "food", records.insert("Food", {{"foodCode", 42}}));
    records.relate(consumed, "meal", records.insert("Meal", {{"sequenceNumber", 2}}));
    records.relate(consumed, "selectedFoodPortion", records.portion(4, "cup", {}));
    return consumed;
}

// No user, food, meal or portion is linked, so each reference the serializer follows is null.
store::ManagedObject* consumedFoodWithoutReferences(Records& records)
{
    return records.insert(
        "ConsumedFood",
        {{"consumedOnDay", "2041-03-02"}, {"consumedAmount", 0.251f}, {"sequenceNumber", 0}, {"orvellaId", "C-2"}});
}

// Cases are created before a test's context exists, so they hold a function that builds the record
// and not the record itself. The name is used both as the test's suffix and as the golden file's
// name.
struct FormCase
{
    const char* name;
    store::ManagedObject* (*build)(Records&);
    bool urlEncode;
    // Keys the form writes and does not read.
    QStringList writtenOnly;

    friend void PrintTo(const FormCase& testCase, std::ostream* out) { *out << testCase.name; }
};

QJsonObject goldenForm(const QString& name)
{
    QFile file(TestData::path("model/forms/" + name + ".json"));
    // A file that cannot be opened gives an empty form, and so does one that is not valid JSON;
    // the test stops on either.
    if (!file.open(QIODevice::ReadOnly))
        return {};
    return QJsonDocument::fromJson(file.readAll()).object();
}

QString text(const QJsonObject& form)
{
    return QString::fromUtf8(QJsonDocument(form).toJson(QJsonDocument::Compact));
}

// A record that could not be serialized gives an empty object, which cannot equal a golden form.
// Turning the map into JSON gives both sides of the comparison the same value types.
QJsonObject formOf(store::ManagedObject* record, bool urlEncode)
{
    const std::optional<QVariantMap> form =
        OVSerializationManager::sharedSerializationManager().serializeEntity(record, urlEncode);
    return form ? QJsonObject::fromVariantMap(*form) : QJsonObject();
}

// A new record read from the form; for the kinds whose serializer makes none, a blank record given the form.
store::ManagedObject* readBack(const QJsonObject& form, const QString& entityName, store::ObjectContext* context)
{
    const OVSerializationManager& manager = OVSerializationManager::sharedSerializationManager();
    SerializableObject read = manager.deserializeEntity(form.toVariantMap(), entityName);
    // An empty variant means that the serializer made no record. The blank one has to be inserted
    // first, since updating fills in an existing record.
    if (std::holds_alternative<std::monostate>(read)) {
        read = context->insertObject(entityName);
        manager.serializerForClass(entityName)->updateEntityFields(read, form.toVariantMap());
    }
    return std::get<store::ManagedObject*>(read);
}

class SerializerFormTest : public UserStoreFixture, public testing::WithParamInterface<FormCase>
{};

TEST_P(SerializerFormTest, WritesTheGoldenFormAndReadsItBack)
{
    Records records(m_context);
    store::ManagedObject* record = GetParam().build(records);

    const QJsonObject golden = goldenForm(GetParam().name);
    ASSERT_FALSE(golden.isEmpty()) << "no golden form " << GetParam().name;
    const QJsonObject written = formOf(record, GetParam().urlEncode);
    EXPECT_TRUE(written == golden) << "written: " << text(written).toStdString()
                                   << "\nexpected: " << text(golden).toStdString();

    // Texts come back as written, so the round trip starts from the unencoded form.
    const QJsonObject plain = formOf(record, false);
    const QJsonObject again = formOf(readBack(plain, record->entity().name(), m_context), false);
    // The loop runs over the keys of the first form, so a field lost on the way compares as
    // undefined and fails. Fields that appear only in the second form are not compared: a user
    // read back is made like a new user and has an energy goal, which the one from
    // userWithoutGoals was not given.
    for (auto field = plain.begin(); field != plain.end(); ++field) {
        if (GetParam().writtenOnly.contains(field.key()))
            continue;
        EXPECT_TRUE(again.value(field.key()) == field.value())
            << field.key().toStdString() << " read back and written again: " << text(again).toStdString();
    }
}

// A new case needs a golden file of the same name. Listing a key as written only is harmless where
// the form lacks it, as with the activity without a type.
INSTANTIATE_TEST_SUITE_P(
    RecordKinds, SerializerFormTest,
    testing::Values(FormCase{"User", fullUser, false, {}}, FormCase{"UserWithoutGoals", userWithoutGoals, false, {}},
                    FormCase{"ActivityTypeEncoded", activityType, true, {}}, FormCase{"Meal", meal, false, {}},
                    FormCase{"NutrientValues", nutrientValues, false, {}},
                    FormCase{"FoodPortionEncoded", foodPortion, true, {}}, FormCase{"Food", food, false, {}},
                    FormCase{"DatabaseFoodEncoded", databaseFood, true, {}},
                    FormCase{"Activity", activity, false, {"orvellaUserId", "orvellaActivityTypeId"}},
                    FormCase{
                        "ActivityWithoutType", activityWithoutType, false, {"orvellaUserId", "orvellaActivityTypeId"}},
                    FormCase{"BodyData", bodyData, false, {"orvellaUserId"}},
                    FormCase{"ConsumedFood",
                             consumedFood,
                             false,
                             {"orvellaUserId", "foodCode", "mealSequenceNumber", "selectedFoodPortionCode"}},
                    FormCase{"ConsumedFoodWithoutReferences",
                             consumedFoodWithoutReferences,
                             false,
                             {"orvellaUserId", "foodCode", "mealSequenceNumber", "selectedFoodPortionCode"}}),
    [](const testing::TestParamInfo<FormCase>& info) { return std::string(info.param.name); });

} // namespace
