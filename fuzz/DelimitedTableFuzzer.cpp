// Reads the input as a delimited table of the food-database sources and pivots it as the builders do.
#include "FuzzFile.h"
#include "FuzzLog.h"
#include "fooddatabases/RBTable.h"

#include <cstddef>
#include <cstdint>

extern "C" int LLVMFuzzerInitialize(int*, char***)
{
    FuzzLog::silence();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    const QString path = FuzzFile::write(data, size, QStringLiteral("table.txt"));
    for (const auto lastLine : {RBTable::LastLine::MayLackLineEnd, RBTable::LastLine::MustEndWithLineFeed}) {
        RBTable table(QStringLiteral("nutrientValues"), {"foodCode", "nutrientCode", "startDate", "endDate", "value"});
        if (!table.importContentsFromFile(path, nullptr, lastLine))
            continue;
        table.tableByExpandingRowsToColumns(QStringLiteral("nutrientCode"), QStringLiteral("foodCode"),
                                            QStringLiteral("value"), {{"208", "energy"}});
    }
    return 0;
}
