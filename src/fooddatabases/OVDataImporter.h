#pragma once

#include <QString>

class Error;
class OVCountry;
class OVFood;
class OVFoodDatabase;

namespace store {
class ObjectContext;
}

// Prepares the store the application ships with, after the US food database has been built into it: the country
// list, the default administrator, the brand's foods as food database 2, the US foods' database and country, the
// own-foods database and the hours of the default meals. Each operation is complete in itself and saves the
// context; it reads its file before it changes anything, so a missing or broken file leaves the store as it was.
// Countries are found by their name in the list, never by a fixed id. Neither change logging nor undo records
// what the operations write.
class OVDataImporter
{
public:
    static inline const QString brandName = QStringLiteral("Haferlo");
    static inline const QString usCountryName = QStringLiteral("United States");
    static inline const QString brandCountryName = QStringLiteral("Germany");
    static constexpr qint64 usDatabaseIdentifier = 1;
    static constexpr qint64 brandDatabaseIdentifier = 2;

    struct Sources
    {
        // UTF-8 text, one country name per line.
        QString countryListPath;
        // UTF-8 text with ";" between the fields and a header line, then one brand food per line:
        // group;product;energy;protein;carbs;enclosedSugar;fruitSugar;fat;saturatedAcids;fibers;natrium
        // (per 100 g). Its last line must end with a line feed. Empty when the store gets no brand foods.
        QString brandFoodListPath;
        QString brandWebsite;
    };

    // One brand food: the food is named "<group> - <product> (Haferlo - Müsli)", so its name holds the brand.
    struct BrandFood
    {
        QString group;
        QString product;
        float energy = 0;
        float protein = 0;
        float carbs = 0;
        float enclosedSugar = 0;
        float fruitSugar = 0;
        float fat = 0;
        float saturatedAcids = 0;
        float fibers = 0;
        float natrium = 0;
    };

    OVDataImporter(store::ObjectContext* context, Sources sources);

    // importCountryList(), insertDefaultUser(), with a brand food list insertHaferloFoods() and
    // updateHaferloFoods(), then updateUSDAFoods(); stops at the first that fails.
    bool runImport(Error* error);

    // Replaces the countries by the list's lines, sorted by character codes (no locale rules), numbered from 1.
    // Empty lines are kept: the empty piece after the final line feed is the country with id 1 and no name.
    bool importCountryList(Error* error);
    // Every country, sorted by name, as "<id>.| <name>".
    void logCountries() const;
    // The administrator, user 1 in a fresh store, with an empty password.
    bool insertDefaultUser(Error* error);
    // Food database 0, the user's own foods, unless the store has it.
    bool insertCustomFoodsDB(Error* error);
    // Every food whose name does not hold the brand goes to food database 1 and the United States.
    bool updateUSDAFoods(Error* error);
    // Replaces the brand foods by those of the brand food list, in list order.
    bool insertHaferloFoods(Error* error);
    // A new brand food with a database food code (the highest code + 1), not used yet, with the given values;
    // its sugars are the enclosed and the fruit sugar together.
    OVFood* insertFood(const BrandFood& brandFood);
    // The brand's company 1 in Germany, food database 2, and both of them and the author on every brand food.
    bool updateHaferloFoods(Error* error);
    // Meals 1 to 4 (breakfast, lunch, dinner, snacks) get their hours; every meal is marked not custom.
    bool updateMeals(Error* error);
    // Diagnostics of a built store, not run by the import: every food with its country and database, then every
    // brand food with its country, database, vendor, manufacturer and author; every meal with its sequence number.
    void logFoodCountries() const;
    void logMeals() const;

private:
    OVFoodDatabase* databaseWithIdentifier(qint64 identifier, const QString& name) const;
    OVCountry* countryNamed(const QString& name, Error* error) const;
    bool save(Error* error) const;

    store::ObjectContext* m_context;
    Sources m_sources;
};
