#pragma once

#include <QByteArray>
#include <QString>
#include <QVariant>

#include <ostream>

// Readable GoogleTest failure messages for Qt values (lists print element by element through these).
// Include in a test that compares such values.
inline void PrintTo(const QString& text, std::ostream* out)
{
    *out << '"' << text.toStdString() << '"';
}

inline void PrintTo(const QByteArray& bytes, std::ostream* out)
{
    *out << '"' << bytes.toStdString() << '"';
}

inline void PrintTo(const QVariant& value, std::ostream* out)
{
    *out << value.typeName() << '(' << value.toString().toStdString() << ')';
}
