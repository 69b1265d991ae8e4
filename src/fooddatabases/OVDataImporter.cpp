/*
 * Prepares the contents of a store in steps that share one context: countries, administrator,
 * optional brand foods, then the assignment of the remaining foods to the US database. runImport()
 * fixes the order, because the later steps look up countries by name and the brand update looks
 * for foods already inserted. Each of its steps suspends logging and undo and saves before it
 * returns, so a failure leaves the earlier steps saved. The custom foods database, the meal hours
 * and the log dumps are separate calls outside that sequence.
 */
#include "fooddatabases/OVDataImporter.h"

#include "fooddatabases/OVBulkImportScope.h"
#include "fooddatabases/OVImportError.h"
#include "fooddatabases/RBTable.h"
#include "model/OVCompany.h"
#include "model/OVCountry.h"
#include "model/OVFood.h"
#include "model/OVFoodDatabase.h"
#include "model/OVMeal.h"
#include "model/OVNutrientValues.h"
#include "model/OVUserManager.h"
#include "platform/foundation/Error.h"
#include "platform/foundation/Log.h"
#include "platform/foundation/NumberParsing.h"
#include "platform/foundation/TextDecoding.h"
#include "platform/store/FetchRequest.h"
#include "platform/store/ObjectContext.h"

#include <QFile>

#include <algorithm>
#include <vector>

namespace {

const QString companyEntityName = QStringLiteral("Company");
// A food belongs to the brand solely because its main description contains the brand name. The
// "%@" is filled in by Predicate::format(), not by QString::arg().
const QString brandFoodFormat = QStringLiteral("mainFoodDescription.mainFoodDescription CONTAINS %@");
constexpr qint64 brandCompanyId = 1;

// The parameter type turns a pointer to a derived record, such as OVCountry, into a ManagedObject
// pointer first, so the variant holds the base pointer type whatever is passed in.
QVariant record(store::ManagedObject* object)
{
    return QVariant::fromValue(object);
}

// A failed fetch gives an empty list, so callers cannot tell it from an entity without records.
QList<store::ManagedObject*> fetch(store::ObjectContext* context, const QString& entityName,
                                   std::optional<store::Predicate> predicate = std::nullopt)
{
    store::FetchRequest request(entityName);
    request.predicate = std::move(predicate);
    return context->execute(request).value_or(QList<store::ManagedObject*>());
}

// The foods whose name holds the brand, or (holdsBrand false) all others.
QList<store::ManagedObject*> foodsByBrand(store::ObjectContext* context, bool holdsBrand)
{
    // arg() replaces only "%1", so the "%@" of the inner format survives for the predicate. Both
    // forms use the same condition, which keeps the two sets of foods complementary.
    const QString format = holdsBrand ? brandFoodFormat : QStringLiteral("NOT (%1)").arg(brandFoodFormat);
    return fetch(context, OVFood::entityName, store::Predicate::format(format, {OVDataImporter::brandName}));
}

// The lines of a strict UTF-8 text file, split on line feeds with empty pieces kept.
std::optional<QStringList> readLines(const QString& path, Error* error)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) {
        OVImportError::fail(error, OVImportError::FileNotFound,
                            QStringLiteral("The file “%1” could not be read: %2.").arg(path, file.errorString()),
                            {{QStringLiteral("path"), path}});
        return std::nullopt;
    }
    int badLine = 0;
    // The decoder reports the number of the offending line through badLine, which the error passes
    // on both in its text and as a separate value.
    const std::optional<QString> text = TextDecoding::decodeUtf8(file.readAll(), &badLine);
    if (!text) {
        OVImportError::fail(error, OVImportError::InvalidText,
                            QStringLiteral("The file “%1” is not valid UTF-8 text: line %2 holds an invalid byte.")
                                .arg(path)
                                .arg(badLine),
                            {{QStringLiteral("path"), path}, {QStringLiteral("line"), badLine}});
        return std::nullopt;
    }
    return text->split(u'\n');
}

