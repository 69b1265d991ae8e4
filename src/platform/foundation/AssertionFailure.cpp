/*
 * Logs a failed assertion before throwing it, so the log has it even when a caller catches the
 * exception.
 */
#include "platform/foundation/AssertionFailure.h"

#include "platform/foundation/Log.h"

#include <QFileInfo>

void AssertionFailure::raise(const char* file, int line, const QString& message)
{
    // Directories are cut off, as __FILE__ may hold a whole path.
    const QString text = QStringLiteral("Assertion failure in %1:%2: %3")
                             .arg(QFileInfo(QString::fromLocal8Bit(file)).fileName())
                             .arg(line)
                             .arg(message);
    Log::critical(lcFoundation, text);
    throw AssertionFailure(text.toStdString());
}
