/*
 * Declares the food entities and implements the life of a food: creation with a free code,
 * copying, hiding or deleting, and upkeep of its portions. The sign of the reference count doubles
 * as the hidden flag, and the food code tells custom foods from database foods. Creation writes
 * primitive values and then logs one insertion per food or portion, if the context has a changes
 * manager. Validation before a save goes through defaultFoodPortion, which adds the standard
 * portions to a food that has none.
 */
#include "model/OVFood.h"

#include "model/Change.h"
#include "model/EntityIdUtil.h"
#include "model/OVAdditionalFoodDescription.h"
#include "model/OVChangesManager.h"
#include "model/OVCompany.h"
#include "model/OVCountry.h"
#include "model/OVEntityTypeMapper.h"
#include "model/OVFoodDatabase.h"
#include "model/OVFoodPortion.h"
#include "model/OVFoodPortionDescription.h"
#include "model/OVMainFoodDescription.h"
#include "model/OVNutrientKeys.h"
#include "model/OVNutrientValues.h"
#include "model/OVStoreStack.h"
#include "model/Utils.h"
#include "platform/foundation/AssertionFailure.h"
#include "platform/foundation/Log.h"
#include "platform/foundation/StringTable.h"
#include "platform/store/FetchRequest.h"
#include "platform/store/ObjectContext.h"
#include "platform/store/ObjectModel.h"

#include <QHash>
#include <QMutex>
#include <QMutexLocker>
#include <QSet>

#include <algorithm>

using store::AttributeType;
using store::DeleteRule;

namespace {

const QString foodCodeKey = QStringLiteral("foodCode");
const QString referenceCountKey = QStringLiteral("referenceCount");
const QString mainFoodDescriptionKey = QStringLiteral("mainFoodDescription");
const QString nutrientValuesKey = QStringLiteral("nutrientValues");
const QString foodPortionsKey = QStringLiteral("foodPortions");
const QString defaultFoodPortionKey = QStringLiteral("defaultFoodPortion");
const QString foodDatabaseKey = QStringLiteral("foodDatabase");
// Not an attribute of the entity: the text is kept by the description record, and the
// undefined-key methods below serve this name.
const QString mainDescriptionKey = QStringLiteral("mainDescription");
const QString searchHitKey = QStringLiteral("searchHit");
const QString relevanceKey = QStringLiteral("relevance");

// These two codes are used both by the standard portions and by addMetricFoodPortions, so a gram
// portion has the same code whichever way it was added.
constexpr qint64 gramPortionCode = 1;
// One divided by the millilitres in the measure, about 29.57 for the fluid ounce and 236.59 for
// the cup. Multiplied by the weight of such a portion it gives the weight of one millilitre.
constexpr qint64 millilitrePortionCode = 2;
// Grams of one millilitre per gram of the portion.
constexpr double millilitresPerFluidOunceFactor = 0.033814022701843;
constexpr double millilitresPerCupFactor = 0.004226752837730375;

// Guards the search for the highest food code, which hands out database food codes.
QMutex nextDefaultFoodIdLock;

// Wraps the pointer under its base type, so that a variant made from any record class has the same
// metatype.
QVariant record(store::ManagedObject* object)
{
    return QVariant::fromValue<store::ManagedObject*>(object);
}

void addNutrientValues(store::ObjectModel& model)
{
    store::EntityDescription& values =
        model.addEntity(OVNutrientValues::entityName, [] { return std::make_unique<OVNutrientValues>(); });
    // One attribute per nutrient key, so the key list decides the columns of this entity; changing
    // the list changes the stored model.
    for (const QString& key : OVNutrientKeys::allKeys())
        values.addAttribute({.name = key, .type = AttributeType::Float, .defaultValue = 0.0f});
    values.addRelationship({.name = "food",
                            .destinationEntityName = OVFood::entityName,
                            .inverseName = nutrientValuesKey,
                            .indexed = true});
}

// A portion links a food to a description and carries the weight itself, so portions sharing a
// description can still differ in weight.
void addPortions(store::ObjectModel& model)
{
    model.addEntity(OVFoodPortion::entityName, [] { return std::make_unique<OVFoodPortion>(); })
        .addAttribute({.name = "portionWeight", .type = AttributeType::Float, .defaultValue = 0.0f})
        .addAttribute({.name = "defaultAmount", .type = AttributeType::Float, .defaultValue = 0.0f})
        .addAttribute({.name = "sequenceNumber", .type = AttributeType::Double, .defaultValue = 0.0})
        .addRelationship({.name = "foodPortionDescription",
                          .destinationEntityName = OVFoodPortionDescription::entityName,
                          .inverseName = "foodPortion",
                          .indexed = true})
        .addRelationship({.name = "food",
                          .destinationEntityName = OVFood::entityName,
                          .inverseName = foodPortionsKey,
                          .indexed = true});
    // One description can serve several portions: deleting a portion leaves its description.
    model.addEntity(OVFoodPortionDescription::entityName, [] { return std::make_unique<OVFoodPortionDescription>(); })
        .addAttribute({.name = "portionCode", .type = AttributeType::Integer32, .indexed = true})
        .addAttribute({.name = "foodPortionDescription", .type = AttributeType::String})
        .addRelationship({.name = "foodPortion",
                          .destinationEntityName = OVFoodPortion::entityName,
                          .toMany = true,
                          .inverseName = "foodPortionDescription"});
}

// None of these relationships or entities points back to a food, and the country of a company has
// no inverse either.
void addDatabasesAndOrigins(store::ObjectModel& model)
{
    model.addEntity(OVFoodDatabase::entityName, [] { return std::make_unique<OVFoodDatabase>(); })
        .addAttribute({.name = "identifier", .type = AttributeType::Integer32, .indexed = true})
        .addAttribute({.name = "databaseName", .type = AttributeType::String});
    model.addEntity(OVCountry::entityName, [] { return std::make_unique<OVCountry>(); })
        .addAttribute({.name = "id", .type = AttributeType::Integer32, .indexed = true})
        .addAttribute({.name = "name", .type = AttributeType::String});
    model.addEntity(OVCompany::entityName, [] { return std::make_unique<OVCompany>(); })
        .addAttribute({.name = "id", .type = AttributeType::Integer32, .indexed = true})
        .addAttribute({.name = "name", .type = AttributeType::String})
        .addAttribute({.name = "website", .type = AttributeType::String})
        .addRelationship({.name = "country", .destinationEntityName = OVCountry::entityName});
}

} // namespace

