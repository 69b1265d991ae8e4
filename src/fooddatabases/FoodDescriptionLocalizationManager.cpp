/*
 * Holds two lookup tables, food code to name and portion code to text, and applies them to single
 * records on request. The language comes from the setting stored for food database 1; without that
 * database or setting the tables stay empty and translating changes nothing. The shared instance
 * is bound to the main context of the current store and is replaced when that context differs.
 */
#include "fooddatabases/FoodDescriptionLocalizationManager.h"

#include "fooddatabases/OVTranslationFile.h"
#include "model/OVFood.h"
#include "model/OVFoodDatabase.h"
#include "model/OVFoodPortion.h"
#include "model/OVSettings.h"
#include "model/OVStoreStack.h"

#include <memory>

FoodDescriptionLocalizationManager::FoodDescriptionLocalizationManager(store::ObjectContext* context,
                                                                       QString translationFolder)
    : m_context(context)
    , m_translationFolder(std::move(translationFolder))
{
    initTranslations();
}

namespace {

std::unique_ptr<FoodDescriptionLocalizationManager>& sharedInstance()
{
    // Kept apart from getInstance() so that reloadSharedInstance() can look at the pointer without
    // creating an instance.
    static std::unique_ptr<FoodDescriptionLocalizationManager> instance;
    return instance;
}

} // namespace

FoodDescriptionLocalizationManager& FoodDescriptionLocalizationManager::getInstance()
{
    std::unique_ptr<FoodDescriptionLocalizationManager>& instance = sharedInstance();
    // Made again for a store opened anew, so that it never reads through a context that is gone.
    store::ObjectContext* context = OVStoreStack::shared().managedObjectContext();
    // Replacing the instance destroys the former one, so a reference from an earlier call must not
    // be kept across a reopening of the store.
    if (!instance || instance->m_context != context)
        instance = std::make_unique<FoodDescriptionLocalizationManager>(context);
    return *instance;
}

void FoodDescriptionLocalizationManager::reloadSharedInstance()
{
    if (const std::unique_ptr<FoodDescriptionLocalizationManager>& instance = sharedInstance())
        instance->reload();
}

void FoodDescriptionLocalizationManager::reload()
{
    initTranslations();
}

void FoodDescriptionLocalizationManager::initTranslations()
{
    // Cleared before the early returns below, so that a reload never leaves names of the former
    // language behind.
    m_translationItems.clear();
    m_portionTranslationItems.clear();
    const OVFoodDatabase* usDatabase = OVFoodDatabase::findFoodDatabaseWithId(1, m_context);
    if (!usDatabase)
        return;
    // For identifier 1 the key ends in "Key1", the form under which FoodDescriptionLocalizer
    // stores the language.
    const OVSettings* language = OVSettings::rowForKey(
        QStringLiteral("OVAdditionalFoodDBLanguageSettingKey%1").arg(usDatabase->identifier()), m_context);
    const QString localization = language ? language->stringValue(QStringLiteral("stringValue")) : QString();
    if (localization.isEmpty())
        return;
    // Codes are read as whole numbers: an eight-digit code must not meet its neighbour's name.
    for (const OVTranslationFile::Line& line :
         OVTranslationFile::read(
             OVTranslationFile::path(QStringLiteral("FoodNames"), localization, m_translationFolder))
             .value_or(QList<OVTranslationFile::Line>())) {
        // toLongLong() yields 0 for text that is no number, so 0 marks a line to skip. A code
        // written "01001" is stored as 1001.
        const qint64 code = line.usable() ? line.code().toLongLong() : 0;
        if (code != 0)
            m_translationItems.insert(code, line.text());
    }
    for (const OVTranslationFile::Line& line :
         OVTranslationFile::read(
             OVTranslationFile::path(QStringLiteral("FoodPortionNames"), localization, m_translationFolder))
             .value_or(QList<OVTranslationFile::Line>())) {
        if (line.usable())
            m_portionTranslationItems.insert(line.code(), line.text());
    }
}

void FoodDescriptionLocalizationManager::translateFood(OVFood* food) const
{
    // A code without a translation keeps its present description; the portions are still tried,
    // since their table is independent.
    const auto name = m_translationItems.constFind(food->foodCode());
    if (name != m_translationItems.cend())
        food->setMainDescription(*name);
    for (OVFoodPortion* portion : food->orderedFoodPortions())
        translatePortion(portion);
}

void FoodDescriptionLocalizationManager::translatePortion(OVFoodPortion* portion) const
{
    const auto text = m_portionTranslationItems.constFind(QString::number(portion->portionCode()));
    if (text != m_portionTranslationItems.cend())
        portion->setPortionDescription(*text);
}
