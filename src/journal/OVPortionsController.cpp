/*
 * Shows a food's portions as an editable table whose rows can be reordered by dragging. The rows
 * are a list copied from the food by rearrangeObjects, while edits go straight to the portion
 * objects. A drag travels from mimeData through canDropMimeData and dropMimeData to movePortion,
 * which reorders the list and then has renumber write the new order into the portions' sequence
 * numbers.
 */
#include "journal/OVPortionsController.h"

#include "model/OVFood.h"
#include "model/OVFoodPortion.h"
#include "platform/foundation/Format.h"
#include "platform/foundation/NumberParsing.h"
#include "platform/foundation/StringTable.h"

#include <QDataStream>
#include <QIODevice>
#include <QMimeData>

#include <algorithm>

namespace {

// Weights in grams and amounts are shown as the journal shows amounts.
constexpr int shownDecimals = 2;

// Accepts both typed text and numeric values. Negative input becomes 0, and because 0.0f is the
// first argument of std::max, so does NaN.
float nonNegativeAmount(const QVariant& value)
{
    const float amount =
        value.typeId() == QMetaType::QString ? NumberParsing::leadingFloat(value.toString()) : value.toFloat();
    return std::max(0.0f, amount);
}

} // namespace

OVPortionsController::OVPortionsController(QObject* parent)
    : QAbstractTableModel(parent)
    , m_selection(this)
{}

void OVPortionsController::setFood(OVFood* food)
{
    m_food = food;
    rearrangeObjects();
}

// The list does not follow the food by itself, so this has to be called again after portions are
// added or removed elsewhere.
void OVPortionsController::rearrangeObjects()
{
    beginResetModel();
    m_portions = m_food ? m_food->orderedFoodPortions() : QList<OVFoodPortion*>();
    endResetModel();
}

OVFoodPortion* OVPortionsController::selectedPortion() const
{
    const QModelIndexList rows = m_selection.selectedRows();
    // With several rows selected, the last one in the selection's list counts.
    return rows.isEmpty() ? nullptr : portionAt(rows.last().row());
}

// Here `row` is a gap between rows as Qt counts drops, from 0 to the number of portions, not the
// final position.
void OVPortionsController::movePortion(int from, int row)
{
    if (from < 0 || from >= m_portions.size() || row < 0 || row > m_portions.size())
        return;
    // Taking the portion out shifts later rows up by one. Moving row 1 to gap 3 ends at index 2;
    // gaps 1 and 2 both leave it in place.
    const int to = row > from ? row - 1 : row;
    // beginMoveRows refuses a move onto the same place, so that case must skip it. It expects the
    // gap, while QList::move expects the final index.
    if (to != from) {
        beginMoveRows({}, from, from, {}, row);
        m_portions.move(from, to);
        endMoveRows();
    }
    renumber();
}

void OVPortionsController::renumber()
{
    for (qsizetype row = 0; row < m_portions.size(); ++row) {
        OVFoodPortion* portion = m_portions.at(row);
        // Sequence numbers run from 1 in row order. Only differing ones are written, so portions
        // already in place are not modified.
        if (portion->sequenceNumber() != double(row + 1))
            portion->setSequenceNumber(double(row + 1));
    }
}

int OVPortionsController::rowCount(const QModelIndex& parent) const
{
    return parent.isValid() ? 0 : static_cast<int>(m_portions.size());
}

int OVPortionsController::columnCount(const QModelIndex& parent) const
{
    return parent.isValid() ? 0 : ColumnCount;
}

QVariant OVPortionsController::data(const QModelIndex& index, int role) const
{
    if (!index.isValid() || (role != Qt::DisplayRole && role != Qt::EditRole))
        return {};
    const OVFoodPortion* portion = m_portions.at(index.row());
    // Editors get the raw number and the display gets the rounded text, so opening an editor does
    // not lose decimals.
    const auto number = [role](float value) {
        return role == Qt::EditRole ? QVariant(value) : QVariant(Format::readableNumber(value, shownDecimals));
    };
    switch (index.column()) {
    case DescriptionColumn:
        return portion->portionDescription();
    case WeightColumn:
        return number(portion->portionWeight());
    case DefaultAmountColumn:
        return number(portion->defaultAmount());
    default:
        return {};
    }
}

