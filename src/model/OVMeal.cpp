/*
 * Declares the stored entities for meals, consumed foods and body data, and creates, deletes and
 * reads meal records. A meal's name, hours and number are attributes of its record, but its colour
 * lives in the user defaults under a key built from the number, so saving the context does not
 * cover it. Custom meals are reported to the changes manager when inserted and deleted, while the
 * default meals are inserted without such a call. The number also selects the icon name and the
 * default colour, so changing it changes all of these.
 */
#include "model/OVMeal.h"

#include "model/EntityIdUtil.h"
#include "model/OVBodyData.h"
#include "model/OVChangesManager.h"
#include "model/OVConsumedFood.h"
#include "model/OVFood.h"
#include "model/OVFoodPortion.h"
#include "model/OVUser.h"
#include "model/Utils.h"
#include "platform/foundation/Error.h"
#include "platform/foundation/Log.h"
#include "platform/foundation/StringTable.h"
#include "platform/foundation/UserDefaults.h"
#include "platform/store/FetchRequest.h"
#include "platform/store/ObjectContext.h"
#include "platform/store/ObjectModel.h"

#include <QVariantList>

using store::AttributeType;
using store::DeleteRule;

namespace {

const QString sequenceNumberKey = QStringLiteral("sequenceNumber");
const QString nameKey = QStringLiteral("name");
const QString startHourKey = QStringLiteral("startHour");
const QString endHourKey = QStringLiteral("endHour");
const QString isCustomKey = QStringLiteral("isCustom");

// The archived form of a colour: a list of red, green, blue and alpha.
QVariantList archived(const OVMeal::Color& color)
{
    return {color.red, color.green, color.blue, color.alpha};
}

// Reverses archived() and refuses whatever does not have its shape, so that color() can treat a
// malformed entry like an absent one and go on to the default colour. A list of three numbers, or
// one holding 1.5, gives nothing.
std::optional<OVMeal::Color> unarchived(const QVariant& data)
{
    if (!data.canConvert<QVariantList>())
        return std::nullopt;
    const QVariantList components = data.toList();
    if (components.size() != 4)
        return std::nullopt;
    float values[4];
    for (int index = 0; index < 4; ++index) {
        bool ok = false;
        // The ok flag is needed because toFloat() answers 0 for a text that is no number, and 0 is
        // a valid component.
        values[index] = components.at(index).toFloat(&ok);
        if (!ok || values[index] < 0 || values[index] > 1)
            return std::nullopt;
    }
    return OVMeal::Color{values[0], values[1], values[2], values[3]};
}

void addConsumedFood(store::ObjectModel& model, store::EntityDescription::RecordFactory factory)
{
    // An empty factory is replaced here, so the entity is registered with a usable one in either
    // case.
    if (!factory)
        factory = [] { return std::make_unique<OVConsumedFood>(); };
    model.addEntity(OVConsumedFood::entityName, std::move(factory))
        .addAttribute(
            {.name = OVSynchronizableManagedObject::orvellaIdKey, .type = AttributeType::String, .indexed = true})
        .addAttribute({.name = "consumedOnDay", .type = AttributeType::String, .indexed = true})
        .addAttribute({.name = "consumedAmount", .type = AttributeType::Float, .defaultValue = 0.0f})
        .addAttribute({.name = "sequenceNumber", .type = AttributeType::Integer32})
        .addAttribute({.name = "consumedAtTime", .type = AttributeType::String})
        .addRelationship({.name = "food",
                          .destinationEntityName = OVFood::entityName,
                          .deleteRule = DeleteRule::Nullify,
                          .indexed = true})
        .addRelationship({.name = "selectedFoodPortion",
                          .destinationEntityName = OVFoodPortion::entityName,
                          .deleteRule = DeleteRule::Nullify,
                          .indexed = true})
        .addRelationship({.name = "meal",
                          .destinationEntityName = OVMeal::entityName,
                          .deleteRule = DeleteRule::Nullify,
                          .indexed = true})
        .addRelationship({.name = "user",
                          .destinationEntityName = OVUser::entityName,
                          .deleteRule = DeleteRule::Nullify,
                          .indexed = true});
}

void addBodyData(store::ObjectModel& model)
{
    // The reference is kept so that the component attributes can be added to the same entity in a
    // loop, one for each key that OVBodyData lists. A new component key therefore changes the
    // stored model.
    store::EntityDescription& bodyData =
        model.addEntity(OVBodyData::entityName, [] { return std::make_unique<OVBodyData>(); })
            .addAttribute(
                {.name = OVSynchronizableManagedObject::orvellaIdKey, .type = AttributeType::String, .indexed = true})
            .addAttribute({.name = "weight", .type = AttributeType::Float, .defaultValue = 0.0f});
    // Components are declared without the default of 0 that weight gets.
    for (const QString& component : OVBodyData::componentKeys())
        bodyData.addAttribute({.name = component, .type = AttributeType::Float});
    bodyData.addAttribute({.name = "consumedOnDay", .type = AttributeType::String, .indexed = true})
        .addAttribute({.name = "sequenceNumber", .type = AttributeType::Integer32})
        .addRelationship({.name = "user",
                          .destinationEntityName = OVUser::entityName,
                          .deleteRule = DeleteRule::Nullify,
                          .indexed = true});
}

} // namespace

