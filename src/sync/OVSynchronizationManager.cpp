/*
 * Decides and carries out the first exchange between an installation and its account.
 * pushCustomEntities asks whether the account holds data, then either downloads it, once isClean
 * has agreed, or sends the texts that upload builds. Records are read through m_context and turned
 * into JSON by formsText; downloaded data are only returned to the caller, not written to the
 * store. The context is held by reference, so it must outlive the manager.
 */
#include "sync/OVSynchronizationManager.h"

#include "model/OVActivityType.h"
#include "model/OVFood.h"
#include "model/OVFoodDatabase.h"
#include "model/OVMeal.h"
#include "model/OVSerializationManager.h"
#include "model/OVUser.h"
#include "platform/foundation/Log.h"
#include "platform/store/FetchRequest.h"
#include "platform/store/ObjectContext.h"
#include "sync/OVSyncServiceError.h"

#include <QJsonArray>
#include <QJsonDocument>

namespace {

// Divides own foods from database foods: isClean looks for codes below it,
// getMostUsedDefaultFoodCodes for codes above it. Both comparisons are strict, so a food with the
// code 100000 itself matches neither.
constexpr qint64 firstDatabaseFoodCode = 100000;
constexpr qint64 defaultMealCount = 4;

// The forms are made with URL escaping because the client puts field values into the request body
// as they are; a bare "&" in a record's name would end the field early.
QString formsText(const QList<store::ManagedObject*>& records)
{
    QList<SerializableObject> objects;
    objects.reserve(records.size());
    for (store::ManagedObject* record : records)
        objects.append(record);
    const QVariantList forms = OVSerializationManager::sharedSerializationManager().serializeArray(objects, {}, true);
    return QString::fromUtf8(QJsonDocument(QJsonArray::fromVariantList(forms)).toJson(QJsonDocument::Compact));
}

} // namespace

OVSynchronizationManager::OVSynchronizationManager(store::ObjectContext& context, OVSyncAccount account,
                                                   QString preferences, OVSyncServiceClient client)
    : m_context(context)
    , m_account(std::move(account))
    , m_preferences(std::move(preferences))
    , m_client(std::move(client))
{}

std::optional<OVSynchronizationManager::Result> OVSynchronizationManager::pushCustomEntities(Error* error) const
{
    Error requestError;
    const auto fail = [&]() -> std::optional<Result> {
        // The client leaves the error null when an answer is not UTF-8 text. That case becomes
        // unreadableAnswer here, so a caller that passes `error` finds it set after each failure.
        if (error)
            *error = requestError.isNull() ? OVSyncServiceError::unreadableAnswer() : requestError;
        return std::nullopt;
    };
    const std::optional<bool> hasData = m_client.accountHasData(m_account, &requestError);
    if (!hasData)
        return fail();
    if (*hasData) {
        Log::info(lcSync, QStringLiteral("account has data, we download it here"));
        // Tested before the download, so an installation with data of its own is refused without
        // fetching the account's.
        if (!isClean()) {
            requestError = OVSyncServiceError::notClean();
            return fail();
        }
        const std::optional<QJsonObject> answer = m_client.pullCustomEntities(m_account, &requestError);
        if (!answer)
            return fail();
        Log::debug(lcSync, QStringLiteral("first time sync data downloaded: %1")
                               .arg(QString::fromUtf8(QJsonDocument(*answer).toJson(QJsonDocument::Compact))));
        // Going through QVariant accepts a "lastUpdate" sent as a number as well as one sent as
        // text. A missing one gives a null text and is no failure.
        return Result{answer, answer->value(QStringLiteral("lastUpdate")).toVariant().toString()};
    }
    Log::info(lcSync, QStringLiteral("account has no data, we send it from here!"));
    const OVCustomEntitiesUpload entities = upload();
    for (const QString* text : {&entities.users, &entities.preferences, &entities.activityTypes, &entities.meals,
                                &entities.foods, &entities.defaultFoods})
        Log::debug(lcSync, *text);
    const std::optional<QString> lastUpdate = m_client.pushCustomEntities(m_account, entities, &requestError);
    // Tests whether there is a result, not whether it holds text: a null text means that the
    // upload was taken but the answer named no "lastUpdate".
    if (!lastUpdate)
        return fail();
    return Result{std::nullopt, *lastUpdate};
}

QList<store::ManagedObject*> OVSynchronizationManager::getMostUsedDefaultFoodCodes() const
{
    store::FetchRequest request(OVFood::entityName);
    request.predicate =
        store::Predicate::format(QStringLiteral("(referenceCount > 0) AND (foodCode > %@)"), {firstDatabaseFoodCode});
    request.sortDescriptors = {store::SortDescriptor{QStringLiteral("referenceCount"), false}};
    // The limit applies to the sorted records, so the 20 kept are those with the highest
    // referenceCount; when fewer foods are in use the list is shorter.
    request.fetchLimit = mostUsedFoodCount;
    return m_context.execute(request).value_or(QList<store::ManagedObject*>());
}

bool OVSynchronizationManager::isClean() const
{
    // Users and meals are judged by number alone: one user and four meals pass, a fifth meal does
    // not. A count that fails returns the largest qint64 and so fails whichever of these tests it
    // meets.
    return count(OVUser::entityName) <= 1 && count(OVMeal::entityName) <= defaultMealCount &&
           count(OVActivityType::entityName, QStringLiteral("isDefault != %@"), {true}) == 0 &&
           count(OVFood::entityName, QStringLiteral("foodCode < %@"), {firstDatabaseFoodCode}) == 0;
}

OVCustomEntitiesUpload OVSynchronizationManager::upload() const
{
    // The values fill OVCustomEntitiesUpload by position, so their order must follow its members;
    // two swapped texts would still compile and go out under each other's field. Own foods are
    // picked by their food database here, whereas isClean goes by food code.
    return {formsText(fetch(OVUser::entityName)),
            m_preferences,
            formsText(fetch(OVActivityType::entityName, QStringLiteral("isDefault != %@"), {true})),
            formsText(fetch(OVMeal::entityName)),
            formsText(fetch(OVFood::entityName, QStringLiteral("foodDatabase.identifier = %@"),
                            {OVFoodDatabase::customFoodsIdentifier})),
            formsText(getMostUsedDefaultFoodCodes())};
}

QList<store::ManagedObject*> OVSynchronizationManager::fetch(const QString& entityName, const QString& format,
                                                             const QVariantList& arguments) const
{
    store::FetchRequest request(entityName);
    // Without a format the request gets no predicate and matches all records of the entity.
    if (!format.isEmpty())
        request.predicate = store::Predicate::format(format, arguments);
    return m_context.execute(request).value_or(QList<store::ManagedObject*>());
}

qint64 OVSynchronizationManager::count(const QString& entityName, const QString& format,
                                       const QVariantList& arguments) const
{
    store::FetchRequest request(entityName);
    if (!format.isEmpty())
        request.predicate = store::Predicate::format(format, arguments);
    // A count that fails counts as data of its own: nothing is downloaded over it.
    return m_context.count(request).value_or(std::numeric_limits<qint64>::max());
}
