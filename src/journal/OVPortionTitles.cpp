/*
 * Works out the titled portions of a food on first request and answers later requests from a hash.
 * The whole hash belongs to one context and one change sum; when either differs from the last
 * call, all entries are dropped.
 */
#include "journal/OVPortionTitles.h"

#include "model/OVFood.h"
#include "model/OVFoodPortion.h"
#include "model/OVFoodPortionDescription.h"
#include "platform/foundation/Format.h"
#include "platform/store/ObjectContext.h"

namespace {

OVPortionTitles::Portions portionsOf(const OVFood& food)
{
    OVPortionTitles::Portions made{.portions = food.orderedUniqueFoodPortions(), .titles = {}};
    for (const OVFoodPortion* portion : std::as_const(made.portions)) {
        QString title = portion->portionDescription();
        // Two portions named "Slice" of 30 g and 25 g become "Slice" and "Slice (25.00 g)": the
        // first keeps the plain title.
        if (made.titles.contains(title))
            title += Format::string(QStringLiteral(" (%.2f g)"), {portion->portionWeight()});
        made.titles.append(title);
    }
    return made;
}

} // namespace

quint64 OVPortionTitles::portionChanges(const store::ObjectContext& context)
{
    // Each count only rises, so their sum changes whenever one of them does.
    return context.changeCount(OVFood::entityName) + context.changeCount(OVFoodPortion::entityName) +
           context.changeCount(OVFoodPortionDescription::entityName);
}

OVPortionTitles::Portions OVPortionTitles::of(const OVFood* food)
{
    const store::ObjectContext* context = food ? food->context() : nullptr;
    if (!context)
        return {};
    const quint64 changes = portionChanges(*context);
    // Must run before the lookup, or a food could be answered with titles from before an edit.
    if (context != m_context || changes != m_changes) {
        m_byFood.clear();
        m_context = context;
        m_changes = changes;
    }
    auto found = m_byFood.constFind(food);
    if (found == m_byFood.constEnd())
        found = m_byFood.insert(food, portionsOf(*food));
    return *found;
}
