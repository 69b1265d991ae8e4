// Reads the input as a food file into an empty store.
#include "FuzzFile.h"
#include "FuzzLog.h"
#include "FuzzStore.h"
#include "model/OVFoodFile.h"
#include "platform/foundation/Error.h"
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
    const QString path = FuzzFile::write(data, size, QStringLiteral("Food.OrvelFood"));
    store::ObjectContext& context = FuzzStore::shared().context();
    Error error;
    // Neither the result nor the error is examined: a rejected file is a normal outcome, and
    // libFuzzer reports only crashes and the like.
    OVFoodFile::read(path, &context, &error);
    // Runs after a failed read too, which may have inserted records before stopping.
    context.rollback();
    return 0;
}
