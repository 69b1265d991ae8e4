#pragma once

namespace store {

struct StoreOptions
{
    // Bring a store written by an older model version up to the current one when it is opened.
    bool migrateAutomatically = true;
    // For a file that comes from outside: opened read-only and defensively, checked before it is trusted, never
    // written (no upgrade, no journal-mode change).
    bool readOnly = false;
};

} // namespace store
