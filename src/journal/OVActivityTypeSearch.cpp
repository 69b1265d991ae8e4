/*
 * Keeps a sorted master list and a filtered copy of it, and rebuilds the copy whenever the types
 * or the search text change, so a new set of types is filtered by the text already entered.
 */
#include "journal/OVActivityTypeSearch.h"

#include "model/OVActivityType.h"

#include <algorithm>

void OVActivityTypeSearch::setActivityTypes(QList<OVActivityType*> types)
{
    // Types with the same default flag and names that differ only in case keep the order in which
    // they were passed in.
    std::stable_sort(types.begin(), types.end(), [](const OVActivityType* left, const OVActivityType* right) {
        if (left->isDefault() != right->isDefault())
            return !left->isDefault();
        return left->localizedName().compare(right->localizedName(), Qt::CaseInsensitive) < 0;
    });
    m_activityTypes = std::move(types);
    search();
}

void OVActivityTypeSearch::setSearchString(const QString& searchString)
{
    m_searchString = searchString;
    search();
}

void OVActivityTypeSearch::search()
{
    if (m_searchString.isEmpty()) {
        m_foundTypes = m_activityTypes;
        return;
    }
    const QString wanted = m_searchString.toLower();
    m_foundTypes.clear();
    for (OVActivityType* type : std::as_const(m_activityTypes)) {
        if (type->localizedName().toLower().contains(wanted))
            m_foundTypes.append(type);
    }
}
