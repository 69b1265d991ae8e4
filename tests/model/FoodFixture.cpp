/*
 * Supplies the foods, journal uses, counts and portion texts that the food and meal tests start
 * from. Logging is switched off while a food is made or a quiet save runs, and back on afterwards,
 * so what a test then finds pending comes from its own steps.
 */
#include "FoodFixture.h"

#include "model/OVFood.h"
#include "model/OVFoodPortion.h"
#include "platform/foundation/UserDefaults.h"
#include "platform/store/FetchRequest.h"
#include "platform/store/ObjectContext.h"

void FoodFixture::SetUp()
{
    ChangeLogFixture::SetUp();
    UserDefaults::setStandardUserDefaultsFile(m_root.filePath("defaults.conf"));
}

OVFood* FoodFixture::makeFood(qint64 foodCode, qint64 referenceCount, const QString& name)
{
    m_changes->disableLogging();
    OVFood* food = OVFood::insertCustomFoodIntoManagedObjectContext(m_context, false);
    food->setFoodCode(foodCode);
    food->setMainDescription(name);
    // Written as a primitive value so that a test can start from a chosen count, zero and negative
    // ones included.
    food->setPrimitiveValue("referenceCount", referenceCount);
    m_changes->enableLogging();
    return food;
}

void FoodFixture::useFood(OVFood* food, OVFoodPortion* portion)
{
    // The id follows from the food code: food 12 gives C-12, and a second use of that food would
    // repeat it.
    store::ManagedObject* consumed = insert("ConsumedFood", {{"orvellaId", "C-" + QString::number(food->foodCode())}});
    consumed->setPrimitiveValue("food", QVariant::fromValue<store::ManagedObject*>(food));
    consumed->setPrimitiveValue("selectedFoodPortion", QVariant::fromValue<store::ManagedObject*>(portion));
}

void FoodFixture::saveQuietly()
{
    m_changes->disableLogging();
    ASSERT_TRUE(m_context->save());
    m_changes->enableLogging();
}

qint64 FoodFixture::countOf(const QString& entityName)
{
    // A count that fails gives -1, which no expected count of 0 can match.
    return m_context->count(store::FetchRequest(entityName)).value_or(-1);
}

QStringList FoodFixture::summary(const QList<OVFoodPortion*>& portions)
{
    QStringList lines;
    for (const OVFoodPortion* portion : portions)
        lines.append(QStringLiteral("%1/%2/%3")
                         .arg(portion->portionDescription())
                         .arg(portion->portionWeight())
                         .arg(portion->portionCode()));
    return lines;
}
