#pragma once

#include <QAbstractTableModel>

class OVNutrientInspector;

// The rows of the nutrient inspector's table: each nutrient's name, the inspector's value, its unit, the current
// user's daily goal and the share of the goal reached. Follows the inspector's values.
class OVNutrientInspectorModel : public QAbstractTableModel
{
    Q_OBJECT

public:
    enum Column
    {
        NameColumn,
        ValueColumn,
        UnitColumn,
        GoalColumn,
        GoalFractionColumn,
        ColumnCount
    };

    explicit OVNutrientInspectorModel(OVNutrientInspector& inspector, QObject* parent = nullptr);

    int rowCount(const QModelIndex& parent = {}) const override;
    int columnCount(const QModelIndex& parent = {}) const override;
    QVariant data(const QModelIndex& index, int role = Qt::DisplayRole) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role = Qt::DisplayRole) const override;

private:
    void valuesChanged();

    OVNutrientInspector& m_inspector;
    int m_rowCount = 0;
};
