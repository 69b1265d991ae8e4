#pragma once

#include <QAbstractTableModel>
#include <QList>

class OVNutrientValues;

// The nutrient values typed in the food editor: one amount per nutrient of the catalogue, in its display order
// (energy first), filled from a food's values per 100 g and written to the food only when the edit is confirmed.
// Amounts are never negative: a negative or unreadable entry becomes 0. They are shown rounded for reading and
// kept as they are.
class OVFoodEditorNutrientModel : public QAbstractTableModel
{
    Q_OBJECT

public:
    enum Column
    {
        NameColumn,
        AmountColumn,
        UnitColumn,
        ColumnCount
    };

    explicit OVFoodEditorNutrientModel(QObject* parent = nullptr);

    // Every amount from the values; 0 for every nutrient without them.
    void loadFrom(const OVNutrientValues* values);
    // Writes amount x factor for every nutrient into the values.
    void writeTo(OVNutrientValues& values, double factor) const;
    // The amount of a nutrient key; 0 for a key that is not a nutrient.
    float amount(const QString& nutrientKey) const;
    void setAmount(const QString& nutrientKey, float amount);
    // Whether the amounts can be typed in (false while only a database food's portions are edited).
    bool isEditable() const { return m_editable; }
    void setEditable(bool editable);

    int rowCount(const QModelIndex& parent = {}) const override;
    int columnCount(const QModelIndex& parent = {}) const override;
    QVariant data(const QModelIndex& index, int role = Qt::DisplayRole) const override;
    bool setData(const QModelIndex& index, const QVariant& value, int role = Qt::EditRole) override;
    QVariant headerData(int section, Qt::Orientation orientation, int role = Qt::DisplayRole) const override;
    Qt::ItemFlags flags(const QModelIndex& index) const override;

private:
    int rowOfKey(const QString& nutrientKey) const;

    QList<float> m_amounts;
    bool m_editable = true;
};
