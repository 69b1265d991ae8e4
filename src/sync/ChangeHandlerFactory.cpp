/*
 * Owns one handler of each kind for the life of the program's shared instance and hands out plain
 * pointers to them, which callers must not delete. Beside them it keeps handles to the foods
 * touched by a pull, which getFoodWithCode searches in the order they were added.
 */
#include "sync/ChangeHandlerFactory.h"

#include "model/OVFood.h"
#include "model/Utils.h"
#include "platform/foundation/Log.h"
#include "sync/EntityDeletedChangeHandler.h"
#include "sync/EntityUpdatedChangeHandler.h"
#include "sync/NewEntityChangeHandler.h"

ChangeHandlerFactory& ChangeHandlerFactory::sharedChangeHandlerFactory()
{
    static ChangeHandlerFactory factory;
    return factory;
}

ChangeHandlerFactory::ChangeHandlerFactory()
{
    m_handlers.push_back(std::make_unique<EntityUpdatedChangeHandler>());
    m_handlers.push_back(std::make_unique<NewEntityChangeHandler>());
    m_handlers.push_back(std::make_unique<EntityDeletedChangeHandler>());
}

ChangeHandlerFactory::~ChangeHandlerFactory() = default;

const ChangeHandler* ChangeHandlerFactory::getHandler(int type) const
{
    for (const auto& handler : m_handlers) {
        if (handler->canHandleChangeType(type))
            return handler.get();
    }
    return nullptr;
}

QList<OVFood*> ChangeHandlerFactory::changedFoods() const
{
    QList<OVFood*> foods;
    for (const store::ObjectHandle& handle : m_changedFoods) {
        // A handle to a deleted food gives null. The static cast holds because addChangedFood, the
        // one place that fills the list, takes only foods.
        if (auto* food = static_cast<OVFood*>(handle.get()))
            foods.append(food);
    }
    return foods;
}

void ChangeHandlerFactory::addChangedFood(OVFood* food)
{
    // Duplicates are not filtered: a food handled twice is listed twice.
    m_changedFoods.append(store::ObjectHandle(food));
}

void ChangeHandlerFactory::clearChangedFoods()
{
    m_changedFoods.clear();
}

OVFood* ChangeHandlerFactory::getFoodWithCode(qint64 foodCode) const
{
    // Both codes go through the same conversion, so they are compared in one text form.
    const QString wanted = Utils::getEntityIdString(foodCode);
    for (OVFood* food : changedFoods()) {
        const QString code = Utils::getEntityIdString(food->foodCode());
        Log::debug(lcSync, QStringLiteral("food.foodcode: %1, foodcode: %2").arg(code, wanted));
        if (code == wanted)
            return food;
    }
    return nullptr;
}
