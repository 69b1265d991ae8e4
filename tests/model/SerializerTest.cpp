/*
 * Checks the serializers through the shared manager: how single values are converted, what an
 * update leaves alone, how arrays are handled, which serializer each kind gets, and how a food is
 * built from a nested form. Most tests insert a record or parse a JSON literal, pass it through
 * the manager and look at the resulting record or map. Forms hold most decimal quantities as whole
 * thousandths, so 251.5 travels as 251500. Some kinds are created from a form, while others can
 * only be updated, so generic tests insert a blank record when the manager returns an empty
 * variant.
 */
#include "UserStoreFixture.h"

#include "model/Change.h"
#include "model/OVAccountPreferenceSerializer.h"
#include "model/OVActivitySerializer.h"
#include "model/OVActivityTypeSerializer.h"
#include "model/OVBodyDataSerializer.h"
#include "model/OVChangeSerializer.h"
#include "model/OVConsumedFoodSerializer.h"
#include "model/OVFood.h"
#include "model/OVFoodDatabase.h"
#include "model/OVFoodPortion.h"
#include "model/OVFoodPortionSerializer.h"
#include "model/OVFoodSerializer.h"
#include "model/OVMealSerializer.h"
#include "model/OVNutrientUserGoals.h"
#include "model/OVNutrientValues.h"
#include "model/OVNutrientValuesSerializer.h"
#include "model/OVSerializationManager.h"
#include "model/OVUser.h"
#include "model/OVUserSerializer.h"
#include "platform/store/FetchRequest.h"
#include "platform/store/ObjectContext.h"
#include "support/QtPrinters.h"

#include <QDateTime>
#include <QJsonDocument>
#include <QJsonObject>

#include <ostream>
#include <typeindex>

namespace {

const OVSerializationManager& manager()
{
    return OVSerializationManager::sharedSerializationManager();
}

// A failed serialization becomes an empty map, so it shows up as a missing key in the tests that
// look for one.
QVariantMap formOf(store::ManagedObject* record)
{
    return manager().serializeEntity(record).value_or(QVariantMap());
}

// Parsing real JSON gives the serializers the value types and nulls that a received form has. Text
// that does not parse gives an empty map without an error, so a typing mistake in a literal looks
// like missing keys.
QVariantMap jsonForm(const char* json)
{
    return QJsonDocument::fromJson(json).object().toVariantMap();
}

// The record's key and the form's key are separate because they can differ, as with birthday and
// birthdate. The value must have the type the record holds, float or double, because the value
// read back is compared with it.
struct ValueCase
{
    const char* name;
    QString entityName;
    QString key;
    QVariant value;
    QString formKey;
    QVariant expectedInForm;
    // The value read back; the value itself when invalid.
    QVariant expectedBack = {};

