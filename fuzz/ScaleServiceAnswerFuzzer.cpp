// Reads the input as an answer of the scale service, as the account check and the measurement import read one.
#include "FuzzLog.h"
#include "reports/OVScaleMeasurementImport.h"
#include "reports/OVWithingsAnswer.h"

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
    Error error;
    const std::optional<OVWithingsAnswer> answer = OVWithingsAnswer::fromBody(
        QByteArray(reinterpret_cast<const char*>(data), static_cast<qsizetype>(size)), &error);
    if (!answer)
        return 0;
    answer->status();
    answer->challenge();
    answer->persons();
    answer->updateTime();
    for (const OVScaleMeasurementImport::Entry& entry :
         OVScaleMeasurementImport::averagedEntries(OVScaleMeasurementImport::entriesOf(*answer))) {
        for (const float value : entry.values)
            OVScaleMeasurementImport::getVal(value);
    }
    return 0;
}
