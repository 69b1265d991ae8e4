/*
 * Keeps the fake's food list and its selection in step when a food is added or removed.
 */
#include "FoodEditorFakeHost.h"

FoodEditorFakeHost::FoodEditorFakeHost(store::ObjectContext* context)
    : m_context(context)
{}

void FoodEditorFakeHost::addFoodToTheTopOfTheSearchList(OVFood* food)
{
    m_foundFoods.prepend(food);
    m_selectedFood = food;
}

void FoodEditorFakeHost::removeFoodFromTheTopOfTheSearchList(OVFood* food)
{
    m_foundFoods.removeAll(food);
    // value(0) gives null for an emptied list, where first() would not be allowed.
    m_selectedFood = m_foundFoods.value(0);
}
