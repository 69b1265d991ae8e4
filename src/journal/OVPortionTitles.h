#pragma once

#include <QHash>
#include <QList>
#include <QStringList>

class OVFood;
class OVFoodPortion;

namespace store {
class ObjectContext;
}

// The unique portions of foods, in order, with the title the journal shows for each: a title already given to an
// earlier portion is followed by " (<weight> g)". Laying out a day's journal asks for them on every row many times
// over, so each food's are worked out once and kept while no food, portion or portion name of the food's context
// changes (an edit, an undo or redo, a merge): then all are worked out anew.
class OVPortionTitles
{
public:
    struct Portions
    {
        QList<OVFoodPortion*> portions;
        QStringList titles;
    };

    // Nothing for a null food or one that is gone. The lists are shared, not copied.
    Portions of(const OVFood* food);

private:
    static quint64 portionChanges(const store::ObjectContext& context);

    const store::ObjectContext* m_context = nullptr;
    quint64 m_changes = 0;
    QHash<const OVFood*, Portions> m_byFood;
};
