/*
 * Sorts QVariants into the few kinds that predicates and sorting tell apart, and unpacks the
 * collection types into one QVariantList. The type held decides, not what it could be converted
 * to: the string "5" is a String and not a Number.
 */
#include "platform/store/StoreValue.h"

#include "platform/store/ManagedObject.h"

#include <QDateTime>
#include <QStringList>

namespace store {

StoreValue::Kind StoreValue::kind(const QVariant& value)
{
    if (!value.isValid())
        return Kind::Null;
    switch (value.metaType().id()) {
    case QMetaType::Nullptr:
        return Kind::Null;
    case QMetaType::Bool:
    case QMetaType::Char:
    case QMetaType::SChar:
    case QMetaType::UChar:
    case QMetaType::Short:
    case QMetaType::UShort:
    case QMetaType::Int:
    case QMetaType::UInt:
    case QMetaType::Long:
    case QMetaType::ULong:
    case QMetaType::LongLong:
    case QMetaType::ULongLong:
    case QMetaType::Float:
    case QMetaType::Double:
        return Kind::Number;
    // A null or empty QString is still a String, not Null.
    case QMetaType::QString:
        return Kind::String;
    case QMetaType::QDateTime:
        return value.toDateTime().isValid() ? Kind::Date : Kind::Null;
    case QMetaType::QByteArray:
        return Kind::Binary;
    case QMetaType::QVariantList:
    case QMetaType::QStringList:
        return Kind::List;
    default:
        break;
    }
    // The id of this type is not a compile-time constant, so it cannot be a case label above. The
    // match is exact: a pointer stored under a subclass's own type ends as Other.
    if (value.metaType() == QMetaType::fromType<ManagedObject*>())
        return value.value<ManagedObject*>() ? Kind::Record : Kind::Null;
    if (value.metaType() == QMetaType::fromType<QList<ManagedObject*>>())
        return Kind::List;
    return Kind::Other;
}

bool StoreValue::isIntegral(const QVariant& value)
{
    // Every Number except the two floating-point types counts, so true is integral and 2.0 is not.
    const int type = value.metaType().id();
    return kind(value) == Kind::Number && type != QMetaType::Float && type != QMetaType::Double;
}

const ManagedObject* StoreValue::record(const QVariant& value)
{
    // A null result stands for a null record as well as for a value of another type; kind() tells
    // Null from the rest.
    return value.metaType() == QMetaType::fromType<ManagedObject*>() ? value.value<ManagedObject*>() : nullptr;
}

// An empty collection gives an empty list, which differs from nullopt. Order and duplicates are
// kept, and a null record pointer stays in the list as a member whose kind is Null.
std::optional<QVariantList> StoreValue::elements(const QVariant& value)
{
    switch (value.metaType().id()) {
    case QMetaType::QVariantList:
        return value.toList();
    case QMetaType::QStringList: {
        QVariantList list;
        for (const QString& string : value.toStringList())
            list.append(string);
        return list;
    }
    default:
        break;
    }
    if (value.metaType() == QMetaType::fromType<QList<ManagedObject*>>()) {
        QVariantList list;
        for (ManagedObject* member : value.value<QList<ManagedObject*>>())
            list.append(QVariant::fromValue(member));
        return list;
    }
    return std::nullopt;
}

} // namespace store
