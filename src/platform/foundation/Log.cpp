#include "platform/foundation/Log.h"

#include "platform/foundation/LogCapture.h"

#include <QLoggingCategory>

namespace {
Q_LOGGING_CATEGORY(orvellaLog, "orvella")
}

void Log::write(const QString& line)
{
    qCInfo(orvellaLog).noquote() << line;
    LogCapture::collect(line);
}
