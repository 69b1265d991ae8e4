/*
 * Writes consumed foods as clipboard data and turns such data back into new records. Writing
 * archives one dictionary per food and adds a text form. Reading checks the data type, unarchives
 * the list and tests each entry against the context before it inserts, fills and logs a record.
 * The new records are left in the given context, which is not saved here.
 */
#include "journal/OVConsumedFoodsPasteboard.h"

#include "model/OVChangesManager.h"
#include "model/OVConsumedFood.h"
#include "model/OVFood.h"
#include "model/OVFoodPortion.h"
#include "model/Utils.h"
#include "platform/foundation/Log.h"
#include "platform/foundation/VariantArchive.h"
#include "platform/store/ObjectContext.h"

#include <QIODevice>
#include <QMimeData>
#include <QVariantList>

#include <memory>

namespace {

// True when both URIs lead to records of the expected classes. The casts give null for a null
// record as well as for one of another class, so both cases count as unresolved.
bool resolves(const QVariantMap& dictionary, store::ObjectContext* context)
{
    return dynamic_cast<OVFood*>(OVConsumedFood::recordNamedIn(dictionary, OVConsumedFood::foodUriKey, context)) &&
           dynamic_cast<OVFoodPortion*>(
               OVConsumedFood::recordNamedIn(dictionary, OVConsumedFood::portionUriKey, context));
}

} // namespace

QMimeData* OVConsumedFoodsPasteboard::mimeDataForConsumedFoods(const QList<OVConsumedFood*>& consumedFoods,
                                                               const QList<OVNutrientDescription*>& nutrients)
{
    QVariantList dictionaries;
    for (const OVConsumedFood* consumedFood : consumedFoods)
        dictionaries.append(consumedFood->dictionaryRepresentation());
    if (dictionaries.isEmpty())
        return nullptr;
    // The unique_ptr holds the data until it is complete; release then hands ownership to the
    // caller.
    auto mimeData = std::make_unique<QMimeData>();
    mimeData->setData(pasteboardType, VariantArchive::archive(dictionaries));
    mimeData->setText(OVConsumedFood::textualRepresentationForConsumedFoods(
        consumedFoods, OVConsumedFood::CellFormat::Comma, nutrients));
    return mimeData.release();
}

bool OVConsumedFoodsPasteboard::hasConsumedFoods(const QMimeData* mimeData)
{
    return mimeData != nullptr && mimeData->hasFormat(pasteboardType);
}

OVConsumedFoodsPasteboard::Pasted
OVConsumedFoodsPasteboard::readConsumedFoods(const QMimeData* mimeData, store::ObjectContext* context, OVUser* user)
{
    if (!hasConsumedFoods(mimeData))
        return {};
    const std::optional<QVariantList> dictionaries = VariantArchive::unarchive(mimeData->data(pasteboardType));
    // An unreadable archive gives the same empty result, with skipped at 0, as a clipboard without
    // the data type; only the log tells the two apart.
    if (!dictionaries) {
        Log::warning(lcJournal, QStringLiteral("The consumed foods on the clipboard could not be read."));
        return {};
    }
    // Without a changes manager for the context the records are still inserted, only not logged.
    OVChangesManager* changes = OVChangesManager::forContext(context);
    Pasted pasted;
    for (const QVariant& entry : *dictionaries) {
        const QVariantMap dictionary = entry.toMap();
        // Tested before the insertion, so a skipped entry leaves no half-filled record in the
        // context. The use of food() further down also relies on this test.
        if (!resolves(dictionary, context)) {
            ++pasted.skipped;
            continue;
        }
        auto* consumedFood = static_cast<OVConsumedFood*>(context->insertObject(OVConsumedFood::entityName));
        consumedFood->setOrvellaId(Utils::stringWithUUID());
        consumedFood->initFromDictionaryRepresentation(dictionary);
        consumedFood->setUser(user);
        // Setting the name to itself tells the search results that the food's use count has changed.
        if (OVFood* food = consumedFood->food(); !food->mainDescription().isNull())
            food->setMainDescription(food->mainDescription());
        // Logged last, once the record has its id, its contents and its user.
        if (changes)
            changes->logInsertedChange(consumedFood->orvellaId(), OVConsumedFood::entityName, consumedFood);
        pasted.consumedFoods.append(consumedFood);
    }
    if (pasted.skipped > 0)
        Log::warning(lcJournal, QStringLiteral("%1 consumed food(s) on the clipboard name a food or portion this "
                                               "journal does not hold; they were left out.")
                                    .arg(pasted.skipped));
    return pasted;
}
