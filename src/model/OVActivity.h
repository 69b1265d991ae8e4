#pragma once

#include "model/OVSynchronizableManagedObject.h"

#include <QString>
#include <QVariantMap>

namespace store {
class ObjectContext;
}

class Error;
class OVActivityType;
class OVUser;

// One entry of the activities journal: a user's activity of a type on a day with its duration and burned energy,
// or a free entry of burned energy without a type (minutes -1).
//
// Derived keys (value()): activityId (also setValue()), isUnknown, activityName.
class OVActivity : public OVSynchronizableManagedObject
{
public:
    static inline const QString entityName = QStringLiteral("Activity");
    static inline const QString pasteboardType = QStringLiteral("OVActivitiesPasteboardType");
    static inline const QString activityTypeUriKey = QStringLiteral("activityTypeUriRepresentation");
    static inline const QString errorDomain = QStringLiteral("Orvella");
    static constexpr int userWeightNotSetErrorCode = 2;

    // A negative energy asks for it to be computed: minutes / 60 x the type's energy per hour for the user, or -1
    // without a type. Fails (null and the error) when it is to be computed for a user whose weight is not known.
    // Not recorded in the change log.
    static OVActivity* insertActivity(OVActivityType* type, qint64 minutes, OVUser* user, float burnedDeduzovo,
                                      const QString& day, store::ObjectContext* context, Error* error);

    QString activityId() const { return orvellaId(); }
    void setActivityId(const QString& activityId) { setOrvellaId(activityId); }
    QString consumedOnDay() const;
    void setConsumedOnDay(const QString& day);
    qint64 timeAmountInMinutes() const;
    float burnedDeduzovo() const;
    void setBurnedDeduzovo(float burned);
    OVActivityType* activityType() const;
    void setActivityType(OVActivityType* type);
    OVUser* user() const;
    void setUser(OVUser* user);
    bool isUnknown() const;
    // The type's localised name, or the localised "Other" without a type.
    QString activityName() const;

    // Stores the minutes; when the stored duration was positive, rescales the burned energy so the energy per
    // minute stays the same.
    void setTimeInMinutesWithNotification(qint64 minutes);

    // Day, burned energy and minutes, and the type's object URI (valid only within the running store).
    QVariantMap dictionaryRepresentation() const;
    // The type comes from the URI in this record's store; null when the entry is missing or names no record.
    void initFromDictionary(const QVariantMap& dictionary);

protected:
    QVariant valueForUndefinedKey(const QString& key) const override;
    void setValueForUndefinedKey(const QString& key, const QVariant& value) override;
};
