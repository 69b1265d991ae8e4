/*
 * Builds the stack, change log and user manager over one temporary folder and takes them down
 * after each test. open() makes them in order of dependence and installs each as the shared one,
 * and close() undoes this in reverse. restart() saves and then runs both, so data survives through
 * the folder while object pointers from the old context do not.
 */
#include "UserStoreFixture.h"

#include "model/OVNutrientCatalogue.h"
#include "model/OVNutrientUserGoals.h"
#include "model/OVSettings.h"
#include "model/OVUser.h"
#include "platform/foundation/UserDefaults.h"
#include "platform/store/ObjectContext.h"

void UserStoreFixture::SetUp()
{
    ASSERT_TRUE(m_root.isValid());
    UserDefaults::setStandardUserDefaultsFile(m_root.filePath("defaults.conf"));
    open();
    // Kept in the store and saved below with the catalogue, so both outlast restart(), which does
    // not repeat this step.
    OVSettings::putInt(OVChangesManager::appIsInSyncKey, 1, m_context);
    OVNutrientCatalogue::insertNutrientDescriptions(m_context);
    save();
}

void UserStoreFixture::TearDown()
{
    close();
}

OVUser* UserStoreFixture::insertBareUser(qint64 userId)
{
    store::ManagedObject* user = m_context->insertObject(OVUser::entityName);
    user->setPrimitiveValue("id", userId);
    return static_cast<OVUser*>(user);
}

void UserStoreFixture::insertGoal(OVUser* user, const QString& nutrientKey, double goalValue)
{
    store::ManagedObject* goal = m_context->insertObject(OVNutrientUserGoals::entityName);
    goal->setPrimitiveValue("nutrientKey", nutrientKey);
    goal->setPrimitiveValue("goalValue", goalValue);
    // QVariant keeps the exact pointer type it was made with, so the user is stored as the base
    // type ManagedObject*.
    goal->setPrimitiveValue("user", QVariant::fromValue<store::ManagedObject*>(user));
}

void UserStoreFixture::restart()
{
    // Changes still held by the context would be lost with the stack.
    save();
    close();
    open();
}

void UserStoreFixture::save()
{
    Error error;
    // A failed ASSERT leaves just this function; the caller goes on with the failure recorded.
    ASSERT_TRUE(m_context->save(&error)) << error.description().toStdString();
}

QStringList UserStoreFixture::pendingChanges() const
{
    QStringList lines;
    // A change without an entity type shows -1 in the middle. A new user with id 5 reads "0/1/5".
    for (const std::shared_ptr<Change>& change : m_changes->changes())
        lines.append(QStringLiteral("%1/%2/%3")
                         .arg(change->type())
                         .arg(change->entityType().value_or(-1))
                         .arg(change->entityId()));
    return lines;
}

void UserStoreFixture::open()
{
    m_stack = std::make_unique<OVStoreStack>(OVStoreStack::Configuration{.applicationSupportRoot = m_root.path()});
    OVStoreStack::setShared(m_stack.get());
    m_context = m_stack->managedObjectContext();
    m_changes = std::make_unique<OVChangesManager>(m_context, m_stack->applicationSupportFolder());
    OVChangesManager::install(m_changes.get());
    m_users = std::make_unique<OVUserManager>(m_context);
    OVUserManager::install(m_users.get());
}

void UserStoreFixture::close()
{
    // Each shared pointer is cleared before its object goes, and the stack goes last because the
    // manager and the change log were built on its context.
    OVUserManager::install(nullptr);
    m_users.reset();
    OVChangesManager::install(nullptr);
    m_changes.reset();
    OVStoreStack::setShared(nullptr);
    m_stack.reset();
}
