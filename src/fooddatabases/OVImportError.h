#pragma once

#include <QString>
#include <QVariantMap>

class Error;

// The errors of the builders of the shipped store, in the domain "Orvella" (reading errors of a source file are
// RBTable's: they name the file and, for a byte that is not UTF-8, the line).
class OVImportError
{
public:
    enum Code
    {
        FolderNotFound = 10,       // the user info holds the folder under "path"
        FileNotFound,              // the user info holds the file under "path"
        InvalidText,               // not UTF-8; the user info holds "path" and the 1-based "line" of the first bad byte
        UnknownFoodCode,           // the user info holds the file under "path" and the code under "foodCode"
        CountryNotFound,           // the user info holds the country's name under "country"
        StoreNotWritten,           // the user info holds the store file under "path"
        FoodWithoutNutrientValues, // the user info holds the value file under "path" and the first code under
                                   // "foodCode"
        NoNamesInLanguage = 20,    // a national food file; the user info holds "path" and "language"
    };

    // Fills *error (when given) and returns false, so a failing step can end with `return fail(...)`.
    static bool fail(Error* error, Code code, const QString& message, const QVariantMap& userInfo = {});
};
