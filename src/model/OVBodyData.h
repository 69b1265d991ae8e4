#pragma once

#include "model/OVSynchronizableManagedObject.h"

#include <QString>
#include <QStringList>

#include <optional>

namespace store {
class ObjectContext;
struct FetchRequest;
} // namespace store

class OVUser;

inline constexpr int BodyDataMorningSequenceNumber = 0;
inline constexpr int BodyDataEveningSequenceNumber = 1;

// A user's weight and body composition on one day, once in the morning and once in the evening. A weight of 0
// means that none was entered.
//
// Derived keys (value() and setValue()): bodyDataId.
class OVBodyData : public OVSynchronizableManagedObject
{
public:
    static inline const QString entityName = QStringLiteral("BodyData");

    // "fat", "water", "bones", "muscle", "leanMass".
    static const QStringList& componentKeys();

    // A new record of the user with a new UUID and nothing else set; not recorded in the change log.
    static OVBodyData* insertNewBodyDataIntoMOC(store::ObjectContext* context, OVUser* user);
    // The user's newest record with a weight (the evening entry before the morning one); null when there is none
    // or the fetch fails (logged).
    static OVBodyData* getLastEnteredBodyDataForUser(const OVUser* user, store::ObjectContext* context);
    // The user's record of the day key and sequence number; null when there is none or the fetch fails (logged).
    static OVBodyData* getBodyDataForUser(const OVUser* user, const QString& day, int sequenceNumber,
                                          store::ObjectContext* context);

    QString bodyDataId() const { return orvellaId(); }
    void setBodyDataId(const QString& id) { setOrvellaId(id); }
    // Kilograms; 0 when none was entered.
    float weight() const;
    void setWeight(float kilograms);
    // One of componentKeys(); nullopt when not entered.
    std::optional<float> component(const QString& key) const;
    void setComponent(const QString& key, std::optional<float> value);
    QString consumedOnDay() const;
    void setConsumedOnDay(const QString& day);
    int sequenceNumber() const;
    void setSequenceNumber(int sequenceNumber);
    OVUser* user() const;
    void setUser(OVUser* user);

protected:
    QVariant valueForUndefinedKey(const QString& key) const override;
    void setValueForUndefinedKey(const QString& key, const QVariant& value) override;

private:
    static OVBodyData* fetchOne(const store::FetchRequest& request, store::ObjectContext* context);
};