// The cascades make the descriptions, nutrient values and portions part of the food: they are
// deleted with it. The default portion, database, country and companies are plain references
// without a cascade. Both ends of a relationship must name each other as inverse, so a rename here
// has to be repeated in the entity at the other end.
void OVFood::addEntities(store::ObjectModel& model)
{
    model.addEntity(entityName, [] { return std::make_unique<OVFood>(); })
        .addAttribute({.name = foodCodeKey, .type = AttributeType::Integer32, .indexed = true})
        .addAttribute({.name = referenceCountKey, .type = AttributeType::Integer32, .defaultValue = 0})
        .addAttribute({.name = "dateCreated", .type = AttributeType::Date})
        .addAttribute({.name = "dateModified", .type = AttributeType::Date})
        .addAttribute({.name = "author", .type = AttributeType::String})
        .addAttribute({.name = searchHitKey, .type = AttributeType::Boolean, .defaultValue = false, .transient = true})
        .addAttribute({.name = relevanceKey, .type = AttributeType::Float, .defaultValue = 0.0f, .transient = true})
        .addRelationship({.name = mainFoodDescriptionKey,
                          .destinationEntityName = OVMainFoodDescription::entityName,
                          .inverseName = "food",
                          .deleteRule = DeleteRule::Cascade})
        .addRelationship({.name = "additionalFoodDescriptions",
                          .destinationEntityName = OVAdditionalFoodDescription::entityName,
                          .toMany = true,
                          .inverseName = "food",
                          .deleteRule = DeleteRule::Cascade})
        .addRelationship({.name = nutrientValuesKey,
                          .destinationEntityName = OVNutrientValues::entityName,
                          .inverseName = "food",
                          .deleteRule = DeleteRule::Cascade})
        .addRelationship({.name = foodPortionsKey,
                          .destinationEntityName = OVFoodPortion::entityName,
                          .toMany = true,
                          .inverseName = "food",
                          .deleteRule = DeleteRule::Cascade})
        .addRelationship({.name = defaultFoodPortionKey, .destinationEntityName = OVFoodPortion::entityName})
        .addRelationship(
            {.name = foodDatabaseKey, .destinationEntityName = OVFoodDatabase::entityName, .indexed = true})
        .addRelationship({.name = "country", .destinationEntityName = OVCountry::entityName})
        .addRelationship({.name = "vendor", .destinationEntityName = OVCompany::entityName})
        .addRelationship({.name = "manufacturer", .destinationEntityName = OVCompany::entityName});
    // The same name, mainFoodDescription, stands for the relationship on the food and for the text
    // attribute on this entity.
    model.addEntity(OVMainFoodDescription::entityName, [] { return std::make_unique<OVMainFoodDescription>(); })
        .addAttribute({.name = mainFoodDescriptionKey, .type = AttributeType::String})
        .addRelationship({.name = "food",
                          .destinationEntityName = entityName,
                          .inverseName = mainFoodDescriptionKey,
                          .indexed = true});
    model
        .addEntity(OVAdditionalFoodDescription::entityName,
                   [] { return std::make_unique<OVAdditionalFoodDescription>(); })
        .addAttribute({.name = "additionalFoodDescription", .type = AttributeType::String})
        .addAttribute({.name = "sequenceNumber", .type = AttributeType::Integer32})
        .addRelationship({.name = "food",
                          .destinationEntityName = entityName,
                          .inverseName = "additionalFoodDescriptions",
                          .indexed = true});
    addNutrientValues(model);
    addPortions(model);
    addDatabasesAndOrigins(model);
}

