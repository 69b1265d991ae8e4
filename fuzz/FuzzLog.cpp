/*
 * Switches off the logging categories whose names start with "orvella.".
 */
#include "FuzzLog.h"

#include <QLoggingCategory>

void FuzzLog::silence()
{
    QLoggingCategory::setFilterRules(QStringLiteral("orvella.*=false"));
}
