#pragma once

#include <QString>

class Error;

// Makes a food-database file, which users add to their journal in the food-database preferences: a store that
// holds one national database alone, built from its food composition table with the database's own food codes,
// language and country.
class OVFoodDatabaseFileBuilder
{
public:
    enum class Table
    {
        Swiss,
        Canadian,
        German,
    };

    // Builds the file at `path` from the table's files in `folder`; an earlier file there is replaced only on
    // success.
    static bool buildFile(Table table, const QString& folder, const QString& path, Error* error);
};
