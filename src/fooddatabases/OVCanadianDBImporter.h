#pragma once

#include "fooddatabases/OVAbstractDBImporter.h"

#include <QHash>
#include <QString>

// Builds the Canadian food database (identifier 4, country "Canada") from the Canadian Nutrient File:
// "FOOD_NM.txt" (the foods, named in English and French) and "NT_AMT.txt" (one line per food and nutrient),
// both separated by "$". Double quotes are deleted from the names. The nutrient codes follow the US numbering
// (potassium 306, phosphorus 305), except for niacin (409) and the carotenoids (834 to 837).
class OVCanadianDBImporter : public OVAbstractDBImporter
{
public:
    static constexpr qint64 databaseIdentifier = 4;
    static constexpr qint32 defaultStartFoodId = 94211056;
    static inline const QString defaultLanguage = QStringLiteral("French");

    OVCanadianDBImporter();

    // Builds with the default language and start id; the foods get the codes from the start id + 1 on.
    static bool importFilesFromDirectory(const QString& directoryPath, store::ObjectContext* context, Error* error);
    using OVAbstractDBImporter::importFilesFromDirectory;

    // The nutrient codes the builder reads, each to its nutrient key.
    static const QHash<QString, QString>& nutrientCodeToNutrientValuesKeyMapping();

protected:
    std::optional<FoodEntries> readFoods(Error* error) const override;
};
