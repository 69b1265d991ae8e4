/*
 * Defines how a user is stored and gives typed access to the record, its nutrient goals and its
 * extra key/value rows. Height and weight goal are stored in centimetres and kilograms; the pref
 * accessors convert them on the way in and out when the weight unit setting asks for pounds.
 * Creating and deleting a user also records the change with the context's changes manager and
 * posts a notification that the user list changed. Derived values can be read by key as well,
 * through the undefined-key hooks near the end.
 */
#include "model/OVUser.h"

#include "model/EntityIdUtil.h"
#include "model/OVAdditionalUserData.h"
#include "model/OVChangesManager.h"
#include "model/OVDailyIntakeGoals.h"
#include "model/OVModelUtil.h"
#include "model/OVNutrientDescription.h"
#include "model/OVNutrientUserGoals.h"
#include "model/OVUnitConverter.h"
#include "model/Utils.h"
#include "platform/foundation/AssertionFailure.h"
#include "platform/foundation/Clock.h"
#include "platform/foundation/Error.h"
#include "platform/foundation/Format.h"
#include "platform/foundation/Log.h"
#include "platform/foundation/NotificationCenter.h"
#include "platform/foundation/StringTable.h"
#include "platform/foundation/UserDefaults.h"
#include "platform/store/FetchRequest.h"
#include "platform/store/ObjectContext.h"
#include "platform/store/ObjectModel.h"

using store::AttributeType;

namespace {

const QString idKey = QStringLiteral("id");
const QString heightKey = QStringLiteral("height");
const QString weightGoalKey = QStringLiteral("weightGoal");
// This key and the two below are not attributes of the user entity. They name rows of
// OVAdditionalUserData and also serve as keys in the undefined-key hooks.
const QString withingsPublicKeyKey = QStringLiteral("withingsPublicKey");
const QString withingsUserIdKey = QStringLiteral("withingsUserId");
const QString withingsLastUpdateKey = QStringLiteral("withingsLastUpdate");

// An empty optional becomes a null variant, which clears the attribute instead of storing 0.
QVariant fromOptional(const std::optional<float>& value)
{
    return value ? QVariant(*value) : QVariant();
}

} // namespace

// Relationship and inverse names must agree on both sides: additionalUserData here points to user
// there, and the reverse. Deleting a user cascades to its goals and additional rows.
void OVUser::addEntities(store::ObjectModel& model)
{
    model.addEntity(entityName, [] { return std::make_unique<OVUser>(); })
        .addAttribute({.name = idKey, .type = AttributeType::Integer32, .indexed = true})
        .addAttribute({.name = "firstName", .type = AttributeType::String})
        .addAttribute({.name = "lastName", .type = AttributeType::String})
        .addAttribute({.name = "birthday", .type = AttributeType::Date})
        .addAttribute({.name = heightKey, .type = AttributeType::Double})
        .addAttribute({.name = weightGoalKey, .type = AttributeType::Double})
        .addAttribute({.name = "gender", .type = AttributeType::Integer16})
        .addAttribute({.name = "isAdmin", .type = AttributeType::Boolean})
        .addAttribute({.name = "password", .type = AttributeType::String})
        .addRelationship({.name = "goals",
                          .destinationEntityName = OVNutrientUserGoals::entityName,
                          .toMany = true,
                          .inverseName = "user",
                          .deleteRule = store::DeleteRule::Cascade})
        .addRelationship({.name = "additionalUserData",
                          .destinationEntityName = OVAdditionalUserData::entityName,
                          .toMany = true,
                          .inverseName = "user",
                          .deleteRule = store::DeleteRule::Cascade});
    // Values are kept as text under a free key, so a new kind of value needs no new attribute.
    // Deleting such a row just detaches it from its user.
    model.addEntity(OVAdditionalUserData::entityName, [] { return std::make_unique<OVAdditionalUserData>(); })
        .addAttribute({.name = "key", .type = AttributeType::String, .indexed = true})
        .addAttribute({.name = "value", .type = AttributeType::String})
        .addRelationship({.name = "user",
                          .destinationEntityName = entityName,
                          .inverseName = "additionalUserData",
                          .deleteRule = store::DeleteRule::Nullify,
                          .indexed = true});
    OVNutrientDescription::addEntities(model);
}

OVUser* OVUser::findUserWithId(qint64 userId, store::ObjectContext* context)
{
    return static_cast<OVUser*>(OVModelUtil::findEntityWithId(userId, context, entityName));
}

