#pragma once

#include "SyncStoreFixture.h"

#include "model/Change.h"

#include <QList>
#include <QVariantMap>

class OVActivityType;
class OVConsumedFood;
class OVFood;
class OVFoodPortion;
class OVMeal;
class OVUser;

// A store with user 1, the four default meals, a database food 100001 with its gram (code 1) and cup (code 2)
// portions and an activity type 3, all saved; changes are applied as a pull applies them, with logging off. The
// helpers are public for the tables of cases.
class ChangeEngineFixture : public SyncStoreFixture
{
public:
    using SyncStoreFixture::countOf;
    using SyncStoreFixture::m_context;

    void SetUp() override;

    static Change received(int type, int entityType, const QString& entityId, const QVariantMap& form = {},
                           const QVariantMap& properties = {});
    void apply(const QList<Change>& changes);

    OVConsumedFood* addConsumedFood(const QString& id, OVFood* food, OVFoodPortion* portion, OVMeal* meal);
    OVMeal* addCustomMeal(qint64 sequenceNumber);

    // The one record whose key holds the value; null when there is none or more than one.
    store::ManagedObject* findOne(const QString& entityName, const QString& key, const QVariant& value);
    template <typename Record> Record* find(const QString& entityName, const QString& key, const QVariant& value)
    {
        return static_cast<Record*>(findOne(entityName, key, value));
    }
    OVUser* user(qint64 id);
    OVMeal* meal(qint64 sequenceNumber);
    OVFood* food(qint64 foodCode);

    OVUser* m_user = nullptr;
    OVFood* m_food = nullptr;
    OVFoodPortion* m_gram = nullptr;
    OVFoodPortion* m_cup = nullptr;
    OVActivityType* m_type = nullptr;
};
