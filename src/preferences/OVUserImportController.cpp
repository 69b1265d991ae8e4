/*
 * Turns a user's journal into JSON and builds a new user from such JSON. Export gathers the
 * records by fetches and the serializers. Import runs in two phases: it parses the text, checks
 * the number of users and looks up the referenced records, and only then inserts objects, so each
 * refusal comes before the first change to the context. The key constants are shared by both
 * directions, so a renamed key makes earlier files unreadable.
 */
#include "preferences/OVUserImportController.h"

#include "model/OVActivity.h"
#include "model/OVActivityType.h"
#include "model/OVBodyData.h"
#include "model/OVChangesManager.h"
#include "model/OVConsumedFood.h"
#include "model/OVFood.h"
#include "model/OVFoodPortion.h"
#include "model/OVMeal.h"
#include "model/OVNutrientUserGoals.h"
#include "model/OVSerializationManager.h"
#include "model/OVUser.h"
#include "model/OVUserManager.h"
#include "model/OVUserRelatedEntitySerializer.h"
#include "model/Utils.h"
#include "platform/foundation/Format.h"
#include "platform/foundation/Log.h"
#include "platform/foundation/StringTable.h"
#include "platform/store/FetchRequest.h"
#include "platform/store/ObjectContext.h"

#include <QJsonDocument>
#include <QJsonObject>
#include <QSaveFile>

#include <functional>

namespace {

const QString userKey = QStringLiteral("user");
const QString goalsKey = QStringLiteral("goals");
const QString consumedFoodsKey = QStringLiteral("consumedFoods");
const QString activitiesKey = QStringLiteral("activities");
const QString bodyDataKey = QStringLiteral("bodyData");
const QString nutrientKeyField = QStringLiteral("nutrientKey");
const QString goalValueField = QStringLiteral("goalValue");

// importUserData has a parameter of the same name, so it has to call this function as ::text.
QString text(const char* key)
{
    return StringTable::localizedString(QString::fromLatin1(key));
}

Error fileFormatNotValid()
{
    return Error(OVUserImportController::errorDomain, OVUserImportController::fileFormatNotValidCode,
                 text("FileFormatNotValid"));
}

// In the journal's order: by day, then by the position within the day where the records have one.
QList<store::ManagedObject*> recordsOfUser(const QString& entityName, OVUser* user, bool numberedWithinTheDay)
{
    store::FetchRequest request(entityName);
    request.predicate =
        store::Predicate::format(QStringLiteral("user = %@"), {QVariant::fromValue<store::ManagedObject*>(user)});
    request.sortDescriptors = {store::SortDescriptor{QStringLiteral("consumedOnDay")}};
    // Only the consumed foods and body data are asked for with a position; activities are sorted
    // by day alone.
    if (numberedWithinTheDay)
        request.sortDescriptors.append(store::SortDescriptor{QStringLiteral("sequenceNumber")});
    return user->context()->execute(request).value_or(QList<store::ManagedObject*>());
}

QVariantList formsOf(const QList<store::ManagedObject*>& records)
{
    QList<SerializableObject> objects;
    for (store::ManagedObject* record : records)
        objects.append(record);
    return OVSerializationManager::sharedSerializationManager().serializeArray(objects);
}

// Returns null for a null value, for no match and for a failed fetch alike, so importUserData
// treats all three as a reference that was not found. The format takes exactly one argument, the
// value.
store::ManagedObject* firstRecord(const QString& entityName, const QString& format, const QVariant& value,
                                  store::ObjectContext* context)
{
    if (value.isNull() || !value.isValid())
        return nullptr;
    store::FetchRequest request(entityName);
    request.predicate = store::Predicate::format(format, {value});
    // One record is enough. No sort order is set, so if several records match, which one comes
    // back is not determined here.
    request.fetchLimit = 1;
    const auto found = context->execute(request);
    return found && !found->isEmpty() ? found->constFirst() : nullptr;
}

// The arrays of the file, each element an object; nothing when the text is no such file.
struct UserFile
{
    QVariantMap user;
    QVariantList goals;
    QList<QVariantMap> consumedFoods;
    QList<QVariantMap> activities;
    QList<QVariantMap> bodyData;
};

// Objects are appended while the array is being checked, so after false the list may hold the
// elements before the bad one. The caller throws its lists away in that case.
bool readObjects(const QJsonObject& file, const QString& key, QList<QVariantMap>* objects)
{
    // A missing key gives an undefined value, which is not an array either, so an absent array is
    // refused like one of the wrong type. An empty array is accepted.
    if (!file.value(key).isArray())
        return false;
    for (const QJsonValue& element : file.value(key).toArray()) {
        if (!element.isObject())
            return false;
        objects->append(element.toObject().toVariantMap());
    }
    return true;
}

// Checks the shape only: which fields an element has, and whether its references exist, is left to
// importUserData.
std::optional<UserFile> parse(const QByteArray& text)
{
    QJsonParseError parseError;
    const QJsonDocument document = QJsonDocument::fromJson(text, &parseError);
    if (parseError.error != QJsonParseError::NoError || !document.isObject())
        return std::nullopt;
    const QJsonObject file = document.object();
    if (!file.value(userKey).isObject())
        return std::nullopt;
    UserFile parsed;
    parsed.user = file.value(userKey).toObject().toVariantMap();
    if (!readObjects(file, consumedFoodsKey, &parsed.consumedFoods) ||
        !readObjects(file, activitiesKey, &parsed.activities) || !readObjects(file, bodyDataKey, &parsed.bodyData))
        return std::nullopt;
    QList<QVariantMap> goals;
    // The goals are the one optional part: a file without the key is accepted with no goals, but a
    // key that holds something other than an array of objects is refused.
    if (file.contains(goalsKey) && !readObjects(file, goalsKey, &goals))
        return std::nullopt;
    for (const QVariantMap& goal : goals)
        parsed.goals.append(goal);
    return parsed;
}

// The references of the journal records, looked up before anything is made.
struct ConsumedFoodReferences
{
    // Food and meal are both set in each entry that importUserData keeps; the portion is the one
    // named in the file or else the food's default.
    OVFood* food = nullptr;
    OVMeal* meal = nullptr;
    OVFoodPortion* portion = nullptr;
};

// Fills an inserted record from its form in a fixed order: new id, then the fields, then the entry
// in the change log. The log entry is made from the finished record, so callers set the
// relationships before calling this. `idField` names the entity's own id field, such as
// "consumedFoodId".
void makeRecord(store::ManagedObject* record, const QVariantMap& form, const QString& idField,
                store::ObjectContext* context)
{
    record->setValue(idField, Utils::stringWithUUID());
    SerializableObject object = record;
    const OVEntitySerializer* serializer =
        OVSerializationManager::sharedSerializationManager().serializerForClass(record->entity().name());
    // The record keeps its new id: the file may come back into the installation it was made in.
    serializer->updateEntityFields(object, form, {idField});
    // A context without a changes manager is allowed; the record is then made without a log entry.
    if (OVChangesManager* changes = OVChangesManager::forContext(context))
        changes->logInsertedChange(record->value(idField).toString(), record->entity().name(), record);
}

} // namespace

