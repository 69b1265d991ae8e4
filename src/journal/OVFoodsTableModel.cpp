/*
 * Presents the driver's found foods as table rows, with the food editor's additions and removals
 * laid over them. The rows are a list of the model's own, rebuilt by arrangeFoods() between the
 * begin and end of a model reset, whether the driver's signals or an editor change caused it.
 */
#include "journal/OVFoodsTableModel.h"

#include "journal/OVFoodSearchDriver.h"
#include "model/OVFood.h"
#include "platform/foundation/StringTable.h"

#include <algorithm>

OVFoodsTableModel::OVFoodsTableModel(OVFoodSearchDriver& driver, QObject* parent)
    : QAbstractTableModel(parent)
    , m_driver(driver)
{
    connect(&driver, &OVFoodSearchDriver::foundFoodsAboutToChange, this, &OVFoodsTableModel::beginResetModel);
    connect(&driver, &OVFoodSearchDriver::foundFoodsChanged, this, [this] {
        arrangeFoods();
        endResetModel();
    });
    // The driver may already hold results from before the model was connected.
    arrangeFoods();
}

OVFood* OVFoodsTableModel::foodAt(int row) const
{
    // QList::value() gives null for a negative or too large row.
    return m_foods.value(row);
}

int OVFoodsTableModel::rowOfFood(const OVFood* food) const
{
    return static_cast<int>(m_foods.indexOf(food));
}

void OVFoodsTableModel::addFoodToTop(OVFood* food)
{
    Q_ASSERT(food);
    beginResetModel();
    // Taken out before it is put in front, so a food is on top once: with A, B on top, adding B
    // gives B, A. Adding also cancels an earlier removal.
    m_foodsOnTop.removeAll(food);
    m_foodsOnTop.prepend(food);
    m_removedFoods.remove(food);
    arrangeFoods();
    endResetModel();
}

void OVFoodsTableModel::removeFood(OVFood* food)
{
    Q_ASSERT(food);
    beginResetModel();
    m_foodsOnTop.removeAll(food);
    // The mark outlasts this reset, so the food stays off the list when later batches arrive.
    m_removedFoods.insert(food);
    arrangeFoods();
    endResetModel();
}

void OVFoodsTableModel::forgetEditorChanges()
{
    m_foodsOnTop.clear();
    m_removedFoods.clear();
}

int OVFoodsTableModel::rowCount(const QModelIndex& parent) const
{
    return parent.isValid() ? 0 : static_cast<int>(m_foods.size());
}

int OVFoodsTableModel::columnCount(const QModelIndex& parent) const
{
    return parent.isValid() ? 0 : ColumnCount;
}

QVariant OVFoodsTableModel::data(const QModelIndex& index, int role) const
{
    const OVFood* food = checkIndex(index, CheckIndexOption::IndexIsValid) ? foodAt(index.row()) : nullptr;
    if (!food)
        return {};
    if (index.column() == NameColumn && role == Qt::DisplayRole)
        return food->mainDescription();
    if (index.column() == RelevanceColumn && role == RelevanceFractionRole) {
        const float maximum = m_driver.maximumRelevanceForFoundFoods();
        // A food put on top need not count towards the driver's maximum, so its share can exceed
        // 1: 150 against 120 would be 1.25 and is cut to 1. A maximum of 0 gives 0 instead of a
        // division.
        return maximum > 0 ? std::clamp(m_driver.relevanceOf(food) / maximum, 0.0f, 1.0f) : 0.0f;
    }
    return {};
}

QVariant OVFoodsTableModel::headerData(int section, Qt::Orientation orientation, int role) const
{
    if (orientation != Qt::Horizontal || role != Qt::DisplayRole)
        return {};
    switch (section) {
    case NameColumn:
        return StringTable::localizedString(QStringLiteral("AdvancedSearch_Name"));
    case RelevanceColumn:
        return m_driver.relevanceTitle().isEmpty()
                   ? StringTable::localizedString(QStringLiteral("AdvancedSearch_Relevance"))
                   : m_driver.relevanceTitle();
    default:
        return {};
    }
}

// With A, B, C found, C on top and A removed, the rows are C, B.
void OVFoodsTableModel::arrangeFoods()
{
    m_foods = m_foodsOnTop;
    for (OVFood* food : m_driver.foundFoods()) {
        if (!m_removedFoods.contains(food) && !m_foodsOnTop.contains(food))
            m_foods.append(food);
    }
}
