#pragma once

#include <QAbstractTableModel>
#include <QItemSelectionModel>
#include <QList>

class OVFood;
class OVFoodPortion;

// The portions of the food in the editor, top to bottom by sequence number: name, weight in grams and the number
// of portions preset when the portion is chosen, all editable (weights and amounts are never negative). Rows
// can be dragged between other rows (never onto one); a move numbers every portion 1, 2, 3, ... in its new order.
// Changes go to the portion records at once, within the editor's undo group.
class OVPortionsController : public QAbstractTableModel
{
    Q_OBJECT

public:
    enum Column
    {
        DescriptionColumn,
        WeightColumn,
        DefaultAmountColumn,
        ColumnCount
    };

    static inline const QString rowsMimeType = QStringLiteral("application/x-orvella-portion-rows");

    explicit OVPortionsController(QObject* parent = nullptr);

    OVFood* food() const { return m_food; }
    // Shows the food's portions (none for null) and clears the selection.
    void setFood(OVFood* food);
    // Reads the food's portions again, after portions were added or removed.
    void rearrangeObjects();

    // The portions as shown.
    const QList<OVFoodPortion*>& arrangedObjects() const { return m_portions; }
    OVFoodPortion* portionAt(int row) const { return m_portions.value(row); }
    // The portion of the last selected row, or null.
    OVFoodPortion* selectedPortion() const;
    QItemSelectionModel* selectionModel() { return &m_selection; }

    // Puts the portion of row `from` directly above row `row` (rowCount() for the end) and numbers all 1, 2, 3, ...
    void movePortion(int from, int row);
    // Numbers the portions 1, 2, 3, ... in the order shown.
    void renumber();

    int rowCount(const QModelIndex& parent = {}) const override;
    int columnCount(const QModelIndex& parent = {}) const override;
    QVariant data(const QModelIndex& index, int role = Qt::DisplayRole) const override;
    bool setData(const QModelIndex& index, const QVariant& value, int role = Qt::EditRole) override;
    QVariant headerData(int section, Qt::Orientation orientation, int role = Qt::DisplayRole) const override;
    Qt::ItemFlags flags(const QModelIndex& index) const override;

    Qt::DropActions supportedDragActions() const override;
    Qt::DropActions supportedDropActions() const override;
    QStringList mimeTypes() const override;
    QMimeData* mimeData(const QModelIndexList& indexes) const override;
    bool canDropMimeData(const QMimeData* data, Qt::DropAction action, int row, int column,
                         const QModelIndex& parent) const override;
    bool dropMimeData(const QMimeData* data, Qt::DropAction action, int row, int column,
                      const QModelIndex& parent) override;

private:
    // The first dragged row, or -1 when the data holds none of this list's rows.
    int draggedRow(const QMimeData* data) const;

    OVFood* m_food = nullptr;
    QList<OVFoodPortion*> m_portions;
    QItemSelectionModel m_selection;
};
