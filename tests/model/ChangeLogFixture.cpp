/*
 * Builds the world the change log tests run in: a store stack over a temporary folder, made the
 * shared one, and a changes manager on its main context, installed as the current one. The helpers
 * fill that context through primitive values, so that test data leaves no entries and a test sees
 * only the changes it makes itself. pendingChanges() then turns the manager's list into short
 * strings to compare. Teardown undoes the setup in reverse.
 */
#include "ChangeLogFixture.h"

#include "model/OVDataModel.h"
#include "model/OVSettings.h"
#include "platform/store/ObjectContext.h"

#include <QDir>

void ChangeLogFixture::SetUp()
{
    ASSERT_TRUE(m_root.isValid());
    m_stack = std::make_unique<OVStoreStack>(OVStoreStack::Configuration{
        .applicationSupportRoot = m_root.path(), .modelFactory = OVDataModel::createCurrentModel});
    OVStoreStack::setShared(m_stack.get());
    m_context = m_stack->managedObjectContext();
    // Marks the store as in step with an account before the manager is made.
    OVSettings::putInt(OVChangesManager::appIsInSyncKey, 1, m_context);
    m_changes = std::make_unique<OVChangesManager>(m_context, m_stack->applicationSupportFolder());
    // Keeps whichever manager was installed before, so that TearDown can put it back.
    m_previousChanges = OVChangesManager::install(m_changes.get());
}

void ChangeLogFixture::TearDown()
{
    // The manager is uninstalled before it is destroyed, and destroyed before the stack, whose
    // context it was given.
    OVChangesManager::install(m_previousChanges);
    m_changes.reset();
    m_stack.reset();
}

void ChangeLogFixture::remakeChangesManager()
{
    dropChangesManager();
    m_changes = std::make_unique<OVChangesManager>(m_context, m_stack->applicationSupportFolder());
    // The returned manager is ignored: m_previousChanges must keep the one from before SetUp.
    OVChangesManager::install(m_changes.get());
}

void ChangeLogFixture::dropChangesManager()
{
    // Uninstalled first, so that no installed pointer outlives the manager. Until
    // remakeChangesManager() runs, m_changes is null and pendingChanges() must not be called.
    OVChangesManager::install(nullptr);
    m_changes.reset();
}

QString ChangeLogFixture::changesFilePath() const
{
    return QDir(m_stack->applicationSupportFolder()).filePath(OVChangesManager::changesFileName);
}

store::ManagedObject* ChangeLogFixture::insert(const QString& entityName, const QVariantMap& values)
{
    store::ManagedObject* record = m_context->insertObject(entityName);
    for (auto entry = values.cbegin(); entry != values.cend(); ++entry)
        record->setPrimitiveValue(entry.key(), entry.value());
    return record;
}

store::ManagedObject* ChangeLogFixture::insertFood(qint64 foodCode, const QString& mainDescription)
{
    store::ManagedObject* food = insert("Food", {{"foodCode", foodCode}});
    // Only a null string leaves the food without a description record; an empty one that is not
    // null still makes one.
    if (!mainDescription.isNull())
        food->setPrimitiveValue(
            "mainFoodDescription",
            QVariant::fromValue(insert("MainFoodDescription", {{"mainFoodDescription", mainDescription}})));
    return food;
}

store::ManagedObject* ChangeLogFixture::insertPortion(store::ManagedObject* food, qint64 portionCode)
{
    store::ManagedObject* portion = insert("FoodPortion");
    portion->setPrimitiveValue("food", QVariant::fromValue(food));
    // The portion code lives on the description record, not on the portion.
    portion->setPrimitiveValue("foodPortionDescription",
                               QVariant::fromValue(insert("FoodPortionDescription", {{"portionCode", portionCode}})));
    return portion;
}

QStringList ChangeLogFixture::pendingChanges() const
{
    QStringList lines;
    for (const std::shared_ptr<Change>& change : m_changes->changes()) {
        // A change without an entity type shows -1 in the middle, as in "1/-1/4".
        QString line = QStringLiteral("%1/%2/%3")
                           .arg(change->type())
                           .arg(change->entityType().value_or(-1))
                           .arg(change->entityId());
        if (change->properties() && change->properties()->contains("foodCode"))
            line += " foodCode=" + change->properties()->value("foodCode").toString();
        lines.append(line);
    }
    return lines;
}