    friend void PrintTo(const ValueCase& testCase, std::ostream* out) { *out << testCase.name; }
};

class SerializedValueTest : public UserStoreFixture, public testing::WithParamInterface<ValueCase>
{};

TEST_P(SerializedValueTest, IsWrittenAsGivenAndReadBackExactly)
{
    const ValueCase& row = GetParam();
    store::ManagedObject* record = m_context->insertObject(row.entityName);
    record->setValue(row.key, row.value);

    const QVariantMap form = formOf(record);
    // A missing key would convert to 0 below and hide the real reason for the failure.
    ASSERT_TRUE(form.contains(row.formKey));
    // Both sides are compared as doubles so that the integer type used in the form does not
    // matter.
    EXPECT_EQ(form.value(row.formKey).toDouble(), row.expectedInForm.toDouble());
    // Through JSON text, as the forms travel.
    const QVariantMap received = QJsonDocument(QJsonObject::fromVariantMap(form)).object().toVariantMap();

    SerializableObject read = manager().deserializeEntity(received, row.entityName);
    // Kinds that are not created from a form, such as ConsumedFood, get a blank record to read
    // into.
    if (std::holds_alternative<std::monostate>(read)) {
        read = m_context->insertObject(row.entityName);
        manager().serializerForClass(row.entityName)->updateEntityFields(read, received);
    }
    const QVariant back = std::get<store::ManagedObject*>(read)->value(row.key);
    const QVariant expected = row.expectedBack.isValid() ? row.expectedBack : row.value;
    EXPECT_EQ(back, expected);
}

// Values such as 0.251f and 1.05f are stored slightly below their decimal: 0.251f times 1000 is
// about 250.99999, and plain truncation would give 250 instead of 251. Yet 2.3459f must give 2345
// and come back as 2.345f, so rounding to the nearest whole number would be wrong too. The
// birthday of 2100 is 4102444800 seconds, above the signed 32-bit limit of 2147483647, and the one
// of 1960 is negative. A time of 30900 milliseconds is written as 30 seconds and returns as 30000.
INSTANTIATE_TEST_SUITE_P(
    Values, SerializedValueTest,
    testing::Values(
        ValueCase{"PortionWeightOfThreeDecimals", "FoodPortion", "portionWeight", 0.251f, "portionWeight", 251},
        ValueCase{"FourthDecimalIsDroppedNotRounded", "FoodPortion", "portionWeight", 2.3459f, "portionWeight", 2345,
                  2.345f},
        ValueCase{"NutrientOfThreeDecimals", "NutrientValues", "energy", 0.251f, "energy", 251},
        ValueCase{"ActivityRateOfTwoDecimals", "ActivityType", "deduzovoPerHourFloat", 1.05f, "deduzovoPerHour", 1050},
        ValueCase{"ActivityRateOfOneDecimal", "ActivityType", "deduzovoPerHourFloat", 8.5f, "deduzovoPerHour", 8500},
        ValueCase{"BurnedEnergyNotComputed", "Activity", "burnedDeduzovo", -1.0f, "burnedDeduzovo", -1000},
        ValueCase{"ConsumedAmountOfThreeDecimals", "ConsumedFood", "consumedAmount", 0.251f, "consumedAmount", 251},
        ValueCase{"BodyFatOfTwoDecimals", "BodyData", "fat", 1.05f, "fat", 1050},
        ValueCase{"WeightGoalHeldAsDouble", "User", "weightGoal", 1.05, "weightGoal", 1050},
        ValueCase{"HeightIsNotConverted", "User", "height", 172.55, "height", 172.55},
        ValueCase{"BirthdayAfter2038", "User", "birthday", QDateTime(QDate(2100, 1, 1), QTime(0, 0), Qt::UTC),
                  "birthdate", qint64(4102444800)},
        ValueCase{"BirthdayBefore1970", "User", "birthday", QDateTime(QDate(1960, 5, 4), QTime(10, 0, 30), Qt::UTC),
                  "birthdate", qint64(-304869570)},
        ValueCase{"FractionOfASecondIsDropped", "User", "birthday", QDateTime::fromMSecsSinceEpoch(30900, Qt::UTC),
                  "birthdate", 30, QDateTime::fromMSecsSinceEpoch(30000, Qt::UTC)}),
    [](const testing::TestParamInfo<ValueCase>& info) { return std::string(info.param.name); });

using SerializerTest = UserStoreFixture;

TEST_F(SerializerTest, UserFormCarriesTheWholeEnergyGoalAndSetsItLast)
{
    OVUser* user = OVUser::insertNewUserIntoMOC(m_context);
    user->energyGoal()->setGoalValue(2345.9);
    // The goal loses its fraction before it is scaled: 2345.9 becomes 2345 and then 2345000, where
    // a weight would have kept its decimals.
    EXPECT_EQ(formOf(user).value("energyGoal").toLongLong(), 2345000);

    // The cast picks the variant's alternative for managed records, which is declared with the
    // base class pointer.
    SerializableObject object = static_cast<store::ManagedObject*>(user);
    const OVEntitySerializer* serializer = manager().serializerForClass(OVUser::entityName);
    serializer->updateEntityFields(object, jsonForm(R"({"energyGoal": 2500000, "firstName": "Cy"})"));
    EXPECT_EQ(user->energyGoal()->goalValue(), 2500.0);
    EXPECT_EQ(user->firstName(), "Cy");
    // A null goal counts as not sent, so 2500 stays while the last name next to it may still be
    // set.
    serializer->updateEntityFields(object, jsonForm(R"({"energyGoal": null, "lastName": "Dee"})"));
    EXPECT_EQ(user->energyGoal()->goalValue(), 2500.0);
    // The third argument lists keys to skip, so 1800000 is ignored although the form carries it.
    serializer->updateEntityFields(object, jsonForm(R"({"energyGoal": 1800000})"), {"energyGoal"});
    EXPECT_EQ(user->energyGoal()->goalValue(), 2500.0);
}

// The form gives an id and a first name; the last name "User" and the goals come from the way a
// new user is made. Reading must therefore start from such a user and then put the form's values
// over the defaults.
TEST_F(SerializerTest, NewUserIsMadeAsEveryNewUserAndTakesTheFormsId)
{
    const SerializableObject read =
        manager().deserializeEntity(jsonForm(R"({"orvellaUserId": 31, "firstName": "Cy"})"), OVUser::entityName);
    auto* user = dynamic_cast<OVUser*>(std::get<store::ManagedObject*>(read));
    ASSERT_NE(user, nullptr);
    EXPECT_EQ(user->userId(), 31);
    EXPECT_EQ(user->firstName(), "Cy");
    EXPECT_EQ(user->lastName(), "User");
    EXPECT_FALSE(user->goals().isEmpty());
    ASSERT_NE(user->energyGoal(), nullptr);
}

TEST_F(SerializerTest, NullsAndMissingKeysLeaveTheRecordAsItIs)
{
    store::ManagedObject* meal = m_context->insertObject("Meal");
    meal->setValue("name", "Brunch");
    meal->setValue("endHour", "12:00");
    SerializableObject object = meal;
    // Covers three situations in one call: a null for name, a value for startHour and no key for
    // endHour. Only startHour may change.
    manager().serializerForClass("Meal")->updateEntityFields(object,
                                                             jsonForm(R"({"name": null, "startHour": "08:00"})"));
    EXPECT_EQ(meal->value("name"), "Brunch");
    EXPECT_EQ(meal->value("startHour"), "08:00");
    EXPECT_EQ(meal->value("endHour"), "12:00");

    // A cleared value is left out of the form instead of being written as null, and a missing key
    // leaves a reader's record unchanged. Clearing a field therefore does not reach the other side
    // through an update.
    meal->setValue("name", QVariant());
    EXPECT_FALSE(formOf(meal).contains("name"));
}

TEST_F(SerializerTest, ArraysKeepTheirOrderAndExcludeOnlyForTheCall)
{
    QList<SerializableObject> meals;
    for (const char* name : {"Breakfast", "Lunch", "Dinner"}) {
        store::ManagedObject* meal = m_context->insertObject("Meal");
        meal->setValue("name", name);
        meal->setValue("sequenceNumber", meals.size() + 1);
        meals.append(meal);
    }
    // The excluded key applies to each form in the array.
    const QVariantList forms = manager().serializeArray(meals, {"name"});
    ASSERT_EQ(forms.size(), 3);
    for (qsizetype index = 0; index < forms.size(); ++index) {
        EXPECT_EQ(forms.at(index).toMap().value("sequenceNumber").toLongLong(), index + 1);
        EXPECT_FALSE(forms.at(index).toMap().contains("name"));
    }
    // The manager is shared, so an exclusion that outlived its call would drop the name here and
    // in later calls.
    EXPECT_EQ(manager().serializeEntity(meals.first())->value("name"), "Breakfast");

    QVariantList named = manager().serializeArray(meals);
    // Excluding a key works for reading too: the new records get their names, but their sequence
    // number stays null.
    const QList<SerializableObject> read = manager().deserializeArray(named, "Meal", {"sequenceNumber"});
    ASSERT_EQ(read.size(), 3);
    EXPECT_EQ(std::get<store::ManagedObject*>(read.at(2))->value("name"), "Dinner");
    EXPECT_TRUE(std::get<store::ManagedObject*>(read.at(2))->value("sequenceNumber").isNull());

    // Journal records are read only into existing records: an array of their forms makes none.
    EXPECT_TRUE(manager().deserializeArray({jsonForm(R"({"consumedFoodId": "C-1"})")}, "ConsumedFood").isEmpty());
}

// The expected class is kept as a type_index because a type_info cannot be copied into a test
// parameter.
struct SerializerKindCase
{
    const char* name;
    QString className;
    std::type_index serializer;

