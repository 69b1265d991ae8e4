// Reads the input as the user's own vCard.
#include "FuzzLog.h"
#include "platform/services/OwnCard.h"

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
    // The explicit size lets the input contain zero bytes and lack a terminator; the constructor
    // copies the bytes, so libFuzzer's buffer stays untouched.
    OwnCard::parse(QByteArray(reinterpret_cast<const char*>(data), static_cast<qsizetype>(size)));
    return 0;
}
