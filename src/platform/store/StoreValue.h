#pragma once

#include <QVariant>
#include <QVariantList>

#include <optional>

namespace store {

class ManagedObject;

// How the store's predicates and sorting read a QVariant: which kind of value it holds and what a collection
// holds. Null covers an invalid QVariant, a null record pointer and an invalid date.
class StoreValue
{
public:
    enum class Kind
    {
        Null,
        Number,
        String,
        Date,
        Binary,
        Record,
        List,
        Other
    };

    static Kind kind(const QVariant& value);
    static bool isNull(const QVariant& value) { return kind(value) == Kind::Null; }
    // Integers and booleans; other numbers are floating point.
    static bool isIntegral(const QVariant& value);
    static const ManagedObject* record(const QVariant& value);
    // The members of a QVariantList, a QStringList or a list of records; nullopt for anything else.
    static std::optional<QVariantList> elements(const QVariant& value);
};

} // namespace store