QByteArray OVUserImportController::userData(OVUser* user)
{
    OVSerializationManager& serializers = OVSerializationManager::sharedSerializationManager();
    QVariantMap file;
    // When the serializer gives nothing, an empty object is written, so the "user" key is still
    // there and parse accepts the file.
    file.insert(userKey, serializers.serializeEntity(SerializableObject(user)).value_or(QVariantMap()));
    QVariantList goals;
    // Goals are written as plain key and value pairs without an id, because import matches them by
    // nutrient key with the goals of the new user.
    for (const OVNutrientUserGoals* goal : user->goals())
        goals.append(QVariantMap{{nutrientKeyField, goal->nutrientKey()}, {goalValueField, goal->goalValue()}});
    file.insert(goalsKey, goals);
    file.insert(consumedFoodsKey, formsOf(recordsOfUser(OVConsumedFood::entityName, user, true)));
    file.insert(activitiesKey, formsOf(recordsOfUser(OVActivity::entityName, user, false)));
    file.insert(bodyDataKey, formsOf(recordsOfUser(OVBodyData::entityName, user, true)));
    return QJsonDocument::fromVariant(file).toJson();
}

bool OVUserImportController::exportUserData(OVUser* user, const QString& filePath, Error* error)
{
    QSaveFile file(filePath);
    // QSaveFile writes to a temporary file and puts it in place of the target only in commit(). If
    // opening, writing (which gives -1 on failure) or committing fails, the chain stops and the
    // target keeps its earlier content.
    if (file.open(QIODevice::WriteOnly) && file.write(userData(user)) >= 0 && file.commit())
        return true;
    Log::warning(lcPreferences, QStringLiteral("The user data file could not be written: %1").arg(file.errorString()));
    if (error)
        *error = Error(errorDomain, fileFormatNotValidCode,
                       Format::string(text("OV_UserExport_WriteFailed"), {filePath, file.errorString()}));
    return false;
}

