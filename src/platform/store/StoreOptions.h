#pragma once

#include <functional>

namespace store {

struct StoreOptions
{
    // Bring a store written by an older model version up to the current one when it is opened.
    bool migrateAutomatically = true;
    // For a file that comes from outside: opened read-only and defensively, checked before it is trusted, never
    // written (no upgrade, no journal-mode change).
    bool readOnly = false;
    // Called when the opening goes on to the longer work of creating the store or upgrading it, so the caller can
    // show that it is busy until the opening returns.
    std::function<void()> willBuildStore;
};

} // namespace store