// Sorts the codes below highestCustomFoodCode in descending order and takes the first, so only one
// record is fetched. With custom codes 1, 2 and 7 the result is 8; gaps are not filled. Without
// such a food, or when the fetch fails, the result is 1.
qint64 OVFood::nextCustomFoodCode(store::ObjectContext* context)
{
    store::FetchRequest request(entityName);
    request.predicate = store::Predicate::format(QStringLiteral("foodCode < %d"), {highestCustomFoodCode});
    request.sortDescriptors = {store::SortDescriptor{foodCodeKey, false}};
    request.fetchLimit = 1;
    const auto foods = context->execute(request);
    if (!foods || foods->isEmpty())
        return 1;
    return foods->first()->intValue(foodCodeKey) + 1;
}

// Looks in the main context of the shared store.
qint64 OVFood::nextCustomFoodCode()
{
    return nextCustomFoodCode(OVStoreStack::shared().managedObjectContext());
}

// Looks at all foods, custom ones included, and gives the highest code plus 1. The result is -1
// when there is no food, the fetch fails or the first food has no code, so callers must check for
// it before using the code.
qint64 OVFood::getNextDefaultFoodId(store::ObjectContext* context)
{
    store::FetchRequest request(entityName);
    request.sortDescriptors = {store::SortDescriptor{foodCodeKey, false}};
    request.fetchLimit = 1;
    std::optional<QList<store::ManagedObject*>> foods;
    {
        const QMutexLocker locker(&nextDefaultFoodIdLock);
        foods = context->execute(request);
    }
    if (!foods || foods->isEmpty() || foods->first()->value(foodCodeKey).isNull())
        return -1;
    return foods->first()->intValue(foodCodeKey) + 1;
}

// Builds the description and the nutrient values first and then links them to the new food. The
// returned food belongs to the given context and is not saved here.
OVFood* OVFood::insertCustomFoodIntoManagedObjectContext(store::ObjectContext* context, bool insertFoodPortions)
{
    // The code is taken before the insert so that the new food cannot take part in its own code.
    const qint64 foodCode = EntityIdUtil::getNextCustomFoodCode(context);
    auto* description = static_cast<OVMainFoodDescription*>(context->insertObject(OVMainFoodDescription::entityName));
    OV_ASSERT(description != nullptr, QStringLiteral("mainFoodDescription != nil"));
    description->setPrimitiveValue(mainFoodDescriptionKey, StringTable::localizedString(QStringLiteral("New Food")));
    // Every nutrient value starts at its declared default, 0.
    store::ManagedObject* values = context->insertObject(OVNutrientValues::entityName);
    OV_ASSERT(values != nullptr, QStringLiteral("nutrientValues != nil"));
    auto* food = static_cast<OVFood*>(context->insertObject(entityName));
    OV_ASSERT(food != nullptr, QStringLiteral("food != nil"));
    // Primitive values: the insertion below is the one change the log needs.
    food->setPrimitiveValue(foodCodeKey, foodCode);
    // Starting at 1 makes the food visible and gives setHidden a count whose sign it can turn.
    food->setPrimitiveValue(referenceCountKey, 1);
    food->setPrimitiveValue(mainFoodDescriptionKey, record(description));
    food->setPrimitiveValue(nutrientValuesKey, record(values));
    // Needs the food code set above, because adding a portion asks isDefault. Each portion logs
    // its own insertion, so those entries come before that of the food.
    if (insertFoodPortions)
        food->addDefaultFoodPortions();
    if (OVChangesManager* manager = OVChangesManager::forContext(context))
        manager->logInsertedChange(Utils::getEntityIdString(foodCode), entityName, food);
    return food;
}

