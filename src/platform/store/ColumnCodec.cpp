/*
 * Converts attribute values to SQLite column values and back, choosing the conversion by the
 * attribute's declared type and not by what the variant happens to hold. toColumn() and
 * fromColumn() work on variants, while bind() and read() go straight to a prepared statement to
 * spare a variant per column. The two directions have to agree: a change to how one type is stored
 * belongs in all four methods, or values written one way come back wrong the other.
 */
#include "platform/store/ColumnCodec.h"

#include "platform/store/PreparedStatement.h"

#include <QDateTime>

namespace store {

namespace {

bool isNullValue(const QVariant& value)
{
    // A typed but empty value, such as a null QString, does not count as null here: it goes on to
    // the conversion of its type.
    return !value.isValid() || value.metaType().id() == QMetaType::Nullptr;
}

QDateTime dateFromMilliseconds(qint64 milliseconds)
{
    return QDateTime::fromMSecsSinceEpoch(milliseconds, Qt::UTC);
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
        // The explicit qint64 makes the variant hold the same integer type as the other INTEGER
        // columns, not an int.
        return qint64(value.toBool() ? 1 : 0);
    case AttributeType::Double:
    case AttributeType::Float:
        return value.toDouble();
    case AttributeType::String:
        return value.toString();
    case AttributeType::Date: {
        const QDateTime date = value.toDateTime();
        // An invalid date has no milliseconds to store, so it becomes null like a missing one.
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
        // Any number other than 0 reads as true, though toColumn() writes only 0 and 1.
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
    // Null is asked before the typed getters, so a NULL column comes back as an invalid variant
    // and stays distinct from a stored 0 or an empty text.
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
        // Without the cast the variant would hold a double, and bind() would miss its direct path
        // for float.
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

// The index counts parameters from 1, as SQLite does, whereas the column of read() counts from 0.
void ColumnCodec::bind(PreparedStatement& statement, int index, const QVariant& value, AttributeType type)
{
    // The type is asked once: attribute values hold exactly their attribute's type, so the conversions below are
    // for other values only.
    const QMetaType held = value.metaType();
    if (!held.isValid() || held.id() == QMetaType::Nullptr) {
        statement.bindNull(index);
        return;
    }
    const void* data = value.constData();
    switch (type) {
    case AttributeType::Integer16:
    case AttributeType::Integer32:
    case AttributeType::Integer64:
        // The pointer cast is valid only because the held type has just been found to be exactly
        // qint64. An int 5 takes the other branch and is converted.
        statement.bindInt64(index, held == QMetaType::fromType<qint64>() ? *static_cast<const qint64*>(data)
                                                                         : value.toLongLong());
        break;
    case AttributeType::Boolean:
        statement.bindInt64(
            index, (held == QMetaType::fromType<bool>() ? *static_cast<const bool*>(data) : value.toBool()) ? 1 : 0);
        break;
    case AttributeType::Double:
        statement.bindDouble(index, held == QMetaType::fromType<double>() ? *static_cast<const double*>(data)
                                                                          : value.toDouble());
        break;
    case AttributeType::Float:
        statement.bindDouble(index,
                             held == QMetaType::fromType<float>() ? *static_cast<const float*>(data) : value.toFloat());
        break;
    case AttributeType::String:
        if (held == QMetaType::fromType<QString>())
            statement.bindText(index, *static_cast<const QString*>(data));
        else
            statement.bindText(index, value.toString());
        break;
    case AttributeType::Date:
    case AttributeType::Binary:
        // Dates need the validity check in toColumn(), which may turn the value into null, so
        // these two types take the way through a variant.
        statement.bind(index, toColumn(value, type));
        break;
    }
}

} // namespace store
