#pragma once

#include <QUuid>

namespace store {

// What a store file says about itself in its "_metadata" table.
struct StoreMetadata
{
    int modelVersion = 0;
    QUuid storeUUID;
};

} // namespace store
