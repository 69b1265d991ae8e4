/*
 * Sets up a model, a coordinator with one store file and a context for a test, and reads records
 * back through fetch requests. The helpers turn a failed request into a plain value, so a test
 * sees an empty list or -1 instead of an error.
 */
#include "ImportStoreFixture.h"

#include "model/OVDataModel.h"
#include "model/OVFood.h"
#include "model/OVFoodPortion.h"
#include "platform/store/FetchRequest.h"
#include "support/TestData.h"

#include <QDir>

void ImportStoreFixture::SetUp()
{
    ASSERT_TRUE(m_folder.isValid());
    m_model = OVDataModel::createCurrentModel();
    // The coordinator is built on the model and the context on the coordinator, so the order is
    // fixed. The members are declared in the same order and are destroyed in reverse, the folder
    // last.
    m_coordinator = std::make_unique<store::StoreCoordinator>(*m_model);
    ASSERT_TRUE(m_coordinator->addStore(QDir(m_folder.path()).filePath("Orvella.orvelladata")));
    m_context = std::make_unique<store::ObjectContext>(*m_coordinator);
}

QString ImportStoreFixture::fixture(const QString& relativePath)
{
    return TestData::path(QStringLiteral("fooddatabases/") + relativePath);
}

QList<store::ManagedObject*> ImportStoreFixture::fetchAll(const QString& entityName, const QString& sortKey) const
{
    store::FetchRequest request(entityName);
    if (!sortKey.isEmpty())
        request.sortDescriptors = {store::SortDescriptor(sortKey)};
    return m_context->execute(request).value_or(QList<store::ManagedObject*>());
}

int ImportStoreFixture::countOf(const QString& entityName) const
{
    // No real count is -1, so a failed request can't pass for an entity without records.
    return m_context->count(store::FetchRequest(entityName)).value_or(-1);
}

OVFood* ImportStoreFixture::food(qint64 foodCode) const
{
    store::FetchRequest request(OVFood::entityName);
    request.predicate = store::Predicate::format("foodCode = %@", {foodCode});
    const QList<store::ManagedObject*> found = m_context->execute(request).value_or(QList<store::ManagedObject*>());
    // A fatal assertion can't be used in a function that returns a value, so callers still get
    // null or, with duplicates, the first match.
    EXPECT_EQ(found.size(), 1) << "foods with the code " << foodCode;
    return found.isEmpty() ? nullptr : static_cast<OVFood*>(found.first());
}

std::unique_ptr<store::ObjectContext> ImportStoreFixture::freshContext() const
{
    return std::make_unique<store::ObjectContext>(*m_coordinator);
}

QStringList ImportStoreFixture::portionSummary(const OVFood* food)
{
    QStringList lines;
    // A portion "g" of weight 1.0 and code 1 gives "g/1/1".
    for (const OVFoodPortion* portion : food->orderedFoodPortions())
        lines.append(QStringLiteral("%1/%2/%3")
                         .arg(portion->portionDescription(), QString::number(portion->portionWeight(), 'g', 6))
                         .arg(portion->portionCode()));
    return lines;
}