void OVMeal::addEntities(store::ObjectModel& model, store::EntityDescription::RecordFactory consumedFoodFactory)
{
    // The factory makes OVMeal objects, which is what the unchecked casts after insertObject() in
    // this class rely on.
    model.addEntity(entityName, [] { return std::make_unique<OVMeal>(); })
        .addAttribute({.name = sequenceNumberKey, .type = AttributeType::Integer32, .indexed = true})
        .addAttribute({.name = nameKey, .type = AttributeType::String})
        .addAttribute({.name = startHourKey, .type = AttributeType::String})
        .addAttribute({.name = endHourKey, .type = AttributeType::String})
        .addAttribute({.name = isCustomKey, .type = AttributeType::Boolean});
    addConsumedFood(model, std::move(consumedFoodFactory));
    addBodyData(model);
}

OVMeal* OVMeal::insertCustomMealIntoMOC(store::ObjectContext* context)
{
    // Numbered before the insert, so that the new meal cannot take part in its own number.
    const qint64 sequenceNumber = EntityIdUtil::getNextMealSequenceNumber(context) + 1;
    // If the helper answered 7, this meal gets number 8.
    auto* meal = static_cast<OVMeal*>(context->insertObject(entityName));
    // Primitive values: the insertion below is the one change the log needs.
    meal->setPrimitiveValue(isCustomKey, true);
    // Placeholder hours that give the meal a complete time range until the user's own are set.
    meal->setPrimitiveValue(startHourKey, QStringLiteral("10:00"));
    meal->setPrimitiveValue(endHourKey, QStringLiteral("12:00"));
    meal->setPrimitiveValue(sequenceNumberKey, sequenceNumber);
    // Logged after the attributes are set, with the number as the entity id. Without a manager for
    // the context the meal is still inserted, only unrecorded.
    if (OVChangesManager* manager = OVChangesManager::forContext(context))
        manager->logInsertedChange(Utils::getEntityIdString(sequenceNumber), entityName, meal);
    return meal;
}

OVMeal* OVMeal::addMealWithName(const QString& name, qint64 sequenceNumber, store::ObjectContext* context)
{
    // Goes through the ordinary setters and makes no call to the changes manager itself, unlike
    // the insertion of a custom meal.
    auto* meal = static_cast<OVMeal*>(context->insertObject(entityName));
    meal->setName(name);
    meal->setSequenceNumber(sequenceNumber);
    return meal;
}

void OVMeal::insertDefaultMeals(store::ObjectContext* context)
{
    const QStringList names{QStringLiteral("Breakfast"), QStringLiteral("Lunch"), QStringLiteral("Dinner"),
                            QStringLiteral("Snacks")};
    // The position decides the number: "Breakfast" at index 0 becomes meal 1 and "Snacks" at index
    // 3 becomes meal 4. The order must match defaultColorsArray(). Existing meals are not looked
    // for, so a second call adds four more with the same numbers.
    for (qsizetype index = 0; index < names.size(); ++index)
        addMealWithName(names[index], index + 1, context);
}

void OVMeal::deletedCustomMeal(OVMeal* meal, store::ObjectContext* context)
{
    // The number is read and logged while the meal is still a live record; the deletion has to
    // come after it.
    if (OVChangesManager* manager = OVChangesManager::forContext(context))
        manager->logDeletedChange(meal->value(sequenceNumberKey), entityName);
    context->deleteObject(meal);
}

