/*
 * Presents a day's journal to a Qt item view as a two-level tree, with meals on top and their
 * consumed foods beneath. resetJournal() replaces both containers, and later answers are read from
 * them, so rows change only there. An index's internal id tells a meal from a food and, for a
 * food, names the meal row it belongs to; mealAt() and consumedFoodAt() decode it for data(),
 * flags(), setData() and mimeData(). Edits go straight into the consumed food and are then
 * announced, while drag and drop goes through two functions supplied from outside.
 */
#include "journal/OVJournalOutlineModel.h"

#include "journal/OVConsumedFoodsPasteboard.h"

#include "model/OVConsumedFood.h"
#include "model/OVFood.h"
#include "model/OVFoodPortion.h"
#include "model/OVMeal.h"
#include "model/OVNutrientCatalogue.h"
#include "platform/foundation/Format.h"
#include "platform/foundation/NumberParsing.h"
#include "platform/foundation/StringTable.h"

#include <QMimeData>
#include <QSize>

namespace {

// The internal id of a meal row; a consumed-food row holds its meal's row + 1.
constexpr quintptr mealRowId = 0;

// The position in `portions` (the consumed food's unique portions) of the selected portion's title, or -1.
int positionOfSelectedPortion(const OVConsumedFood* consumedFood, const QList<OVFoodPortion*>& portions)
{
    // Matches by sequence number, not by pointer, so a selected portion that is another record
    // with a listed number is still found. The search runs from the end: with the numbers 1, 2, 2
    // listed and 2 selected, the answer is position 2, not 1.
    const OVFoodPortion* selected = consumedFood->selectedFoodPortion();
    if (!selected)
        return -1;
    for (auto position = portions.size() - 1; position >= 0; --position) {
        if (portions.at(position)->sequenceNumber() == selected->sequenceNumber())
            return static_cast<int>(position);
    }
    return -1;
}

QVariant rowHeight(int height)
{
    return QSize(0, height);
}

} // namespace

OVJournalOutlineModel::OVJournalOutlineModel(QObject* parent)
    : QAbstractItemModel(parent)
{}

void OVJournalOutlineModel::resetJournal(QList<OVMeal*> mealsByStartHour,
                                         QMap<qint64, QList<OVConsumedFood*>> consumedFoodsByMeal)
{
    // The exchange has to stand between these two calls, because indexes held by views refer to
    // rows of the old lists and are dropped by the reset. The model keeps plain pointers and never
    // deletes the records.
    beginResetModel();
    m_meals = std::move(mealsByStartHour);
    m_consumedFoodsByMeal = std::move(consumedFoodsByMeal);
    endResetModel();
}

QList<OVConsumedFood*> OVJournalOutlineModel::consumedFoodsOfMeal(const OVMeal* meal) const
{
    return meal ? m_consumedFoodsByMeal.value(meal->sequenceNumber()) : QList<OVConsumedFood*>();
}

QList<OVConsumedFood*> OVJournalOutlineModel::allConsumedFoods() const
{
    QList<OVConsumedFood*> all;
    // The map is walked by key, so the order can differ from the rows: with meals numbered 7 and 3
    // by start hour, the foods of 3 come first. Foods filed under a number that has no meal row
    // are included.
    for (const QList<OVConsumedFood*>& consumedFoods : m_consumedFoodsByMeal)
        all.append(consumedFoods);
    return all;
}

OVMeal* OVJournalOutlineModel::mealAt(const QModelIndex& index) const
{
    if (!index.isValid() || index.internalId() != mealRowId)
        return nullptr;
    return m_meals.value(index.row());
}

OVConsumedFood* OVJournalOutlineModel::consumedFoodAt(const QModelIndex& index) const
{
    if (!index.isValid() || index.internalId() == mealRowId)
        return nullptr;
    // Takes back the + 1 of index(): id 2 means the meal at row 1. A miss at any stage ends in
    // null: a meal row out of range gives a null meal, that an empty list, and that no food.
    return consumedFoodsOfMeal(m_meals.value(static_cast<qsizetype>(index.internalId() - 1))).value(index.row());
}

QModelIndex OVJournalOutlineModel::indexOfMeal(const OVMeal* meal, int column) const
{
    const qsizetype row = m_meals.indexOf(meal);
    return row < 0 ? QModelIndex() : index(static_cast<int>(row), column);
}

QModelIndex OVJournalOutlineModel::indexOfConsumedFood(const OVConsumedFood* consumedFood, int column) const
{
    for (int mealRow = 0; mealRow < m_meals.size(); ++mealRow) {
        // Only meals that have a row are searched, so a food cached under another number gets no
        // index although allConsumedFoods() lists it.
        const qsizetype row = consumedFoodsOfMeal(m_meals.at(mealRow)).indexOf(consumedFood);
        if (row >= 0)
            return index(static_cast<int>(row), column, index(mealRow, 0));
    }
    return {};
}

std::optional<QColor> OVJournalOutlineModel::colorOfMeal(const OVMeal* meal)
{
    const std::optional<OVMeal::Color> color = meal ? meal->color() : std::nullopt;
    if (!color)
        return std::nullopt;
    return QColor::fromRgbF(color->red, color->green, color->blue, color->alpha);
}

