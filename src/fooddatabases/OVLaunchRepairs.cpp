/*
 * Corrects food and portion codes in an existing store and switches its food databases on. Most
 * repairs first look for a guard and set it at the end, so they do their work once; the repair of
 * own-food codes has no guard and instead stops when fewer than two foods share code 1. Records
 * are fetched and changed in the one context given to the constructor, and no repair calls save
 * itself. Failed fetches are logged and then treated like empty results.
 */
#include "fooddatabases/OVLaunchRepairs.h"

#include "model/OVChangesManager.h"
#include "model/OVFood.h"
#include "model/OVFoodDatabase.h"
#include "model/OVFoodPortion.h"
#include "model/OVFoodPortionDescription.h"
#include "model/OVSettings.h"
#include "platform/foundation/Format.h"
#include "platform/foundation/Log.h"
#include "platform/foundation/Resources.h"
#include "platform/foundation/StringTable.h"
#include "platform/foundation/UserDefaults.h"
#include "platform/store/FetchRequest.h"
#include "platform/store/ObjectContext.h"
#include "platform/store/Predicate.h"

#include <QDir>
#include <QFile>
#include <QHash>

namespace {

// The keys for the code repairs are settings rows in the store, so they travel with it; the key
// for active databases lives in the user defaults. Renaming a key would make its repair run again.
const QString foodCodesFixedKey = QStringLiteral("FoodCodesMixupFixed");
const QString foodDatabasesActiveKey = QStringLiteral("OVFoodDBsSetActive");
const QString portionCodesFixedKey = QStringLiteral("PortionCodesFixed");
const QString customPortionCodesFixedKey = QStringLiteral("CustomPortionCodesFixed");

// The unit portions in the order an earlier databank gave them all code 1.
struct UnitPortion
{
    qint64 code;
    const char* nameKey;
};
// The order is significant: runPortionsFix picks the entry by how many code 1 portions it has
// already passed in a food. The names are string table keys, not display texts.
const UnitPortion unitPortions[] = {{2, "1 milli litre portion"}, {3, "1 ounce portion"}, {4, "1 fluid ounce"}};

std::optional<QList<store::ManagedObject*>> fetch(store::ObjectContext* context, const QString& entityName,
                                                  const QString& format = {}, const QVariantList& arguments = {})
{
    store::FetchRequest request(entityName);
    if (!format.isEmpty())
        request.predicate = store::Predicate::format(format, arguments);
    Error error;
    auto records = context->execute(request, &error);
    if (!records)
        Log::warning(lcFoodDatabases, error.description());
    return records;
}

} // namespace

OVLaunchRepairs::OVLaunchRepairs(store::ObjectContext* context, QString repairFileFolder)
    : m_context(context)
    , m_repairFileFolder(std::move(repairFileFolder))
{}

// A missing row and a stored 0 both mean that the repair has not run yet.
bool OVLaunchRepairs::guardIsSet(const QString& key) const
{
    const OVSettings* row = OVSettings::rowForKey(key, m_context);
    return row && row->intValue(QStringLiteral("intValue")) != 0;
}

// Without a folder of its own the repair reads the application's resources; otherwise "swiss_DE"
// becomes "swiss_DE.txt" in that folder.
QString OVLaunchRepairs::repairFilePath(const QString& name) const
{
    if (m_repairFileFolder.isEmpty())
        return Resources::pathForResource(name, QStringLiteral("txt"));
    return QDir(m_repairFileFolder).filePath(name + QStringLiteral(".txt"));
}

QList<OVFood*> OVLaunchRepairs::foodsMatching(const QString& format, const QVariantList& arguments) const
{
    return store::recordsAs<OVFood>(
        fetch(m_context, OVFood::entityName, format, arguments).value_or(QList<store::ManagedObject*>()));
}

// `force` only skips the guard check; the guard is still set at the end.
void OVLaunchRepairs::fixFoodCodes(bool force)
{
    if (!force && guardIsSet(foodCodesFixedKey))
        return;
    // The new codes are written with change logging paused. Any return added between here and
    // enableLogging would leave it off.
    OVChangesManager* changes = OVChangesManager::installedChangesManager();
    if (changes)
        changes->disableLogging();
    const QList<OVFood*> swissFoods = foodsMatching(QStringLiteral("foodDatabase.identifier = 3"), {});
    if (!swissFoods.isEmpty())
        updateFoodCodes(swissFoods, {QStringLiteral("DE"), QStringLiteral("FR"), QStringLiteral("IT")},
                        QStringLiteral("swiss_%@"));
    const QList<OVFood*> canadianFoods = foodsMatching(QStringLiteral("foodDatabase.identifier = 4"), {});
    if (!canadianFoods.isEmpty())
        updateFoodCodes(canadianFoods, {QStringLiteral("EN"), QStringLiteral("FR")}, QStringLiteral("can_%@"));
    if (changes)
        changes->enableLogging();
    OVSettings::putInt(foodCodesFixedKey, 1, m_context);
}

