/*
 * Holds the foods of a text search by index, together with their folded names and the hits of the
 * current search. Names, records and hits all refer to a food by its index in m_foods, so the
 * order of that list must not change. Names are either read from records in batches or handed over
 * complete, in which case m_foods starts with null entries that loadRecords() fills for the foods
 * found. A search calls beginSearch(), then markHit() for each match, and hitFoods() to get the
 * records and set the hit on them.
 */
#include "journal/OVSearchableFoods.h"

#include "journal/OVFoodSearch.h"
#include "journal/OVStoredFoodNames.h"
#include "model/OVAdditionalFoodDescription.h"
#include "model/OVFood.h"
#include "platform/foundation/AssertionFailure.h"
#include "platform/store/ObjectContext.h"

#include <algorithm>

namespace {

const QString mainNameKey = QStringLiteral("mainFoodDescription");
const QString additionalNamesKey = QStringLiteral("additionalFoodDescriptions");

} // namespace

OVSearchableFoods::Name::Name(qsizetype foodIndex, const QString& text)
    : foodIndex(foodIndex)
    , storedLength(text.size())
{
    QString folded = OVFoodSearch::foldedText(text);
    asciiText = OVFoodSearch::asciiBytes(folded);
    // A null asciiText is the sign that the name is in foldedText, so exactly one of the two is
    // filled for a name outside ASCII.
    if (asciiText.isNull())
        foldedText = std::move(folded);
}

OVSearchableFoods::Name::Name(qsizetype foodIndex, QByteArray asciiText, qsizetype storedLength)
    : foodIndex(foodIndex)
    // An empty name is ASCII too.
    , asciiText(asciiText.isNull() ? QByteArray("") : std::move(asciiText))
    , storedLength(storedLength)
{}

// The worker reads tens of thousands of names: each is checked and lower-cased in the one pass that copies it.
OVSearchableFoods::Name OVSearchableFoods::Name::fromUtf8(qsizetype foodIndex, QByteArrayView text)
{
    QByteArray lowered(text.size(), Qt::Uninitialized);
    char* out = lowered.data();
    for (const char byte : text) {
        // One byte outside ASCII is enough to drop the lowered copy and fold the whole name by way
        // of QString.
        if (uchar(byte) >= 0x80)
            return Name(foodIndex, QString::fromUtf8(text));
        *out++ = byte >= 'A' && byte <= 'Z' ? char(byte - 'A' + 'a') : byte;
    }
    // Plain ASCII is composed already: its folded form is its lower case, and a byte is a character.
    return Name(foodIndex, std::move(lowered), text.size());
}

// The additional names need no setup here: m_foodsWithAdditionalNames starts at 0, so reading
// begins with the first food.
OVSearchableFoods::OVSearchableFoods(QList<OVFood*> foods)
    : m_foods(std::move(foods))
    , m_hasHit(m_foods.size(), false)
{
    OV_ASSERT(!m_foods.contains(nullptr), QStringLiteral("foods != nil"));
    m_mainNames.reserve(m_foods.size());
}

// m_foods is declared before m_foodKeys, so the number of keys is taken before they are moved
// away. Setting m_foodsWithAdditionalNames to the number of foods marks all names as read;
// otherwise the reading methods would go through the null entries of m_foods.
OVSearchableFoods::OVSearchableFoods(store::ObjectContext* context, OVStoredFoodNames names)
    : m_foods(qsizetype(names.foodKeys.size()), nullptr)
    , m_context(context)
    , m_foodKeys(std::move(names.foodKeys))
    , m_mainNames(std::move(names.mainNames))
    , m_additionalNames(std::move(names.additionalNames))
    , m_foodsWithAdditionalNames(m_foods.size())
    , m_hasHit(m_foods.size(), false)
{}

bool OVSearchableFoods::holdsFoods(const QList<OVFood*>& foods)
{
    if (foods.size() != m_foods.size())
        return false;
    for (qsizetype index = 0; index < foods.size(); ++index) {
        const store::ObjectID& id = foods.at(index)->objectID();
        // A food without a record yet is compared by primary key; a temporary ID is ruled out
        // first, as such a food is not one read from the store.
        const bool same = m_foods.at(index) ? m_foods.at(index) == foods.at(index)
                                            : !id.isTemporary() && id.primaryKey() == m_foodKeys[size_t(index)];
        if (!same)
            return false;
    }
    // Same foods in the same order, so the indexes in names and hits stay valid while the null
    // entries gain their records.
    m_foods = foods;
    return true;
}

const std::vector<OVSearchableFoods::Name>& OVSearchableFoods::mainNames()
{
    readMainNames(m_foods.size());
    return m_mainNames;
}

const std::vector<OVSearchableFoods::Name>& OVSearchableFoods::additionalNames()
{
    readAdditionalNames(m_foods.size());
    return m_additionalNames;
}

