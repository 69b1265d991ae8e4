/*
 * Presents the inspector's nutrient descriptions as a read-only Qt table with one row per
 * description. The model stores only a row count; cell contents are read from the inspector when a
 * view asks for them. Each valuesChanged signal of the inspector either resets the table or
 * refreshes its cells, and until the first one arrives the table has no rows.
 */
#include "journal/OVNutrientInspectorModel.h"

#include "journal/OVNutrientInspector.h"
#include "model/OVNutrientCatalogue.h"
#include "model/OVNutrientDescription.h"
#include "platform/foundation/Format.h"
#include "platform/foundation/StringTable.h"

OVNutrientInspectorModel::OVNutrientInspectorModel(OVNutrientInspector& inspector, QObject* parent)
    : QAbstractTableModel(parent)
    , m_inspector(inspector)
{
    connect(&m_inspector, &OVNutrientInspector::valuesChanged, this, &OVNutrientInspectorModel::valuesChanged);
}

void OVNutrientInspectorModel::valuesChanged()
{
    const int rows = int(m_inspector.nutrientDescriptions().size());
    // m_rowCount changes only between the begin and end calls, so views never see a new count
    // without being told of the reset.
    if (rows != m_rowCount) {
        beginResetModel();
        m_rowCount = rows;
        endResetModel();
        return;
    }
    // With an unchanged count, views keep their selection and just reread the cells. An empty
    // table is skipped because row -1 has no valid index.
    if (rows > 0)
        emit dataChanged(index(0, 0), index(rows - 1, ColumnCount - 1));
}

int OVNutrientInspectorModel::rowCount(const QModelIndex& parent) const
{
    return parent.isValid() ? 0 : m_rowCount;
}

int OVNutrientInspectorModel::columnCount(const QModelIndex& parent) const
{
    return parent.isValid() ? 0 : ColumnCount;
}

QVariant OVNutrientInspectorModel::data(const QModelIndex& index, int role) const
{
    // The bound is the last announced count, not the list's current size, so the inspector has to
    // signal a shorter list before a view asks for cells again.
    if (!index.isValid() || index.row() >= m_rowCount)
        return {};
    if (role == Qt::TextAlignmentRole)
        return index.column() == NameColumn || index.column() == UnitColumn
                   ? QVariant(Qt::AlignLeft | Qt::AlignVCenter)
                   : QVariant(Qt::AlignRight | Qt::AlignVCenter);
    if (role != Qt::DisplayRole)
        return {};
    const OVNutrientDescription* description = m_inspector.nutrientDescriptions().at(index.row());
    const int decimals = OVNutrientCatalogue::decimalsForReading(description->nutrientValuesKey());
    switch (index.column()) {
    case NameColumn:
        return description->localizedName();
    case ValueColumn:
        return Format::readableNumber(description->displayValue(), decimals);
    case UnitColumn:
        return description->unit();
    case GoalColumn:
        return Format::readableNumber(description->dailyIntakeGoal(), decimals);
    case GoalFractionColumn:
        return description->dailyIntakeGoalFractionString();
    default:
        return {};
    }
}

QVariant OVNutrientInspectorModel::headerData(int section, Qt::Orientation orientation, int role) const
{
    if (orientation != Qt::Horizontal || role != Qt::DisplayRole)
        return {};
    // Indexed by column number, so the order must follow the Column enum.
    static const char* const keys[ColumnCount] = {"OV_Inspector_NutrientColumn", "OV_Inspector_ValueColumn",
                                                  "OV_Inspector_UnitColumn", "OV_Inspector_GoalColumn",
                                                  "OV_Inspector_GoalFractionColumn"};
    return section >= 0 && section < ColumnCount ? StringTable::localizedString(QString::fromLatin1(keys[section]))
                                                 : QVariant();
}