OVFood* OVFood::insertCopyOfFood(const OVFood* food, store::ObjectContext* context)
{
    // The copy gets a custom code of its own, also when the source is a database food;
    // updateFromFood then replaces the portions and values it was created with.
    OVFood* copy = insertCustomFoodIntoManagedObjectContext(context);
    copy->updateFromFood(food);
    return copy;
}

// A food that consumed entries still refer to is kept and only hidden, so that those entries do
// not lose it. The log records a deletion in both cases.
void OVFood::deleteFood(OVFood* food, store::ObjectContext* context)
{
    // Read first, since the food may be gone by the time the log entry is written.
    const qint64 foodCode = food->foodCode();
    if (food->referenced())
        food->setHidden(true);
    else
        context->deleteObject(food);
    if (OVChangesManager* manager = OVChangesManager::forContext(context))
        manager->logDeletedChange(foodCode, entityName);
}

qint64 OVFood::foodCode() const
{
    return intValue(foodCodeKey);
}

void OVFood::setFoodCode(qint64 foodCode)
{
    setValue(foodCodeKey, foodCode);
}

qint64 OVFood::referenceCount() const
{
    return intValue(referenceCountKey);
}

// Counts away from zero and so keeps the sign: 2 becomes 3, and a hidden food goes from -2 to -3.
void OVFood::incrementReferenceCount()
{
    const qint64 count = referenceCount();
    setReferenceCount(count < 0 ? count - 1 : count + 1);
}

// Counts toward zero. A visible food can reach 0, but a hidden one stops at -1, because at 0 the
// hidden state would be lost.
void OVFood::decrementReferenceCount()
{
    const qint64 count = referenceCount();
    if (count > 0)
        setReferenceCount(count - 1);
    else if (count < -1)
        setReferenceCount(count + 1);
}

OVMainFoodDescription* OVFood::mainFoodDescription() const
{
    return object<OVMainFoodDescription>(mainFoodDescriptionKey);
}

OVNutrientValues* OVFood::nutrientValues() const
{
    return object<OVNutrientValues>(nutrientValuesKey);
}

OVFoodDatabase* OVFood::foodDatabase() const
{
    return object<OVFoodDatabase>(foodDatabaseKey);
}

void OVFood::setFoodDatabase(OVFoodDatabase* database)
{
    setObject(foodDatabaseKey, database);
}

// In the order the relationship gives; use orderedFoodPortions where the sequence matters.
QList<OVFoodPortion*> OVFood::foodPortions() const
{
    return objects<OVFoodPortion>(foodPortionsKey);
}

// A food without a description record gives a null text, which setMainDescription would not
// accept.
QString OVFood::mainDescription() const
{
    const OVMainFoodDescription* description = mainFoodDescription();
    return description ? description->mainFoodDescription() : QString();
}

void OVFood::setMainDescription(const QString& text)
{
    OV_ASSERT(!text.isNull(), QStringLiteral("main food description should not be nil."));
    OVMainFoodDescription* description = mainFoodDescription();
    // A missing description is created on demand and linked by a primitive value, so that the link
    // itself passes no change hooks.
    if (!description) {
        description = static_cast<OVMainFoodDescription*>(context()->insertObject(OVMainFoodDescription::entityName));
        setPrimitiveValue(mainFoodDescriptionKey, record(description));
    }
    // The new text is stored on another record, so the food has to announce the change of its
    // derived key itself.
    willChangeValueForKey(mainDescriptionKey);
    description->setMainFoodDescription(text);
    didChangeValueForKey(mainDescriptionKey);
}

bool OVFood::isDefault() const
{
    // The limit itself still counts as a custom code.
    return foodCode() > highestCustomFoodCode;
}

