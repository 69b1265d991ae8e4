#pragma once

#include <QList>
#include <QObject>
#include <QString>

#include <memory>
#include <vector>

namespace store {
class ObjectContext;
}

class OVFood;
class OVFoodDatabase;
class OVFoodSearch;
class OVSearchableFoods;
class OVStoredFoodNamesReader;
class Error;

// Runs the text search of the search field over the foods of a context and keeps its results, the found foods,
// ordered by use count (most used first), then by relevance. A new query runs its first batch of matches at once;
// each further batch runs at a later turn of the event loop, after the events pending then, so typing stays
// responsive. A new query abandons the search before it: a batch of that older search is dropped at its turn.
// The foods and their names are read for the first query, or ahead of it by prepareSearchableFoods(), and kept:
// while no food changes, a keystroke reads no record but the databases; after a change of foods (a use count, say)
// only which foods there are is fetched again, and the names are read again only when names or the available
// databases have changed.
class OVFoodSearchDriver : public QObject
{
    Q_OBJECT

public:
    static constexpr qsizetype batchSize = 200;
    // The foods whose names one turn of the event loop reads while the searchable foods are prepared.
    static constexpr qsizetype preparationStep = 2000;

    explicit OVFoodSearchDriver(store::ObjectContext* context, QObject* parent = nullptr);

    // The foods a search offers: those of the available databases, without hidden foods.
    static QList<OVFood*> allFoods(store::ObjectContext* context);

    // The results of the current search so far; one list for the driver's life, emptied at every new search.
    const QList<OVFood*>& foundFoods() const { return m_foundFoods; }
    // The highest relevance among the found foods (0 before the first match), the maximum of a relevance bar.
    float maximumRelevanceForFoundFoods() const { return m_maximumRelevanceForFoundFoods; }
    // True from the start of a search until its last batch has run.
    bool moreSearchResultsAvailable() const { return m_moreSearchResultsAvailable; }

    // Starts a new search for the query over allFoods() and runs its first batch.
    void searchFoods(const QString& searchString);
    // Results found otherwise (the nutrient search), listed in the order given and measured by the value of
    // `relevanceKeyPath` instead of their relevance (not at all without one: a relevance is a text search's); the
    // search before is abandoned. The next text search measures by relevance again.
    void setFoodMatches(const QList<OVFood*>& foods, const QString& relevanceKeyPath, const QString& relevanceTitle);
    // What the relevance bar of a found food shows: its relevance, or the value the nutrient search ordered by.
    float relevanceOf(const OVFood* food) const;
    // The relevance column's title; empty for the text search's own.
    QString relevanceTitle() const { return m_relevanceTitle; }

    // Makes the foods and their names ready ahead of the first search without blocking the thread. While the
    // context has no unsaved change of foods, names or databases, a worker reads the names from the store file
    // with a connection of its own, and a found food's record is made only when a search finds it; a search in
    // the meantime waits for the worker, which started first. Otherwise, or when the store cannot be read that
    // way, the foods and names are read at later turns of the event loop: the foods at the first one, then the
    // names of preparationStep foods at each; a search in the meantime reads at once what it needs of the rest.
    // Either way a search finds what it finds after the preparation: a change of the foods in the meantime makes
    // the preparation go on with the foods as they are then.
    void prepareSearchableFoods();
    bool isPreparingSearchableFoods() const { return m_preparing; }

signals:
    // Around every change of foundFoods(), so that a table model can reset itself and keep its selected row.
    void foundFoodsAboutToChange();
    void foundFoodsChanged();

private:
    enum class BatchResults
    {
        ReplaceFoundFoods,
        AddToFoundFoods
    };
    // The sort keys of a found food, read when it is found.
    struct RankedFood
    {
        OVFood* food;
        qint64 referenceCount;
        float relevance;
    };

    // How far the context's foods and names had changed when the searchable foods were read.
    struct ChangeCounts
    {
        quint64 foods = 0;
        quint64 names = 0;
        bool operator==(const ChangeCounts&) const = default;
    };

    // The foods allFoods() gives now, read again only when they may have changed.
    std::shared_ptr<OVSearchableFoods> searchableFoods();
    void prepareAtNextTurn();
    // False when the stored names would lack a change of the context.
    bool startReadingStoredNames();
    bool hasUnsavedFoodChanges() const;
    // Waits for the worker when it is still reading.
    void takeStoredNames();
    ChangeCounts changeCounts() const;
    static void logUnreadableFoods(const Error& error);
    static QList<OVFood*> foodsOfDatabases(store::ObjectContext* context, const QList<OVFoodDatabase*>& databases);
    void runBatch(const std::shared_ptr<OVFoodSearch>& search, BatchResults results);
    void mergeIntoFoundFoods(const QList<OVFood*>& batch);
    static bool ranksBefore(const RankedFood& left, const RankedFood& right);

    store::ObjectContext* m_context;
    std::shared_ptr<OVSearchableFoods> m_searchableFoods;
    ChangeCounts m_changeCountsOfSearchableFoods;
    QList<OVFoodDatabase*> m_databasesOfSearchableFoods; // the available ones then
    OVStoredFoodNamesReader* m_reader = nullptr;         // a child, while it reads
    ChangeCounts m_changeCountsAtReading;
    QList<OVFoodDatabase*> m_databasesAtReading;
    std::shared_ptr<OVFoodSearch> m_currentSearch;
    QList<OVFood*> m_foundFoods;
    std::vector<RankedFood> m_rankedFoods; // foundFoods() with their keys, in the same order
    float m_maximumRelevanceForFoundFoods = 0;
    QString m_relevanceKeyPath;
    bool m_showsFoodMatches = false;
    QString m_relevanceTitle;
    bool m_moreSearchResultsAvailable = false;
    bool m_preparing = false;
};
