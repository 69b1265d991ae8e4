#pragma once

#include <QAbstractTableModel>
#include <QList>
#include <QSet>

class OVFood;
class OVFoodSearchDriver;

// The food list of the search: the driver's found foods, one row each, with the food's name and a bar of its
// relevance against the highest relevance of the list. The food editor can put a food on top of the list or take
// one off it; those changes hold until the next search starts.
class OVFoodsTableModel : public QAbstractTableModel
{
    Q_OBJECT

public:
    enum Column
    {
        NameColumn,
        RelevanceColumn,
        ColumnCount
    };
    enum Role
    {
        // The relevance as a share of the list's highest, from 0 to 1 (the length of the bar).
        RelevanceFractionRole = Qt::UserRole + 1
    };

    explicit OVFoodsTableModel(OVFoodSearchDriver& driver, QObject* parent = nullptr);

    // Null outside the rows.
    OVFood* foodAt(int row) const;
    // -1 when the food is not listed.
    int rowOfFood(const OVFood* food) const;

    void addFoodToTop(OVFood* food);
    void removeFood(OVFood* food);
    // Drops the editor's changes; called when a new search starts, whose first batch then resets the list.
    void forgetEditorChanges();

    int rowCount(const QModelIndex& parent = {}) const override;
    int columnCount(const QModelIndex& parent = {}) const override;
    QVariant data(const QModelIndex& index, int role = Qt::DisplayRole) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role = Qt::DisplayRole) const override;

private:
    void arrangeFoods();

    OVFoodSearchDriver& m_driver;
    QList<OVFood*> m_foods; // the rows
    QList<OVFood*> m_foodsOnTop;
    QSet<const OVFood*> m_removedFoods;
};
