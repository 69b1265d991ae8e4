#include "journal/OVSearchableFoods.h"

#include "journal/OVFoodSearch.h"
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
    , foldedText(OVFoodSearch::foldedText(text))
    , storedLength(text.size())
    , asciiText(OVFoodSearch::asciiBytes(this->foldedText))
{}

OVSearchableFoods::OVSearchableFoods(QList<OVFood*> foods)
    : m_foods(std::move(foods))
    , m_hasHit(m_foods.size(), false)
{
    OV_ASSERT(!m_foods.contains(nullptr), QStringLiteral("foods != nil"));
    m_mainNames.reserve(m_foods.size());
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
        ++m_foodsWithAdditionalNames;
    }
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
