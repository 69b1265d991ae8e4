// Inspects the input as a store file from outside, as thoroughly as a food-database file is inspected.
#include "FuzzFile.h"
#include "FuzzLog.h"
#include "platform/foundation/Error.h"
#include "platform/store/StoreFileInspector.h"

#include <cstddef>
#include <cstdint>

extern "C" int LLVMFuzzerInitialize(int*, char***)
{
    FuzzLog::silence();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    const QString path = FuzzFile::write(data, size, QStringLiteral("Store.orvelladata"));
    Error error;
    store::StoreFileInspector::inspect(path, store::StoreFileInspector::Depth::Thorough, &error);
    return 0;
}
