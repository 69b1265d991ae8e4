#pragma once

#include <QString>

// The fixtures in tests/data.
class TestData
{
public:
    // "fooddatabases/Tildes.txt" -> the full path of that fixture.
    static QString path(const QString& relativePath);
};
