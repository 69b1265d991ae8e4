#pragma once

#include "platform/store/ManagedObject.h"
#include "platform/store/ObjectHandle.h"

#include <QList>
#include <QString>
#include <QVariant>

namespace store {
class ObjectContext;
class ObjectModel;
} // namespace store

class OVNutrientUserGoals;
class OVUser;

// A row of the nutrient catalogue: the name, unit and decimals of one nutrient key. Its transient display value is
// what the nutrient inspector shows; beside it the current user's daily goal and the share of it reached.
//
// Derived keys (value() and, for "dailyIntakeGoal", setValue()): consumedNutrientValuesKey,
// dailyIntakeGoalUserDefaultsKey, localizedName, localizedSimpleName, sequenceNumber, dailyIntakeGoal,
// dailyIntakeGoalFraction, dailyIntakeGoalFractionString. A change of displayValue or dailyIntakeGoal is
// announced as a change of both fraction keys too.
class OVNutrientDescription : public store::ManagedObject
{
public:
    static inline const QString entityName = QStringLiteral("NutrientDescription");
    static inline const QString namesTable = QStringLiteral("NutrientNames");

    // Declares "NutrientDescription" and "NutrientUserGoals" (the goals' user is declared with "User").
    static void addEntities(store::ObjectModel& model);

    // The row of the key in the context, or null (also when the fetch fails, which is logged). Asserts a key.
    static OVNutrientDescription* findNutrientDescriptionWithKey(const QString& nutrientKey,
                                                                 store::ObjectContext* context);

    // Every row of the context by display position (the order of the nutrient inspector); none when the fetch
    // fails, which is logged.
    static QList<OVNutrientDescription*> nutrientDescriptionsInDisplayOrder(store::ObjectContext* context);

    qint64 nutrientCode() const;
    QString nutrientDescription() const;
    QString tagName() const;
    QString unit() const;
    int decimals() const;
    QString nutrientValuesKey() const;

    float displayValue() const;
    void setDisplayValue(float value);
    // An image the main window shows beside the nutrient; any value the interface chooses.
    QVariant icon() const { return m_icon; }
    void setIcon(const QVariant& icon) { m_icon = icon; }

    // "consumedEnergy" for "energy".
    QString consumedNutrientValuesKey() const;
    // "OVDailyIntakeGoalForEnergy" for "energy"; asserts a key.
    QString dailyIntakeGoalUserDefaultsKey() const;
    // The key's text in the names table, its placeholder filled with the table's "indent" (localizedName),
    // with nothing (localizedSimpleName) or with the given text.
    QString localizedName() const;
    QString localizedSimpleName() const;
    QString getFormattedLocalizedName(const QString& indent) const;
    // The display position; 0 for a key without one.
    int sequenceNumber() const;

    // The current user's goal record for this nutrient, inserted into this row's context when the user has none
    // (2000 for the row at display position 1, else 0); null without a current user. Const because reading a
    // goal may have to make it: the record is part of the store, not of this row's value.
    OVNutrientUserGoals* userGoal() const;
    OVNutrientUserGoals* findGoalForUser(const OVUser* user) const;
    float dailyIntakeGoal() const;
    void setDailyIntakeGoal(float goal);
    // displayValue / dailyIntakeGoal x 100 in double precision; -1 without a positive goal.
    double dailyIntakeGoalFraction() const;
    // "~" without a fraction, else the fraction rounded down and a blank and a percent sign ("45 %").
    QString dailyIntakeGoalFractionString() const;

    // Validation never refuses: a null or negative amount becomes 0.
    static bool validateDisplayValue(QVariant& value);
    static bool validateDailyIntakeGoal(QVariant& value);

    // Called when the goal record's value changed: observers of the fraction text are told.
    void goalValueDidChange();

    void didChangeValueForKey(const QString& key) override;

protected:
    QVariant valueForUndefinedKey(const QString& key) const override;
    void setValueForUndefinedKey(const QString& key, const QVariant& value) override;

private:
    void announce(const QString& key);

    mutable store::ObjectHandle m_userGoal;
    QVariant m_icon;
};
