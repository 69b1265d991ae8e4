/*
 * Joins a fixture's relative path to the data directory compiled in as ORVELLA_TEST_DATA.
 */
#include "support/TestData.h"

#include <QDir>

QString TestData::path(const QString& relativePath)
{
    return QDir(QStringLiteral(ORVELLA_TEST_DATA)).filePath(relativePath);
}
