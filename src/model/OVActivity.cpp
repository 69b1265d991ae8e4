/*
 * Creates and edits journal entries. insertActivity settles the burned energy first, asking the
 * activity type for the user's energy per hour when the caller gives none, and only then inserts
 * the record. Later edits go through setValue and setObject, while the insertion uses primitive
 * values. Changing the duration also changes the energy, and the dictionary methods carry an
 * entry's content without its user or its activity id.
 */
#include "model/OVActivity.h"

#include "model/OVActivityType.h"
#include "model/OVUser.h"
#include "model/Utils.h"
#include "platform/foundation/Error.h"
#include "platform/foundation/StringTable.h"
#include "platform/store/ObjectContext.h"

#include <QUrl>

namespace {

const QString consumedOnDayKey = QStringLiteral("consumedOnDay");
const QString minutesKey = QStringLiteral("timeAmountInMinutes");
const QString burnedKey = QStringLiteral("burnedDeduzovo");
const QString activityTypeKey = QStringLiteral("activityType");
const QString userKey = QStringLiteral("user");
const QString activityIdKey = QStringLiteral("activityId");

// The explicit template argument stores the pointer as a ManagedObject pointer whatever the
// record's class, so the variant has one type for both relationships.
QVariant recordValue(store::ManagedObject* record)
{
    return QVariant::fromValue<store::ManagedObject*>(record);
}

} // namespace

OVActivity* OVActivity::insertActivity(OVActivityType* type, qint64 minutes, OVUser* user, float burnedDeduzovo,
                                       const QString& day, store::ObjectContext* context, Error* error)
{
    float burned = burnedDeduzovo;
    // An energy of 0 or more is kept as given, and then neither the type nor the user's weight is
    // consulted.
    if (burned < 0 && type == nullptr) {
        burned = -1;
    } else if (burned < 0) {
        // The rate depends on the user's weight. With 560 kcal per hour, 30 minutes give 30 / 60 x
        // 560 = 280 kcal.
        const float perHour = type->kcalForUser(user);
        // A negative rate is how kcalForUser says that it found no user or no weight to compute
        // with.
        if (perHour < 0) {
            if (error != nullptr)
                *error = Error(errorDomain, userWeightNotSetErrorCode,
                               StringTable::localizedString(QStringLiteral("OVUserWeightNotSet")));
            // Returning before insertObject leaves no half-filled record in the context.
            return nullptr;
        }
        // In floating point: half an hour burns half the energy per hour.
        burned = static_cast<float>(minutes) / 60.0f * perHour;
    }
    auto* activity = static_cast<OVActivity*>(context->insertObject(entityName));
    // Primitive values: the activities journal records the insertion itself.
    activity->setPrimitiveValue(activityTypeKey, recordValue(type));
    // The type and the user may both be null here: a null type makes a free entry, and a null user
    // passes when the energy needs no computing.
    activity->setPrimitiveValue(userKey, recordValue(user));
    activity->setPrimitiveValue(consumedOnDayKey, day);
    activity->setPrimitiveValue(minutesKey, minutes);
    activity->setPrimitiveValue(burnedKey, burned);
    // A fresh identifier for each entry; activityId() returns this same value.
    activity->setPrimitiveValue(orvellaIdKey, Utils::stringWithUUID());
    return activity;
}

QString OVActivity::consumedOnDay() const
{
    return stringValue(consumedOnDayKey);
}

void OVActivity::setConsumedOnDay(const QString& day)
{
    setValue(consumedOnDayKey, day);
}

qint64 OVActivity::timeAmountInMinutes() const
{
    return intValue(minutesKey);
}

float OVActivity::burnedDeduzovo() const
{
    return floatValue(burnedKey);
}

void OVActivity::setBurnedDeduzovo(float burned)
{
    setValue(burnedKey, burned);
}

OVActivityType* OVActivity::activityType() const
{
    return object<OVActivityType>(activityTypeKey);
}

void OVActivity::setActivityType(OVActivityType* type)
{
    setObject(activityTypeKey, type);
}

OVUser* OVActivity::user() const
{
    return object<OVUser>(userKey);
}

void OVActivity::setUser(OVUser* user)
{
    setObject(userKey, user);
}

bool OVActivity::isUnknown() const
{
    return activityType() == nullptr;
}

QString OVActivity::activityName() const
{
    // Looked up on each call, so a renamed type also changes the name shown for older entries.
    if (const OVActivityType* type = activityType())
        return type->localizedName();
    return StringTable::localizedString(QStringLiteral("Other"));
}

void OVActivity::setTimeInMinutesWithNotification(qint64 minutes)
{
    // The old duration must be read before the new one is stored, since the scaling needs both. An
    // entry of 30 minutes and 120 kcal set to 45 minutes gets 120 x 45 / 30 = 180 kcal.
    const qint64 oldMinutes = timeAmountInMinutes();
    // Skips a stored duration of 0, which would divide by zero, and the -1 of a free entry; their
    // energy stays as it is.
    if (oldMinutes > 0)
        setBurnedDeduzovo(burnedDeduzovo() * static_cast<float>(minutes) / static_cast<float>(oldMinutes));
    setValue(minutesKey, minutes);
}

QVariantMap OVActivity::dictionaryRepresentation() const
{
    QVariantMap dictionary{
        {consumedOnDayKey, value(consumedOnDayKey)}, {burnedKey, value(burnedKey)}, {minutesKey, value(minutesKey)}};
    // Without a type the entry is left out, and initFromDictionary reads its absence as a free
    // entry.
    if (const OVActivityType* type = activityType())
        dictionary.insert(activityTypeUriKey, type->objectID().uriRepresentation());
    return dictionary;
}

void OVActivity::initFromDictionary(const QVariantMap& dictionary)
{
    // A key missing from the dictionary gives a null value, which replaces what the record held.
    setValue(burnedKey, dictionary.value(burnedKey));
    setValue(consumedOnDayKey, dictionary.value(consumedOnDayKey));
    setValue(minutesKey, dictionary.value(minutesKey));
    OVActivityType* type = nullptr;
    if (dictionary.contains(activityTypeUriKey) && context() != nullptr) {
        // The dynamic_cast gives null when the URI leads to a record of another class, so such an
        // entry ends up without a type.
        if (const auto id = context()->objectIDForURI(dictionary.value(activityTypeUriKey).toUrl()))
            type = dynamic_cast<OVActivityType*>(context()->existingObject(*id));
    }
    // Runs for a null type as well, which clears a type the record had before.
    setActivityType(type);
}

QVariant OVActivity::valueForUndefinedKey(const QString& key) const
{
    // The activity id is stored under the base class's identifier key, so this name has to be
    // mapped by hand here and in setValueForUndefinedKey.
    if (key == activityIdKey)
        return activityId();
    if (key == QLatin1String("isUnknown"))
        return isUnknown();
    if (key == QLatin1String("activityName"))
        return activityName();
    return OVSynchronizableManagedObject::valueForUndefinedKey(key);
}

void OVActivity::setValueForUndefinedKey(const QString& key, const QVariant& value)
{
    if (key == activityIdKey)
        setActivityId(value.toString());
    else
        OVSynchronizableManagedObject::setValueForUndefinedKey(key, value);
}
