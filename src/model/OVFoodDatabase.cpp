/*
 * Food databases are records of the object store, but only part of their state lives in the
 * record. The active flag sits in the user defaults and the language in a store setting, both
 * under keys built from the identifier, so the identifier has to stay fixed for as long as those
 * entries should be found. Lookups fetch the records by identifier or filter them by the flag, and
 * deletion clears the foods and both outside entries before the record itself goes.
 */
#include "model/OVFoodDatabase.h"

#include "model/OVFood.h"
#include "model/OVSettings.h"
#include "model/OVStoreStack.h"
#include "platform/foundation/StringTable.h"
#include "platform/foundation/UserDefaults.h"
#include "platform/store/FetchRequest.h"
#include "platform/store/ObjectContext.h"

namespace {

const QString identifierKey = QStringLiteral("identifier");

} // namespace

OVFoodDatabase* OVFoodDatabase::findFoodDatabaseWithId(qint64 identifier, store::ObjectContext* context)
{
    store::FetchRequest request(entityName);
    // The limit of 1 means that if two records shared an identifier, the one the store returns
    // first would win.
    request.predicate = store::Predicate::format(QStringLiteral("identifier = %d"), {identifier});
    request.fetchLimit = 1;
    const auto databases = context->execute(request);
    return databases && !databases->isEmpty() ? static_cast<OVFoodDatabase*>(databases->first()) : nullptr;
}

OVFoodDatabase* OVFoodDatabase::getCustomFoodDatabase()
{
    return findFoodDatabaseWithId(customFoodsIdentifier, OVStoreStack::shared().managedObjectContext());
}

QList<OVFoodDatabase*> OVFoodDatabase::getAvailableDatabasesInContext(store::ObjectContext* context)
{
    QList<OVFoodDatabase*> available;
    const auto databases = context->execute(store::FetchRequest(entityName));
    // A failed fetch is treated like an empty store, so callers get an empty list and cannot tell
    // the two apart.
    for (store::ManagedObject* record : databases.value_or(QList<store::ManagedObject*>())) {
        auto* database = static_cast<OVFoodDatabase*>(record);
        // Asking a database for its flag may write it, so listing the databases also settles the
        // flag of one seen for the first time.
        if (database->active())
            available.append(database);
    }
    return available;
}

void OVFoodDatabase::deleteFoodDatabase(OVFoodDatabase* database, store::ObjectContext* context)
{
    store::FetchRequest request(OVFood::entityName);
    request.predicate = store::Predicate::format(QStringLiteral("foodDatabase = %@"),
                                                 {QVariant::fromValue<store::ManagedObject*>(database)});
    const auto foods = context->execute(request);
    // Each food goes through deleteFood() rather than being deleted directly, because a food that
    // a consumed food uses must only be hidden.
    for (store::ManagedObject* food : foods.value_or(QList<store::ManagedObject*>()))
        OVFood::deleteFood(static_cast<OVFood*>(food), context);
    // Both keys are computed from the record's identifier, so they are used while the record still
    // exists. With the flag gone, a database that later gets the same identifier starts again from
    // isDefault().
    UserDefaults::standardUserDefaults().removeObjectForKey(database->activeKey());
    OVSettings::deleteForKey(database->languageKey(), context);
    context->deleteObject(database);
}

qint64 OVFoodDatabase::identifier() const
{
    return intValue(identifierKey);
}

QString OVFoodDatabase::databaseName() const
{
    return stringValue(QStringLiteral("databaseName"));
}

bool OVFoodDatabase::isDefault() const
{
    return identifier() >= 0 && identifier() <= 2;
}

bool OVFoodDatabase::active() const
{
    UserDefaults& defaults = UserDefaults::standardUserDefaults();
    // An invalid value means the flag was never stored, which differs from a stored false. On the
    // first call identifier 1 stores true and identifier 4 stores false; later calls return what
    // is stored, whatever isDefault() says.
    if (!defaults.objectForKey(activeKey()).isValid())
        defaults.setValue(activeKey(), isDefault());
    return defaults.boolForKey(activeKey());
}

void OVFoodDatabase::setActive(bool active)
{
    UserDefaults::standardUserDefaults().setValue(activeKey(), active);
}

QString OVFoodDatabase::name() const
{
    if (identifier() == customFoodsIdentifier)
        return StringTable::localizedString(QStringLiteral("CustomFoodsDB"));
    return databaseName();
}

QString OVFoodDatabase::language() const
{
    // The setting is read from the record's own context and holds a language code, which the
    // "LocalizationNames" table turns into a display name.
    const OVSettings* setting = OVSettings::rowForKey(languageKey(), context());
    const QString languageCode = setting ? setting->stringValue(QStringLiteral("stringValue")) : QString();
    if (languageCode.isEmpty())
        return {};
    return StringTable::localizedString(languageCode, QStringLiteral("LocalizationNames"));
}

bool OVFoodDatabase::allowsTranslation() const
{
    return identifier() == 1;
}

QString OVFoodDatabase::activeKey() const
{
    return activeKeyPrefix + QString::number(identifier());
}

QString OVFoodDatabase::languageKey() const
{
    return languageKeyPrefix + QString::number(identifier());
}
