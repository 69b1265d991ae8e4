#pragma once

#include "platform/store/AttributeDescription.h"

#include <QVariant>

namespace store {

class PreparedStatement;

// How attribute values are kept in columns: integers and booleans (0/1) as INTEGER, Double and Float as REAL,
// String as TEXT, Date as INTEGER milliseconds since 1970 UTC, Binary as BLOB; null stays NULL. Attribute values
// come back as qint64 (every integer type), bool, double, float, QString, QDateTime in UTC or QByteArray.
class ColumnCodec
{
public:
    // A column value: qint64, double, QString, QByteArray or null.
    static QVariant toColumn(const QVariant& value, AttributeType type);
    static QVariant fromColumn(const QVariant& column, AttributeType type);
    // fromColumn() of a column of the current row, without the intermediate value.
    static QVariant read(const PreparedStatement& statement, int column, AttributeType type);
    // Binds toColumn() of an attribute value, without the intermediate value.
    static void bind(PreparedStatement& statement, int index, const QVariant& value, AttributeType type);
};

} // namespace store