OVPortionTitles::Portions OVJournalOutlineModel::portionsOf(const OVConsumedFood* consumedFood) const
{
    return m_portionTitles.of(consumedFood->food());
}

QModelIndex OVJournalOutlineModel::index(int row, int column, const QModelIndex& parent) const
{
    // hasIndex() asks rowCount() and columnCount(), so a consumed food, or a meal cell outside
    // column 0, is refused as a parent here.
    if (!hasIndex(row, column, parent))
        return {};
    if (!parent.isValid())
        return createIndex(row, column, mealRowId);
    // The third food of the second meal gets row 2 and id 1 + 1 = 2. Without the + 1, foods of the
    // first meal would carry mealRowId and be taken for meals.
    return createIndex(row, column, static_cast<quintptr>(parent.row()) + 1);
}

QModelIndex OVJournalOutlineModel::parent(const QModelIndex& child) const
{
    if (!child.isValid() || child.internalId() == mealRowId)
        return {};
    // The parent is given in column 0, the only column under which rowCount() reports children.
    return createIndex(static_cast<int>(child.internalId() - 1), 0, mealRowId);
}

int OVJournalOutlineModel::rowCount(const QModelIndex& parent) const
{
    if (!parent.isValid())
        return static_cast<int>(m_meals.size());
    // By Qt's convention children hang on the first column; otherwise each of a meal's cells would
    // claim the same foods.
    if (parent.column() != 0)
        return 0;
    if (const OVMeal* meal = mealAt(parent))
        return static_cast<int>(consumedFoodsOfMeal(meal).size());
    return 0;
}

int OVJournalOutlineModel::columnCount(const QModelIndex&) const
{
    return ColumnCount;
}

QVariant OVJournalOutlineModel::data(const QModelIndex& index, int role) const
{
    if (const OVMeal* meal = mealAt(index))
        return mealData(meal, index.column(), role);
    if (const OVConsumedFood* consumedFood = consumedFoodAt(index))
        return consumedFoodData(consumedFood, index.column(), role);
    return {};
}

bool OVJournalOutlineModel::setData(const QModelIndex& index, const QVariant& value, int role)
{
    OVConsumedFood* consumedFood = consumedFoodAt(index);
    if (!consumedFood || role != Qt::EditRole)
        return false;
    const bool changed = setConsumedFoodValue(consumedFood, index.column(), value);
    // The row is shown again even after a refused value, so the cell returns to what the record
    // holds. This comes before the signal because the index would be stale if a slot reset the
    // journal.
    reloadRow(index);
    if (changed)
        emit consumedFoodEdited(consumedFood);
    return changed;
}

Qt::ItemFlags OVJournalOutlineModel::flags(const QModelIndex& index) const
{
    // The area beside the rows takes food files.
    if (!index.isValid())
        return Qt::ItemIsDropEnabled;
    if (mealAt(index))
        return Qt::ItemIsEnabled | Qt::ItemIsSelectable | Qt::ItemIsDragEnabled | Qt::ItemIsDropEnabled;
    if (!consumedFoodAt(index))
        return Qt::NoItemFlags;
    // ItemNeverHasChildren tells the view that it need not look for rows below a consumed food.
    Qt::ItemFlags flags = Qt::ItemIsEnabled | Qt::ItemIsSelectable | Qt::ItemNeverHasChildren | Qt::ItemIsDragEnabled |
                          Qt::ItemIsDropEnabled;
    if (index.column() == AmountColumn || index.column() == PortionColumn)
        flags |= Qt::ItemIsEditable;
    return flags;
}

QVariant OVJournalOutlineModel::headerData(int section, Qt::Orientation orientation, int role) const
{
    if (orientation != Qt::Horizontal || role != Qt::DisplayRole)
        return {};
    switch (section) {
    case ColorColumn:
        return QString();
    case NameColumn:
        return StringTable::localizedString(QStringLiteral("Name"));
    case EnergyColumn:
        return StringTable::localizedString(QStringLiteral("OV_Journal_EnergyColumn"));
    case AmountColumn:
        return StringTable::localizedString(QStringLiteral("Amount"));
    case PortionColumn:
        return StringTable::localizedString(QStringLiteral("Portion"));
    default:
        return {};
    }
}

QStringList OVJournalOutlineModel::mimeTypes() const
{
    return {OVConsumedFoodsPasteboard::pasteboardType, QStringLiteral("text/uri-list")};
}

QMimeData* OVJournalOutlineModel::mimeData(const QModelIndexList& indexes) const
{
    QList<OVConsumedFood*> consumedFoods;
    // A selected row arrives as one index per column, so the same food can come up several times;
    // contains() keeps it once, in the order first met.
    for (const QModelIndex& index : indexes) {
        if (mealAt(index))
            return nullptr;
        OVConsumedFood* consumedFood = consumedFoodAt(index);
        if (consumedFood && !consumedFoods.contains(consumedFood))
            consumedFoods.append(consumedFood);
    }
    if (consumedFoods.isEmpty() || !m_dragAndDrop.writeItems)
        return nullptr;
    return m_dragAndDrop.writeItems(consumedFoods);
}

