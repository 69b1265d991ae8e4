// Loads the input as the change log "Changes.chg" of an empty store.
#include "FuzzFile.h"
#include "FuzzLog.h"
#include "FuzzStore.h"
#include "model/OVChangesManager.h"
#include "platform/store/ObjectContext.h"

#include <cstddef>
#include <cstdint>

extern "C" int LLVMFuzzerInitialize(int*, char***)
{
    FuzzLog::silence();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    // The name must be the one the manager looks for in the folder, or the input would go unread.
    FuzzFile::write(data, size, OVChangesManager::changesFileName);
    store::ObjectContext& context = FuzzStore::shared().context();
    {
        // The inner braces destroy the manager, which holds the context's address, before the
        // rollback.
        const OVChangesManager changes(&context, FuzzFile::folder());
    }
    context.rollback();
    return 0;
}