// Takes the highest id in the context and adds one, so a highest id of 7 gives 8. The result is -1
// when no user has an id and also when the fetch fails, so callers cannot tell these cases apart.
qint64 OVUser::getNextUserId(store::ObjectContext* context)
{
    store::FetchRequest request(entityName);
    // Users without an id are left out, so the first row of the descending sort carries a real
    // number.
    request.predicate = store::Predicate::format(QStringLiteral("id != nil"));
    request.sortDescriptors = {store::SortDescriptor{idKey, false}};
    request.fetchLimit = 1;
    const auto users = context->execute(request);
    if (!users || users->isEmpty())
        return -1;
    return users->first()->intValue(idKey) + 1;
}

QList<OVUser*> OVUser::getAllUsers(store::ObjectContext* context)
{
    Error error;
    const auto users = context->execute(store::FetchRequest(entityName), &error);
    // A failed fetch returns an empty list, just as a store without users does; the log entry is
    // the difference.
    if (!users) {
        Log::warning(lcModel, QStringLiteral("Could not fetch the users: %1").arg(error.description()));
        return {};
    }
    return store::recordsAs<OVUser>(*users);
}

OVUser* OVUser::insertNewUserIntoMOC(store::ObjectContext* context)
{
    // The id is taken before the insert so that the new, still id-less user cannot take part in its own id.
    const qint64 newId = EntityIdUtil::getNextUserId(context);
    auto* user = static_cast<OVUser*>(context->insertObject(entityName));
    OV_ASSERT(user != nullptr, QStringLiteral("user != nil"));
    // Primitive values: the insertion below is the one change the log needs.
    user->setPrimitiveValue(QStringLiteral("firstName"),
                            StringTable::localizedString(QStringLiteral("OV_NewUserFirstName")));
    user->setPrimitiveValue(QStringLiteral("lastName"),
                            StringTable::localizedString(QStringLiteral("OV_NewUserLastName")));
    user->setPrimitiveValue(QStringLiteral("birthday"), Clock::now());
    user->setPrimitiveValue(idKey, newId);
    user->setPrimitiveValue(QStringLiteral("isAdmin"), QVariant());
    user->setPrimitiveValue(QStringLiteral("gender"), OVMaleGender);
    // Runs before the change is logged, so the user handed to the log already has its id, names
    // and goals.
    addGoals(user, context);
    // A context may have no changes manager; the user is then created without a log entry.
    if (OVChangesManager* manager = OVChangesManager::forContext(context))
        manager->logInsertedChange(Utils::getEntityIdString(newId), entityName, user);
    // Comes last so that observers who read the list find a finished user.
    postUserListChanged();
    return user;
}

void OVUser::deleteUser(OVUser* user, store::ObjectContext* context)
{
    // goals() returns a list by value, so deleting the goals does not disturb the loop.
    for (OVNutrientUserGoals* goal : user->goals())
        context->deleteObject(goal);
    // Logged while the user still exists, because the id is read from it.
    if (OVChangesManager* manager = OVChangesManager::forContext(context))
        manager->logDeletedChange(user->value(idKey), entityName);
    context->deleteObject(user);
    postUserListChanged();
}

void OVUser::postUserListChanged()
{
    NotificationCenter::defaultCenter().postNotification(userListChangedNotification);
}

qint64 OVUser::userId() const
{
    return intValue(idKey);
}

QString OVUser::firstName() const
{
    return stringValue(QStringLiteral("firstName"));
}

void OVUser::setFirstName(const QString& name)
{
    setValue(QStringLiteral("firstName"), name);
}

QString OVUser::lastName() const
{
    return stringValue(QStringLiteral("lastName"));
}

void OVUser::setLastName(const QString& name)
{
    setValue(QStringLiteral("lastName"), name);
}

QDateTime OVUser::birthday() const
{
    return dateValue(QStringLiteral("birthday"));
}

void OVUser::setBirthday(const QDateTime& birthday)
{
    setValue(QStringLiteral("birthday"), birthday);
}

std::optional<double> OVUser::height() const
{
    const QVariant centimetres = value(heightKey);
    // A null attribute means that no height is set, which must stay distinct from a stored 0.
    return centimetres.isNull() ? std::nullopt : std::optional<double>(centimetres.toDouble());
}

std::optional<double> OVUser::weightGoal() const
{
    const QVariant kilograms = value(weightGoalKey);
    return kilograms.isNull() ? std::nullopt : std::optional<double>(kilograms.toDouble());
}

int OVUser::gender() const
{
    return static_cast<int>(intValue(QStringLiteral("gender")));
}

