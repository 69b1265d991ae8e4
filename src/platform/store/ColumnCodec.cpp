#include "platform/store/ColumnCodec.h"

#include "platform/store/PreparedStatement.h"

#include <QDateTime>

namespace store {

namespace {

bool isNullValue(const QVariant& value)
{
    return !value.isValid() || value.metaType().id() == QMetaType::Nullptr;
}

QDateTime dateFromMilliseconds(qint64 milliseconds)
{
    return QDateTime::fromMSecsSinceEpoch(milliseconds, Qt::UTC);
}

// The value itself when the variant holds exactly T, as attribute values do; a conversion otherwise.
template <typename T> T held(const QVariant& value)
{
    if (value.metaType() == QMetaType::fromType<T>())
        return *static_cast<const T*>(value.constData());
    return value.value<T>();
}

} // namespace

QVariant ColumnCodec::toColumn(const QVariant& value, AttributeType type)
{
    if (isNullValue(value))
        return {};
    switch (type) {
    case AttributeType::Integer16:
    case AttributeType::Integer32:
    case AttributeType::Integer64:
        return value.toLongLong();
    case AttributeType::Boolean:
        return qint64(value.toBool() ? 1 : 0);
    case AttributeType::Double:
    case AttributeType::Float:
        return value.toDouble();
    case AttributeType::String:
        return value.toString();
    case AttributeType::Date: {
        const QDateTime date = value.toDateTime();
        return date.isValid() ? QVariant(date.toMSecsSinceEpoch()) : QVariant();
    }
    case AttributeType::Binary:
        return value.toByteArray();
    }
    return {};
}

QVariant ColumnCodec::fromColumn(const QVariant& column, AttributeType type)
{
    if (isNullValue(column))
        return {};
    switch (type) {
    case AttributeType::Integer16:
    case AttributeType::Integer32:
    case AttributeType::Integer64:
        return column.toLongLong();
    case AttributeType::Boolean:
        return column.toLongLong() != 0;
    case AttributeType::Double:
        return column.toDouble();
    case AttributeType::Float:
        return column.toFloat();
    case AttributeType::String:
        return column.toString();
    case AttributeType::Date:
        return dateFromMilliseconds(column.toLongLong());
    case AttributeType::Binary:
        return column.toByteArray();
    }
    return {};
}

QVariant ColumnCodec::read(const PreparedStatement& statement, int column, AttributeType type)
{
    if (statement.isNull(column))
        return {};
    switch (type) {
    case AttributeType::Integer16:
    case AttributeType::Integer32:
    case AttributeType::Integer64:
        return statement.int64At(column);
    case AttributeType::Boolean:
        return statement.int64At(column) != 0;
    case AttributeType::Double:
        return statement.doubleAt(column);
    case AttributeType::Float:
        return float(statement.doubleAt(column));
    case AttributeType::String:
        return statement.textAt(column);
    case AttributeType::Date:
        return dateFromMilliseconds(statement.int64At(column));
    case AttributeType::Binary:
        return statement.blobAt(column);
    }
    return {};
}

void ColumnCodec::bind(PreparedStatement& statement, int index, const QVariant& value, AttributeType type)
{
    if (isNullValue(value)) {
        statement.bindNull(index);
        return;
    }
    switch (type) {
    case AttributeType::Integer16:
    case AttributeType::Integer32:
    case AttributeType::Integer64:
        statement.bindInt64(index, held<qint64>(value));
        break;
    case AttributeType::Boolean:
        statement.bindInt64(index, held<bool>(value) ? 1 : 0);
        break;
    case AttributeType::Double:
        statement.bindDouble(index, held<double>(value));
        break;
    case AttributeType::Float:
        statement.bindDouble(index, held<float>(value));
        break;
    case AttributeType::String:
        statement.bindText(index, value.toString());
        break;
    case AttributeType::Date:
    case AttributeType::Binary:
        statement.bind(index, toColumn(value, type));
        break;
    }
}

} // namespace store
