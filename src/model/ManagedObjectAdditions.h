#pragma once

#include "platform/store/Predicate.h"
#include "platform/store/SortDescriptor.h"

#include <QList>
#include <QString>

#include <optional>

namespace store {
class ManagedObject;
}

// Program-wide fetches on the main context. A failed fetch is presented to the user and gives no result; an
// entity name the model lacks is a programming error.
class ManagedObjectAdditions
{
public:
    using Records = QList<store::ManagedObject*>;

    static std::optional<Records> fetchEntity(const QString& entityName);
    static std::optional<Records> fetchEntity(const QString& entityName,
                                              const std::optional<store::Predicate>& predicate);
    static std::optional<Records> fetchEntity(const QString& entityName,
                                              const std::optional<store::Predicate>& predicate,
                                              const QList<store::SortDescriptor>& sortDescriptors);
};
