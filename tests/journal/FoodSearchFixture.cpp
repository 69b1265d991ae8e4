/*
 * Gives each test a store of its own in a temporary folder and takes it down afterwards. SetUp()
 * points the user defaults into that folder, shares the stack, saves three databases and only then
 * installs the change manager; addFood() and save() fill the store from there without logging.
 * TearDown() goes the opposite way, because the change manager works on the context of the stack.
 */
#include "FoodSearchFixture.h"

#include "model/OVFood.h"
#include "model/OVFoodDatabase.h"
#include "model/OVSettings.h"
#include "platform/foundation/UserDefaults.h"
#include "platform/store/ObjectContext.h"

namespace {

// The parameter type turns a subclass pointer into the base pointer first, so the variant holds a
// store::ManagedObject* for a database, a description or a food alike.
QVariant record(store::ManagedObject* object)
{
    return QVariant::fromValue(object);
}

} // namespace

void FoodSearchFixture::SetUp()
{
    ASSERT_TRUE(m_root.isValid());
    UserDefaults::setStandardUserDefaultsFile(m_root.filePath("defaults.conf"));
    m_stack = std::make_unique<OVStoreStack>(OVStoreStack::Configuration{.applicationSupportRoot = m_root.path()});
    OVStoreStack::setShared(m_stack.get());
    m_context = m_stack->managedObjectContext();
    OVSettings::putInt(OVChangesManager::appIsInSyncKey, 1, m_context);
    m_ownFoods = addDatabase(0, "own");
    m_usFoods = addDatabase(1, "US");
    m_swissFoods = addDatabase(3, "Swiss");
    // m_changes is still null here, so this first save skips both logging calls.
    save();
    m_changes = std::make_unique<OVChangesManager>(m_context, m_stack->applicationSupportFolder());
    m_previousChanges = OVChangesManager::install(m_changes.get());
}

void FoodSearchFixture::TearDown()
{
    // The previous manager goes back in before ours is destroyed, so the installed pointer never
    // refers to a deleted object.
    OVChangesManager::install(m_previousChanges);
    m_changes.reset();
    OVStoreStack::setShared(nullptr);
    m_stack.reset();
}

OVFoodDatabase* FoodSearchFixture::addDatabase(qint64 identifier, const QString& name)
{
    store::ManagedObject* database = m_context->insertObject(OVFoodDatabase::entityName);
    database->setPrimitiveValue("identifier", identifier);
    database->setPrimitiveValue("databaseName", name);
    return static_cast<OVFoodDatabase*>(database);
}

// Built from primitive values, so that making the foods leaves nothing in the change log.
OVFood* FoodSearchFixture::addFood(OVFoodDatabase* database, const QString& mainName,
                                   const QStringList& additionalNames, qint64 referenceCount)
{
    auto* food = static_cast<OVFood*>(m_context->insertObject(OVFood::entityName));
    food->setPrimitiveValue("foodCode", m_nextFoodCode++);
    food->setPrimitiveValue("referenceCount", referenceCount);
    food->setPrimitiveValue("foodDatabase", record(database));
    store::ManagedObject* main = m_context->insertObject("MainFoodDescription");
    main->setPrimitiveValue("mainFoodDescription", mainName);
    food->setPrimitiveValue("mainFoodDescription", record(main));
    // The order of the list is kept as sequence numbers from 1: the first additional name gets 1,
    // the second 2.
    for (qsizetype index = 0; index < additionalNames.size(); ++index) {
        store::ManagedObject* line = m_context->insertObject("AdditionalFoodDescription");
        line->setPrimitiveValue("additionalFoodDescription", additionalNames.at(index));
        line->setPrimitiveValue("sequenceNumber", index + 1);
        line->setPrimitiveValue("food", record(food));
    }
    return food;
}

// Saving gives the new foods their default portions: that is kept out of the change log too.
void FoodSearchFixture::save()
{
    if (m_changes)
        m_changes->disableLogging();
    Error error;
    const bool saved = m_context->save(&error);
    // Logging comes back on before the assertion, which leaves the method when the save failed.
    if (m_changes)
        m_changes->enableLogging();
    ASSERT_TRUE(saved) << error.description().toStdString();
}

QStringList FoodSearchFixture::mainNames(const QList<OVFood*>& foods)
{
    QStringList names;
    for (const OVFood* food : foods)
        names.append(food->mainDescription());
    return names;
}
