#pragma once

#include <QByteArray>
#include <QByteArrayView>
#include <QList>
#include <QString>

#include <vector>

class OVFood;
struct OVStoredFoodNames;

namespace store {
class ObjectContext;
}

// The foods that one text search after the other goes through, with their names in the form the search compares
// (OVFoodSearch::foldedText()). Either read from the records once: when first asked for, or ahead of that a few
// foods at a time (readMoreNames()), the name records of many foods loaded with one query per kind. Or given as
// read from the store file (OVStoredFoodNames), and a food's record made only when a search finds it: the found
// foods of a batch are loaded with one query. It also keeps the foods' search hits: one search runs over the foods
// at a time, and beginning a search clears the hits of the one before.
class OVSearchableFoods
{
public:
    struct Name
    {
        // The name as the food stores it.
        Name(qsizetype foodIndex, const QString& text);
        // The same in UTF-8, as the store file holds it: plain ASCII is folded without a conversion.
        static Name fromUtf8(qsizetype foodIndex, QByteArrayView text);

        qsizetype foodIndex; // in food order
        // The folded name in bytes when it is plain ASCII, else null: most names are, and bytes are searched faster.
        QByteArray asciiText;
        // The folded name when it is not plain ASCII, else null.
        QString foldedText;
        // The length of the name as stored, which the score divides by: folding composes accents and can shorten it.
        qsizetype storedLength;

    private:
        Name(qsizetype foodIndex, QByteArray asciiText, qsizetype storedLength);
    };

    // The foods may not contain a null food. Reads no name yet.
    explicit OVSearchableFoods(QList<OVFood*> foods);
    // The foods of the stored names, of the context's store; their records are made when they are found.
    OVSearchableFoods(store::ObjectContext* context, OVStoredFoodNames names);

    qsizetype foodCount() const { return m_foods.size(); }
    // True when these are the foods, in the same order; their records are kept then, so none is loaded again.
    bool holdsFoods(const QList<OVFood*>& foods);
    // One name per food, in food order.
    const std::vector<Name>& mainNames();
    // Every additional name of every food, food after food.
    const std::vector<Name>& additionalNames();
    // Reads the names of at most `count` more foods (count may not be 0): the main names of every food first, then
    // the additional names. False once every name is read.
    bool readMoreNames(qsizetype count);

    // Makes the record of the first food, as a search that finds it would: the statements that read the found
    // foods of a search are ready then. Nothing for foods given as records or without foods.
    void readFirstRecord();

    // Clears the hits of the search before; at the first search, of every food that has a record.
    void beginSearch();
    // Gives the food its hit in the current search; false when it has it already.
    bool markHit(qsizetype foodIndex);
    // The records of the foods in the same order, those not made yet loaded with one query, each with its search
    // hit; null for a food that is gone from the context (deleted since its name was read).
    QList<OVFood*> hitFoods(const std::vector<qsizetype>& foodIndexes);

private:
    // Reads the names of the foods from the first one not read yet to `end` (a food index).
    void readMainNames(qsizetype end);
    void readAdditionalNames(qsizetype end);
    // The foods from `begin` to `end`, their relationship loaded for all of them at once.
    QList<OVFood*> foodsWithLoaded(const QString& relationship, qsizetype begin, qsizetype end) const;
    // Makes the records of those foods that have none yet.
    void loadRecords(const std::vector<qsizetype>& foodIndexes);

    QList<OVFood*> m_foods; // by food index; null while a stored food's record is not made yet
    // Of stored names only: the context the records are made in, and the foods' primary keys.
    store::ObjectContext* m_context = nullptr;
    std::vector<qint64> m_foodKeys;
    std::vector<Name> m_mainNames;       // of the foods before index m_mainNames.size()
    std::vector<Name> m_additionalNames; // of the foods before m_foodsWithAdditionalNames
    qsizetype m_foodsWithAdditionalNames = 0;
    std::vector<bool> m_hasHit;        // by food index, in the current search
    std::vector<qsizetype> m_hitFoods; // the indexes that have it
    bool m_searchedBefore = false;
};
