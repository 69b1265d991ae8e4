/*
 * Holds the amounts being edited as a table with a row per catalogue entry. An amount is tied to
 * its nutrient by row number alone, so the catalogue must keep its size and order while a model
 * lives. Single changes, typed or made by setAmount(), pass through setData(), which clamps and
 * signals them; loadFrom() fills the whole column directly and signals once. writeTo() only reads
 * the amounts, so it can be repeated with another factor.
 */
#include "journal/OVFoodEditorNutrientModel.h"

#include "model/OVNutrientCatalogue.h"
#include "model/OVNutrientDescription.h"
#include "model/OVNutrientValues.h"
#include "platform/foundation/Format.h"
#include "platform/foundation/NumberParsing.h"
#include "platform/foundation/StringTable.h"

#include <algorithm>

namespace {

const QList<OVNutrientCatalogue::Entry>& catalogue()
{
    return OVNutrientCatalogue::entriesInDisplayOrder();
}

// The localised name is itself a format that receives the localised "indent" text, so the name's
// own placeholder decides where the indent appears.
QString nutrientName(const QString& nutrientKey)
{
    const QString& table = OVNutrientDescription::namesTable;
    return Format::string(StringTable::localizedString(nutrientKey, table),
                          {StringTable::localizedString(QStringLiteral("indent"), table)});
}

} // namespace

// The amounts get their final size here, so rows are valid before loadFrom() and no row is ever
// inserted or removed.
OVFoodEditorNutrientModel::OVFoodEditorNutrientModel(QObject* parent)
    : QAbstractTableModel(parent)
    , m_amounts(catalogue().size(), 0.0f)
{}

void OVFoodEditorNutrientModel::loadFrom(const OVNutrientValues* values)
{
    // Negative stored values are raised to 0 here as well, because this path does not go through
    // setData().
    for (qsizetype row = 0; row < catalogue().size(); ++row)
        m_amounts[row] = values ? std::max(0.0f, values->nutrientValue(catalogue().at(row).key)) : 0.0f;
    emit dataChanged(index(0, AmountColumn), index(rowCount() - 1, AmountColumn));
}

void OVFoodEditorNutrientModel::writeTo(OVNutrientValues& values, double factor) const
{
    // Zero amounts are written too and replace what the values held before. The product is formed
    // in double and narrowed once: an amount of 50 with factor 0.5 is written as 25.
    for (qsizetype row = 0; row < catalogue().size(); ++row)
        values.setNutrientValue(catalogue().at(row).key, static_cast<float>(factor * m_amounts.at(row)));
}

float OVFoodEditorNutrientModel::amount(const QString& nutrientKey) const
{
    const int row = rowOfKey(nutrientKey);
    // An unknown key has row -1, which must not reach at().
    return row < 0 ? 0.0f : m_amounts.at(row);
}

void OVFoodEditorNutrientModel::setAmount(const QString& nutrientKey, float amount)
{
    const int row = rowOfKey(nutrientKey);
    // An unknown key is ignored. The change is made even while the model is not editable, since
    // m_editable is consulted only by flags().
    if (row >= 0)
        setData(index(row, AmountColumn), amount);
}

void OVFoodEditorNutrientModel::setEditable(bool editable)
{
    if (m_editable == editable)
        return;
    m_editable = editable;
    // The amounts are unchanged; the signal tells views to refresh the cells whose flags are now
    // different.
    emit dataChanged(index(0, AmountColumn), index(rowCount() - 1, AmountColumn));
}

int OVFoodEditorNutrientModel::rowCount(const QModelIndex& parent) const
{
    // A table's cells have no children, so a valid parent has no rows; Qt expects this of table
    // models.
    return parent.isValid() ? 0 : static_cast<int>(m_amounts.size());
}

int OVFoodEditorNutrientModel::columnCount(const QModelIndex& parent) const
{
    return parent.isValid() ? 0 : ColumnCount;
}

QVariant OVFoodEditorNutrientModel::data(const QModelIndex& index, int role) const
{
    if (!index.isValid() || (role != Qt::DisplayRole && role != Qt::EditRole))
        return {};
    const OVNutrientCatalogue::Entry& entry = catalogue().at(index.row());
    switch (index.column()) {
    case NameColumn:
        return nutrientName(entry.key);
    case AmountColumn:
        // Rounded for reading only: the amount itself keeps every digit.
        return role == Qt::EditRole
                   ? QVariant(m_amounts.at(index.row()))
                   : QVariant(Format::readableNumber(m_amounts.at(index.row()),
                                                     OVNutrientCatalogue::decimalsForReading(entry.key)));
    case UnitColumn:
        return entry.unit;
    default:
        return {};
    }
}

bool OVFoodEditorNutrientModel::setData(const QModelIndex& index, const QVariant& value, int role)
{
    if (!index.isValid() || index.column() != AmountColumn || role != Qt::EditRole)
        return false;
    // Text typed in the table is read leniently; numbers are taken as they are.
    const float amount =
        value.typeId() == QMetaType::QString ? NumberParsing::leadingFloat(value.toString()) : value.toFloat();
    // The order of the arguments matters: std::max returns its first one when the comparison
    // fails, so NaN becomes 0 just as -3 does.
    m_amounts[index.row()] = std::max(0.0f, amount);
    emit dataChanged(index, index);
    return true;
}

QVariant OVFoodEditorNutrientModel::headerData(int section, Qt::Orientation orientation, int role) const
{
    if (orientation != Qt::Horizontal || role != Qt::DisplayRole)
        return {};
    // The texts stand in the order of the Column values, which index this array; a new column
    // needs its entry here.
    static const char* const keys[] = {"OV_FoodEditor_NutrientColumn", "OV_FoodEditor_AmountColumn",
                                       "OV_FoodEditor_UnitColumn"};
    return section >= 0 && section < ColumnCount ? StringTable::localizedString(QString::fromLatin1(keys[section]))
                                                 : QVariant();
}

Qt::ItemFlags OVFoodEditorNutrientModel::flags(const QModelIndex& index) const
{
    Qt::ItemFlags flags = QAbstractTableModel::flags(index);
    if (index.column() == AmountColumn && m_editable)
        flags |= Qt::ItemIsEditable;
    return flags;
}

// Gives the row of the key's catalogue entry, which is also its place in m_amounts, or -1 for a
// key the catalogue lacks.
int OVFoodEditorNutrientModel::rowOfKey(const QString& nutrientKey) const
{
    const auto found = std::find_if(catalogue().cbegin(), catalogue().cend(),
                                    [&](const OVNutrientCatalogue::Entry& entry) { return entry.key == nutrientKey; });
    return found == catalogue().cend() ? -1 : static_cast<int>(found - catalogue().cbegin());
}
