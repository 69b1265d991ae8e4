/*
 * Stores one goal and passes on each change of its value: for energy the change hook logs a user
 * update and posts a notification, and for any nutrient it then tells the catalogue row, whose
 * fraction text depends on the goal. The hook reads the key and the user, so both should be set
 * before the value.
 */
#include "model/OVNutrientUserGoals.h"

#include "model/Change.h"
#include "model/OVChangesManager.h"
#include "model/OVEntityTypeMapper.h"
#include "model/OVNutrientDescription.h"
#include "model/OVUser.h"
#include "model/Utils.h"
#include "platform/foundation/NotificationCenter.h"

namespace {

const QString goalValueKey = QStringLiteral("goalValue");

} // namespace

QString OVNutrientUserGoals::nutrientKey() const
{
    return stringValue(QStringLiteral("nutrientKey"));
}

void OVNutrientUserGoals::setNutrientKey(const QString& key)
{
    setValue(QStringLiteral("nutrientKey"), key);
}

double OVNutrientUserGoals::goalValue() const
{
    return doubleValue(goalValueKey);
}

void OVNutrientUserGoals::setGoalValue(double goal)
{
    setValue(goalValueKey, goal);
}

OVUser* OVNutrientUserGoals::user() const
{
    return object<OVUser>(QStringLiteral("user"));
}

void OVNutrientUserGoals::setUser(OVUser* user)
{
    setObject(QStringLiteral("user"), user);
}

OVNutrientDescription* OVNutrientUserGoals::nutrientDescription() const
{
    const QString key = nutrientKey();
    // The test for an empty key also keeps a null one from the lookup, which asserts on it. A
    // lookup without a result leaves the handle empty, so the next call searches again.
    if (!m_nutrientDescription.get() && context() && !key.isEmpty())
        m_nutrientDescription =
            store::ObjectHandle(OVNutrientDescription::findNutrientDescriptionWithKey(key, context()));
    return static_cast<OVNutrientDescription*>(m_nutrientDescription.get());
}

void OVNutrientUserGoals::didChangeValueForKey(const QString& key)
{
    store::ManagedObject::didChangeValueForKey(key);
    if (key != goalValueKey)
        return;
    if (nutrientKey() == QLatin1String("energy")) {
        logUserUpdate();
        // The goal is wrapped as a base class pointer, so receivers must take it out as
        // store::ManagedObject*.
        NotificationCenter::defaultCenter().postNotification(
            energyGoalChangedNotification, nullptr,
            {{QStringLiteral("goal"), QVariant::fromValue<store::ManagedObject*>(this)}});
    }
    if (OVNutrientDescription* row = nutrientDescription())
        row->goalValueDidChange();
}

void OVNutrientUserGoals::logUserUpdate()
{
    OVChangesManager* manager = OVChangesManager::forContext(context());
    OVUser* owner = user();
    // Without a change manager or an owner nothing is logged, but the notification still goes out.
    if (!manager || !owner)
        return;
    Change change(Change::Updated, Utils::getEntityIdString(owner->value(QStringLiteral("id"))),
                  OVEntityTypeMapper::sharedEntityTypeMapper().entityTypeForClass(OVUser::entityName));
    change.setRecord(owner);
    manager->logChange(std::move(change));
}