void OVUser::setGender(int gender)
{
    setValue(QStringLiteral("gender"), gender);
}

bool OVUser::isAdmin() const
{
    return boolValue(QStringLiteral("isAdmin"));
}

QList<OVNutrientUserGoals*> OVUser::goals() const
{
    return objects<OVNutrientUserGoals>(QStringLiteral("goals"));
}

QString OVUser::completeName() const
{
    return Format::string(QStringLiteral("%@ %@"),
                          {value(QStringLiteral("firstName")), value(QStringLiteral("lastName"))});
}

// Returns the first goal with the energy key, or null when the user has none, for example because
// the goals could not be created.
OVNutrientUserGoals* OVUser::energyGoal() const
{
    for (OVNutrientUserGoals* goal : goals()) {
        if (goal->nutrientKey() == QLatin1String("energy"))
            return goal;
    }
    return nullptr;
}

// Gives the height in the unit the user sees: a stored 180 cm reads as about 70.87 inches with
// imperial units and as 180 otherwise.
std::optional<float> OVUser::prefHeight() const
{
    const std::optional<double> centimetres = height();
    if (!centimetres)
        return std::nullopt;
    const auto stored = static_cast<float>(*centimetres);
    return usesImperialUnits() ? OVUnitConverter::convertCmToInches(stored) : stored;
}

// Expects the displayed unit and stores centimetres: with imperial units, 70 inches is stored as
// 177.8. An empty value clears the height.
void OVUser::setPrefHeight(std::optional<float> height)
{
    if (height && usesImperialUnits())
        height = OVUnitConverter::convertInchesToCm(*height);
    setValue(heightKey, fromOptional(height));
}

std::optional<float> OVUser::prefWeightGoal() const
{
    const std::optional<double> kilograms = weightGoal();
    if (!kilograms)
        return std::nullopt;
    const auto stored = static_cast<float>(*kilograms);
    // With imperial units a stored goal of 70 kg reads as about 154.32 pounds.
    return usesImperialUnits() ? OVUnitConverter::convertKgToLbs(stored) : stored;
}

void OVUser::setPrefWeightGoal(std::optional<float> weightGoal)
{
    // The reverse of prefWeightGoal: 150 pounds is stored as about 68.04 kg. An empty goal skips
    // the conversion and clears the attribute.
    if (weightGoal && usesImperialUnits())
        weightGoal = OVUnitConverter::convertLbsToKg(*weightGoal);
    setValue(weightGoalKey, fromOptional(weightGoal));
}

// Finds the row for the key or inserts one, so the callers below use the result without a null
// check. Although the method is const, a mere read can therefore add a row and leave the context
// with unsaved changes.
OVAdditionalUserData* OVUser::additionalUserDataForKey(const QString& key) const
{
    store::FetchRequest request(OVAdditionalUserData::entityName);
    request.predicate =
        store::Predicate::format(QStringLiteral("user = %@ && key = %@"),
                                 {QVariant::fromValue<store::ManagedObject*>(const_cast<OVUser*>(this)), key});
    request.fetchLimit = 1;
    const auto rows = context()->execute(request);
    if (rows && !rows->isEmpty())
        return static_cast<OVAdditionalUserData*>(rows->first());
    auto* row = static_cast<OVAdditionalUserData*>(context()->insertObject(OVAdditionalUserData::entityName));
    // Key and user are both set at once, because the predicate above needs both to find this row
    // again next time.
    row->setValue(QStringLiteral("key"), key);
    row->setObject(QStringLiteral("user"), const_cast<OVUser*>(this));
    return row;
}

QString OVUser::withingsPublicKey() const
{
    return additionalUserDataForKey(withingsPublicKeyKey)->dataValue();
}

void OVUser::setWithingsPublicKey(const QString& key)
{
    additionalUserDataForKey(withingsPublicKeyKey)->setDataValue(key);
}

QString OVUser::withingsLastUpdate() const
{
    return additionalUserDataForKey(withingsLastUpdateKey)->dataValue();
}

void OVUser::setWithingsLastUpdate(const QString& lastUpdate)
{
    additionalUserDataForKey(withingsLastUpdateKey)->setDataValue(lastUpdate);
}

std::optional<qint64> OVUser::withingsUserId() const
{
    const QString text = additionalUserDataForKey(withingsUserIdKey)->dataValue();
    // Null text means that no id was set. Other text is parsed as a number, and text that is not
    // one gives 0.
    if (text.isNull())
        return std::nullopt;
    return text.trimmed().toLongLong();
}

