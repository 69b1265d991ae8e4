/*
 * Stateless helpers that index records by the text found at a key path, sort them by one key and
 * build ascending sort descriptors.
 */
#include "model/OVCollectionUtil.h"

#include "platform/foundation/AssertionFailure.h"
#include "platform/store/ManagedObject.h"

#include <algorithm>

QHash<QString, store::ManagedObject*>
OVCollectionUtil::dictionaryWithKeyFromKeyPath(const QList<store::ManagedObject*>& records, const QString& keyPath)
{
    QHash<QString, store::ManagedObject*> dictionary;
    for (store::ManagedObject* record : records) {
        // Keys are compared as text, so the number 7 in one record and the string "7" in another
        // count as the same key.
        const QVariant key = record->valueForKeyPath(keyPath);
        OV_ASSERT(!key.isNull(), QStringLiteral("key count is not equal array count. Maybe an object in the array "
                                                "returned nil when seding valueForKey:?"));
        OV_ASSERT(!dictionary.contains(key.toString()), QStringLiteral("The same key occured at least twice."));
        dictionary.insert(key.toString(), record);
    }
    return dictionary;
}

// The list is taken by value and sorted in place, so the caller's list keeps its order.
QList<store::ManagedObject*> OVCollectionUtil::sortedArrayUsingKey(QList<store::ManagedObject*> records,
                                                                   const QString& key)
{
    const store::SortDescriptor descriptor{key, true};
    // The sort is stable: records with equal keys stay in the order they came in.
    std::stable_sort(records.begin(), records.end(), [&descriptor](const auto* left, const auto* right) {
        return descriptor.compare(left, right) < 0;
    });
    return records;
}

QList<store::SortDescriptor> OVCollectionUtil::sortDescriptorsWithKeys(const QStringList& keys)
{
    QList<store::SortDescriptor> descriptors;
    for (const QString& key : keys)
        descriptors.append(store::SortDescriptor{key, true});
    return descriptors;
}
