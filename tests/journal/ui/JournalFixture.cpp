/*
 * Gives each journal test its own store in a temporary folder, with four meals, one user, a
 * changes manager and a journal controller. makeFood() and consume() write records with change
 * logging off and save them, so pendingChanges() shows just what the test itself causes
 * afterwards. Neither touches the outline; a test rebuilds it through the controller before it
 * asks rowOf() for indexes, selects rows or reads outlineText(). TearDown takes everything apart
 * in dependency order.
 */
#include "JournalFixture.h"

#include "JournalTestModel.h"
#include "journal/OVJournalOutlineModel.h"
#include "journal/ui/OVConsumedFoodsTableOutlineView.h"
#include "model/OVConsumedFood.h"
#include "model/OVFood.h"
#include "model/OVFoodPortion.h"
#include "model/OVMeal.h"
#include "model/OVNutrientValues.h"
#include "model/OVSettings.h"
#include "model/OVUser.h"
#include "platform/foundation/UserDefaults.h"
#include "platform/store/FetchRequest.h"
#include "platform/store/ObjectContext.h"

#include <QItemSelectionModel>
#include <QTreeView>

void JournalFixture::SetUp()
{
    ASSERT_TRUE(m_root.isValid());
    // Points the defaults at the temporary folder before the store is built, so tests do not share
    // settings.
    UserDefaults::setStandardUserDefaultsFile(m_root.filePath("defaults.conf"));
    m_stack = std::make_unique<OVStoreStack>(
        OVStoreStack::Configuration{.applicationSupportRoot = m_root.path(), .modelFactory = JournalTestModel::create});
    OVStoreStack::setShared(m_stack.get());
    m_context = m_stack->managedObjectContext();
    OVSettings::putInt(OVChangesManager::appIsInSyncKey, 1, m_context);
    m_changes = std::make_unique<OVChangesManager>(m_context, m_stack->applicationSupportFolder());
    m_previousChanges = OVChangesManager::install(m_changes.get());

    m_changes->disableLogging();
    OVMeal::insertDefaultMeals(m_context);
    // These hours put Snacks before Dinner in the outline, whereas by meal number Snacks comes
    // last, so a mix-up of the two orders shows.
    const std::pair<const char*, const char*> startHours[] = {
        {"Breakfast", "07:00"}, {"Lunch", "12:00"}, {"Dinner", "18:00"}, {"Snacks", "15:00"}};
    for (const auto& [name, hour] : startHours)
        meal(name)->setPrimitiveValue("startHour", QString::fromLatin1(hour));
    m_user = static_cast<OVUser*>(m_context->insertObject(OVUser::entityName));
    m_user->setPrimitiveValue("id", 1);
    m_changes->enableLogging();
    saveQuietly();

    // The callbacks read m_day and m_user at the time of the call, so a test can switch the day
    // without a new controller.
    m_journal = std::make_unique<OVJournalController>(
        m_context, [this] { return m_day; }, [this] { return m_user; });
}

void JournalFixture::TearDown()
{
    // The controller goes before the context it works on, and the former manager is put back
    // before this one is destroyed, so that no dangling manager stays installed.
    m_journal.reset();
    OVChangesManager::install(m_previousChanges);
    m_changes.reset();
    OVStoreStack::setShared(nullptr);
    m_stack.reset();
}

OVFood* JournalFixture::makeFood(const QString& name, float energy, const QList<Portion>& portions)
{
    m_changes->disableLogging();
    OVFood* food = OVFood::insertCustomFoodIntoManagedObjectContext(m_context, false);
    food->setFoodCode(m_nextFoodCode++);
    food->setMainDescription(name);
    food->setPrimitiveValue("referenceCount", 0);
    food->nutrientValues()->setNutrientValue("energy", energy);
    // The numbers start at 10 and grow with the list: the first portion gets 10, the second 11.
    for (const Portion& portion : portions)
        food->addFoodPortionWithPortionDescription(portion.name, portion.grams, 10 + food->foodPortions().size())
            ->setDefaultAmount(portion.defaultAmount);
    m_changes->enableLogging();
    saveQuietly();
    return food;
}

OVConsumedFood* JournalFixture::consume(OVFood* food, const QString& mealName, float amount, qint64 sequenceNumber,
                                        const QString& day)
{
    m_changes->disableLogging();
    auto* consumedFood = static_cast<OVConsumedFood*>(m_context->insertObject(OVConsumedFood::entityName));
    consumedFood->setFood(food);
    consumedFood->setSelectedFoodPortion(food->orderedFoodPortions().value(0));
    consumedFood->setConsumedAmount(amount);
    consumedFood->setSequenceNumber(sequenceNumber);
    consumedFood->setConsumedOnDay(day.isNull() ? m_day : day);
    consumedFood->setMeal(meal(mealName));
    consumedFood->setUser(m_user);
    m_changes->enableLogging();
    saveQuietly();
    return consumedFood;
}

OVMeal* JournalFixture::meal(const QString& name) const
{
    store::FetchRequest request(OVMeal::entityName);
    request.predicate = store::Predicate::format("name = %@", {name});
    const auto meals = m_context->execute(request);
    return meals && !meals->isEmpty() ? static_cast<OVMeal*>(meals->first()) : nullptr;
}

void JournalFixture::saveQuietly()
{
    m_changes->disableLogging();
    Error error;
    const bool saved = m_context->save(&error);
    // Logging is switched on again before the assertion, which returns from this function on
    // failure. It leaves just this helper; the caller runs on.
    m_changes->enableLogging();
    ASSERT_TRUE(saved) << error.description().toStdString();
}

QModelIndex JournalFixture::rowOf(const OVConsumedFood* consumedFood, int column)
{
    return outline().indexOfConsumedFood(consumedFood, column);
}

QModelIndex JournalFixture::rowOf(const OVMeal* meal, int column)
{
    return outline().indexOfMeal(meal, column);
}

void JournalFixture::select(const QList<QModelIndex>& rows)
{
    // An empty list clears the selection, since ClearAndSelect also applies to an empty one.
    QItemSelection selection;
    for (const QModelIndex& row : rows)
        selection.select(row, row);
    m_journal->outlineView()->selectionModel()->select(selection,
                                                       QItemSelectionModel::ClearAndSelect | QItemSelectionModel::Rows);
}

QStringList JournalFixture::outlineText()
{
    QStringList lines;
    const QAbstractItemModel& model = outline();
    for (int mealRow = 0; mealRow < model.rowCount(); ++mealRow) {
        const QModelIndex mealIndex = model.index(mealRow, OVJournalOutlineModel::NameColumn);
        lines.append(mealIndex.data().toString());
        // In the outline the foods are children of the meal's column 0, whichever column holds the
        // name.
        const QModelIndex parent = mealIndex.siblingAtColumn(0);
        for (int row = 0; row < model.rowCount(parent); ++row)
            lines.append("  " + model.index(row, OVJournalOutlineModel::NameColumn, parent).data().toString());
    }
    return lines;
}

QStringList JournalFixture::pendingChanges() const
{
    // The lines read type/entity/id; in these tests type 0 is an added record, 1 an updated and 2
    // a deleted one, and -1 stands for a change without an entity type.
    QStringList lines;
    for (const std::shared_ptr<Change>& change : m_changes->changes())
        lines.append(QStringLiteral("%1/%2/%3")
                         .arg(change->type())
                         .arg(change->entityType().value_or(-1))
                         .arg(change->entityId()));
    return lines;
}
