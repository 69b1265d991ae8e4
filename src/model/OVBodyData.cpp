/*
 * Stores and finds the weight and body composition records of a user. New records start with just
 * an id and a user, while the two lookups build a request and share fetchOne() for running it. The
 * remaining accessors read and write single keys, and the derived key "bodyDataId" is redirected
 * to the synchronisation id.
 */
#include "model/OVBodyData.h"

#include "model/OVUser.h"
#include "model/Utils.h"
#include "platform/foundation/Error.h"
#include "platform/foundation/Log.h"
#include "platform/store/FetchRequest.h"
#include "platform/store/ObjectContext.h"

namespace {

const QString weightKey = QStringLiteral("weight");
const QString consumedOnDayKey = QStringLiteral("consumedOnDay");
const QString sequenceNumberKey = QStringLiteral("sequenceNumber");
const QString userKey = QStringLiteral("user");
const QString bodyDataIdKey = QStringLiteral("bodyDataId");

QVariant record(const store::ManagedObject* object)
{
    // The variant carries a non-const pointer to the base type, so the const is cast away here to
    // let lookups take a const user. The predicates use it just for comparison.
    return QVariant::fromValue<store::ManagedObject*>(const_cast<store::ManagedObject*>(object));
}

} // namespace

const QStringList& OVBodyData::componentKeys()
{
    // Built on the first call, so the list does not depend on the initialisation order of other
    // files' globals.
    static const QStringList keys{QStringLiteral("fat"), QStringLiteral("water"), QStringLiteral("bones"),
                                  QStringLiteral("muscle"), QStringLiteral("leanMass")};
    return keys;
}

OVBodyData* OVBodyData::insertNewBodyDataIntoMOC(store::ObjectContext* context, OVUser* user)
{
    auto* bodyData = static_cast<OVBodyData*>(context->insertObject(entityName));
    // Primitive setters are used for both values because creating the record must stay out of the
    // change log.
    bodyData->setPrimitiveValue(orvellaIdKey, Utils::stringWithUUID());
    bodyData->setPrimitiveValue(userKey, record(user));
    return bodyData;
}

OVBodyData* OVBodyData::getLastEnteredBodyDataForUser(const OVUser* user, store::ObjectContext* context)
{
    store::FetchRequest request(entityName);
    // Records holding only components have weight 0 and are passed over. If the newest day has 80
    // in the morning and 0 in the evening, the morning record is returned.
    request.predicate = store::Predicate::format(QStringLiteral("user = %@ && weight != 0"), {record(user)});
    // Day keys are texts, so "newest first" relies on their text order matching the date order.
    // Within a day, evening (1) sorts before morning (0).
    request.sortDescriptors = {store::SortDescriptor{consumedOnDayKey, false},
                               store::SortDescriptor{sequenceNumberKey, false}};
    request.fetchLimit = 1;
    return fetchOne(request, context);
}

OVBodyData* OVBodyData::getBodyDataForUser(const OVUser* user, const QString& day, int sequenceNumber,
                                           store::ObjectContext* context)
{
    store::FetchRequest request(entityName);
    request.predicate =
        store::Predicate::format(QStringLiteral("(user = %@) && (consumedOnDay = %@) && (sequenceNumber = %d)"),
                                 {record(user), day, sequenceNumber});
    request.fetchLimit = 1;
    return fetchOne(request, context);
}

OVBodyData* OVBodyData::fetchOne(const store::FetchRequest& request, store::ObjectContext* context)
{
    Error error;
    const auto records = context->execute(request, &error);
    // An unset result is a failed fetch and is logged; an empty list is a normal miss. Callers get
    // null for both.
    if (!records) {
        Log::warning(lcModel, QStringLiteral("Could not fetch the body data: %1").arg(error.description()));
        return nullptr;
    }
    // The cast is unchecked and relies on the request naming the "BodyData" entity, as both
    // lookups do.
    return records->isEmpty() ? nullptr : static_cast<OVBodyData*>(records->first());
}

float OVBodyData::weight() const
{
    return floatValue(weightKey);
}

void OVBodyData::setWeight(float kilograms)
{
    setValue(weightKey, kilograms);
}

std::optional<float> OVBodyData::component(const QString& key) const
{
    const QVariant amount = value(key);
    // Tests for null rather than zero, so an entered 0 remains distinct from a component that was
    // not entered.
    return amount.isNull() ? std::nullopt : std::optional<float>(amount.toFloat());
}

void OVBodyData::setComponent(const QString& key, std::optional<float> value)
{
    // Nullopt is stored as a null variant, which component() turns back into nullopt.
    setValue(key, value ? QVariant(*value) : QVariant());
}

QString OVBodyData::consumedOnDay() const
{
    return stringValue(consumedOnDayKey);
}

void OVBodyData::setConsumedOnDay(const QString& day)
{
    setValue(consumedOnDayKey, day);
}

int OVBodyData::sequenceNumber() const
{
    return static_cast<int>(intValue(sequenceNumberKey));
}

void OVBodyData::setSequenceNumber(int sequenceNumber)
{
    setValue(sequenceNumberKey, sequenceNumber);
}

OVUser* OVBodyData::user() const
{
    return object<OVUser>(userKey);
}

void OVBodyData::setUser(OVUser* user)
{
    setObject(userKey, user);
}

QVariant OVBodyData::valueForUndefinedKey(const QString& key) const
{
    // Lets key-based callers, such as the serializer's field list, use "bodyDataId" although the
    // value is stored under the synchronisation id. Other keys go to the base class.
    if (key == bodyDataIdKey)
        return value(orvellaIdKey);
    return OVSynchronizableManagedObject::valueForUndefinedKey(key);
}

void OVBodyData::setValueForUndefinedKey(const QString& key, const QVariant& value)
{
    if (key == bodyDataIdKey)
        setValue(orvellaIdKey, value);
    else
        OVSynchronizableManagedObject::setValueForUndefinedKey(key, value);
}
