#pragma once

#include <memory>

namespace store {
class ObjectContext;
class ObjectModel;
class StoreCoordinator;
} // namespace store

// An empty store of the application's model in a temporary folder, made once per fuzz program, with one context;
// each input's records are rolled back, so every input meets the same empty store.
class FuzzStore
{
public:
    static FuzzStore& shared();
    store::ObjectContext& context() { return *m_context; }

private:
    FuzzStore();

    std::unique_ptr<store::ObjectModel> m_model;
    std::unique_ptr<store::StoreCoordinator> m_coordinator;
    std::unique_ptr<store::ObjectContext> m_context;
};
