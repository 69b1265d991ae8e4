#pragma once

#include "platform/store/ManagedObject.h"

#include <QString>

#include <optional>

namespace store {
class ObjectContext;
}

// The store's own key/value table: id counters, synchronisation state, food-database languages and one-time
// repair flags. Keys are not unique by declaration; every operation uses the first row a fetch for the key gives.
// Writing never saves: the caller's context is saved by the caller or by the save timer.
class OVSettings : public store::ManagedObject
{
public:
    static inline const QString entityName = QStringLiteral("Settings");

    static void putInt(const QString& key, qint64 value, store::ObjectContext* context);
    static void putString(const QString& key, const QString& value, store::ObjectContext* context);
    static void deleteForKey(const QString& key, store::ObjectContext* context);

    // Read from the main context; empty when there is no row, the row has no such value, or the fetch fails.
    static std::optional<qint64> getInt(const QString& key);
    static std::optional<QString> getString(const QString& key);
    // The first row with the key in the context; null when there is none or the fetch fails.
    static OVSettings* rowForKey(const QString& key, store::ObjectContext* context);

private:
    // The first row with the key; `fetched` tells whether the fetch itself succeeded.
    static OVSettings* firstRowForKey(const QString& key, store::ObjectContext* context, bool* fetched);
    // The row to write a value into, inserted when there is none; null when the fetch failed.
    static OVSettings* rowForWriting(const QString& key, store::ObjectContext* context);
    static const OVSettings* firstRowInMainContext(const QString& key);
};
