/*
 * Reads and writes single values in a key/value table whose rows have one column for integers and
 * one for strings. Writing looks for the key's row in the caller's context and inserts one if the
 * fetch worked but found nothing. getInt and getString take no context and fetch through
 * ManagedObjectAdditions instead.
 */
#include "model/OVSettings.h"

#include "model/ManagedObjectAdditions.h"
#include "platform/foundation/AssertionFailure.h"
#include "platform/store/FetchRequest.h"
#include "platform/store/ObjectContext.h"

namespace {

store::Predicate keyPredicate(const QString& key)
{
    return store::Predicate::format(QStringLiteral("key = %@"), {key});
}

} // namespace

void OVSettings::putInt(const QString& key, qint64 value, store::ObjectContext* context)
{
    // A null row means the fetch failed; the value is then dropped without a report to the caller.
    if (OVSettings* row = rowForWriting(key, context))
        row->setValue(QStringLiteral("intValue"), value);
}

void OVSettings::putString(const QString& key, const QString& value, store::ObjectContext* context)
{
    OV_ASSERT(!value.isNull(), QStringLiteral("value != nil"));
    // The integer column is left alone, so a key can hold a string and an integer at once.
    if (OVSettings* row = rowForWriting(key, context))
        row->setValue(QStringLiteral("stringValue"), value);
}

void OVSettings::deleteForKey(const QString& key, store::ObjectContext* context)
{
    bool fetched = false;
    // A missing row and a failed fetch both come back as null and leave nothing to delete, so the
    // flag is not looked at.
    if (OVSettings* row = firstRowForKey(key, context, &fetched))
        context->deleteObject(row);
}

std::optional<qint64> OVSettings::getInt(const QString& key)
{
    const OVSettings* row = firstRowInMainContext(key);
    const QVariant value = row ? row->value(QStringLiteral("intValue")) : QVariant();
    // A stored 0 is a value and is returned as 0; an empty result means that none was found.
    if (value.isNull())
        return std::nullopt;
    return value.toLongLong();
}

OVSettings* OVSettings::rowForKey(const QString& key, store::ObjectContext* context)
{
    bool fetched = false;
    return firstRowForKey(key, context, &fetched);
}

std::optional<QString> OVSettings::getString(const QString& key)
{
    const OVSettings* row = firstRowInMainContext(key);
    const QVariant value = row ? row->value(QStringLiteral("stringValue")) : QVariant();
    if (value.isNull())
        return std::nullopt;
    return value.toString();
}

OVSettings* OVSettings::firstRowForKey(const QString& key, store::ObjectContext* context, bool* fetched)
{
    OV_ASSERT(!key.isNull(), QStringLiteral("key != nil"));
    store::FetchRequest request(entityName);
    request.predicate = keyPredicate(key);
    request.fetchLimit = 1;
    const auto rows = context->execute(request, nullptr);
    *fetched = rows.has_value();
    return rows && !rows->isEmpty() ? static_cast<OVSettings*>(rows->first()) : nullptr;
}

OVSettings* OVSettings::rowForWriting(const QString& key, store::ObjectContext* context)
{
    bool fetched = false;
    OVSettings* row = firstRowForKey(key, context, &fetched);
    // Without this check a failed fetch would look like a missing row, and a second row could be
    // inserted for a key that already has one.
    if (!fetched)
        return nullptr;
    if (!row) {
        row = static_cast<OVSettings*>(context->insertObject(entityName));
        row->setValue(QStringLiteral("key"), key);
    }
    return row;
}

const OVSettings* OVSettings::firstRowInMainContext(const QString& key)
{
    OV_ASSERT(!key.isNull(), QStringLiteral("key != nil"));
    const auto rows = ManagedObjectAdditions::fetchEntity(entityName, keyPredicate(key));
    return rows && !rows->isEmpty() ? static_cast<const OVSettings*>(rows->first()) : nullptr;
}
