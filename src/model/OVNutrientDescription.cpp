/*
 * Works out what a screen shows for one nutrient from the row's stored attributes, the position
 * table and the current user's goal record. Goal reads, those of the two fractions included, pass
 * through userGoal(), which may insert a record, so a read can change the store. Writes to the
 * display value or the goal through their setters are clamped first and then reach
 * didChangeValueForKey(), which passes the change on to the fraction keys. Access by key name ends
 * in the same methods through the undefined-key hooks.
 */
#include "model/OVNutrientDescription.h"

#include "model/OVNutrientKeys.h"
#include "model/OVNutrientSequenceNumbers.h"
#include "model/OVNutrientUserGoals.h"
#include "model/OVUser.h"
#include "model/OVUserManager.h"
#include "platform/foundation/AssertionFailure.h"
#include "platform/foundation/Error.h"
#include "platform/foundation/Format.h"
#include "platform/foundation/Log.h"
#include "platform/foundation/StringTable.h"
#include "platform/store/FetchRequest.h"
#include "platform/store/ObjectContext.h"
#include "platform/store/ObjectModel.h"

#include <algorithm>
#include <cmath>

using store::AttributeType;

namespace {

const QString displayValueKey = QStringLiteral("displayValue");
const QString dailyIntakeGoalKey = QStringLiteral("dailyIntakeGoal");
const QString fractionKey = QStringLiteral("dailyIntakeGoalFraction");
const QString fractionStringKey = QStringLiteral("dailyIntakeGoalFractionString");
// Marks a missing fraction. A real one cannot take this value as long as the amount went through
// validateAmount(), since a non-negative amount over a positive goal is not below 0.
constexpr double noFraction = -1;
constexpr double firstNutrientGoal = 2000;

bool validateAmount(QVariant& value)
{
    if (value.isNull() || value.toDouble() < 0)
        value = 0.0;
    return true;
}

} // namespace

void OVNutrientDescription::addEntities(store::ObjectModel& model)
{
    // nutrientValuesKey is indexed because findNutrientDescriptionWithKey() searches by it.
    // displayValue is not saved with the row, yet it is declared here so that it takes the normal
    // setValue() path.
    model.addEntity(entityName, [] { return std::make_unique<OVNutrientDescription>(); })
        .addAttribute({.name = "nutrientCode", .type = AttributeType::Integer32})
        .addAttribute({.name = "nutrientDescription", .type = AttributeType::String})
        .addAttribute({.name = "tagName", .type = AttributeType::String})
        .addAttribute({.name = "unit", .type = AttributeType::String})
        .addAttribute({.name = "decimals", .type = AttributeType::Integer16})
        .addAttribute({.name = "nutrientValuesKey", .type = AttributeType::String, .indexed = true})
        .addAttribute({.name = displayValueKey, .type = AttributeType::Float, .defaultValue = 0.0f, .transient = true});
    model.addEntity(OVNutrientUserGoals::entityName, [] { return std::make_unique<OVNutrientUserGoals>(); })
        .addAttribute({.name = "nutrientKey", .type = AttributeType::String, .indexed = true})
        .addAttribute({.name = "goalValue", .type = AttributeType::Double})
        .addRelationship({.name = "user",
                          .destinationEntityName = OVUser::entityName,
                          .inverseName = "goals",
                          .deleteRule = store::DeleteRule::Nullify,
                          .indexed = true});
}

OVNutrientDescription* OVNutrientDescription::findNutrientDescriptionWithKey(const QString& nutrientKey,
                                                                             store::ObjectContext* context)
{
    OV_ASSERT(!nutrientKey.isNull(), QStringLiteral("nutrientKey != nil"));
    store::FetchRequest request(entityName);
    request.predicate = store::Predicate::format(QStringLiteral("nutrientValuesKey = %@"), {nutrientKey});
    request.fetchLimit = 1;
    Error error;
    const auto rows = context->execute(request, &error);
    // A failed fetch gives no list, while one that matches nothing gives an empty list; both end
    // as null for the caller, but just the failure is logged.
    if (!rows) {
        Log::warning(lcModel, QStringLiteral("Could not fetch the nutrient description: %1").arg(error.description()));
        return nullptr;
    }
    return rows->isEmpty() ? nullptr : static_cast<OVNutrientDescription*>(rows->first());
}

