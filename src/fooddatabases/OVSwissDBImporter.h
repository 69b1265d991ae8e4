#pragma once

#include "fooddatabases/OVAbstractDBImporter.h"

#include <QHash>
#include <QString>

// Builds the Swiss food database (identifier 3, country "Switzerland") from the Swiss food composition table:
// "tblFoodsFIXED.txt" (the foods, named in German, French and Italian) and "tblFoodsComponents.txt" (one line
// per food and component), both separated by ";". Apostrophes are deleted from the names.
class OVSwissDBImporter : public OVAbstractDBImporter
{
public:
    static constexpr qint64 databaseIdentifier = 3;
    static constexpr qint32 defaultStartFoodId = 94210231;
    static inline const QString defaultLanguage = QStringLiteral("German");

    OVSwissDBImporter();

    // Builds with the default language and start id; the foods get the codes from the start id + 1 on.
    static bool importFilesFromDirectory(const QString& directoryPath, store::ObjectContext* context, Error* error);
    using OVAbstractDBImporter::importFilesFromDirectory;

    // The component codes the builder reads, each to its nutrient key.
    static const QHash<QString, QString>& nutrientCodeToNutrientValuesKeyMapping();

protected:
    std::optional<FoodEntries> readFoods(Error* error) const override;
};