    friend void PrintTo(const SerializerKindCase& testCase, std::ostream* out) { *out << testCase.name; }
};

class SerializerKindTest : public UserStoreFixture, public testing::WithParamInterface<SerializerKindCase>
{};

TEST_P(SerializerKindTest, KindFindsItsSerializerByClassAndByObject)
{
    const OVEntitySerializer* byClass = manager().serializerForClass(GetParam().className);
    ASSERT_NE(byClass, nullptr);
    // Dereferencing gives the actual class of the serializer, not the base class; the null check
    // above must come first, since typeid throws on a dereferenced null pointer.
    EXPECT_EQ(std::type_index(typeid(*byClass)), GetParam().serializer);

    // The variant holds the kinds in different ways: a preference by value, a change behind a
    // shared pointer, and the rest as records that must be inserted into the context.
    SerializableObject object;
    if (GetParam().className == OVAccountPreference::entityName)
        object = OVAccountPreference();
    else if (GetParam().className == Change::className)
        object = std::make_shared<Change>();
    else
        object = m_context->insertObject(GetParam().className);
    const OVEntitySerializer* byObject = manager().serializerForObject(object);
    ASSERT_NE(byObject, nullptr);
    EXPECT_EQ(std::type_index(typeid(*byObject)), GetParam().serializer);
}

// The kinds are listed by hand, so a new serializer is tested here once it gets its own entry.
INSTANTIATE_TEST_SUITE_P(
    Kinds, SerializerKindTest,
    testing::Values(SerializerKindCase{"User", "User", typeid(OVUserSerializer)},
                    SerializerKindCase{"Preference", OVAccountPreference::entityName,
                                       typeid(OVAccountPreferenceSerializer)},
                    SerializerKindCase{"ActivityType", "ActivityType", typeid(OVActivityTypeSerializer)},
                    SerializerKindCase{"Meal", "Meal", typeid(OVMealSerializer)},
                    SerializerKindCase{"FoodPortion", "FoodPortion", typeid(OVFoodPortionSerializer)},
                    SerializerKindCase{"Food", "Food", typeid(OVFoodSerializer)},
                    SerializerKindCase{"NutrientValues", "NutrientValues", typeid(OVNutrientValuesSerializer)},
                    SerializerKindCase{"Change", Change::className, typeid(OVChangeSerializer)},
                    SerializerKindCase{"ConsumedFood", "ConsumedFood", typeid(OVConsumedFoodSerializer)},
                    SerializerKindCase{"BodyData", "BodyData", typeid(OVBodyDataSerializer)},
                    SerializerKindCase{"Activity", "Activity", typeid(OVActivitySerializer)}),
    [](const testing::TestParamInfo<SerializerKindCase>& info) { return std::string(info.param.name); });

// Each portion as "name/weight/amount/code".
QStringList portionSummary(const QList<OVFoodPortion*>& portions)
{
    QStringList lines;
    for (const OVFoodPortion* portion : portions)
        lines.append(QStringLiteral("%1/%2/%3/%4")
                         .arg(portion->portionDescription())
                         .arg(portion->portionWeight())
                         .arg(portion->defaultAmount())
                         .arg(portion->portionCode()));
    return lines;
}

TEST_F(SerializerTest, FoodFormBuildsAnOwnFoodWithItsValuesAndPortions)
{
    // This database has to exist before the form is read, because the new food is expected to be
    // linked to it.
    store::ManagedObject* ownFoods = m_context->insertObject("FoodDatabase");
    ownFoods->setValue("identifier", 0);
    const QVariantMap form = jsonForm(R"({
        "foodCode": 42, "isDefault": true, "mainDescription": "Pea Soup", "defaultFoodPortionCode": 3,
        "nutrientValues": {"energy": 251500, "protein": 8500},
        "foodPortions": [
            {"foodPortionDescription": "bowl", "portionWeight": 250500, "defaultAmount": 1000, "sequenceNumber": 2,
             "portionCode": 5},
            {"foodPortionDescription": "mug", "portionWeight": 300000, "defaultAmount": 1500, "sequenceNumber": 3,
             "portionCode": 5},
            {"foodPortionDescription": "spoon", "portionWeight": 15000, "defaultAmount": 2000, "sequenceNumber": 1,
             "portionCode": 3}]})");

