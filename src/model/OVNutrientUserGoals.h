#pragma once

#include "platform/store/ManagedObject.h"
#include "platform/store/ObjectHandle.h"

#include <QString>

class OVNutrientDescription;
class OVUser;

// One user's daily goal for one nutrient, in the nutrient's unit. A change of the energy goal is recorded in the
// change log as an update of the user: the energy goal travels with the user's record. It is also announced by
// the notification energyGoalChangedNotification, whose user information holds the goal under "goal".
class OVNutrientUserGoals : public store::ManagedObject
{
public:
    static inline const QString entityName = QStringLiteral("NutrientUserGoals");
    static inline const QString energyGoalChangedNotification = QStringLiteral("OVEnergyGoalChangedNotification");

    QString nutrientKey() const;
    void setNutrientKey(const QString& key);
    double goalValue() const;
    void setGoalValue(double goal);
    OVUser* user() const;
    void setUser(OVUser* user);

    // The catalogue row of the goal's key in the goal's context, looked up once and kept; null when there is none.
    OVNutrientDescription* nutrientDescription() const;

    void didChangeValueForKey(const QString& key) override;

private:
    void logUserUpdate();

    mutable store::ObjectHandle m_nutrientDescription;
};
