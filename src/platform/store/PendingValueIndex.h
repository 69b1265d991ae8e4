#pragma once

#include "platform/store/PendingRecords.h"

#include <QString>
#include <QVariant>

#include <optional>
#include <unordered_map>
#include <variant>

namespace store {

class ManagedObject;

// Pending records of one entity by the value of one of its attributes, so that a fetch for the records whose
// attribute equals a value reads only those, however many others are pending. Values that compare equal in
// predicates share one key: null, numbers by their value whatever their type (5, 5.0 and true == 1 alike), texts
// by their characters. The owner keeps it in step with every insert, removal and change of the attribute.
class PendingValueIndex
{
public:
    using Records = PendingRecords::OfEntity;

    // Indexes the records, which must be sorted by their sequence numbers.
    PendingValueIndex(int slot, const Records& records);

    int slot() const { return m_slot; }

    void insert(ManagedObject* record);
    // By the value the record holds now.
    void remove(ManagedObject* record);

    // Every indexed record whose attribute may equal the value, in sequence order; nullopt when the index cannot
    // tell (a value without a key, or a record holding one).
    std::optional<const Records*> withValue(const QVariant& value) const;

private:
    using Key = std::variant<std::monostate, qint64, double, QString>;
    struct KeyHash
    {
        size_t operator()(const Key& key) const noexcept;
    };

    // Nullopt for values that are never keyed: dates, data, records, lists, NaN and unsigned numbers beyond
    // qint64.
    static std::optional<Key> keyOf(const QVariant& value);
    std::optional<Key> keyOfRecord(const ManagedObject* record) const;

    int m_slot;
    std::unordered_map<Key, Records, KeyHash> m_byKey;
    // Records whose value has no key: while there is one, the index answers no look-up.
    qsizetype m_unkeyed = 0;
};

} // namespace store
