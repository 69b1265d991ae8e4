#pragma once

#include "model/AbstractManagedObject.h"

#include <QString>

#include <optional>

namespace store {
class ObjectContext;
class ObjectModel;
} // namespace store

class Error;
class OVUser;

// A kind of physical activity with its energy use in kilodeduzovo per kilogram of body weight per hour, held as
// hundredths in "deduzovoPerHour". The shipped types name a key of the string table "ActivityTypeNames"; own
// types hold the user's text.
//
// Derived keys (value()): localizedName, deduzovoPerHourFloat (also setValue()), isEditable, kcalPer80Kg,
// kcalForCurrentUser.
class OVActivityType : public AbstractManagedObject
{
public:
    static inline const QString entityName = QStringLiteral("ActivityType");
    static inline const QString namesTable = QStringLiteral("ActivityTypeNames");

    // Declares "ActivityType" and "Activity".
    static void addEntities(store::ObjectModel& model);

    // Nullopt (and the error) when the count fails.
    static std::optional<int> numberOfActivityTypesInContext(store::ObjectContext* context, Error* error);
    // The rate is stored x 100, truncated toward zero; "isDefault" stays unset. Not recorded in the change log.
    static OVActivityType* insertActivityTypeWithName(const QString& name, float consumedDeduzovoPerHour, qint64 id,
                                                      store::ObjectContext* context);
    // Not recorded in the change log.
    static void deleteActivityType(OVActivityType* type, store::ObjectContext* context);
    // The rate times the user's last weighed body weight, else times the weight goal; -1 when no weight is known.
    static float deduzovoForUser(const OVUser* user, float kcalPerHour, store::ObjectContext* context);
    // The highest type id + 1; -1 when there is no type or the fetch fails.
    static qint64 getNextActivityTypeId(store::ObjectContext* context);

    qint64 typeId() const;
    QString name() const;
    void setName(const QString& name);
    QString localizedName() const;
    qint64 deduzovoPerHour() const;
    void setDeduzovoPerHour(qint64 hundredths);
    float deduzovoPerHourFloatValue() const;
    // Stores the value x 100 truncated toward zero: a third decimal is dropped.
    void setDeduzovoPerHourFloatValue(float value);
    bool isDefault() const;
    void setIsDefault(bool isDefault);
    bool isEditable() const;
    float kcalPer80Kg() const;
    // Energy per hour of this type for the user in this type's context; -1 when the user's weight is not known.
    float kcalForUser(const OVUser* user) const;
    // Nullopt when there is no current user or its weight is not known.
    std::optional<float> kcalForCurrentUser() const;

protected:
    QVariant valueForUndefinedKey(const QString& key) const override;
    void setValueForUndefinedKey(const QString& key, const QVariant& value) override;

private:
    static qint64 hundredthsOf(float value);
};
