#pragma once

#include "platform/foundation/Error.h"

#include <QString>

namespace store {

// Errors of the store, in the domain "Store". Every message says what happened and, where there is one, names
// the file; the user info holds the file under "path" and SQLite's own message under "reason".
class StoreError
{
public:
    static inline const QString domain = QStringLiteral("Store");

    enum Code
    {
        CannotOpen = 1,    // the file could not be opened or created
        NotADatabase,      // not an SQLite database at all
        NotAStore,         // an SQLite database, but not a store of this application
        Damaged,           // an SQLite database of this application that is damaged
        NewerVersion,      // written by a newer model version than this program knows
        UnknownVersion,    // an older model version this program no longer knows
        MigrationRequired, // an older version, and upgrading is switched off or the store is read-only
        MigrationFailed,   // the upgrade failed; the file is unchanged
        NoStore,           // the coordinator has no store to read or write
        ReadOnly,          // a save on a read-only store
        SaveFailed,        // SQLite refused a write; nothing was written
        FetchFailed,       // SQLite refused a read
        DeleteDenied,      // a record was deleted while a relationship with the deny rule still holds records
        ValidationFailed,  // a record's validation refused the save
        AlreadyAdded,      // the coordinator already has a store
    };

    static Error make(Code code, const QString& message, const QString& path = {}, const QString& reason = {});
    // Fills *target when target is not null, so callers may pass null for errors they do not want.
    static void report(Error* target, const Error& error);
};

} // namespace store
