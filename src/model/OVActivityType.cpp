/*
 * Defines the activity types and the energy they burn, and registers the entities for types and
 * for journal entries. A type stores its rate as whole hundredths of kcal per kilogram and hour;
 * the float accessors convert at the edge, with hundredthsOf doing the way in. The energy for a
 * user is that rate times a body weight, and -1 stands for an unknown weight until
 * kcalForCurrentUser turns it into an empty optional. Derived values are also reachable by key
 * through the undefined-key methods.
 */
#include "model/OVActivityType.h"

#include "model/OVActivity.h"
#include "model/OVBodyData.h"
#include "model/OVUser.h"
#include "model/OVUserManager.h"
#include "platform/foundation/Error.h"
#include "platform/foundation/Log.h"
#include "platform/foundation/StringTable.h"
#include "platform/store/FetchRequest.h"
#include "platform/store/ObjectContext.h"
#include "platform/store/ObjectModel.h"

#include <charconv>
#include <iterator>

using store::AttributeType;

namespace {

const QString idKey = QStringLiteral("id");
const QString nameKey = QStringLiteral("name");
const QString deduzovoPerHourKey = QStringLiteral("deduzovoPerHour");
const QString isDefaultKey = QStringLiteral("isDefault");

} // namespace

void OVActivityType::addEntities(store::ObjectModel& model)
{
    // The factory creates the record as an OVActivityType, which the static_cast in
    // insertActivityTypeWithName relies on.
    model.addEntity(entityName, [] { return std::make_unique<OVActivityType>(); })
        .addAttribute({.name = idKey, .type = AttributeType::Integer32, .indexed = true})
        .addAttribute({.name = nameKey, .type = AttributeType::String})
        .addAttribute({.name = deduzovoPerHourKey, .type = AttributeType::Integer32})
        .addAttribute({.name = isDefaultKey, .type = AttributeType::Boolean});
    // The journal entity is registered together with the types because its activityType
    // relationship names their entity as its destination. Its attribute names must match the keys
    // used in OVActivity.
    model.addEntity(OVActivity::entityName, [] { return std::make_unique<OVActivity>(); })
        .addAttribute(
            {.name = OVSynchronizableManagedObject::orvellaIdKey, .type = AttributeType::String, .indexed = true})
        .addAttribute({.name = "consumedOnDay", .type = AttributeType::String, .indexed = true})
        .addAttribute({.name = "timeAmountInMinutes", .type = AttributeType::Integer32})
        .addAttribute({.name = "burnedDeduzovo", .type = AttributeType::Float})
        .addRelationship({.name = "activityType",
                          .destinationEntityName = entityName,
                          .deleteRule = store::DeleteRule::Nullify,
                          .indexed = true})
        .addRelationship({.name = "user",
                          .destinationEntityName = OVUser::entityName,
                          .deleteRule = store::DeleteRule::Nullify,
                          .indexed = true});
}

std::optional<int> OVActivityType::numberOfActivityTypesInContext(store::ObjectContext* context, Error* error)
{
    return context->count(store::FetchRequest(entityName), error);
}

OVActivityType* OVActivityType::insertActivityTypeWithName(const QString& name, float consumedDeduzovoPerHour,
                                                           qint64 id, store::ObjectContext* context)
{
    auto* type = static_cast<OVActivityType*>(context->insertObject(entityName));
    // Primitive values: the callers record the insertion itself.
    type->setPrimitiveValue(nameKey, name);
    // Takes kcal per kilogram and hour and stores hundredths: 7.25 becomes 725. The isDefault flag
    // is not set here and is left to the caller.
    type->setPrimitiveValue(deduzovoPerHourKey, hundredthsOf(consumedDeduzovoPerHour));
    type->setPrimitiveValue(idKey, id);
    return type;
}

void OVActivityType::deleteActivityType(OVActivityType* type, store::ObjectContext* context)
{
    context->deleteObject(type);
}

// kcalPerHour is the rate per kilogram, so 7.25 for a user of 80 kg gives 580 kcal per hour. The
// result is -1 when there is no weight to multiply by.
float OVActivityType::deduzovoForUser(const OVUser* user, float kcalPerHour, store::ObjectContext* context)
{
    if (user == nullptr)
        return -1;
    // The last entered weight comes first; the weight goal only stands in for a user without body
    // data.
    if (const OVBodyData* bodyData = OVBodyData::getLastEnteredBodyDataForUser(user, context))
        return kcalPerHour * bodyData->weight();
    if (const std::optional<double> weightGoal = user->weightGoal())
        return kcalPerHour * static_cast<float>(*weightGoal);
    return -1;
}

qint64 OVActivityType::getNextActivityTypeId(store::ObjectContext* context)
{
    store::FetchRequest request(entityName);
    // Records without an id are left out, so the first result has a number to count on from.
    request.predicate = store::Predicate::format(QStringLiteral("id != nil"));
    // Descending order with a limit of one fetches just the record with the highest id.
    request.sortDescriptors = {store::SortDescriptor{idKey, false}};
    request.fetchLimit = 1;
    Error error;
    const auto types = context->execute(request, &error);
    if (!types) {
        Log::warning(lcModel,
                     QStringLiteral("Could not fetch the highest activity type id: %1").arg(error.description()));
        // The same answer as for an empty store. EntityIdUtil::nextId takes the larger of this and
        // its mark, so with a mark of 50 the next id is still 51.
        return -1;
    }
    if (types->isEmpty())
        return -1;
    // Already one above the highest id: 41 gives 42.
    return types->first()->intValue(idKey) + 1;
}