bool OVFood::hidden() const
{
    return referenceCount() < 0;
}

// Turns the sign and keeps the amount: 3 becomes -3 when hidden and 3 again when shown. Without
// the comparison, hiding a hidden food would show it.
void OVFood::setHidden(bool hidden)
{
    if (hidden != this->hidden())
        setReferenceCount(-referenceCount());
}

// Asks the store for consumed entries of this food and does not use the reference count. One match
// is enough, hence the limit of 1.
bool OVFood::referenced() const
{
    store::FetchRequest request(QStringLiteral("ConsumedFood"));
    // The variant holds a non-const pointer; the predicate only compares it.
    request.predicate = store::Predicate::format(QStringLiteral("food == %@"), {record(const_cast<OVFood*>(this))});
    request.fetchLimit = 1;
    const std::optional<int> count = context()->count(request);
    OV_ASSERT(count.has_value(), QStringLiteral("consumedFoods != nil"));
    return *count > 0;
}

// Hidden foods and those with a count of 0 have no image, so the result is a null text.
QString OVFood::referencedImageName() const
{
    if (referenceCount() <= 0)
        return {};
    return isDefault() ? QStringLiteral("referenced-image") : QStringLiteral("custom-food-image");
}

bool OVFood::searchHit() const
{
    return boolValue(searchHitKey);
}

// Working values of the current search: never saved nor logged, so they bypass the change hooks.
void OVFood::setSearchHit(bool searchHit)
{
    setPrimitiveValue(searchHitKey, searchHit);
}

float OVFood::relevance() const
{
    return floatValue(relevanceKey);
}

void OVFood::setRelevance(float relevance)
{
    setPrimitiveValue(relevanceKey, relevance);
}

QList<OVFoodPortion*> OVFood::orderedFoodPortions() const
{
    QList<OVFoodPortion*> portions = foodPortions();
    // The stable sort leaves portions with equal sequence numbers in the order the relationship
    // gave.
    std::stable_sort(portions.begin(), portions.end(), [](const OVFoodPortion* left, const OVFoodPortion* right) {
        return left->sequenceNumber() < right->sequenceNumber();
    });
    return portions;
}

// Drops portions that would look the same, keeping the one with the lowest sequence number.
// Records are only left out of the list, not deleted.
QList<OVFoodPortion*> OVFood::orderedUniqueFoodPortions() const
{
    QList<OVFoodPortion*> unique;
    QSet<QString> seen;
    for (OVFoodPortion* portion : orderedFoodPortions()) {
        // Two portions are equal when description and weight agree, the weight being compared as
        // text with six decimals: the standard ounce ends in "28.349524".
        const QString key = portion->portionDescription() + QString::asprintf("%2f", portion->portionWeight());
        if (!seen.contains(key)) {
            seen.insert(key);
            unique.append(portion);
        }
    }
    return unique;
}

// Sorted and collected on the first call, then answered from m_additionalDescriptions. An empty
// list counts as filled too, so a food without lines is not searched again.
QStringList OVFood::additionalDescriptions() const
{
    if (!m_additionalDescriptions) {
        QList<OVAdditionalFoodDescription*> lines =
            objects<OVAdditionalFoodDescription>(QStringLiteral("additionalFoodDescriptions"));
        std::stable_sort(lines.begin(), lines.end(),
                         [](const OVAdditionalFoodDescription* left, const OVAdditionalFoodDescription* right) {
                             return left->sequenceNumber() < right->sequenceNumber();
                         });
        QStringList texts;
        for (const OVAdditionalFoodDescription* line : lines)
            texts.append(line->additionalFoodDescription());
        m_additionalDescriptions = texts;
    }
    return *m_additionalDescriptions;
}

// The portion with the lowest sequence number. This is more than a getter: a food without portions
// receives the standard ones, with their log entries, so the list is not empty when its first
// element is taken.
OVFoodPortion* OVFood::defaultFoodPortion()
{
    if (foodPortions().isEmpty()) {
        Log::debug(lcModel, QStringLiteral("no portion for food: %1").arg(mainDescription()));
        addDefaultFoodPortions();
    }
    OVFoodPortion* portion = orderedFoodPortions().first();
    // Remembered for the store's sake only: the default portion is always worked out anew.
    if (object(defaultFoodPortionKey) != portion)
        setPrimitiveValue(defaultFoodPortionKey, record(portion));
    return portion;
}

