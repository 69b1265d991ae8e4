/*
 * Gives each test its own application store and swaps the process-wide objects for ones the
 * fixture owns. SetUp() builds from the defaults file up to the change log and credentials, and
 * TearDown() undoes this in reverse.
 */
#include "SyncStoreFixture.h"

#include "model/OVNutrientCatalogue.h"
#include "model/OVSettings.h"
#include "platform/foundation/UserDefaults.h"
#include "platform/store/FetchRequest.h"
#include "platform/store/ObjectContext.h"

void SyncStoreFixture::SetUp()
{
    ASSERT_TRUE(m_root.isValid());
    UserDefaults::setStandardUserDefaultsFile(m_root.filePath("defaults.conf"));
    m_stack = std::make_unique<OVStoreStack>(OVStoreStack::Configuration{.applicationSupportRoot = m_root.path()});
    OVStoreStack::setShared(m_stack.get());
    m_context = m_stack->managedObjectContext();
    OVSettings::putInt(OVChangesManager::appIsInSyncKey, 1, m_context);
    OVNutrientCatalogue::insertNutrientDescriptions(m_context);
    m_changes = std::make_unique<OVChangesManager>(m_context, m_stack->applicationSupportFolder());
    // install() hands back the object it replaces, which TearDown() puts back.
    m_previousChanges = OVChangesManager::install(m_changes.get());
    m_previousCredentials = CredentialStore::install(&m_credentials);
    save();
}

void SyncStoreFixture::TearDown()
{
    // The global pointers are moved away before their objects go, and the change log, which was
    // given the stack's context, goes before the stack.
    CredentialStore::install(m_previousCredentials);
    OVChangesManager::install(m_previousChanges);
    m_changes.reset();
    OVStoreStack::setShared(nullptr);
    m_stack.reset();
}

UserDefaults& SyncStoreFixture::defaults()
{
    return UserDefaults::standardUserDefaults();
}

void SyncStoreFixture::save()
{
    Error error;
    // A failed assertion leaves only this helper: the test is marked as failed, but its caller
    // carries on.
    ASSERT_TRUE(m_context->save(&error)) << error.description().toStdString();
}

qint64 SyncStoreFixture::countOf(const QString& entityName)
{
    // A failed count gives -1, so it cannot pass for an entity without objects, which gives 0.
    return m_context->count(store::FetchRequest(entityName)).value_or(-1);
}
