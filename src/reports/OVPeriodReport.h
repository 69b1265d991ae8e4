#pragma once

#include "platform/foundation/Error.h"
#include "reports/OVNutrientAverages.h"

#include <QDateTime>
#include <QList>

#include <optional>

class OVUser;

namespace store {
class ObjectContext;
}

// What a report shows of one user's journal over a period: the day averages of every consumed nutrient over the
// whole period and over each of its parts (each a range of days), and the energy burned per day. All of it comes
// from one fetch of the period's consumed foods and one of its activities, in a context of any thread, so a
// worker can work out a whole report. Each figure is the one the analyzers work out from the records that the
// range filter of its own days selects: the same records, summed in the same order.
class OVPeriodReport
{
public:
    // From the first date's day to the last's, both included.
    struct Days
    {
        QDateTime first;
        QDateTime last;
    };

    static OVPeriodReport compute(store::ObjectContext& context, OVUser* user, const Days& period,
                                  const QList<Days>& parts);

    // One per part, in the order of the parts; without any key when the store could not be read.
    QList<OVNutrientAverages> partAverages;
    OVNutrientAverages totalAverages;
    float burnedDeduzovo = 0;
    // Why the store could not be read: the records that could not be fetched count as none.
    std::optional<Error> error;
};