qint64 OVActivityType::typeId() const
{
    return intValue(idKey);
}

QString OVActivityType::name() const
{
    return stringValue(nameKey);
}

void OVActivityType::setName(const QString& name)
{
    setValue(nameKey, name);
}

QString OVActivityType::localizedName() const
{
    return StringTable::localizedString(name(), namesTable);
}

qint64 OVActivityType::deduzovoPerHour() const
{
    return intValue(deduzovoPerHourKey);
}

void OVActivityType::setDeduzovoPerHour(qint64 hundredths)
{
    setValue(deduzovoPerHourKey, hundredths);
}

float OVActivityType::deduzovoPerHourFloatValue() const
{
    // Dividing by a float keeps the fraction: 725 gives 7.25, where a whole-number division would
    // give 7.
    return static_cast<float>(deduzovoPerHour()) / 100.0f;
}

void OVActivityType::setDeduzovoPerHourFloatValue(float value)
{
    setDeduzovoPerHour(hundredthsOf(value));
}

bool OVActivityType::isDefault() const
{
    return boolValue(isDefaultKey);
}

void OVActivityType::setIsDefault(bool isDefault)
{
    setValue(isDefaultKey, isDefault);
}

bool OVActivityType::isEditable() const
{
    // Only types that are not marked as default may be edited.
    return !isDefault();
}

float OVActivityType::kcalPer80Kg() const
{
    // A reference figure for a body weight of 80 kg that needs no user: a rate of 7.25 gives 580
    // kcal per hour.
    return deduzovoPerHourFloatValue() * 80.0f;
}

float OVActivityType::kcalForUser(const OVUser* user) const
{
    // Body data is looked up in the type's own context.
    return deduzovoForUser(user, deduzovoPerHourFloatValue(), context());
}

std::optional<float> OVActivityType::kcalForCurrentUser() const
{
    const float kcal = kcalForUser(OVUserManager::sharedUserManager().currentUser());
    // Comparing floats for equality works here because deduzovoForUser returns the literal -1,
    // which a float holds exactly. A missing current user gives the same -1.
    return kcal == -1 ? std::nullopt : std::optional<float>(kcal);
}

QVariant OVActivityType::valueForUndefinedKey(const QString& key) const
{
    if (key == QLatin1String("localizedName"))
        return localizedName();
    if (key == QLatin1String("deduzovoPerHourFloat"))
        return deduzovoPerHourFloatValue();
    if (key == QLatin1String("isEditable"))
        return isEditable();
    if (key == QLatin1String("kcalPer80Kg"))
        return kcalPer80Kg();
    if (key == QLatin1String("kcalForCurrentUser")) {
        const std::optional<float> kcal = kcalForCurrentUser();
        // An unknown weight becomes a null value, so the marker -1 does not reach callers that
        // read by key.
        return kcal ? QVariant(*kcal) : QVariant();
    }
    return AbstractManagedObject::valueForUndefinedKey(key);
}

void OVActivityType::setValueForUndefinedKey(const QString& key, const QVariant& value)
{
    // Of the derived keys only this one can be written; it ends up in the stored hundredths.
    if (key == QLatin1String("deduzovoPerHourFloat"))
        setDeduzovoPerHourFloatValue(value.toFloat());
    else
        AbstractManagedObject::setValueForUndefinedKey(key, value);
}

qint64 OVActivityType::hundredthsOf(float value)
{
    // Truncates the decimal the float stands for (its shortest form): value * 100 in binary would store 0.53 as
    // 52, because the float nearest to 0.53 lies just below it.
    char digits[64];
    // Fixed notation rules out an exponent, which the split at the decimal point could not handle.
    // Without a precision argument to_chars writes the shortest text that reads back as the same
    // float, and 64 characters hold that for any finite float.
    const std::to_chars_result written =
        std::to_chars(std::begin(digits), std::end(digits), value, std::chars_format::fixed);
    if (written.ec != std::errc())
        return 0;
    const QString text = QString::fromLatin1(digits, written.ptr - digits);
    const qsizetype point = text.indexOf(QLatin1Char('.'));
    // A whole number such as 7 is written without a point, so the entire text is the whole part.
    const QString whole = point < 0 ? text : text.left(point);
    // Taking at most two digits is the truncation: 0.537 keeps "53".
    const QString fraction = point < 0 ? QString() : text.mid(point + 1, 2);
    // Padding to two digits keeps the scale: 7.5 gives "7" and "50", so 750, and 7 gives 700. The
    // sign stays with the whole part, so -0.5 becomes "-050" and -50. Text that is not a number,
    // as for infinity, gives 0.
    return (whole + fraction.leftJustified(2, QLatin1Char('0'))).toLongLong();
}