std::optional<std::vector<OVDataImporter::BrandFood>> readBrandFoods(const QString& path, Error* error)
{
    // These names follow the order of the fields in the list, from "group" to "natrium". Moving
    // one would assign its amounts to another nutrient without any error, and a line must have all
    // 11 fields to be kept.
    const QStringList columns{"group",      "product", "energy",         "protein", "carbs",  "enclosedSugar",
                              "fruitSugar", "fat",     "saturatedAcids", "fibers",  "natrium"};
    RBTable table(QStringLiteral("brandFoods"), columns);
    table.setSeparator(QStringLiteral(";"));
    if (!table.importContentsFromFile(path, error, RBTable::LastLine::MustEndWithLineFeed))
        return std::nullopt;
    // Reads a cell as a number; a cell without an entry is parsed as empty text.
    const auto number = [&table](int row, const QString& column) {
        return NumberParsing::leadingFloat(table.entryInRow(row, column).value_or(QString()));
    };
    std::vector<OVDataImporter::BrandFood> foods;
    for (int row = 1; row < table.numberOfRows(); ++row) // row 0 is the header
        foods.push_back({.group = table.entryInRow(row, "group").value_or(QString()),
                         .product = table.entryInRow(row, "product").value_or(QString()),
                         .energy = number(row, "energy"),
                         .protein = number(row, "protein"),
                         .carbs = number(row, "carbs"),
                         .enclosedSugar = number(row, "enclosedSugar"),
                         .fruitSugar = number(row, "fruitSugar"),
                         .fat = number(row, "fat"),
                         .saturatedAcids = number(row, "saturatedAcids"),
                         .fibers = number(row, "fibers"),
                         .natrium = number(row, "natrium")});
    return foods;
}

} // namespace

OVDataImporter::OVDataImporter(store::ObjectContext* context, Sources sources)
    : m_context(context)
    , m_sources(std::move(sources))
{}

// Each "||" stops at the first failing step, whose error is the one reported. An empty brand list
// path skips both brand steps, while updateUSDAFoods() still runs.
bool OVDataImporter::runImport(Error* error)
{
    if (!importCountryList(error) || !insertDefaultUser(error))
        return false;
    if (!m_sources.brandFoodListPath.isEmpty() && (!insertHaferloFoods(error) || !updateHaferloFoods(error)))
        return false;
    return updateUSDAFoods(error);
}

bool OVDataImporter::importCountryList(Error* error)
{
    // The file is read completely before any country is deleted, so an unreadable list leaves the
    // existing countries in place.
    std::optional<QStringList> names = readLines(m_sources.countryListPath, error);
    if (!names)
        return false;

    const OVBulkImportScope bulkImport(m_context);
    // All countries are replaced by new records, so a country pointer obtained before this step
    // must not be used afterwards.
    for (store::ManagedObject* country : fetch(m_context, OVCountry::entityName))
        m_context->deleteObject(country);
    Log::debug(lcFoodDatabases, QStringLiteral("countries after delete:"));
    logCountries();
    Log::debug(lcFoodDatabases, QStringLiteral("/countries after delete:"));

    std::sort(names->begin(), names->end()); // by UTF-16 code units, which orders these names by character codes
    Log::debug(lcFoodDatabases, names->join(QStringLiteral("\n")));
    // Ids are the positions in the sorted list, counted from 1: a file with "Chad" before
    // "Austria" gives Austria id 1 and Chad id 2. Adding a name to the list therefore shifts the
    // id of every name that sorts after it.
    for (qsizetype index = 0; index < names->size(); ++index) {
        store::ManagedObject* country = m_context->insertObject(OVCountry::entityName);
        country->setPrimitiveValue(QStringLiteral("id"), index + 1);
        country->setPrimitiveValue(QStringLiteral("name"), names->at(index));
    }
    return save(error);
}

void OVDataImporter::logCountries() const
{
    // The fetch sets no order, so the records are sorted by name here to make the log readable.
    QList<store::ManagedObject*> countries = fetch(m_context, OVCountry::entityName);
    std::sort(countries.begin(), countries.end(),
              [](const store::ManagedObject* left, const store::ManagedObject* right) {
                  return static_cast<const OVCountry*>(left)->name() < static_cast<const OVCountry*>(right)->name();
              });
    for (const store::ManagedObject* record : std::as_const(countries)) {
        const auto* country = static_cast<const OVCountry*>(record);
        Log::debug(lcFoodDatabases, QStringLiteral("%1.| %2").arg(country->countryId()).arg(country->name()));
    }
}

bool OVDataImporter::insertDefaultUser(Error* error)
{
    const OVBulkImportScope bulkImport(m_context);
    OVUserManager::insertAdministrator(m_context);
    // The save is evaluated before the scope is destroyed, so logging and undo are still off while
    // it runs. The other steps that end this way rely on the same order.
    return save(error);
}

bool OVDataImporter::insertCustomFoodsDB(Error* error)
{
    const OVBulkImportScope bulkImport(m_context);
    // An existing custom foods database is found and kept, so repeated calls do not add another
    // one.
    databaseWithIdentifier(OVFoodDatabase::customFoodsIdentifier, QStringLiteral("Custom Foods"));
    return save(error);
}

