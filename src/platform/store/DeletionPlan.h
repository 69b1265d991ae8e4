#pragma once

#include <QSet>

#include <vector>

namespace store {

class ManagedObject;
class ObjectContext;

// One deletion with its delete rules applied in memory: the records it takes away (the root and what cascades
// from it) and the relationships it nullifies. Kept by the undo manager, it also brings all of them back.
class DeletionPlan
{
public:
    static void remove(ObjectContext& context, ManagedObject* root);

    DeletionPlan(ObjectContext& context, ManagedObject* root);

private:
    struct Nullified
    {
        ManagedObject* record;
        int slot;
        ManagedObject* destination;
    };

    void visit(ManagedObject* record);
    void nullify(ManagedObject* record, int slot, ManagedObject* destination);
    void takeAway();
    void restore();
    void callHooks(bool restored);

    ObjectContext& m_context;
    ManagedObject* m_root;
    std::vector<ManagedObject*> m_removed;
    std::vector<Nullified> m_nullified;
    QSet<ManagedObject*> m_visited;
};

} // namespace store
