#pragma once

#include <QChar>
#include <QHash>
#include <QList>
#include <QString>
#include <QStringList>

#include <optional>

namespace store {
class ObjectContext;
}

class Error;
class OVCountry;
class OVFood;
class OVFoodDatabase;
class RBTable;

// The base of the builders that turn a national food composition table into a food database of a store: one
// FoodDatabase, its foods (a name, the 1-gram portion and the nutrient values per 100 g), one Country with id 1
// and the store setting "OVAdditionalFoodDBLanguageSettingKey" naming the language of the food names. That is
// what a food-database file holds. A builder serves one import and saves nothing: the caller saves the context.
//
// A builder reads every input file before it inserts anything, so a build that fails leaves the context as it
// was. A line with the wrong number of fields is logged and skipped by the table reader; the build goes on.
class OVAbstractDBImporter
{
public:
    // Errors: a missing folder is OVImportError::FolderNotFound, a food file without names in the requested
    // language OVImportError::NoNamesInLanguage; a file that is missing, unreadable or not valid UTF-8 gives the
    // error of RBTable::importContentsFromFile(), which names the file (and the line of the first invalid byte).

    virtual ~OVAbstractDBImporter();

    // Builds the database from the input files in `directoryPath` into `context`, with change logging and undo
    // registration off. The foods are numbered in file order, the first one startFoodId plus the builder's
    // offset, and named in `language` ("German", "French", ...), which is also stored as the language setting.
    // False with *error filled (when given) and the error logged when the folder is missing, a file cannot be
    // read or the names lack the language; nothing is inserted then. A null context stops with an assertion.
    bool importFilesFromDirectory(const QString& directoryPath, qint32 startFoodId, const QString& language,
                                  store::ObjectContext* context, Error* error);

    const QString& directoryPath() const { return m_directoryPath; }
    store::ObjectContext* managedObjectContext() const { return m_managedObjectContext; }
    const QString& crtLanguage() const { return m_crtLanguage; }
    qint32 startFoodId() const { return m_startFoodId; }

protected:
    struct DatabaseDescription
    {
        qint64 identifier;
        QString databaseName;
        QString countryName;
        // The first food's code is startFoodId + this.
        qint64 firstFoodCodeOffset;
    };

    // A food as read: its name and, when the input has any, its amounts per 100 g by nutrient key (a key without
    // an amount is 0).
    struct FoodEntry
    {
        QString name;
        std::optional<QHash<QString, float>> nutrientAmounts;
    };
    using FoodEntries = QList<FoodEntry>;

    // A database that comes as a food file (a header line, then one food per line with its code in "foodCode"
    // and its names in "name" + language) and a value file (one line per food and nutrient, with the food file's
    // code in "foodCode", the nutrient's code in "nutrientCode" and the amount in "nutrientValue").
    struct FoodAndValueFiles
    {
        QString separator;
        QString foodFileName;
        QStringList foodFileColumns;
        QString valueFileName;
        QStringList valueFileColumns;
        QChar characterDeletedFromNames;
        // The nutrient codes the builder reads, each to its nutrient key.
        const QHash<QString, QString>& nutrientKeyForCode;
    };

    explicit OVAbstractDBImporter(DatabaseDescription database);

    // Every food of the input files in file order; nullopt with *error filled when they cannot be read.
    virtual std::optional<FoodEntries> readFoods(Error* error) const = 0;

    // Appends the rows of the input folder's file to `table`.
    bool readTable(RBTable& table, const QString& fileName, Error* error) const;
    // The foods of a database that comes as a food file and a value file. A value line whose code names no food
    // is logged; the first food of a code that the food file repeats gets no amounts.
    std::optional<FoodEntries> readFoodAndValueFiles(const FoodAndValueFiles& files, Error* error) const;

private:
    std::optional<FoodEntries> readInput(Error* error) const;
    void importFoodsAndMainFoodDescriptions(const FoodEntries& foods) const;
    OVFoodDatabase* findOrInsertFoodDatabase() const;
    OVCountry* insertCountry() const;
    // A food without amounts is logged and gets 0 for every nutrient.
    void insertNutrientValues(OVFood* food, const FoodEntry& entry) const;
    void setLanguage() const;

    DatabaseDescription m_database;
    QString m_directoryPath;
    store::ObjectContext* m_managedObjectContext = nullptr;
    QString m_crtLanguage;
    qint32 m_startFoodId = 0;
};