bool OVDataImporter::updateUSDAFoods(Error* error)
{
    // The country is looked up before anything changes; if it is missing, the foods keep their
    // country and database.
    OVCountry* country = countryNamed(usCountryName, error);
    if (!country)
        return false;
    const OVBulkImportScope bulkImport(m_context);
    OVFoodDatabase* database = databaseWithIdentifier(usDatabaseIdentifier, QStringLiteral("USDA Food Database"));
    // Takes every food whose description lacks the brand name, whatever country or database it had
    // before. The brand's foods are left out, so their own assignment stays intact.
    for (store::ManagedObject* record : foodsByBrand(m_context, false)) {
        auto* food = static_cast<OVFood*>(record);
        food->setObject(QStringLiteral("country"), country);
        food->setFoodDatabase(database);
    }
    return save(error);
}

bool OVDataImporter::insertHaferloFoods(Error* error)
{
    // Reading comes first, so a list that cannot be read does not cost the store its existing
    // brand foods.
    const std::optional<std::vector<BrandFood>> foods = readBrandFoods(m_sources.brandFoodListPath, error);
    if (!foods)
        return false;
    const OVBulkImportScope bulkImport(m_context);
    // Removing the brand's foods before inserting makes a repeated import replace them instead of
    // doubling them. The match is by description, so any other food that mentions the brand goes
    // too.
    for (store::ManagedObject* food : foodsByBrand(m_context, true))
        m_context->deleteObject(food);
    for (const BrandFood& food : *foods)
        insertFood(food);
    return save(error);
}

OVFood* OVDataImporter::insertFood(const BrandFood& brandFood)
{
    // Nests inside the scope of the calling import, which OVBulkImportScope permits. Saving is
    // left to the caller.
    const OVBulkImportScope bulkImport(m_context);
    OVFood* food = OVFood::insertCustomFoodIntoManagedObjectContext(m_context);
    // The record is created as a custom food and then gets the next default food id as its code,
    // which puts it in the numbering of the default foods.
    const qint64 foodCode = OVFood::getNextDefaultFoodId(m_context);
    Log::debug(lcFoodDatabases, QStringLiteral("insertFood: %1").arg(foodCode));
    food->setFoodCode(foodCode);
    food->setPrimitiveValue(QStringLiteral("referenceCount"), 0);
    // Group "Crunchy" and product "Berry" give "Crunchy - Berry (", the brand name and " -
    // Müsli)". The brand name must remain in this text: without it foodsByBrand() would miss the
    // food, and updateUSDAFoods() would claim it for the US database.
    food->setMainDescription(QStringLiteral("%1 - %2 (%3 - Müsli)").arg(brandFood.group, brandFood.product, brandName));
    OVNutrientValues* values = food->nutrientValues();
    values->setNutrientValue(QStringLiteral("energy"), brandFood.energy);
    values->setNutrientValue(QStringLiteral("protein"), brandFood.protein);
    values->setNutrientValue(QStringLiteral("carbohydrate"), brandFood.carbs);
    // The list splits sugar into two columns, the store holds one total: 12.5 and 7.5 are stored
    // as 20.
    values->setNutrientValue(QStringLiteral("totalSugars"), brandFood.enclosedSugar + brandFood.fruitSugar);
    values->setNutrientValue(QStringLiteral("totalFat"), brandFood.fat);
    values->setNutrientValue(QStringLiteral("totalSaturatedFattyAcids"), brandFood.saturatedAcids);
    values->setNutrientValue(QStringLiteral("totalDietaryFiber"), brandFood.fibers);
    values->setNutrientValue(QStringLiteral("sodium"), brandFood.natrium);
    return food;
}

// Gives the brand's foods their author, country, companies and database. They are fetched from the
// context by name, so they must have been inserted before.
bool OVDataImporter::updateHaferloFoods(Error* error)
{
    OVCountry* country = countryNamed(brandCountryName, error);
    if (!country)
        return false;
    const OVBulkImportScope bulkImport(m_context);
    OVCompany* company = OVCompany::findCompanyWithId(brandCompanyId, m_context);
    // The company is filled in only when it is created; one that already exists keeps its name,
    // country and website, even if the sources now give another website.
    if (!company) {
        company = static_cast<OVCompany*>(m_context->insertObject(companyEntityName));
        company->setPrimitiveValue(QStringLiteral("name"), brandName);
        company->setPrimitiveValue(QStringLiteral("id"), brandCompanyId);
        company->setPrimitiveValue(QStringLiteral("country"), record(country));
        company->setPrimitiveValue(QStringLiteral("website"), m_sources.brandWebsite);
    }
    // A company that was found may have no country, hence the check before its name is read.
    Log::debug(lcFoodDatabases,
               QStringLiteral("%1, %2").arg(company->name(), company->country() ? company->country()->name() : ""));
    OVFoodDatabase* database = databaseWithIdentifier(brandDatabaseIdentifier, brandName);
    for (store::ManagedObject* record : foodsByBrand(m_context, true)) {
        auto* food = static_cast<OVFood*>(record);
        food->setValue(QStringLiteral("author"), brandName);
        food->setObject(QStringLiteral("country"), country);
        // One company record serves as both vendor and manufacturer.
        food->setObject(QStringLiteral("vendor"), company);
        food->setObject(QStringLiteral("manufacturer"), company);
        food->setFoodDatabase(database);
    }
    return save(error);
}

