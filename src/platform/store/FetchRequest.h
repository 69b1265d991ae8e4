#pragma once

#include "platform/store/Predicate.h"
#include "platform/store/SortDescriptor.h"

#include <QList>
#include <QString>

#include <optional>

namespace store {

// What to fetch: the records of an entity that the predicate holds for (all without one), sorted by the
// descriptors in turn (records the descriptors leave equal keep the order of their primary keys, unsaved ones
// last), at most fetchLimit of them (0 for no limit).
struct FetchRequest
{
    explicit FetchRequest(QString entityName = {})
        : entityName(std::move(entityName))
    {}

    QString entityName;
    std::optional<Predicate> predicate;
    QList<SortDescriptor> sortDescriptors;
    int fetchLimit = 0;
};

} // namespace store
