/*
 * Sets up a custom food database, a fake host and a food controller on top of the journal fixture,
 * and gives tests short ways to make, select and print foods. The database is saved before the
 * controller is built, and TearDown releases the objects in reverse order.
 */
#include "FoodEditorFixture.h"

#include "model/Change.h"
#include "model/OVFood.h"
#include "model/OVFoodDatabase.h"
#include "model/OVFoodPortion.h"
#include "platform/foundation/Format.h"
#include "platform/store/ObjectContext.h"

void FoodEditorFixture::SetUp()
{
    JournalFixture::SetUp();
    // Logging is off for the insertion so that the database does not turn up among the changes a
    // test compares.
    m_changes->disableLogging();
    m_customFoods = static_cast<OVFoodDatabase*>(m_context->insertObject(OVFoodDatabase::entityName));
    m_customFoods->setPrimitiveValue("identifier", OVFoodDatabase::customFoodsIdentifier);
    m_changes->enableLogging();
    saveQuietly();
    m_presenterScope = std::make_unique<PresenterScope>(m_presenter);
    m_host = std::make_unique<FoodEditorFakeHost>(m_context);
    m_controller = std::make_unique<OVFoodController>(*m_host);
}

void FoodEditorFixture::TearDown()
{
    // The controller was built on the host and the host on the context, so each goes before what
    // it refers to.
    m_controller.reset();
    m_host.reset();
    m_presenterScope.reset();
    JournalFixture::TearDown();
}

OVFood* FoodEditorFixture::makeDatabaseFood(const QString& name, float energy, const QList<Portion>& portions)
{
    OVFood* food = makeFood(name, energy, portions);
    // Replaces the code makeFood gave. The first food gets 100001 and the next 100002, so codes do
    // not repeat within a test.
    food->setPrimitiveValue("foodCode", m_nextDatabaseFoodCode++);
    saveQuietly();
    return food;
}

void FoodEditorFixture::selectInFoodList(OVFood* food)
{
    m_host->m_searchMode = true;
    m_host->m_foundFoods = {food};
    m_host->m_selectedFood = food;
}

QStringList FoodEditorFixture::portionRows(const OVFood* food)
{
    QStringList rows;
    for (const OVFoodPortion* portion : food->orderedFoodPortions())
        rows.append(QStringLiteral("%1 %2 #%3")
                        .arg(portion->portionDescription(), Format::shortestFloat(portion->portionWeight()),
                             Format::shortestDouble(portion->sequenceNumber())));
    return rows;
}

void FoodEditorFixture::logEarlierChange()
{
    m_changes->logChange(Change(Change::Updated, "1", 7));
}