bool OVPortionsController::setData(const QModelIndex& index, const QVariant& value, int role)
{
    if (!index.isValid() || role != Qt::EditRole)
        return false;
    OVFoodPortion* portion = m_portions.at(index.row());
    switch (index.column()) {
    case DescriptionColumn:
        portion->setPortionDescription(value.toString());
        break;
    case WeightColumn:
        portion->setPortionWeight(nonNegativeAmount(value));
        break;
    case DefaultAmountColumn:
        portion->setDefaultAmount(nonNegativeAmount(value));
        break;
    default:
        return false;
    }
    // Views repaint a cell only when told, and a rejected column has returned before this point.
    emit dataChanged(index, index);
    return true;
}

QVariant OVPortionsController::headerData(int section, Qt::Orientation orientation, int role) const
{
    if (orientation != Qt::Horizontal || role != Qt::DisplayRole)
        return {};
    // The order must follow the column numbers, and each column needs an entry.
    static const char* const keys[] = {"OV_FoodEditor_PortionColumn", "OV_FoodEditor_WeightColumn",
                                       "OV_FoodEditor_DefaultAmountColumn"};
    return section >= 0 && section < ColumnCount ? StringTable::localizedString(QString::fromLatin1(keys[section]))
                                                 : QVariant();
}

Qt::ItemFlags OVPortionsController::flags(const QModelIndex& index) const
{
    // Rows take no drop: a portion is dropped between rows only.
    if (!index.isValid())
        return Qt::ItemIsDropEnabled;
    return QAbstractTableModel::flags(index) | Qt::ItemIsEditable | Qt::ItemIsDragEnabled;
}

Qt::DropActions OVPortionsController::supportedDragActions() const
{
    return Qt::MoveAction;
}

Qt::DropActions OVPortionsController::supportedDropActions() const
{
    return Qt::MoveAction;
}

QStringList OVPortionsController::mimeTypes() const
{
    return {rowsMimeType};
}

QMimeData* OVPortionsController::mimeData(const QModelIndexList& indexes) const
{
    QList<int> rows;
    // A selected row supplies one index per column, so row numbers are collected once each.
    // Sorting makes the topmost row the first, which is the one a drop moves.
    for (const QModelIndex& index : indexes) {
        if (index.isValid() && !rows.contains(index.row()))
            rows.append(index.row());
    }
    std::sort(rows.begin(), rows.end());
    QByteArray encoded;
    QDataStream stream(&encoded, QIODevice::WriteOnly);
    // The list's address ties the rows to this list: rows from another list are refused.
    stream << quintptr(this) << rows;
    auto* data = new QMimeData;
    // The caller takes ownership of the returned object, as Qt's drag code expects.
    data->setData(rowsMimeType, encoded);
    return data;
}

bool OVPortionsController::canDropMimeData(const QMimeData* data, Qt::DropAction action, int row, int,
                                           const QModelIndex& parent) const
{
    // Qt passes row -1 when the drop is not between two rows; dropMimeData turns that into the end
    // of the list.
    return action == Qt::MoveAction && !parent.isValid() && row >= -1 && draggedRow(data) >= 0;
}

bool OVPortionsController::dropMimeData(const QMimeData* data, Qt::DropAction action, int row, int column,
                                        const QModelIndex& parent)
{
    if (!canDropMimeData(data, action, row, column, parent))
        return false;
    // Only the first dragged row moves; a drop below the last row puts it at the end.
    movePortion(draggedRow(data), row < 0 ? rowCount() : row);
    // The move is done here: the view must not remove the dragged row as well.
    return false;
}

int OVPortionsController::draggedRow(const QMimeData* data) const
{
    if (!data || !data->hasFormat(rowsMimeType))
        return -1;
    QDataStream stream(data->data(rowsMimeType));
    quintptr source = 0;
    QList<int> rows;
    // Must read in the order mimeData writes: address first, then rows.
    stream >> source >> rows;
    if (stream.status() != QDataStream::Ok || source != quintptr(this) || rows.isEmpty())
        return -1;
    const int first = rows.first();
    // Checked against the current size, since the list may have become shorter after the drag
    // began.
    return first >= 0 && first < m_portions.size() ? first : -1;
}