// Can add portions, as defaultFoodPortion does.
qint64 OVFood::defaultFoodPortionCode()
{
    return defaultFoodPortion()->portionCode();
}

int OVFood::foodPortionsWithPortionCode1Count() const
{
    const QList<OVFoodPortion*> portions = foodPortions();
    return static_cast<int>(std::count_if(portions.cbegin(), portions.cend(), [](const OVFoodPortion* portion) {
        return portion->portionCode() == gramPortionCode;
    }));
}

// Gives the first match in the unsorted order of the relationship, or null. The pattern is
// compared with the portion's description text, not with its code.
OVFoodPortion* OVFood::foodPortionNamed(const QString& pattern) const
{
    // Parsed once per pattern and thread: builders ask this of every food they make.
    thread_local QHash<QString, store::Predicate> predicates;
    auto found = predicates.find(pattern);
    if (found == predicates.end())
        found = predicates.insert(pattern,
                                  store::Predicate::format(QStringLiteral("portionDescription LIKE %@"), {pattern}));
    const store::Predicate& like = found.value();
    for (OVFoodPortion* portion : foodPortions()) {
        if (like.evaluate(portion))
            return portion;
    }
    return nullptr;
}

// Adds without looking for equal portions. On a food that has none they get the sequence numbers 1
// to 4 in the order of the table, which makes the gram portion the default one.
void OVFood::addDefaultFoodPortions()
{
    struct DefaultPortion
    {
        const char* nameKey;
        float grams;
        qint64 portionCode;
    };
    // The names are keys into the string table. A millilitre is taken to weigh 1 gram and the
    // fluid ounce accordingly 29.57353, as for water.
    static constexpr DefaultPortion defaults[] = {{"1 gram portion", 1.0f, gramPortionCode},
                                                  {"1 milli litre portion", 1.0f, millilitrePortionCode},
                                                  {"1 ounce portion", 28.349524f, 3},
                                                  {"1 fluid ounce", 29.57353f, 4}};
    for (const DefaultPortion& portion : defaults)
        addFoodPortionWithPortionDescription(StringTable::localizedString(QString::fromLatin1(portion.nameKey)),
                                             portion.grams, portion.portionCode);
}

// Completes a food that has only household measures. The weight of a millilitre is derived from
// the fluid ounce or, failing that, from the cup; with neither, no millilitre portion is added.
void OVFood::addMetricFoodPortions()
{
    if (!foodPortionNamed(QStringLiteral("g")))
        addFoodPortionWithPortionDescription(StringTable::localizedString(QStringLiteral("1 gram portion")), 1.0f,
                                             gramPortionCode);
    const OVFoodPortion* volume = foodPortionNamed(QStringLiteral("fl oz"));
    double factor = millilitresPerFluidOunceFactor;
    // The factor has to change together with the portion, since each fits only its own measure.
    if (!volume) {
        volume = foodPortionNamed(QStringLiteral("cup"));
        factor = millilitresPerCupFactor;
    }
    if (!volume)
        return;
    // A fluid ounce of 30 g gives 30 * 0.033814 = about 1.014 g per millilitre. A volume portion
    // without weight gives 0, and nothing is added.
    const auto gramsPerMillilitre = static_cast<float>(volume->portionWeight() * factor);
    if (gramsPerMillilitre > 0 && !foodPortionNamed(QStringLiteral("ml")))
        addFoodPortionWithPortionDescription(QStringLiteral("ml"), gramsPerMillilitre, millilitrePortionCode);
}