qint64 OVMeal::getMaxSequenceNumber(store::ObjectContext* context)
{
    store::FetchRequest request(entityName);
    // Leaves out meals without a number, so an empty result means that no meal is numbered.
    request.predicate = store::Predicate::format(QStringLiteral("sequenceNumber != nil"));
    // Sorted from the highest number down, so the single record fetched is the maximum: of 1, 2, 4
    // and 7 only the meal numbered 7 is loaded.
    request.sortDescriptors = {store::SortDescriptor{sequenceNumberKey, false}};
    request.fetchLimit = 1;
    Error error;
    const auto meals = context->execute(request, &error);
    if (!meals) {
        Log::warning(lcModel, QStringLiteral("Could not fetch the highest meal number: %1").arg(error.description()));
        // Differs from the -1 for no numbered meal, so callers must check for negative answers
        // before they count on from the result.
        return -2;
    }
    return meals->isEmpty() ? -1 : meals->first()->intValue(sequenceNumberKey);
}

const QList<OVMeal::Color>& OVMeal::defaultColorsArray()
{
    // Position i holds the colour of meal i + 1. The divisor is a float on purpose: 190 / 255.0f
    // is about 0.745, whereas an integer division would give 0.
    static const QList<Color> colors{
        {0.984f, 0.792f, 0.521f, 1},
        {190 / 255.0f, 1, 87 / 255.0f, 1},
        {180 / 255.0f, 110 / 255.0f, 1, 1},
        {211 / 255.0f, 211 / 255.0f, 211 / 255.0f, 1},
    };
    return colors;
}

qint64 OVMeal::sequenceNumber() const
{
    return intValue(sequenceNumberKey);
}

// The icon name and the colour key are derived from this number on each call, so a renumbered meal
// no longer finds a colour stored under its old number.
void OVMeal::setSequenceNumber(qint64 sequenceNumber)
{
    setValue(sequenceNumberKey, sequenceNumber);
}

QString OVMeal::name() const
{
    return stringValue(nameKey);
}

void OVMeal::setName(const QString& name)
{
    setValue(nameKey, name);
}

QString OVMeal::startHour() const
{
    return stringValue(startHourKey);
}

void OVMeal::setStartHour(const QString& hour)
{
    setValue(startHourKey, hour);
}

QString OVMeal::endHour() const
{
    return stringValue(endHourKey);
}

void OVMeal::setEndHour(const QString& hour)
{
    setValue(endHourKey, hour);
}

bool OVMeal::isCustom() const
{
    return boolValue(isCustomKey);
}

void OVMeal::setIsCustom(bool isCustom)
{
    setValue(isCustomKey, isCustom);
}

// Looked up on each call, so the stored name stays the same text whatever the language.
QString OVMeal::localizedName() const
{
    return StringTable::localizedString(name());
}

QString OVMeal::descriptionName() const
{
    // One arg() call with three texts replaces the markers in a single pass, so a "%1" typed into
    // a meal name stays as it is. A meal can read "(10:00-12:00) Brunch".
    return QStringLiteral("(%1-%2) %3").arg(startHour(), endHour(), localizedName());
}

QString OVMeal::iconName() const
{
    return QStringLiteral("meal-icon-%1").arg(sequenceNumber());
}

QString OVMeal::colorDefaultsKey() const
{
    return colorDefaultsPrefix + QLatin1Char('_') + QString::number(sequenceNumber());
}

std::optional<OVMeal::Color> OVMeal::color() const
{
    if (const std::optional<Color> stored =
            unarchived(UserDefaults::standardUserDefaults().objectForKey(colorDefaultsKey())))
        return stored;
    // Only numbers with an entry in the default list get a fallback: meal 4 takes index 3, while
    // meal 5 has no colour until one is set. The lower bound keeps 0 and negative numbers from
    // indexing before the list.
    const qint64 number = sequenceNumber();
    if (number >= 1 && number <= defaultColorsArray().size())
        return defaultColorsArray().at(number - 1);
    return std::nullopt;
}

// Takes effect in the user defaults at once, apart from any save of the context. Components must
// lie between 0 and 1, because color() ignores a stored list that holds anything else.
void OVMeal::setColor(const Color& color)
{
    UserDefaults::standardUserDefaults().setValue(colorDefaultsKey(), archived(color));
}

// Lets the derived texts be read by key like attributes. A further derived key needs its own
// branch here, and keys not matched go on to the base class.
QVariant OVMeal::valueForUndefinedKey(const QString& key) const
{
    if (key == QLatin1String("localizedName"))
        return localizedName();
    if (key == QLatin1String("descriptionName"))
        return descriptionName();
    if (key == QLatin1String("iconName"))
        return iconName();
    if (key == QLatin1String("colorDefaultsKey"))
        return colorDefaultsKey();
    return AbstractManagedObject::valueForUndefinedKey(key);
}
