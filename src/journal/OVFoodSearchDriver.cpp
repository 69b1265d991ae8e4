/*
 * Runs a text search in batches and keeps the results ranked while the event loop goes on between
 * batches. searchFoods() asks searchableFoods() for foods with names already read, builds a search
 * over them and hands it to runBatch(), which merges each batch into the ranked list and queues
 * the next. The preparation fills the same cached foods ahead of time, from a worker's reading of
 * the store or step by step from the context. Change counts and the list of available databases,
 * stored beside the cache, decide when it is read again. setFoodMatches() bypasses the search and
 * fills the list directly.
 */
#include "journal/OVFoodSearchDriver.h"

#include "journal/OVFoodSearch.h"
#include "journal/OVSearchableFoods.h"
#include "journal/OVStoredFoodNamesReader.h"
#include "model/OVAdditionalFoodDescription.h"
#include "model/OVFood.h"
#include "model/OVFoodDatabase.h"
#include "model/OVMainFoodDescription.h"
#include "platform/foundation/Error.h"
#include "platform/foundation/Log.h"
#include "platform/store/ManagedObject.h"
#include "platform/store/ObjectContext.h"
#include "platform/store/Predicate.h"
#include "platform/store/StoreCoordinator.h"

#include <QTimer>

#include <algorithm>
#include <iterator>

namespace {

// Room for the results of most searches without growing.
constexpr qsizetype foundFoodsCapacity = 8000;

} // namespace

OVFoodSearchDriver::OVFoodSearchDriver(store::ObjectContext* context, QObject* parent)
    : QObject(parent)
    , m_context(context)
{
    // QList keeps its capacity when cleared, as long as no copy shares its data, so this one
    // reservation serves later searches too.
    m_foundFoods.reserve(foundFoodsCapacity);
}

QList<OVFood*> OVFoodSearchDriver::allFoods(store::ObjectContext* context)
{
    return foodsOfDatabases(context, OVFoodDatabase::getAvailableDatabasesInContext(context));
}

// A food qualifies when it belongs to one of the databases and its referenceCount is not negative;
// a count of 0 still qualifies. A failed fetch is logged and gives an empty list, so callers can't
// tell it from a context without matching foods.
QList<OVFood*> OVFoodSearchDriver::foodsOfDatabases(store::ObjectContext* context,
                                                    const QList<OVFoodDatabase*>& databases)
{
    QList<store::Predicate> inDatabase;
    for (OVFoodDatabase* database : databases)
        inDatabase.append(store::Predicate::format(QStringLiteral("foodDatabase = %@"),
                                                   {QVariant::fromValue<store::ManagedObject*>(database)}));
    const store::Predicate predicate = store::Predicate::andPredicates(
        {store::Predicate::orPredicates(inDatabase), store::Predicate::format(QStringLiteral("referenceCount >= 0"))});
    Error error;
    std::optional<QList<OVFood*>> foods = OVFoodSearch::findFoodsWithPredicate(predicate, context, &error);
    if (!foods)
        logUnreadableFoods(error);
    return foods.value_or(QList<OVFood*>());
}

void OVFoodSearchDriver::logUnreadableFoods(const Error& error)
{
    Log::warning(lcJournal, QStringLiteral("The foods to search could not be read: %1").arg(error.description()));
}

// Main and additional names go into one sum because a change to either makes the names already
// read out of date. The foods are counted apart, since a changed food alone need not cost a new
// reading of names.
OVFoodSearchDriver::ChangeCounts OVFoodSearchDriver::changeCounts() const
{
    return {.foods = m_context->changeCount(OVFood::entityName),
            .names = m_context->changeCount(OVMainFoodDescription::entityName) +
                     m_context->changeCount(OVAdditionalFoodDescription::entityName)};
}

std::shared_ptr<OVSearchableFoods> OVFoodSearchDriver::searchableFoods()
{
    // A worker still reading has to be settled first: its names become the cache, and the checks
    // below then compare them with the context as it is now.
    if (m_reader)
        takeStoredNames();
    const QList<OVFoodDatabase*> databases = OVFoodDatabase::getAvailableDatabasesInContext(m_context);
    const ChangeCounts counts = changeCounts();
    // The databases are compared as a list, so a different order counts as a change too.
    const bool namesKept = m_searchableFoods && counts.names == m_changeCountsOfSearchableFoods.names &&
                           databases == m_databasesOfSearchableFoods;
    if (namesKept && counts.foods == m_changeCountsOfSearchableFoods.foods)
        return m_searchableFoods;
    // A food taking another name record changes the names' counts too, so with the same foods the names hold.
    QList<OVFood*> foods = foodsOfDatabases(m_context, databases);
    // When a use count rises from 3 to 4, say, the food count differs but the names' count
    // doesn't: the foods are fetched again, holdsFoods() finds the same ones, and the existing
    // object stays with the names it has read.
    if (!namesKept || !m_searchableFoods->holdsFoods(foods))
        m_searchableFoods = std::make_shared<OVSearchableFoods>(std::move(foods));
    // Stored even when the object was kept; otherwise each later call would fetch the foods again
    // for the same old change.
    m_changeCountsOfSearchableFoods = counts;
    m_databasesOfSearchableFoods = databases;
    return m_searchableFoods;
}