// Adds a portion at the end of the sequence, with its text stored on the description record that
// comes with the new portion. The name must not be null and the weight not negative. Every call
// also notes the change of the food itself where logPortionsChanged applies.
OVFoodPortion* OVFood::addFoodPortionWithPortionDescription(const QString& name, float portionWeight,
                                                            qint64 portionCode)
{
    OVFoodPortion* portion = OVFoodPortion::insertNewDefaultFoodPortionIntoManagedObjectContext(context(), portionCode);
    OV_ASSERT(portion != nullptr, QStringLiteral("foodPortion != nil"));
    OV_ASSERT(!name.isNull(), QStringLiteral("description != nil"));
    OV_ASSERT(portionWeight >= 0, QStringLiteral("portionWeight >= 0"));
    // Worked out before the new portion is linked to the food, so it cannot count itself. The
    // first portion gets 1; after portions 1, 2 and 5 the next gets 6.
    double lastSequenceNumber = 0;
    for (const OVFoodPortion* present : foodPortions())
        lastSequenceNumber = std::max(lastSequenceNumber, present->sequenceNumber());
    // Primitive values: the insertion below is what the change log records of the new portion.
    portion->foodPortionDescription()->setPrimitiveValue(QStringLiteral("foodPortionDescription"), name);
    portion->setPrimitiveValue(QStringLiteral("defaultAmount"), 1.0f);
    portion->setPrimitiveValue(QStringLiteral("portionWeight"), portionWeight);
    portion->setPrimitiveValue(QStringLiteral("sequenceNumber"), lastSequenceNumber + 1);
    portion->setPrimitiveValue(QStringLiteral("food"), record(this));
    // The portion is complete and linked to its food by now, so the log receives a finished
    // record. The entry is identified by the portion code alone.
    if (OVChangesManager* manager = OVChangesManager::forContext(context()))
        manager->logInsertedChange(QString::number(portionCode), OVFoodPortion::entityName, portion);
    logPortionsChanged();
    return portion;
}

// Logs an update of the food itself, for database foods only; a custom food, or a context without
// a changes manager, returns early.
void OVFood::logPortionsChanged()
{
    OVChangesManager* manager = OVChangesManager::forContext(context());
    if (!isDefault() || !manager)
        return;
    Change update(Change::Updated, Utils::getEntityIdString(foodCode()),
                  OVEntityTypeMapper::sharedEntityTypeMapper().entityTypeForClass(entityName));
    // The record goes along with the change, in addition to its id text and type code.
    update.setRecord(this);
    manager->logChange(std::move(update));
}

// Takes over the main description, the portions and the nutrient values; code, reference count,
// database and origin stay as they are. The source must be another food, because the portions of
// this one are deleted before those of the source are read.
void OVFood::updateFromFood(const OVFood* food)
{
    OV_ASSERT(food != nullptr, QStringLiteral("food != nil"));
    setMainDescription(food->mainDescription());
    // The loop runs over a list returned by value, so deleting the portions does not disturb it.
    for (OVFoodPortion* portion : foodPortions())
        context()->deleteObject(portion);
    // The portions are copied, not moved: a portion has a single food, so linking the originals
    // would take them from the source.
    for (const OVFoodPortion* portion : food->foodPortions())
        OVFoodPortion::insertCopyOfFoodPortion(portion, context())->setObject(QStringLiteral("food"), this);
    // This food must have a nutrient values record of its own if the source has one;
    // insertCustomFoodIntoManagedObjectContext creates it.
    if (const OVNutrientValues* values = food->nutrientValues())
        nutrientValues()->copyValuesFrom(*values);
}

bool OVFood::validateForInsert(Error* error)
{
    // Called for its effect: the food is given portions if it has none and its default portion is
    // brought up to date before the base class validates.
    defaultFoodPortion();
    return AbstractManagedObject::validateForInsert(error);
}

bool OVFood::validateForUpdate(Error* error)
{
    // Repeated for updates, since portions may have been removed or reordered since the insert.
    defaultFoodPortion();
    return AbstractManagedObject::validateForUpdate(error);
}

// Makes the derived properties readable by key, so predicates and key paths can use them like
// attributes. "localizedName" is a second name for the main description.
QVariant OVFood::valueForUndefinedKey(const QString& key) const
{
    if (key == mainDescriptionKey || key == QLatin1String("localizedName"))
        return mainDescription();
    if (key == QLatin1String("isDefault"))
        return isDefault();
    if (key == QLatin1String("isCustom"))
        return isCustom();
    if (key == QLatin1String("hidden"))
        return hidden();
    return AbstractManagedObject::valueForUndefinedKey(key);
}

// Of the derived keys only mainDescription can be written here. A value without text arrives as a
// null text and fails the assertion in setMainDescription.
void OVFood::setValueForUndefinedKey(const QString& key, const QVariant& value)
{
    if (key == mainDescriptionKey)
        setMainDescription(value.toString());
    else
        AbstractManagedObject::setValueForUndefinedKey(key, value);
}

// Counting and hiding both end here. Unlike the primitive write at creation, setValue does not
// bypass the change hooks.
void OVFood::setReferenceCount(qint64 referenceCount)
{
    setValue(referenceCountKey, referenceCount);
}
