#pragma once

#include "journal/OVPortionTitles.h"

#include <QAbstractItemModel>
#include <QColor>
#include <QList>
#include <QMap>
#include <QStringList>

#include <functional>
#include <optional>

class OVConsumedFood;
class OVMeal;
class QMimeData;

// The day's journal as an outline: the meals in the order of their start hours as top-level rows, each with the
// consumed foods of its cache entry as children. Everything shown comes from the cache that resetJournal() fills:
// the model never fetches.
class OVJournalOutlineModel : public QAbstractItemModel
{
    Q_OBJECT

public:
    enum Column
    {
        ColorColumn,
        NameColumn,
        EnergyColumn,
        AmountColumn,
        PortionColumn,
        ColumnCount
    };

    enum Role
    {
        // A meal's colour (QColor) on its Color cell; nothing when the meal has none.
        ColorRole = Qt::UserRole + 1,
        // On a consumed food's Portion cell: the titles of the food's unique portions (QStringList), a title that
        // is already in the list followed by " (<weight> g)".
        PortionTitlesRole,
        // On a consumed food's Portion cell: the position of the selected portion's title (int), -1 for none.
        SelectedPortionTitleRole
    };

    // Amounts are shown with at most two decimals.
    static constexpr int amountDecimals = 2;
    static constexpr int mealRowHeight = 17;
    static constexpr int consumedFoodRowHeight = 21;

    // What dragging from and dropping onto the outline does; the journal supplies it. `writeItems` gives the drag's
    // data for the dragged consumed foods (null refuses the drag). `acceptDrop` takes the dropped data with the
    // target item: a meal row, a consumed-food row, or null for a drop beside every row.
    struct DragAndDrop
    {
        std::function<QMimeData*(const QList<OVConsumedFood*>&)> writeItems;
        std::function<bool(const QMimeData*, const QModelIndex& item)> acceptDrop;
    };

    explicit OVJournalOutlineModel(QObject* parent = nullptr);

    void setDragAndDrop(DragAndDrop dragAndDrop) { m_dragAndDrop = std::move(dragAndDrop); }

    // Replaces the cache: the meals by start hour and the consumed foods of each under its meal's sequence
    // number.
    void resetJournal(QList<OVMeal*> mealsByStartHour, QMap<qint64, QList<OVConsumedFood*>> consumedFoodsByMeal);

    const QList<OVMeal*>& meals() const { return m_meals; }
    // The cached consumed foods of the meal; none when the cache has no entry for its sequence number.
    QList<OVConsumedFood*> consumedFoodsOfMeal(const OVMeal* meal) const;
    // Every cached consumed food, meal after meal by sequence number.
    QList<OVConsumedFood*> allConsumedFoods() const;

    // Null for an index that is not a meal row (or not a consumed-food row).
    OVMeal* mealAt(const QModelIndex& index) const;
    OVConsumedFood* consumedFoodAt(const QModelIndex& index) const;
    // Invalid when the record has no row.
    QModelIndex indexOfMeal(const OVMeal* meal, int column = NameColumn) const;
    QModelIndex indexOfConsumedFood(const OVConsumedFood* consumedFood, int column = NameColumn) const;

    static std::optional<QColor> colorOfMeal(const OVMeal* meal);

    QModelIndex index(int row, int column, const QModelIndex& parent = {}) const override;
    QModelIndex parent(const QModelIndex& child) const override;
    int rowCount(const QModelIndex& parent = {}) const override;
    int columnCount(const QModelIndex& parent = {}) const override;
    QVariant data(const QModelIndex& index, int role = Qt::DisplayRole) const override;
    // The Amount and the Portion (a position in the food's unique portions) of a consumed food, from a number;
    // a value of another kind changes nothing. The row is shown anew in every case.
    bool setData(const QModelIndex& index, const QVariant& value, int role = Qt::EditRole) override;
    Qt::ItemFlags flags(const QModelIndex& index) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role = Qt::DisplayRole) const override;

    // Consumed foods travel as the clipboard type; food files come as file names.
    QStringList mimeTypes() const override;
    // Null when a meal row is among the rows: meals are not dragged.
    QMimeData* mimeData(const QModelIndexList& indexes) const override;
    bool canDropMimeData(const QMimeData* data, Qt::DropAction action, int row, int column,
                         const QModelIndex& parent) const override;
    bool dropMimeData(const QMimeData* data, Qt::DropAction action, int row, int column,
                      const QModelIndex& parent) override;
    Qt::DropActions supportedDragActions() const override;
    Qt::DropActions supportedDropActions() const override;

signals:
    // The amount or the portion of the consumed food was changed through the outline.
    void consumedFoodEdited(OVConsumedFood* consumedFood);

private:
    QVariant mealData(const OVMeal* meal, int column, int role) const;
    QVariant consumedFoodData(const OVConsumedFood* consumedFood, int column, int role) const;
    bool setConsumedFoodValue(OVConsumedFood* consumedFood, int column, const QVariant& value);
    void reloadRow(const QModelIndex& index);
    OVPortionTitles::Portions portionsOf(const OVConsumedFood* consumedFood) const;

    QList<OVMeal*> m_meals;
    QMap<qint64, QList<OVConsumedFood*>> m_consumedFoodsByMeal;
    DragAndDrop m_dragAndDrop;
    // Worked out when first asked for; kept while the store's foods and portions stay as they are.
    mutable OVPortionTitles m_portionTitles;
};
