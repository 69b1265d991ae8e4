/*
 * Defines one order over all values. compare() first orders by kind, then passes two values of the
 * same kind to the rule for it; lists call compare() again for their elements. The helpers reduce
 * their result to a negative number, zero or a positive one through sign(), so callers should test
 * the sign.
 */
#include "platform/store/ValueComparison.h"

#include "platform/store/ManagedObject.h"
#include "platform/store/ObjectID.h"
#include "platform/store/StoreValue.h"

#include <QByteArray>
#include <QDateTime>
#include <QString>

#include <cmath>

namespace store {

namespace {

// Needs just operator< of the type, so it serves numbers, bools, enums and strings alike.
template <typename T> int sign(const T& left, const T& right)
{
    return left < right ? -1 : (right < left ? 1 : 0);
}

// long double holds every 64-bit integer and every double exactly, so mixed comparisons are exact.
long double numberValue(const QVariant& value)
{
    switch (value.metaType().id()) {
    case QMetaType::Float:
    case QMetaType::Double:
        return value.toDouble();
    case QMetaType::UInt:
    case QMetaType::ULong:
    case QMetaType::ULongLong:
    case QMetaType::UShort:
    case QMetaType::UChar:
        // Unsigned types are read as unsigned, since values from 2^63 up do not fit the signed
        // read below.
        return static_cast<long double>(value.toULongLong());
    default:
        return static_cast<long double>(value.toLongLong());
    }
}

// With NaN the flags are compared instead: NaN against 3 is sign(false, true), which is -1, and
// two NaNs give 0.
int compareNumbers(const QVariant& left, const QVariant& right)
{
    const long double a = numberValue(left);
    const long double b = numberValue(right);
    // NaN equals NaN and orders before every other number, so the order stays total.
    if (std::isnan(a) || std::isnan(b))
        return sign(!std::isnan(a), !std::isnan(b));
    return sign(a, b);
}

// UTF-16 code units order surrogates (U+10000 and above) before U+E000..U+FFFF; moving them up gives code
// point order.
int codePointRank(char16_t unit)
{
    // The two ranges swap places without overlapping: U+FFFD gets rank 0xF7FD, while the surrogate
    // 0xD83D gets 0xF83D and so comes after it.
    if (unit >= 0xE000)
        return unit - 0x800;
    if (unit >= 0xD800)
        return unit + 0x2000;
    return unit;
}

int compareStrings(const QString& left, const QString& right)
{
    const qsizetype common = std::min(left.size(), right.size());
    for (qsizetype i = 0; i < common; ++i) {
        const char16_t a = left.at(i).unicode();
        const char16_t b = right.at(i).unicode();
        if (a != b)
            return sign(codePointRank(a), codePointRank(b));
    }
    // With no difference in the common part, the shorter string comes first: "ab" before "abc".
    return sign(left.size(), right.size());
}

int compareRecords(const ManagedObject* left, const ManagedObject* right)
{
    if (left == right)
        return 0;
    const ObjectID& a = left->objectID();
    const ObjectID& b = right->objectID();
    if (const int byEntity = compareStrings(a.entityName(), b.entityName()))
        return byEntity;
    // Stored rows first, by store and primary key: the same row seen through two contexts is one record. An
    // unsaved record is only itself.
    if (a.isTemporary() != b.isTemporary())
        return a.isTemporary() ? 1 : -1;
    // std::less orders unrelated pointers consistently, which a plain < does not promise. The
    // order follows addresses, so it holds for the life of the objects and not from run to run.
    if (a.isTemporary())
        return std::less<const ManagedObject*>()(left, right) ? -1 : 1;
    // Primary keys are compared within one store; between stores the UUID decides.
    if (a.storeUUID() != b.storeUUID())
        return a.storeUUID() < b.storeUUID() ? -1 : 1;
    return sign(a.primaryKey(), b.primaryKey());
}

int compareLists(const QVariantList& left, const QVariantList& right)
{
    const qsizetype common = std::min(left.size(), right.size());
    for (qsizetype i = 0; i < common; ++i) {
        if (const int order = ValueComparison::compare(left.at(i), right.at(i)))
            return order;
    }
    // A list that is the beginning of another comes before it.
    return sign(left.size(), right.size());
}

} // namespace

int ValueComparison::compare(const QVariant& left, const QVariant& right)
{
    const StoreValue::Kind leftKind = StoreValue::kind(left);
    const StoreValue::Kind rightKind = StoreValue::kind(right);
    if (leftKind != rightKind)
        return sign(leftKind, rightKind);
    switch (leftKind) {
    case StoreValue::Kind::Null:
        return 0;
    case StoreValue::Kind::Number:
        return compareNumbers(left, right);
    case StoreValue::Kind::String:
        return compareStrings(left.toString(), right.toString());
    case StoreValue::Kind::Date:
        // Comparing instants makes equal times in different time zones equal.
        return sign(left.toDateTime().toMSecsSinceEpoch(), right.toDateTime().toMSecsSinceEpoch());
    case StoreValue::Kind::Binary:
        // QByteArray::compare() promises a sign but no particular size, so it is brought to -1, 0
        // or 1.
        return sign(left.toByteArray().compare(right.toByteArray()), 0);
    case StoreValue::Kind::Record:
        return compareRecords(StoreValue::record(left), StoreValue::record(right));
    case StoreValue::Kind::List:
        return compareLists(*StoreValue::elements(left), *StoreValue::elements(right));
    case StoreValue::Kind::Other:
        break;
    }
    // Values without a rule of their own are tested for equality, then ordered by type id and,
    // within one type, by their text.
    if (left == right)
        return 0;
    if (left.metaType() != right.metaType())
        return sign(left.metaType().id(), right.metaType().id());
    return sign(left.toString(), right.toString());
}

} // namespace store