QList<OVNutrientDescription*> OVNutrientDescription::nutrientDescriptionsInDisplayOrder(store::ObjectContext* context)
{
    Error error;
    const auto rows = context->execute(store::FetchRequest(entityName), &error);
    if (!rows) {
        Log::warning(lcModel, QStringLiteral("Could not fetch the nutrient descriptions: %1").arg(error.description()));
        return {};
    }
    QList<OVNutrientDescription*> descriptions = store::recordsAs<OVNutrientDescription>(*rows);
    // Stable, because keys without a position share 0: such rows come before position 1 and keep
    // the order of the fetch among themselves.
    std::stable_sort(descriptions.begin(), descriptions.end(),
                     [](const OVNutrientDescription* left, const OVNutrientDescription* right) {
                         return left->sequenceNumber() < right->sequenceNumber();
                     });
    return descriptions;
}

qint64 OVNutrientDescription::nutrientCode() const
{
    return intValue(QStringLiteral("nutrientCode"));
}

QString OVNutrientDescription::nutrientDescription() const
{
    return stringValue(QStringLiteral("nutrientDescription"));
}

QString OVNutrientDescription::tagName() const
{
    return stringValue(QStringLiteral("tagName"));
}

QString OVNutrientDescription::unit() const
{
    return stringValue(QStringLiteral("unit"));
}

int OVNutrientDescription::decimals() const
{
    return static_cast<int>(intValue(QStringLiteral("decimals")));
}

QString OVNutrientDescription::nutrientValuesKey() const
{
    return stringValue(QStringLiteral("nutrientValuesKey"));
}

float OVNutrientDescription::displayValue() const
{
    return floatValue(displayValueKey);
}

void OVNutrientDescription::setDisplayValue(float value)
{
    QVariant validated(value);
    validateDisplayValue(validated);
    setValue(displayValueKey, validated);
}

QString OVNutrientDescription::consumedNutrientValuesKey() const
{
    return OVNutrientKeys::consumedKey(nutrientValuesKey());
}

QString OVNutrientDescription::dailyIntakeGoalUserDefaultsKey() const
{
    const QString key = nutrientValuesKey();
    // An empty key would yield the bare prefix, the same name for any row without a key.
    OV_ASSERT(!key.isEmpty(), QStringLiteral("nutrientValuesKey must not be empty"));
    return OVNutrientKeys::dailyIntakeGoalKey(key);
}

QString OVNutrientDescription::localizedName() const
{
    return getFormattedLocalizedName(StringTable::localizedString(QStringLiteral("indent"), namesTable));
}

QString OVNutrientDescription::localizedSimpleName() const
{
    return getFormattedLocalizedName(QStringLiteral(""));
}

QString OVNutrientDescription::getFormattedLocalizedName(const QString& indent) const
{
    // The table's text is itself the format, so each translation decides where the indent goes.
    return Format::string(StringTable::localizedString(nutrientValuesKey(), namesTable), {indent});
}

int OVNutrientDescription::sequenceNumber() const
{
    return OVNutrientSequenceNumbers::sequenceNumberForKey(nutrientValuesKey());
}

OVNutrientUserGoals* OVNutrientDescription::userGoal() const
{
    OVUser* currentUser = OVUserManager::sharedUserManager().currentUser();
    auto* cached = static_cast<OVNutrientUserGoals*>(m_userGoal.get());
    // The kept goal counts only while its owner is still the current user; after a switch of user
    // the handle is dropped and the search starts again.
    if (cached && currentUser && cached->user() == currentUser)
        return cached;
    m_userGoal = store::ObjectHandle();
    if (!currentUser)
        return nullptr;
    OVNutrientUserGoals* goal = findGoalForUser(currentUser);
    if (!goal) {
        goal = static_cast<OVNutrientUserGoals*>(context()->insertObject(OVNutrientUserGoals::entityName));
        // Key and user come before the value, since setGoalValue() sets off
        // OVNutrientUserGoals::didChangeValueForKey(), which needs the key to recognise energy and
        // the user to log the update. An observer that reads the goal at that moment has to find
        // this record through the user's goals, as the handle is still empty; without the user
        // set, it would insert a second one.
        goal->setNutrientKey(nutrientValuesKey());
        goal->setUser(currentUser);
        goal->setGoalValue(sequenceNumber() == 1 ? firstNutrientGoal : 0);
    }
    m_userGoal = store::ObjectHandle(goal);
    return goal;
}