// `text` is the whole content of the file. Returns the new user, or null with the reason logged
// and, when `error` is given, stored there.
OVUser* OVUserImportController::importUserData(const QByteArray& text, store::ObjectContext* context, Error* error)
{
    // The single way out for a refusal. It changes nothing in the context, so it may only be used
    // before the first insertion below.
    const auto fail = [error](const Error& failure) -> OVUser* {
        Log::warning(lcPreferences, failure.description());
        if (error)
            *error = failure;
        return nullptr;
    };
    const std::optional<UserFile> file = parse(text);
    if (!file)
        return fail(fileFormatNotValid());
    // The new user must still fit under the limit: with a maximum of 5, a store of 4 users accepts
    // the import and a store of 5 refuses it.
    if (OVUserManager::numberOfUsersInContext(context) >= maximumNumberOfUsers)
        return fail(Error(errorDomain, userLimitReachedCode,
                          Format::string(::text("OV_UserLimitReached"), {QVariant(maximumNumberOfUsers)})));

    // Counts the records that cannot be linked, not the single references: a consumed food that
    // lacks both its food and its meal adds 1. Counting goes on to the end so that the message can
    // give the total.
    int missing = 0;
    QList<ConsumedFoodReferences> consumedFoodReferences;
    for (const QVariantMap& form : file->consumedFoods) {
        ConsumedFoodReferences references;
        references.food = static_cast<OVFood*>(firstRecord(OVFood::entityName, QStringLiteral("foodCode = %@"),
                                                           form.value(QStringLiteral("foodCode")), context));
        references.meal = static_cast<OVMeal*>(firstRecord(OVMeal::entityName, QStringLiteral("sequenceNumber = %@"),
                                                           form.value(QStringLiteral("mealSequenceNumber")), context));
        if (!references.food || !references.meal) {
            ++missing;
            continue;
        }
        // A portion code that is null or unknown to the food is not counted as missing; the food's
        // default portion is taken instead.
        const QVariant portionCode = form.value(QStringLiteral("selectedFoodPortionCode"));
        for (OVFoodPortion* portion : references.food->foodPortions()) {
            if (!portionCode.isNull() && portion->portionCode() == portionCode.toLongLong())
                references.portion = portion;
        }
        if (!references.portion)
            references.portion = references.food->defaultFoodPortion();
        consumedFoodReferences.append(references);
    }
    QList<OVActivityType*> activityTypes;
    for (const QVariantMap& form : file->activities) {
        const QVariant typeId = form.value(QStringLiteral("orvellaActivityTypeId"));
        auto* type = static_cast<OVActivityType*>(
            firstRecord(OVActivityType::entityName, QStringLiteral("id = %@"), typeId, context));
        // An activity without a type is energy only.
        if (!type && !typeId.isNull())
            ++missing;
        activityTypes.append(type);
    }
    // This check is also what makes the indexes below fit. Consumed foods with a missing reference
    // were skipped, so consumedFoodReferences has one entry per form only when nothing is missing.
    if (missing > 0)
        return fail(Error(errorDomain, referenceMissingCode,
                          Format::string(::text("OV_UserImport_MissingReferences"), {QVariant(missing)})));

    // From here on the context is changed and no step below can refuse the import.
    OVUser* user = OVUser::insertNewUserIntoMOC(context);
    // The user id is left out of the update, so the new user keeps the id given at insertion
    // instead of taking the one in the file.
    SerializableObject userObject = static_cast<store::ManagedObject*>(user);
    OVSerializationManager::sharedSerializationManager()
        .serializerForClass(OVUser::entityName)
        ->updateEntityFields(userObject, file->user, {OVUserRelatedEntitySerializer::userIdField});
    // Only goals that the new user already has are set; a key from the file that matches none of
    // them is passed over. A negative amount becomes 0, as does a text that is not a number: -5
    // gives 0, 12.5 stays 12.5.
    for (const QVariant& goalForm : file->goals) {
        const QVariantMap goal = goalForm.toMap();
        for (OVNutrientUserGoals* own : user->goals()) {
            if (own->nutrientKey() == goal.value(nutrientKeyField).toString())
                own->setGoalValue(qMax(0.0, goal.value(goalValueField).toDouble()));
        }
    }
    for (int index = 0; index < file->consumedFoods.size(); ++index) {
        auto* consumedFood = static_cast<OVConsumedFood*>(context->insertObject(OVConsumedFood::entityName));
        // Taken by position: entry 3 of the references was looked up for form 3 of the file.
        const ConsumedFoodReferences& references = consumedFoodReferences.at(index);
        consumedFood->setFood(references.food);
        consumedFood->setSelectedFoodPortion(references.portion);
        consumedFood->setMeal(references.meal);
        consumedFood->setUser(user);
        makeRecord(consumedFood, file->consumedFoods.at(index), QStringLiteral("consumedFoodId"), context);
    }
    for (int index = 0; index < file->activities.size(); ++index) {
        auto* activity = static_cast<OVActivity*>(context->insertObject(OVActivity::entityName));
        // The type may be null here, for an activity that had no type id in the file.
        activity->setActivityType(activityTypes.at(index));
        activity->setUser(user);
        makeRecord(activity, file->activities.at(index), QStringLiteral("activityId"), context);
    }
    for (const QVariantMap& form : file->bodyData) {
        // The user is handed over at insertion, so unlike the two loops above there is no separate
        // setUser call.
        OVBodyData* bodyData = OVBodyData::insertNewBodyDataIntoMOC(context, user);
        makeRecord(bodyData, form, QStringLiteral("bodyDataId"), context);
    }
    // Announced once, after the user and all the records are in place, so listeners do not meet a
    // half-filled user.
    OVUser::postUserListChanged();
    return user;
}
