#pragma once

#include <QString>

namespace store {

enum class DeleteRule
{
    Nullify,
    Cascade,
    Deny
};

// A to-one relationship is a column holding the destination's primary key. A to-many relationship has no
// column: it is the set of destination rows whose inverse to-one points back here, so every to-many needs
// an inverse.
struct RelationshipDescription
{
    QString name;
    QString destinationEntityName;
    bool toMany = false;
    QString inverseName;
    DeleteRule deleteRule = DeleteRule::Nullify;
    bool indexed = false;

    bool hasInverse() const { return !inverseName.isEmpty(); }
};

} // namespace store
