#pragma once

#include "journal/OVSearchableFoods.h"

#include <QList>
#include <QString>
#include <QStringList>

#include <memory>
#include <optional>
#include <vector>

namespace store {
class ObjectContext;
class Predicate;
} // namespace store

class Error;
class OVFood;

// One text search over a list of foods. Each call of findMatches() hands out the next few foods whose names hold
// every word of the query, first over the main names, then over the additional names; a food is handed out once
// per search. Each found food gets searchHit and a relevance: the score of the name that matched it, times 10 for
// a main name. Searches one after the other can share the foods with their names read once (OVSearchableFoods);
// beginning a search over them ends the search before.
//
// Names and queries are compared in lower case after composing accents, so "É", "é" and "e" followed by a
// combining acute accent are the same letter.
class OVFoodSearch
{
public:
    // Logs "foods: <count>".
    static std::shared_ptr<OVFoodSearch> foodSearchWithFoods(std::shared_ptr<OVSearchableFoods> foods,
                                                             const QString& query);

    // Clears the search hits of the foods (see OVSearchableFoods::beginSearch()).
    OVFoodSearch(std::shared_ptr<OVSearchableFoods> foods, const QString& query);
    // The foods may not contain a null food. Clears every food's search hit.
    OVFoodSearch(QList<OVFood*> foods, const QString& query);

    // The next at most `count` new matches (count may not be 0). One call works through one kind of name only:
    // the call that reaches the end of the main names returns what it found there, and the additional names
    // begin at the next call.
    QList<OVFood*> findMatches(qsizetype count);
    // True while some names are still to be searched.
    bool moreMatchesAvailable() const;

    // The query in lower case, split at every character that is neither a letter, a mark nor a digit, without
    // empty pieces: "Apple-Pie 2" gives apple, pie and 2. Logs "words: (<words>)".
    static QStringList searchWordsFromString(const QString& text);
    // 0 unless every word occurs in the text. Otherwise 110 when the first word begins the text, else 10; plus,
    // for each word, 10 when it begins the text, else 10 divided by its first position; plus 1000 divided by the
    // text's length as given (not as folded), without the remainder. The words are as searchWordsFromString() gives
    // them.
    static float scoreForString(const QString& text, const QStringList& words);
    // The form in which texts are compared: accents composed, lower case.
    static QString foldedText(const QString& text);
    // The text's characters as bytes when they are all ASCII, else a null array.
    static QByteArray asciiBytes(const QString& text);

    // Every food of the context that matches the predicate; nullopt when the fetch fails.
    static std::optional<QList<OVFood*>> findFoodsWithPredicate(const store::Predicate& predicate,
                                                                store::ObjectContext* context, Error* error);

private:
    // How far the search has come through one kind of name.
    struct Phase
    {
        qsizetype nextIndex = 0;
        bool done = false;
    };

    QList<OVFood*> collectMatches(Phase& phase, const std::vector<OVSearchableFoods::Name>& names,
                                  float relevanceFactor, qsizetype count);
    // The score of a text already in its folded form, of that length as stored.
    static float scoreForFoldedText(const QString& folded, qsizetype storedLength, const QStringList& words);
    // The same for a folded text in ASCII bytes, with the words in ASCII bytes.
    static float scoreForAsciiText(const QByteArray& text, const std::vector<QByteArray>& words);
    float scoreForName(const OVSearchableFoods::Name& name) const;

    std::shared_ptr<OVSearchableFoods> m_foods;
    QStringList m_searchWords;
    // The words as ASCII bytes; nullopt when one of them is not ASCII, so that no ASCII name holds it.
    std::optional<std::vector<QByteArray>> m_asciiSearchWords;
    Phase m_mainPhase;       // through the foods' main names, in food order
    Phase m_additionalPhase; // through the additional names
};
