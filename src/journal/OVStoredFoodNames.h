#pragma once

#include "journal/OVSearchableFoods.h"

#include <QList>
#include <QString>

#include <optional>
#include <vector>

class Error;

// The names a text search compares, of the foods it offers (those of the given databases that are not hidden), as
// the store file holds them: no context's unsaved change is in them. Plain data, read on any thread with a
// connection of its own, so that a worker can read them and hand them to the thread of the search.
struct OVStoredFoodNames
{
    std::vector<qint64> foodKeys; // the foods' primary keys, in the order a fetch of the foods gives them
    std::vector<OVSearchableFoods::Name> mainNames;       // one per food, in food order
    std::vector<OVSearchableFoods::Name> additionalNames; // food after food, each food's in its stored order

    // Nullopt (and the error) when the store cannot be read.
    static std::optional<OVStoredFoodNames> read(const QString& storePath, const QList<qint64>& databaseKeys,
                                                 Error* error);
};
