#pragma once

#include <QSet>

namespace store {

class EntityLayout;
class ManagedObject;
class ObjectContext;
struct SaveNotification;

// Brings another context's save into a context: deleted records become gone, updated ones are read again
// (values this context changed itself stay as they are here), and to-manys that may have gained or lost members
// are read again on their next use. No change hook runs and nothing is registered for undo: these are not
// changes of this context.
class ContextMerger
{
public:
    explicit ContextMerger(ObjectContext& context);

    void merge(const SaveNotification& notification);

private:
    void forget(ManagedObject* record);
    void refresh(ManagedObject* record);
    void invalidateToManys(const QSet<const EntityLayout*>& changedEntities);

    ObjectContext& m_context;
};

} // namespace store
