/*
 * Sorts records into buckets by a key made from their value in one slot, each bucket in sequence
 * order. Records whose value gives no key are only counted, and a look-up gives up while that
 * count is above zero, because such a record might match too.
 */
#include "platform/store/PendingValueIndex.h"

#include "platform/store/ManagedObject.h"
#include "platform/store/StoreValue.h"

#include <QHashFunctions>

#include <cmath>
#include <limits>

namespace store {

size_t PendingValueIndex::KeyHash::operator()(const Key& key) const noexcept
{
    return std::visit(
        [&key](const auto& value) -> size_t {
            using Value = std::decay_t<decltype(value)>;
            if constexpr (std::is_same_v<Value, std::monostate>)
                return 0;
            else
                return ::qHash(value, key.index());
        },
        key);
}

PendingValueIndex::PendingValueIndex(int slot, const Records& records)
    : m_slot(slot)
{
    for (ManagedObject* record : records) {
        if (const std::optional<Key> key = keyOfRecord(record))
            m_byKey[*key].push_back(record);
        else
            ++m_unkeyed;
    }
}

std::optional<PendingValueIndex::Key> PendingValueIndex::keyOf(const QVariant& value)
{
    switch (StoreValue::kind(value)) {
    case StoreValue::Kind::Null:
        return Key();
    case StoreValue::Kind::String:
        return Key(value.toString());
    case StoreValue::Kind::Number:
        break;
    default:
        return std::nullopt;
    }
    if (StoreValue::isIntegral(value)) {
        const int type = value.metaType().id();
        const bool isUnsigned = type == QMetaType::UInt || type == QMetaType::ULong || type == QMetaType::ULongLong;
        if (isUnsigned && value.toULongLong() > quint64(std::numeric_limits<qint64>::max()))
            return std::nullopt;
        // Signed and unsigned integers meet in one key type, which is why larger unsigned values
        // were turned away above.
        return Key(value.toLongLong());
    }
    // A whole number is keyed as the integer it equals.
    const double number = value.toDouble();
    if (std::isnan(number))
        return std::nullopt;
    constexpr double integerLimit = 9223372036854775808.0; // 2^63
    // 5.0 becomes the integer key 5, while 5.5 stays a double. The upper bound is exclusive
    // because 2^63 is one more than qint64 holds; infinities fail the range test and stay doubles
    // too.
    if (std::trunc(number) == number && number >= -integerLimit && number < integerLimit)
        return Key(qint64(number));
    return Key(number);
}

std::optional<PendingValueIndex::Key> PendingValueIndex::keyOfRecord(const ManagedObject* record) const
{
    return keyOf(record->m_values.at(m_slot));
}

void PendingValueIndex::insert(ManagedObject* record)
{
    if (const std::optional<Key> key = keyOfRecord(record))
        PendingRecords::insertInOrder(m_byKey[*key], record);
    else
        ++m_unkeyed;
}

// Must run before the attribute changes: the key is worked out from the present value, so a
// changed one would lead to another bucket or leave m_unkeyed miscounted.
void PendingValueIndex::remove(ManagedObject* record)
{
    const std::optional<Key> key = keyOfRecord(record);
    if (!key) {
        --m_unkeyed;
        return;
    }
    const auto found = m_byKey.find(*key);
    if (found == m_byKey.end())
        return;
    PendingRecords::eraseFrom(found->second, record);
    if (found->second.empty())
        m_byKey.erase(found);
}

std::optional<const PendingValueIndex::Records*> PendingValueIndex::withValue(const QVariant& value) const
{
    static const Records none;
    const std::optional<Key> key = keyOf(value);
    if (!key || m_unkeyed > 0)
        return std::nullopt;
    const auto found = m_byKey.find(*key);
    // The pointer leads into the map and lasts until the bucket empties and is erased; adding
    // other keys does not move it.
    return found == m_byKey.end() ? &none : &found->second;
}

} // namespace store