// A call reads one kind of name only. With 250 foods and a count of 100, three calls read the main
// names up to 100, 200 and 250, three more do the same for the additional names, and the sixth
// returns false.
bool OVSearchableFoods::readMoreNames(qsizetype count)
{
    OV_ASSERT(count > 0, QStringLiteral("count > 0"));
    const qsizetype mainNamesRead = qsizetype(m_mainNames.size());
    if (mainNamesRead < m_foods.size())
        readMainNames(std::min(m_foods.size(), mainNamesRead + count));
    else
        readAdditionalNames(std::min(m_foods.size(), m_foodsWithAdditionalNames + count));
    return m_foodsWithAdditionalNames < m_foods.size();
}

QList<OVFood*> OVSearchableFoods::foodsWithLoaded(const QString& relationship, qsizetype begin, qsizetype end) const
{
    // Nothing left to read; first() below needs at least one food.
    if (end <= begin)
        return {};
    QList<OVFood*> foods = m_foods.mid(begin, end - begin);
    // When they cannot be loaded at once (or the first food is gone), each food reads its own.
    if (store::ObjectContext* context = foods.first()->context())
        context->prefetchRelationship(foods, relationship);
    return foods;
}

void OVSearchableFoods::readMainNames(qsizetype end)
{
    // The number of names read is also the index of the next food, which holds because each food
    // adds exactly one main name, even an empty one.
    qsizetype index = qsizetype(m_mainNames.size());
    for (const OVFood* food : foodsWithLoaded(mainNameKey, index, end))
        m_mainNames.emplace_back(index++, food->mainDescription());
}

void OVSearchableFoods::readAdditionalNames(qsizetype end)
{
    for (const OVFood* food : foodsWithLoaded(additionalNamesKey, m_foodsWithAdditionalNames, end)) {
        for (const OVAdditionalFoodDescription* description :
             food->objects<OVAdditionalFoodDescription>(additionalNamesKey))
            m_additionalNames.emplace_back(m_foodsWithAdditionalNames, description->additionalFoodDescription());
        // Counted up only after the food's names are added, since until then it serves as their
        // food index. A food without additional names is counted too.
        ++m_foodsWithAdditionalNames;
    }
}

void OVSearchableFoods::readFirstRecord()
{
    if (!m_foods.isEmpty())
        loadRecords({0});
}

void OVSearchableFoods::beginSearch()
{
    // Only a search sets hits, so after the first one only the foods it found can have one.
    if (!m_searchedBefore) {
        for (OVFood* food : std::as_const(m_foods)) {
            if (food && food->searchHit())
                food->setSearchHit(false);
        }
        m_searchedBefore = true;
    }
    for (const qsizetype index : m_hitFoods) {
        // A marked food may have no record, either because hitFoods() was not called for it or
        // because it is gone; its mark is still cleared.
        if (OVFood* food = m_foods.at(index))
            food->setSearchHit(false);
        m_hasHit[index] = false;
    }
    m_hitFoods.clear();
}

// Sets the mark by index only, so no record is needed while matching; the record gets its hit in
// hitFoods(). A food matched by several names is reported as new once.
bool OVSearchableFoods::markHit(qsizetype foodIndex)
{
    if (m_hasHit[foodIndex])
        return false;
    m_hasHit[foodIndex] = true;
    m_hitFoods.push_back(foodIndex);
    return true;
}

QList<OVFood*> OVSearchableFoods::hitFoods(const std::vector<qsizetype>& foodIndexes)
{
    loadRecords(foodIndexes);
    QList<OVFood*> foods;
    foods.reserve(qsizetype(foodIndexes.size()));
    for (const qsizetype index : foodIndexes) {
        OVFood* food = m_foods.at(index);
        if (food)
            food->setSearchHit(true);
        // A null is appended as well, so that position n of the result belongs to foodIndexes[n].
        foods.append(food);
    }
    return foods;
}

// The found foods are read by their primary keys, with one query, and listed by their names.
void OVSearchableFoods::loadRecords(const std::vector<qsizetype>& foodIndexes)
{
    // Runs parallel to keys: the record at a position belongs to the food index at the same
    // position.
    std::vector<qsizetype> unloaded;
    QList<qint64> keys;
    for (const qsizetype index : foodIndexes) {
        if (!m_foods.at(index)) {
            unloaded.push_back(index);
            keys.append(m_foodKeys[size_t(index)]);
        }
    }
    // Foods given as records always end here, which matters because they have no m_context.
    if (keys.isEmpty())
        return;
    const QList<store::ManagedObject*> records = m_context->existingObjects(OVFood::entityName, keys);
    QList<OVFood*> loaded;
    for (size_t position = 0; position < unloaded.size(); ++position) {
        auto* food = static_cast<OVFood*>(records.at(qsizetype(position)));
        // Stays null for a food that is gone, so a later call asks for it again.
        m_foods[unloaded[position]] = food;
        if (food)
            loaded.append(food);
    }
    if (!loaded.isEmpty())
        m_context->prefetchRelationship(loaded, mainNameKey);
}
