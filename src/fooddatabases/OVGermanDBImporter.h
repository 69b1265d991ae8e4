#pragma once

#include "fooddatabases/OVAbstractDBImporter.h"

#include <QString>

// Builds the German food database (identifier 5, country "Germany") from the federal food code BLS 3.0:
// "BLS_3.0UTF8.txt", one tab-separated line per food with its name (column ST, kept as it is) and all its values.
// The file gives most amounts in thousandths of the unit the store uses; they are divided accordingly.
class OVGermanDBImporter : public OVAbstractDBImporter
{
public:
    static constexpr qint64 databaseIdentifier = 5;
    static constexpr qint32 defaultStartFoodId = 94216572;
    static inline const QString defaultLanguage = QStringLiteral("German");

    OVGermanDBImporter();

    // Builds with the default language and start id; the first food gets the start id itself.
    static bool importFilesFromDirectory(const QString& directoryPath, store::ObjectContext* context, Error* error);
    using OVAbstractDBImporter::importFilesFromDirectory;

protected:
    std::optional<FoodEntries> readFoods(Error* error) const override;
};
