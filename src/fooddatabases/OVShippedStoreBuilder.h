#pragma once

#include <QString>
#include <QStringList>

#include <functional>

class Error;

namespace store {
class ObjectContext;
}

// Makes the store the application ships with and copies on its first start: the US food database with its foods,
// names, portions and values, the nutrient catalogue, the countries, the default administrator (user 1), the
// brand foods when a list of them is given, the own-foods database, the default meals with their hours and the
// activity types.
class OVShippedStoreBuilder
{
public:
    struct Inputs
    {
        QString usFoodFolder;         // the six US food files
        QString countryListPath;      // one country name per line
        QString activityTypeListPath; // the activity-type list
        QString brandFoodListPath;    // empty: the store gets no brand foods, company or brand database
        QString brandWebsite;
        // Logs the diagnostics of the built store before it is saved: the US foods without portions, every food's
        // country and database, the meals.
        bool diagnostics = false;
    };

    // Builds everything into the context, which should hold an empty store, and saves it. Stops at the first
    // input that is missing or broken, with the error.
    static bool buildIntoContext(const Inputs& inputs, store::ObjectContext* context, Error* error);
    // Builds a new store file at `storePath`, replacing a file there only on success: the store is built in a
    // file of its own name beside it, compacted into one file without a write-ahead log, and then renamed over the
    // earlier one in one step. On failure the earlier store stays byte for byte as it was and the new one's files
    // are gone.
    static bool buildStoreFile(const Inputs& inputs, const QString& storePath, Error* error);
    // Fills an empty store with `build` (which saves the context) and puts the file in place as above.
    using Build = std::function<bool(store::ObjectContext* context, Error* error)>;
    static bool buildStoreFile(const Build& build, const QString& storePath, Error* error);

private:
    static bool buildInto(const Build& build, const QString& workingPath, Error* error);
    static bool compact(const QString& path, Error* error);
    static QString workingPathBeside(const QString& storePath);
    // The files SQLite may keep beside a store: its write-ahead log, the log's index, its rollback journal.
    static const QStringList& logSuffixes();
    static void removeStoreFiles(const QString& path);
};
