/*
 * Runs a fetch by entity name on the shared stack's main context. The two shorter overloads supply
 * an absent predicate and an empty sort order and end in the third, which builds the request,
 * executes it and reports an error.
 */
#include "model/ManagedObjectAdditions.h"

#include "model/OVStoreStack.h"
#include "platform/foundation/AssertionFailure.h"
#include "platform/foundation/Presenter.h"
#include "platform/store/FetchRequest.h"
#include "platform/store/ObjectContext.h"
#include "platform/store/ObjectModel.h"

std::optional<ManagedObjectAdditions::Records> ManagedObjectAdditions::fetchEntity(const QString& entityName)
{
    return fetchEntity(entityName, std::nullopt, {});
}

std::optional<ManagedObjectAdditions::Records>
ManagedObjectAdditions::fetchEntity(const QString& entityName, const std::optional<store::Predicate>& predicate)
{
    return fetchEntity(entityName, predicate, {});
}

std::optional<ManagedObjectAdditions::Records>
ManagedObjectAdditions::fetchEntity(const QString& entityName, const std::optional<store::Predicate>& predicate,
                                    const QList<store::SortDescriptor>& sortDescriptors)
{
    OVStoreStack& stack = OVStoreStack::shared();
    // The name is checked against the model before a request is built with it.
    OV_ASSERT(stack.managedObjectModel().entity(entityName),
              QStringLiteral("Entity with name %1 not found.").arg(entityName));
    store::FetchRequest request(entityName);
    request.predicate = predicate;
    request.sortDescriptors = sortDescriptors;
    Error error;
    std::optional<Records> records = stack.managedObjectContext()->execute(request, &error);
    // Only an absent result counts as a failure; an empty list is a valid answer and goes back to
    // the caller without a message.
    if (!records)
        Presenter::shared().presentError(error);
    return records;
}