void OVFoodSearchDriver::prepareSearchableFoods()
{
    if (m_preparing)
        return;
    // Stays set across all the turns until prepareAtNextTurn() has done its last one, so a second
    // call in between starts nothing. With a worker running, takeStoredNames() carries the
    // preparation on; without one, the timer below does.
    m_preparing = true;
    if (!m_searchableFoods && startReadingStoredNames())
        return;
    QTimer::singleShot(0, this, [this] {
        searchableFoods();
        prepareAtNextTurn();
    });
}

bool OVFoodSearchDriver::startReadingStoredNames()
{
    const QString storePath = m_context->coordinator().storePath();
    if (storePath.isEmpty() || hasUnsavedFoodChanges())
        return false;
    // Databases and counts are noted before the worker starts and become those of the cache once
    // its names are taken. A change made while it reads therefore shows up as a difference in
    // searchableFoods().
    m_databasesAtReading = OVFoodDatabase::getAvailableDatabasesInContext(m_context);
    QList<qint64> databaseKeys;
    for (const OVFoodDatabase* database : std::as_const(m_databasesAtReading))
        databaseKeys.append(database->objectID().primaryKey());
    m_changeCountsAtReading = changeCounts();
    m_reader = new OVStoredFoodNamesReader(storePath, databaseKeys, this);
    connect(m_reader, &OVStoredFoodNamesReader::finished, this, &OVFoodSearchDriver::takeStoredNames);
    return true;
}

// The worker reads the store file, where inserted, updated or deleted records of the context don't
// appear until they are saved. One such record among the four searched entities is enough to rule
// the worker out.
bool OVFoodSearchDriver::hasUnsavedFoodChanges() const
{
    const QStringList searchedEntities = {OVFood::entityName, OVMainFoodDescription::entityName,
                                          OVAdditionalFoodDescription::entityName, OVFoodDatabase::entityName};
    for (const QList<store::ManagedObject*>& records :
         {m_context->insertedObjects(), m_context->updatedObjects(), m_context->deletedObjects()}) {
        for (const store::ManagedObject* record : records) {
            if (searchedEntities.contains(record->objectID().entityName()))
                return true;
        }
    }
    return false;
}

// The names are taken as of the counts when the worker started: whatever changed since then is read from the
// context, at the next search or turn of the preparation, as after any change.
void OVFoodSearchDriver::takeStoredNames()
{
    // A search may get here before the finished signal does. Disconnecting keeps a later signal
    // from calling this again, when m_reader is already null.
    m_reader->disconnect(this);
    Error error;
    std::optional<OVStoredFoodNames> names = m_reader->takeNames(&error);
    // Called by its own signal too.
    m_reader->deleteLater();
    m_reader = nullptr;
    if (names) {
        m_searchableFoods = std::make_shared<OVSearchableFoods>(m_context, std::move(*names));
        m_changeCountsOfSearchableFoods = m_changeCountsAtReading;
        m_databasesOfSearchableFoods = m_databasesAtReading;
    } else {
        // The cache is still empty here, as the worker is started only without one, so the next
        // searchableFoods() reads the foods from the context instead.
        logUnreadableFoods(error);
    }
    prepareAtNextTurn();
}

// Each turn takes the searchable foods as they are now, read again when the foods have changed since the turn
// before. The last one readies the reading of found foods, which the first search would otherwise prepare itself.
void OVFoodSearchDriver::prepareAtNextTurn()
{
    QTimer::singleShot(0, this, [this] {
        const std::shared_ptr<OVSearchableFoods> foods = searchableFoods();
        if (foods->readMoreNames(preparationStep)) {
            prepareAtNextTurn();
            return;
        }
        foods->readFirstRecord();
        m_preparing = false;
    });
}

