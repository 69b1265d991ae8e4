/*
 * Carries activities through the clipboard as an archived list of dictionaries under the format
 * OVActivity::pasteboardType. Writing turns each activity into its dictionary; reading inserts new
 * records into the given context, fills them from those dictionaries and assigns them to the
 * target user and day. The clipboard thus holds copies, and pasting the same data twice gives two
 * sets of records.
 */
#include "journal/OVActivitiesPasteboard.h"

#include "model/OVActivity.h"
#include "model/OVChangesManager.h"
#include "model/Utils.h"
#include "platform/foundation/Log.h"
#include "platform/foundation/VariantArchive.h"
#include "platform/store/ObjectContext.h"

#include <QIODevice>
#include <QMimeData>
#include <QVariantList>

#include <memory>

// Null for an empty list, so callers need to check the result; otherwise the caller takes
// ownership of it.
QMimeData* OVActivitiesPasteboard::mimeDataForActivities(const QList<OVActivity*>& activities)
{
    QVariantList dictionaries;
    for (const OVActivity* activity : activities)
        dictionaries.append(activity->dictionaryRepresentation());
    if (dictionaries.isEmpty())
        return nullptr;
    Log::debug(lcJournal, QStringLiteral("Activities written to the clipboard: %1")
                              .arg(QVariant(dictionaries).toStringList().join(QStringLiteral(", "))));
    auto mimeData = std::make_unique<QMimeData>();
    mimeData->setData(OVActivity::pasteboardType, VariantArchive::archive(dictionaries));
    return mimeData.release();
}

bool OVActivitiesPasteboard::hasActivities(const QMimeData* mimeData)
{
    return mimeData != nullptr && mimeData->hasFormat(OVActivity::pasteboardType);
}

QList<OVActivity*> OVActivitiesPasteboard::insertActivities(const QMimeData* mimeData, store::ObjectContext* context,
                                                            OVUser* user, const QString& day)
{
    if (!hasActivities(mimeData))
        return {};
    const std::optional<QVariantList> dictionaries =
        VariantArchive::unarchive(mimeData->data(OVActivity::pasteboardType));
    if (!dictionaries) {
        Log::warning(lcJournal, QStringLiteral("The activities on the clipboard could not be read."));
        return {};
    }
    OVChangesManager* changes = OVChangesManager::forContext(context);
    QList<OVActivity*> pasted;
    for (const QVariant& dictionary : *dictionaries) {
        auto* activity = static_cast<OVActivity*>(context->insertObject(OVActivity::entityName));
        activity->initFromDictionary(dictionary.toMap());
        // Id, user and day are set after initFromDictionary(), so that they replace whatever the
        // dictionary may have brought for them.
        activity->setActivityId(Utils::stringWithUUID());
        activity->setUser(user);
        activity->setConsumedOnDay(day);
        // Without a changes manager the insertion goes unlogged. Logging comes last because it
        // passes on the new id and the completed record.
        if (changes)
            changes->logInsertedChange(activity->activityId(), OVActivity::entityName, activity);
        pasted.append(activity);
    }
    return pasted;
}