bool OVDataImporter::updateMeals(Error* error)
{
    struct Hours
    {
        const char* start;
        const char* end;
    };
    // Indexed by sequence number minus 1, not by time of day: number 3 takes 19:00 to 21:00 and
    // number 4 the earlier 16:00 to 18:00. Reordering the entries would change the hours of the
    // meals.
    static constexpr Hours hoursOfMeal[] = {
        {"07:00", "09:00"}, {"12:00", "14:00"}, {"19:00", "21:00"}, {"16:00", "18:00"}};
    const OVBulkImportScope bulkImport(m_context);
    for (store::ManagedObject* record : fetch(m_context, OVMeal::entityName)) {
        auto* meal = static_cast<OVMeal*>(record);
        // Comes before the range check, so meals outside 1 to 4 also lose their custom mark
        // although their hours stay unchanged.
        meal->setIsCustom(false);
        const qint64 sequenceNumber = meal->sequenceNumber();
        // Keeps the index into the four table entries between 0 and 3.
        if (sequenceNumber < 1 || sequenceNumber > 4)
            continue;
        const Hours& hours = hoursOfMeal[sequenceNumber - 1];
        meal->setStartHour(QString::fromLatin1(hours.start));
        meal->setEndHour(QString::fromLatin1(hours.end));
    }
    if (!save(error))
        return false;
    Log::info(lcFoodDatabases, QStringLiteral("meals updated"));
    return true;
}

// The name is used only for a new record; a database found by its identifier keeps the name it
// has. A new record is not saved here, so the calling step has to save the context.
OVFoodDatabase* OVDataImporter::databaseWithIdentifier(qint64 identifier, const QString& name) const
{
    if (OVFoodDatabase* found = OVFoodDatabase::findFoodDatabaseWithId(identifier, m_context))
        return found;
    store::ManagedObject* database = m_context->insertObject(OVFoodDatabase::entityName);
    database->setPrimitiveValue(QStringLiteral("identifier"), identifier);
    database->setPrimitiveValue(QStringLiteral("databaseName"), name);
    return static_cast<OVFoodDatabase*>(database);
}

OVCountry* OVDataImporter::countryNamed(const QString& name, Error* error) const
{
    // The name must match the country list's spelling. If several records match, the first one
    // fetched is taken; if none does, the error carries the name that was sought.
    const QList<store::ManagedObject*> countries =
        fetch(m_context, OVCountry::entityName, store::Predicate::format(QStringLiteral("name == %@"), {name}));
    if (countries.isEmpty()) {
        OVImportError::fail(error, OVImportError::CountryNotFound,
                            QStringLiteral("The country list has no country named “%1”.").arg(name),
                            {{QStringLiteral("country"), name}});
        return nullptr;
    }
    return static_cast<OVCountry*>(countries.first());
}

bool OVDataImporter::save(Error* error) const
{
    return m_context->save(error);
}

// Brand foods appear twice: first among all foods with country and database, then again with
// vendor, manufacturer and author, which allows a check of what the brand update assigned.
void OVDataImporter::logFoodCountries() const
{
    const auto text = [](const store::ManagedObject* record, const char* keyPath) {
        return record->valueForKeyPath(QString::fromLatin1(keyPath)).toString();
    };
    for (const store::ManagedObject* food : fetch(m_context, OVFood::entityName))
        Log::debug(lcFoodDatabases, QStringLiteral("%1 -> %2 || %3")
                                        .arg(text(food, "mainFoodDescription.mainFoodDescription"),
                                             text(food, "country.name"), text(food, "foodDatabase.databaseName")));
    for (const store::ManagedObject* food : foodsByBrand(m_context, true))
        Log::debug(lcFoodDatabases,
                   QStringLiteral("%1 -> %2 || %3 || %4 || %5 || %6")
                       .arg(text(food, "mainFoodDescription.mainFoodDescription"), text(food, "country.name"),
                            text(food, "foodDatabase.databaseName"), text(food, "vendor.name"),
                            text(food, "manufacturer.name"), text(food, "author")));
}

void OVDataImporter::logMeals() const
{
    for (const store::ManagedObject* record : fetch(m_context, OVMeal::entityName)) {
        const auto* meal = static_cast<const OVMeal*>(record);
        // The sequence number shown is the one by which updateMeals() picks the hours of a meal.
        Log::info(lcFoodDatabases, QStringLiteral("%1, %2").arg(meal->name()).arg(meal->sequenceNumber()));
    }
}