void OVFoodSearchDriver::searchFoods(const QString& searchString)
{
    // Key path and flag are cleared before the first batch runs, so that listeners asking
    // relevanceOf() during its signals get the text relevance. The old results stay listed until
    // runBatch() replaces them between its two signals.
    m_relevanceKeyPath.clear();
    m_relevanceTitle.clear();
    m_showsFoodMatches = false;
    m_moreSearchResultsAvailable = true;
    m_maximumRelevanceForFoundFoods = 0;
    m_currentSearch = OVFoodSearch::foodSearchWithFoods(searchableFoods(), searchString);
    runBatch(m_currentSearch, BatchResults::ReplaceFoundFoods);
}

void OVFoodSearchDriver::setFoodMatches(const QList<OVFood*>& foods, const QString& relevanceKeyPath,
                                        const QString& relevanceTitle)
{
    // With no current search, a batch still waiting for its turn no longer matches and is dropped.
    // That also protects the order given here: it need not follow ranksBefore(), which merging a
    // batch into it would require.
    m_currentSearch.reset();
    m_moreSearchResultsAvailable = false;
    m_relevanceKeyPath = relevanceKeyPath;
    m_relevanceTitle = relevanceTitle;
    m_showsFoodMatches = true;
    m_maximumRelevanceForFoundFoods = 0;
    emit foundFoodsAboutToChange();
    m_rankedFoods.clear();
    m_foundFoods.clear();
    for (OVFood* food : foods) {
        const float relevance = relevanceOf(food);
        m_maximumRelevanceForFoundFoods = std::max(m_maximumRelevanceForFoundFoods, relevance);
        m_rankedFoods.push_back({food, food->referenceCount(), relevance});
        m_foundFoods.append(food);
    }
    emit foundFoodsChanged();
}

// The key path wins when there is one. Without it, foods set by setFoodMatches() measure 0, as
// their own relevance could stem from an earlier text search.
float OVFoodSearchDriver::relevanceOf(const OVFood* food) const
{
    if (!m_relevanceKeyPath.isEmpty())
        return food->valueForKeyPath(m_relevanceKeyPath).toFloat();
    return m_showsFoodMatches ? 0 : food->relevance();
}

void OVFoodSearchDriver::runBatch(const std::shared_ptr<OVFoodSearch>& search, BatchResults results)
{
    // Comparing pointers is enough: the waiting lambda holds its search alive, so a newer search
    // can't have the same address.
    if (search != m_currentSearch)
        return;
    const QList<OVFood*> batch = search->findMatches(batchSize);
    // The maximum is raised before the signals, so a view redrawing on them measures its bars
    // against the new value.
    for (const OVFood* food : batch)
        m_maximumRelevanceForFoundFoods = std::max(m_maximumRelevanceForFoundFoods, food->relevance());
    emit foundFoodsAboutToChange();
    if (results == BatchResults::ReplaceFoundFoods)
        m_rankedFoods.clear();
    mergeIntoFoundFoods(batch);
    emit foundFoodsChanged();
    // An empty batch doesn't end the search: the main names may have run out while the additional
    // names are still to come.
    if (search->moreMatchesAvailable())
        QTimer::singleShot(0, this, [this, search] { runBatch(search, BatchResults::AddToFoundFoods); });
    else
        m_moreSearchResultsAvailable = false;
}

// The found foods are in order already: sorting the batch and merging it keeps every food where a stable sort of
// all of them would put it, without sorting the earlier batches again.
void OVFoodSearchDriver::mergeIntoFoundFoods(const QList<OVFood*>& batch)
{
    std::vector<RankedFood> rankedBatch;
    rankedBatch.reserve(batch.size());
    for (OVFood* food : batch)
        rankedBatch.push_back({food, food->referenceCount(), food->relevance()});
    std::stable_sort(rankedBatch.begin(), rankedBatch.end(), ranksBefore);
    std::vector<RankedFood> merged;
    merged.reserve(m_rankedFoods.size() + rankedBatch.size());
    // On equal keys std::merge takes from the first range, so earlier finds stay ahead. Use counts
    // 5 and 2 merged with a batch of 5 and 3, all of one relevance, give old 5, new 5, 3, 2.
    std::merge(m_rankedFoods.begin(), m_rankedFoods.end(), rankedBatch.begin(), rankedBatch.end(),
               std::back_inserter(merged), ranksBefore);
    m_rankedFoods = std::move(merged);
    m_foundFoods.clear();
    for (const RankedFood& ranked : m_rankedFoods)
        m_foundFoods.append(ranked.food);
}

// Use count decides before relevance: a food used 3 times with relevance 10 precedes one used
// twice with relevance 1110. Equal keys must give false both ways, as the sort and the merge need
// a strict order.
bool OVFoodSearchDriver::ranksBefore(const RankedFood& left, const RankedFood& right)
{
    if (left.referenceCount != right.referenceCount)
        return left.referenceCount > right.referenceCount;
    return left.relevance > right.relevance;
}