    auto* food = dynamic_cast<OVFood*>(std::get<store::ManagedObject*>(manager().deserializeEntity(form, "Food")));
    ASSERT_NE(food, nullptr);
    EXPECT_EQ(food->foodCode(), 42);
    EXPECT_EQ(food->mainDescription(), "Pea Soup");
    EXPECT_EQ(food->foodDatabase(), ownFoods);
    EXPECT_EQ(food->nutrientValues()->nutrientValue("energy"), 251.5f);
    EXPECT_EQ(food->nutrientValues()->nutrientValue("protein"), 8.5f);
    // The form has no value for water, and the record answers 0 for it.
    EXPECT_EQ(food->nutrientValues()->nutrientValue("water"), 0.0f);
    // The repeated code gets one above the food's highest.
    EXPECT_EQ(portionSummary(food->orderedFoodPortions()),
              (QStringList{"spoon/15/2/3", "bowl/250.5/1/5", "mug/300/1.5/6"}));
    // Code 3 belongs to the spoon, which is also first in sequence. The stored link is read by key
    // because defaultFoodPortion() falls back to the first portion and would return the spoon even
    // if no link had been set.
    EXPECT_EQ(food->object("defaultFoodPortion"), food->orderedFoodPortions().first());
}

TEST_F(SerializerTest, DefaultPortionCodeMatchingNoPortionLeavesTheFirstInSequence)
{
    const QVariantMap form = jsonForm(R"({
        "mainDescription": "Pea Soup", "defaultFoodPortionCode": 99,
        "foodPortions": [
            {"foodPortionDescription": "bowl", "portionWeight": 250000, "sequenceNumber": 2, "portionCode": 5},
            {"foodPortionDescription": "spoon", "portionWeight": 15000, "sequenceNumber": 1, "portionCode": 3}]})");
    auto* food = dynamic_cast<OVFood*>(std::get<store::ManagedObject*>(manager().deserializeEntity(form, "Food")));
    ASSERT_NE(food, nullptr);
    // No portion has code 99, so the link stays empty. The accessor then picks the lowest sequence
    // number, which is the spoon's although the bowl comes first in the form.
    EXPECT_EQ(food->object("defaultFoodPortion"), nullptr);
    EXPECT_EQ(food->defaultFoodPortion()->portionDescription(), "spoon");
}

// Looking up a default portion while writing must not create one: the form leaves out the default
// code, and the food still has no portions afterwards.
TEST_F(SerializerTest, WritingAFoodWithoutPortionsChangesNothing)
{
    OVFood* food = OVFood::insertCustomFoodIntoManagedObjectContext(m_context, false);
    const QVariantMap form = formOf(food);
    EXPECT_FALSE(form.contains("defaultFoodPortionCode"));
    EXPECT_EQ(form.value("foodPortions").toList(), QVariantList());
    EXPECT_TRUE(food->foodPortions().isEmpty());
}

} // namespace
