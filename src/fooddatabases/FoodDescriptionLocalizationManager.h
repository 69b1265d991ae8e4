#pragma once

#include <QHash>
#include <QString>

namespace store {
class ObjectContext;
}
class OVFood;
class OVFoodPortion;

// Translates foods and portions that reach the store later (received by synchronisation or imported) into the
// language chosen for the US food database. The tables are loaded once, at the first request. Main thread.
class FoodDescriptionLocalizationManager
{
public:
    // translationFolder: as for FoodDescriptionLocalizer; the application's resources when empty.
    explicit FoodDescriptionLocalizationManager(store::ObjectContext* context, QString translationFolder = {});

    // The shared instance on the application's main context, made and loaded on first use.
    static FoodDescriptionLocalizationManager& getInstance();
    // After the language of the food names changed: the shared instance, if made, loads that language's tables.
    static void reloadSharedInstance();

    void reload();
    void translateFood(OVFood* food) const;
    void translatePortion(OVFoodPortion* portion) const;

private:
    void initTranslations();

    store::ObjectContext* m_context;
    QString m_translationFolder;
    QHash<qint64, QString> m_translationItems;
    QHash<QString, QString> m_portionTranslationItems;
};
