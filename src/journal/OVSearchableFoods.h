#pragma once

#include <QList>
#include <QString>

#include <optional>
#include <vector>

class OVFood;

// The foods that one text search after the other goes through, with their names in the form the search compares
// (OVFoodSearch::foldedText()), read from the records once. It also keeps the foods' search hits: one search runs
// over the foods at a time, and beginning a search clears the hits of the one before.
class OVSearchableFoods
{
public:
    struct Name
    {
        qsizetype foodIndex; // in foods()
        QString foldedText;
    };

    // The foods may not contain a null food.
    explicit OVSearchableFoods(QList<OVFood*> foods);

    const QList<OVFood*>& foods() const { return m_foods; }
    // One name per food, in food order.
    const std::vector<Name>& mainNames() const { return m_mainNames; }
    // Every additional name of every food, food after food; read when first asked for.
    const std::vector<Name>& additionalNames();

    // Clears the hits of the search before; at the first search, of every food.
    void beginSearch();
    // Gives the food its hit in the current search; false when it has it already.
    bool markHit(qsizetype foodIndex);

private:
    QList<OVFood*> m_foods;
    std::vector<Name> m_mainNames;
    std::optional<std::vector<Name>> m_additionalNames;
    std::vector<bool> m_hasHit;        // by food index, in the current search
    std::vector<qsizetype> m_hitFoods; // the indexes that have it
    bool m_searchedBefore = false;
};
