#pragma once

#include "platform/store/SortDescriptor.h"

#include <QHash>
#include <QList>
#include <QString>
#include <QStringList>

namespace store {
class ManagedObject;
}

class OVCollectionUtil
{
public:
    // Maps the text of each record's value at the key path to the record. Every record must give a value, and no
    // two the same one.
    static QHash<QString, store::ManagedObject*>
    dictionaryWithKeyFromKeyPath(const QList<store::ManagedObject*>& records, const QString& keyPath);
    static QList<store::ManagedObject*> sortedArrayUsingKey(QList<store::ManagedObject*> records, const QString& key);
    // One ascending sort descriptor per key, in the order given.
    static QList<store::SortDescriptor> sortDescriptorsWithKeys(const QStringList& keys);
};