void OVUser::setWithingsUserId(std::optional<qint64> userId)
{
    // The id is kept as decimal text. An empty value stores a null string, which withingsUserId
    // reads back as no id; the row itself stays.
    additionalUserDataForKey(withingsUserIdKey)->setDataValue(userId ? QString::number(*userId) : QString());
}

// The complete name is computed from both names and has no storage of its own, so its change is
// announced here for anyone observing it. The nested call passes a key that matches neither name,
// so it goes no deeper.
void OVUser::didChangeValueForKey(const QString& key)
{
    AbstractManagedObject::didChangeValueForKey(key);
    if (key == QLatin1String("firstName") || key == QLatin1String("lastName")) {
        const QString completeNameKey = QStringLiteral("completeName");
        willChangeValueForKey(completeNameKey);
        didChangeValueForKey(completeNameKey);
    }
}

// Makes computed values readable by name, like stored attributes. The withings keys go through
// additionalUserDataForKey, so reading them here can insert a row.
QVariant OVUser::valueForUndefinedKey(const QString& key) const
{
    if (key == QLatin1String("completeName"))
        return completeName();
    // Wrapped as the base pointer type; without an energy goal the variant holds a null pointer.
    if (key == QLatin1String("energyGoal"))
        return QVariant::fromValue<store::ManagedObject*>(energyGoal());
    if (key == QLatin1String("prefHeight"))
        return fromOptional(prefHeight());
    if (key == QLatin1String("prefWeightGoal"))
        return fromOptional(prefWeightGoal());
    if (key == withingsPublicKeyKey)
        return withingsPublicKey();
    if (key == withingsLastUpdateKey)
        return withingsLastUpdate();
    if (key == withingsUserIdKey) {
        const std::optional<qint64> userId = withingsUserId();
        return userId ? QVariant(*userId) : QVariant();
    }
    return AbstractManagedObject::valueForUndefinedKey(key);
}

// Takes the writable part of the keys above. completeName and energyGoal are computed and have no
// setter, so writing them falls through to the base class.
void OVUser::setValueForUndefinedKey(const QString& key, const QVariant& value)
{
    if (key == QLatin1String("prefHeight"))
        setPrefHeight(optionalFloat(value));
    else if (key == QLatin1String("prefWeightGoal"))
        setPrefWeightGoal(optionalFloat(value));
    else if (key == withingsPublicKeyKey)
        setWithingsPublicKey(value.toString());
    else if (key == withingsLastUpdateKey)
        setWithingsLastUpdate(value.toString());
    else if (key == withingsUserIdKey)
        setWithingsUserId(value.isNull() ? std::nullopt : std::optional<qint64>(value.toLongLong()));
    else
        AbstractManagedObject::setValueForUndefinedKey(key, value);
}

// Gives a new user one goal for each nutrient description in the context. If the descriptions
// cannot be fetched, the user is still created, but without goals.
void OVUser::addGoals(OVUser* user, store::ObjectContext* context)
{
    Error error;
    const auto rows = context->execute(store::FetchRequest(OVNutrientDescription::entityName), &error);
    if (!rows) {
        Log::warning(lcModel, QStringLiteral("Could not fetch the nutrient descriptions: %1").arg(error.description()));
        return;
    }
    // The built-in goals, not the user defaults: a new user starts from the same goals everywhere.
    const QVariantMap defaults = OVDailyIntakeGoals();
    for (store::ManagedObject* record : *rows) {
        auto* row = static_cast<OVNutrientDescription*>(record);
        store::ManagedObject* goal = context->insertObject(OVNutrientUserGoals::entityName);
        // A nutrient with no entry in the defaults gets a goal of 0, since a missing map value
        // converts to 0.
        goal->setPrimitiveValue(QStringLiteral("goalValue"),
                                defaults.value(row->dailyIntakeGoalUserDefaultsKey()).toDouble());
        goal->setPrimitiveValue(QStringLiteral("nutrientKey"), row->nutrientValuesKey());
        goal->setPrimitiveValue(QStringLiteral("user"), QVariant::fromValue<store::ManagedObject*>(user));
    }
}

// The weight unit setting decides for heights too; there is no separate length setting here. It is
// read anew on each call, so a change shows at once while the stored values stay metric.
bool OVUser::usesImperialUnits()
{
    return UserDefaults::standardUserDefaults().integerForKey(weightUnitKey) == 1;
}

// Keeps null apart from 0, so that setting a null value by key clears the attribute.
std::optional<float> OVUser::optionalFloat(const QVariant& value)
{
    return value.isNull() ? std::nullopt : std::optional<float>(value.toFloat());
}