bool OVJournalOutlineModel::canDropMimeData(const QMimeData* data, Qt::DropAction, int, int, const QModelIndex&) const
{
    // The position is not examined here: the kind of data decides, and acceptDrop has the last
    // word on the target when the drop happens.
    return data && m_dragAndDrop.acceptDrop && (OVConsumedFoodsPasteboard::hasConsumedFoods(data) || data->hasUrls());
}

bool OVJournalOutlineModel::dropMimeData(const QMimeData* data, Qt::DropAction action, int row, int column,
                                         const QModelIndex& parent)
{
    if (action == Qt::IgnoreAction || !canDropMimeData(data, action, row, column, parent))
        return false;
    // Onto a row the row is the target; between the consumed foods of a meal, the meal; between meals, none.
    return m_dragAndDrop.acceptDrop(data, parent.siblingAtColumn(0));
}

Qt::DropActions OVJournalOutlineModel::supportedDragActions() const
{
    // removeRows() is not overridden, so a view's clean-up after a move takes no row out of this
    // model.
    return Qt::CopyAction | Qt::MoveAction;
}

Qt::DropActions OVJournalOutlineModel::supportedDropActions() const
{
    return Qt::CopyAction | Qt::MoveAction;
}

QVariant OVJournalOutlineModel::mealData(const OVMeal* meal, int column, int role) const
{
    // Answered before the columns are told apart, so every cell of the row asks for the same
    // height.
    if (role == Qt::SizeHintRole)
        return rowHeight(mealRowHeight);
    if (role == ColorRole && column == ColorColumn) {
        const std::optional<QColor> color = colorOfMeal(meal);
        return color ? QVariant(*color) : QVariant();
    }
    if (role != Qt::DisplayRole || column == ColorColumn)
        return {};
    return column == NameColumn ? meal->localizedName() : QString();
}

QVariant OVJournalOutlineModel::consumedFoodData(const OVConsumedFood* consumedFood, int column, int role) const
{
    if (role == Qt::SizeHintRole)
        return rowHeight(consumedFoodRowHeight);
    // The Portion column is settled first because it alone answers the two portion roles, and its
    // edit value is a position, not a text.
    if (column == PortionColumn) {
        switch (role) {
        case Qt::DisplayRole: {
            const OVPortionTitles::Portions portions = portionsOf(consumedFood);
            // Titles and portions run in parallel, so a position in one serves the other. Without
            // a selected portion the position is -1, for which value() gives an empty title.
            return portions.titles.value(positionOfSelectedPortion(consumedFood, portions.portions));
        }
        case Qt::EditRole:
            // Looks for the same object rather than the same sequence number, so this can be -1
            // where SelectedPortionTitleRole still finds a position.
            return static_cast<int>(portionsOf(consumedFood).portions.indexOf(consumedFood->selectedFoodPortion()));
        case PortionTitlesRole:
            return portionsOf(consumedFood).titles;
        case SelectedPortionTitleRole:
            return positionOfSelectedPortion(consumedFood, portionsOf(consumedFood).portions);
        default:
            return {};
        }
    }
    // The editor gets the amount as stored, without the limit of two decimals that the displayed
    // text has.
    if (role == Qt::EditRole && column == AmountColumn)
        return static_cast<double>(consumedFood->consumedAmount());
    if (role != Qt::DisplayRole)
        return {};
    switch (column) {
    case NameColumn:
        return consumedFood->mainDescription();
    case EnergyColumn: {
        static const QString energy = QStringLiteral("energy");
        return Format::readableNumber(consumedFood->consumedNutrient(energy),
                                      OVNutrientCatalogue::decimalsForReading(energy));
    }
    case AmountColumn:
        return Format::readableNumber(consumedFood->consumedAmount(), amountDecimals);
    default:
        return {};
    }
}

bool OVJournalOutlineModel::setConsumedFoodValue(OVConsumedFood* consumedFood, int column, const QVariant& value)
{
    // Checked before any conversion, since QVariant turns text that is not a number into 0, which
    // would pass as an amount or as the first portion.
    if (!NumberParsing::isNumber(value))
        return false;
    if (column == AmountColumn) {
        consumedFood->setConsumedAmount(value.toFloat());
        // True means that the value was handed over, not that it differs: entering 2 over 2 still
        // emits consumedFoodEdited().
        return true;
    }
    if (column == PortionColumn) {
        const QList<OVFoodPortion*> portions = portionsOf(consumedFood).portions;
        const qsizetype position = value.toLongLong();
        // With three unique portions, 0 to 2 are accepted. The -1 that stands for no selection is
        // refused and leaves the portion as it was.
        if (position < 0 || position >= portions.size())
            return false;
        consumedFood->setSelectedFoodPortion(portions.at(position));
        return true;
    }
    return false;
}

void OVJournalOutlineModel::reloadRow(const QModelIndex& index)
{
    // The whole row is reported because a new amount or portion can also alter the energy shown
    // beside it.
    emit dataChanged(index.siblingAtColumn(0), index.siblingAtColumn(ColumnCount - 1));
}
