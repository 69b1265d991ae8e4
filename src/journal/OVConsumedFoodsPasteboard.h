#pragma once

#include <QList>
#include <QString>

class OVConsumedFood;
class OVNutrientDescription;
class OVUser;
class QMimeData;

namespace store {
class ObjectContext;
}

// The clipboard and drag form of consumed foods: the data type "OVConsumedFoodsPasteboardType" holding a list of
// the consumed foods' dictionary forms, and beside it their comma-separated text with a header line for other
// applications. The dictionary form names the food, meal and portion by their object URIs, so it is valid only
// within the running store.
class OVConsumedFoodsPasteboard
{
public:
    static inline const QString pasteboardType = QStringLiteral("OVConsumedFoodsPasteboardType");

    struct Pasted
    {
        QList<OVConsumedFood*> consumedFoods;
        // Entries whose food or portion names no record of the store.
        int skipped = 0;
    };

    // Null when there is no consumed food to write. The text columns follow `nutrients`.
    static QMimeData* mimeDataForConsumedFoods(const QList<OVConsumedFood*>& consumedFoods,
                                               const QList<OVNutrientDescription*>& nutrients);
    static bool hasConsumedFoods(const QMimeData* mimeData);
    // One new consumed food per entry, in order, with a new id, of the user; each insertion is logged. An entry
    // whose food or portion does not resolve in the context is left out and counted.
    static Pasted readConsumedFoods(const QMimeData* mimeData, store::ObjectContext* context, OVUser* user);
};
