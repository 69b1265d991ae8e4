#pragma once

#include "platform/foundation/Error.h"

#include <QList>
#include <QString>

#include <memory>
#include <optional>

class OVFood;
class OVFoodDatabase;

namespace store {
class ObjectContext;
class ObjectModel;
class StoreCoordinator;
} // namespace store

// Reads a food-database file (a store of one of this application's model versions that holds one food database)
// without ever writing it. The file comes from outside: it is opened read-only and checked thoroughly first. One
// importer serves one file on one thread.
class OVFoodDatabaseImporter
{
public:
    static inline const QString errorDomain = QStringLiteral("Orvella");
    static constexpr int unknownVersionCode = 3;

    OVFoodDatabaseImporter();
    ~OVFoodDatabaseImporter();

    // False with the reason when the file is not a store, is damaged, or is of a model version this application
    // does not know.
    bool openFile(const QString& path, Error* error);
    // Null while no file is open.
    store::ObjectContext* managedObjectContext();

    // The first database of the file; null when it holds none or the fetch fails (logged).
    OVFoodDatabase* getContainedDatabase(Error* error);
    // Every food of the file; nullopt when the fetch fails (logged).
    std::optional<QList<OVFood*>> foods(Error* error);
    // The language of the food names; nullopt when the file names none or the fetch fails (logged).
    std::optional<QString> languageCode(Error* error);

private:
    std::unique_ptr<store::ObjectModel> m_model;
    std::unique_ptr<store::StoreCoordinator> m_foodDBCoordinator;
    std::unique_ptr<store::ObjectContext> m_managedObjectContext;
};
