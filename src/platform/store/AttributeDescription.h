#pragma once

#include <QString>
#include <QVariant>

namespace store {

enum class AttributeType
{
    Integer16,
    Integer32,
    Integer64,
    Double,
    Float,
    Boolean,
    String,
    Date,
    Binary
};

// One attribute of an entity. Transient attributes live only in memory and have no column.
struct AttributeDescription
{
    QString name;
    AttributeType type = AttributeType::String;
    bool optional = true;
    QVariant defaultValue;
    bool transient = false;
    bool indexed = false;

    bool isNumeric() const { return type != AttributeType::String && type != AttributeType::Binary; }
};

} // namespace store
