#include "journal/OVSearchableFoods.h"

#include "journal/OVFoodSearch.h"
#include "model/OVAdditionalFoodDescription.h"
#include "model/OVFood.h"
#include "platform/foundation/AssertionFailure.h"

OVSearchableFoods::OVSearchableFoods(QList<OVFood*> foods)
    : m_foods(std::move(foods))
    , m_hasHit(m_foods.size(), false)
{
    OV_ASSERT(!m_foods.contains(nullptr), QStringLiteral("foods != nil"));
    m_mainNames.reserve(m_foods.size());
    for (qsizetype index = 0; index < m_foods.size(); ++index)
        m_mainNames.push_back({index, OVFoodSearch::foldedText(m_foods.at(index)->mainDescription())});
}

const std::vector<OVSearchableFoods::Name>& OVSearchableFoods::additionalNames()
{
    if (!m_additionalNames) {
        const QString key = QStringLiteral("additionalFoodDescriptions");
        std::vector<Name>& names = m_additionalNames.emplace();
        for (qsizetype index = 0; index < m_foods.size(); ++index) {
            for (const OVAdditionalFoodDescription* description :
                 m_foods.at(index)->objects<OVAdditionalFoodDescription>(key))
                names.push_back({index, OVFoodSearch::foldedText(description->additionalFoodDescription())});
        }
    }
    return *m_additionalNames;
}

void OVSearchableFoods::beginSearch()
{
    // Only a search sets hits, so after the first one only the foods it found can have one.
    if (!m_searchedBefore) {
        for (OVFood* food : std::as_const(m_foods)) {
            if (food->searchHit())
                food->setSearchHit(false);
        }
        m_searchedBefore = true;
    }
    for (const qsizetype index : m_hitFoods) {
        m_foods.at(index)->setSearchHit(false);
        m_hasHit[index] = false;
    }
    m_hitFoods.clear();
}

bool OVSearchableFoods::markHit(qsizetype foodIndex)
{
    if (m_hasHit[foodIndex])
        return false;
    m_hasHit[foodIndex] = true;
    m_hitFoods.push_back(foodIndex);
    m_foods.at(foodIndex)->setSearchHit(true);
    return true;
}
