// Reads the input as an answer of the synchronisation service, as each operation of the client reads one.
#include "FuzzLog.h"
#include "sync/OVSyncServiceAnswer.h"
#include "sync/OVSyncServiceError.h"

#include <QByteArray>

#include <cstddef>
#include <cstdint>

extern "C" int LLVMFuzzerInitialize(int*, char***)
{
    FuzzLog::silence();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    const std::optional<OVSyncServiceAnswer> answer =
        OVSyncServiceAnswer::fromBody(QByteArray(reinterpret_cast<const char*>(data), static_cast<qsizetype>(size)));
    if (!answer)
        return 0;
    OVSyncServiceError::fromStatus(answer->status(), answer->errorText());
    for (const char* key : {"accountId", "lastUpdate", "accountHasData"}) {
        answer->integerValue(QString::fromLatin1(key));
        answer->textValue(QString::fromLatin1(key));
    }
    return 0;
}