OVNutrientUserGoals* OVNutrientDescription::findGoalForUser(const OVUser* user) const
{
    if (!user)
        return nullptr;
    const QString key = nutrientValuesKey();
    for (OVNutrientUserGoals* goal : user->goals()) {
        if (goal->nutrientKey() == key)
            return goal;
    }
    return nullptr;
}

float OVNutrientDescription::dailyIntakeGoal() const
{
    OVNutrientUserGoals* goal = userGoal();
    return goal ? static_cast<float>(goal->goalValue()) : 0.0f;
}

void OVNutrientDescription::setDailyIntakeGoal(float goal)
{
    OVNutrientUserGoals* record = userGoal();
    if (!record)
        return;
    QVariant validated(goal);
    validateDailyIntakeGoal(validated);
    // This pair announces the row's derived key; the record announces its own goalValue
    // separately. The closing call also makes didChangeValueForKey() announce both fraction keys,
    // so it must come after the record holds the new value.
    willChangeValueForKey(dailyIntakeGoalKey);
    record->setGoalValue(validated.toDouble());
    didChangeValueForKey(dailyIntakeGoalKey);
}

double OVNutrientDescription::dailyIntakeGoalFraction() const
{
    const double goal = dailyIntakeGoal();
    // Rules out a division by zero, the normal case for a goal that userGoal() created as 0.
    if (goal <= 0)
        return noFraction;
    // 900 of 2000 gives 45.0. The result is not capped, so 3000 of 2000 gives 150.0.
    return static_cast<double>(displayValue()) / goal * 100.0;
}

QString OVNutrientDescription::dailyIntakeGoalFractionString() const
{
    const double fraction = dailyIntakeGoalFraction();
    if (fraction == noFraction)
        return QStringLiteral("~");
    // Rounding down keeps the text from showing a goal as reached too early: 1999 of 2000 is 99.95
    // and reads "99 %".
    return Format::string(QStringLiteral("%d %%"), {static_cast<qint64>(std::floor(fraction))});
}

bool OVNutrientDescription::validateDisplayValue(QVariant& value)
{
    return validateAmount(value);
}

bool OVNutrientDescription::validateDailyIntakeGoal(QVariant& value)
{
    return validateAmount(value);
}

void OVNutrientDescription::goalValueDidChange()
{
    // Called from the goal record, so a goal changed there directly, and not through
    // setDailyIntakeGoal(), still refreshes the text.
    announce(fractionStringKey);
}

void OVNutrientDescription::didChangeValueForKey(const QString& key)
{
    store::ManagedObject::didChangeValueForKey(key);
    // announce() comes back into this method with a fraction key, which fails this test, so the
    // recursion ends after one step. A fraction key added to the condition would make it endless.
    if (key == displayValueKey || key == dailyIntakeGoalKey) {
        announce(fractionKey);
        announce(fractionStringKey);
    }
}

QVariant OVNutrientDescription::valueForUndefinedKey(const QString& key) const
{
    // None of the names below is declared as an attribute in addEntities(), so they are answered
    // here. The last three go through userGoal() and may therefore insert a goal record.
    if (key == QLatin1String("consumedNutrientValuesKey"))
        return consumedNutrientValuesKey();
    if (key == QLatin1String("dailyIntakeGoalUserDefaultsKey"))
        return dailyIntakeGoalUserDefaultsKey();
    if (key == QLatin1String("localizedName"))
        return localizedName();
    if (key == QLatin1String("localizedSimpleName"))
        return localizedSimpleName();
    if (key == QLatin1String("sequenceNumber"))
        return sequenceNumber();
    if (key == dailyIntakeGoalKey)
        return dailyIntakeGoal();
    if (key == fractionKey)
        return dailyIntakeGoalFraction();
    if (key == fractionStringKey)
        return dailyIntakeGoalFractionString();
    return store::ManagedObject::valueForUndefinedKey(key);
}

void OVNutrientDescription::setValueForUndefinedKey(const QString& key, const QVariant& value)
{
    // The one derived key that can be written; a value that does not convert to a number sets the
    // goal to 0.
    if (key == dailyIntakeGoalKey)
        setDailyIntakeGoal(value.toFloat());
    else
        store::ManagedObject::setValueForUndefinedKey(key, value);
}

void OVNutrientDescription::announce(const QString& key)
{
    willChangeValueForKey(key);
    didChangeValueForKey(key);
}
