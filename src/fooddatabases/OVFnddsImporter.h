#pragma once

#include "fooddatabases/RBTable.h"

#include <QHash>
#include <QList>
#include <QSet>
#include <QString>

#include <optional>

class Error;
class OVFood;
class OVFoodPortionDescription;

namespace store {
class ManagedObject;
class ObjectContext;
} // namespace store

// Builds the US food database from the six files of the FNDDS ASCII release into a context (not saved): foods with
// their main and additional descriptions, the nutrient catalogue, portion descriptions, portions with their weights
// and the 44 nutrient values per 100 g of every food, and then each food's gram and millilitre portions. Foods are
// made in the order of the food file. Every file is read and checked before the first record is inserted, so a
// missing or unreadable file, text that is not UTF-8, a file whose last line is cut off, a portion or value row of a
// food the food file lacks, or a food without any nutrient value ends the import with an error and leaves the
// context as it was. Lines with a wrong number of fields are left out, and each file's count of them is logged as a
// warning. Change logging and undo registration are off while
// the records are inserted.
class OVFnddsImporter
{
public:
    // False with *error filled (OVImportError or RBTable's reading errors) when the folder or a file is missing
    // or unreadable, a file is not UTF-8 text or ends in a line without line end, a portion or value row names a
    // food the food file lacks, or a food has no nutrient value.
    static bool importFnddsFilesFromDirectory(const QString& directoryPath, store::ObjectContext* context,
                                              Error* error);
    // The folder of the US files that ship with the application, searched in the resource roots; empty when there
    // is none.
    static QString shippedInputFolder();
    // A diagnostic of a built store, not run by the import: logs each food of the US database without portions,
    // then how many there were. Always true.
    static bool check(store::ObjectContext* context);

    // The 44 US nutrient numbers that are kept, as texts: the nutrient key each one feeds, and the English name of
    // its catalogue row.
    static const QHash<QString, QString>& nutrientCodeToNutrientValuesKeyMapping();
    static const QHash<QString, QString>& nutrientCodeToNutrientDescriptionMapping();

private:
    OVFnddsImporter(QString directoryPath, store::ObjectContext* context);

    bool importFnddsFilesFromDirectory(Error* error);
    std::optional<RBTable> readTable(const QString& fileName, const QString& tableName, const QStringList& columns,
                                     Error* error) const;
    // The nutrient values file as one row per food, with a column per nutrient key.
    std::optional<RBTable> readNutrientValuesByFood(Error* error) const;
    bool readFiles(Error* error);
    QSet<QString> foodCodesOfFoodFile() const;
    // False with the error when a row of the table names a food code that is not among `known`.
    bool checkFoodCodes(const RBTable& table, const QString& fileName, const QSet<QString>& known, Error* error) const;
    // False with the error when a food of the food file has no value for any of the kept nutrients.
    bool checkEveryFoodHasNutrientValues(Error* error) const;

    void importFoodsAndMainFoodDescriptions();
    void importAdditionalFoodDescriptions();
    void importNutrientDescriptions();
    void importFoodPortionDescriptions();
    void importFoodPortions();
    void importNutrientValues();
    void updateFoods();

    store::ManagedObject* insert(const QString& entityName) const;

    QString m_directoryPath;
    store::ObjectContext* m_context;

    std::optional<RBTable> m_mainFoodDescriptions;
    std::optional<RBTable> m_additionalFoodDescriptions;
    std::optional<RBTable> m_nutrientDescriptions;
    std::optional<RBTable> m_foodPortionDescriptions;
    std::optional<RBTable> m_foodPortions;
    // One row per food code, one column per nutrient key.
    std::optional<RBTable> m_nutrientValues;

    // Codes are the texts exactly as read: a code is found only when both files spell it the same way.
    QList<OVFood*> m_foods; // in file order
    QHash<QString, OVFood*> m_foodForFoodCode;
    QHash<QString, OVFoodPortionDescription*> m_foodPortionDescriptionForPortionCode;
};
