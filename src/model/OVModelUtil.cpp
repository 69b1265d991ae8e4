/*
 * Looks up one record by its numeric id. The limit of 1 leaves duplicates unnoticed, and a failed
 * fetch is not logged here because no error object is passed.
 */
#include "model/OVModelUtil.h"

#include "platform/store/FetchRequest.h"
#include "platform/store/ObjectContext.h"
#include "platform/store/Predicate.h"

store::ManagedObject* OVModelUtil::findEntityWithId(qint64 id, store::ObjectContext* context, const QString& entityName)
{
    store::FetchRequest request(entityName);
    request.predicate = store::Predicate::format(QStringLiteral("id = %d"), {id});
    request.fetchLimit = 1;
    const auto records = context->execute(request, nullptr);
    return records && !records->isEmpty() ? records->first() : nullptr;
}