void OVLaunchRepairs::updateFoodCodes(const QList<OVFood*>& foods, const QStringList& languageCodes,
                                      const QString& fileNameFormat)
{
    // Maps each name to its code across all languages, because a food's description may be in any
    // of them. When a name occurs twice, the later line or file wins.
    QHash<QString, QString> codesByName;
    for (const QString& languageCode : languageCodes) {
        const QString path = repairFilePath(Format::string(fileNameFormat, {languageCode}));
        QFile file(path);
        // A file that cannot be read is skipped with a warning, and the names from the other
        // languages are still used.
        if (path.isEmpty() || !file.open(QIODevice::ReadOnly)) {
            Log::warning(lcFoodDatabases, QStringLiteral("%1: %2").arg(Format::string(fileNameFormat, {languageCode}),
                                                                       file.errorString()));
            continue;
        }
        for (const QString& line : QString::fromUtf8(file.readAll()).split(QLatin1Char('\n'))) {
            // Only the first colon separates, so a name may contain more: "123:Apfel: roh" gives
            // code 123 and the name "Apfel: roh". Lines without a colon are ignored.
            const qsizetype colon = line.indexOf(QLatin1Char(':'));
            if (colon >= 0)
                codesByName.insert(line.mid(colon + 1), line.left(colon));
        }
    }
    for (OVFood* food : foods) {
        const QString code = codesByName.value(food->mainDescription());
        // The result is 0 both for a name that is in none of the files and for a code that is not
        // a number. Such a food keeps its present code.
        const qint64 foodCode = code.trimmed().toLongLong();
        if (foodCode != 0)
            food->setFoodCode(foodCode);
        else
            Log::debug(lcFoodDatabases, Format::string(QStringLiteral("aa:%@ - %@"), {code, food->mainDescription()}));
    }
}

void OVLaunchRepairs::setupFoodDatabases()
{
    UserDefaults& defaults = UserDefaults::standardUserDefaults();
    // Only the presence of the key counts. Without this check, a database the user has switched
    // off later would be switched on again.
    if (defaults.objectForKey(foodDatabasesActiveKey).isValid())
        return;
    for (store::ManagedObject* database :
         fetch(m_context, OVFoodDatabase::entityName).value_or(QList<store::ManagedObject*>()))
        static_cast<OVFoodDatabase*>(database)->setActive(true);
    defaults.setValue(foodDatabasesActiveKey, true);
}

void OVLaunchRepairs::runPortionsFix()
{
    if (guardIsSet(portionCodesFixedKey))
        return;
    // This German description decides the method: if the store has it, repeated codes are told
    // apart by their order within a food, otherwise by the portion's text.
    const auto germanGramPortions =
        fetch(m_context, OVFoodPortionDescription::entityName, QStringLiteral("foodPortionDescription = %@"),
              {QStringLiteral("1-Gramm Portion")});
    if (germanGramPortions && !germanGramPortions->isEmpty()) {
        for (OVFood* food : foodsMatching({}, {})) {
            // A food with at most one portion of code 1 has no clash to resolve.
            if (food->foodPortionsWithPortionCode1Count() <= 1)
                continue;
            int seen = 0;
            for (OVFoodPortion* portion : food->orderedFoodPortions()) {
                if (portion->portionCode() != 1)
                    continue;
                // With four code 1 portions, the first keeps its code and the next three get 2, 3
                // and 4 with matching descriptions. A fifth would be left alone, which also keeps
                // the index within unitPortions. Portions with other codes do not advance the
                // count.
                if (seen >= 1 && seen <= 3) {
                    const UnitPortion& unit = unitPortions[seen - 1];
                    portion->setPortionCode(unit.code);
                    portion->setPortionDescription(StringTable::localizedString(QString::fromLatin1(unit.nameKey)));
                }
                ++seen;
            }
        }
    } else {
        for (store::ManagedObject* record :
             fetch(m_context, OVFoodPortion::entityName, QStringLiteral("foodPortionDescription.portionCode = 1"))
                 .value_or(QList<store::ManagedObject*>())) {
            auto* portion = static_cast<OVFoodPortion*>(record);
            // Code 2 is the millilitre code that unitPortions uses as well; other texts keep code
            // 1.
            if (portion->portionDescription() == QStringLiteral("ml"))
                portion->setPortionCode(2);
        }
    }
    OVSettings::putInt(portionCodesFixedKey, 1, m_context);
}

void OVLaunchRepairs::runCustomFoodsCodeFix()
{
    // The first food found keeps code 1, so a single match needs no repair.
    const QList<OVFood*> foods = foodsMatching(QStringLiteral("foodCode == 1"), {});
    if (foods.size() < 2)
        return;
    // A code another food already holds would only move the clash: such a food gets the next free own-food code.
    for (qsizetype position = 1; position < foods.size(); ++position) {
        // The second food is offered code 2, the third code 3, and so on. If 3 is already in use,
        // the third food gets the result of nextCustomFoodCode instead.
        const qint64 code = position + 1;
        const bool taken = !foodsMatching(QStringLiteral("foodCode == %@"), {code}).isEmpty();
        foods[position]->setFoodCode(taken ? OVFood::nextCustomFoodCode(m_context) : code);
    }
}

void OVLaunchRepairs::runCustomPortionCodesFix()
{
    if (guardIsSet(customPortionCodesFixedKey))
        return;
    // Repeats are collected first and renumbered afterwards, so every comparison sees the codes as
    // they were stored.
    QList<OVFoodPortion*> repeated;
    for (OVFood* food : foodsMatching(QStringLiteral("foodCode <= 1000"), {})) {
        const QList<OVFoodPortion*> portions = food->orderedFoodPortions();
        // Each portion is compared with those before it, so the earliest holder of a code keeps
        // it: with codes 1, 2, 1 only the third portion is collected.
        for (qsizetype later = 1; later < portions.size(); ++later) {
            for (qsizetype earlier = 0; earlier < later; ++earlier) {
                if (portions[earlier]->portionCode() == portions[later]->portionCode())
                    repeated.append(portions[later]);
            }
        }
    }
    for (OVFoodPortion* portion : repeated)
        portion->setPortionCode(OVFoodPortion::getNextDefaultFoodPortionId(m_context));
    OVSettings::putInt(customPortionCodesFixedKey, 1, m_context);
}
