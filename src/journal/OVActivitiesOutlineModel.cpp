/*
 * Serves a two-level tree to Qt views: a single group row at the top and, below it, one row per
 * activity held in m_activities. An index carries just its level in the internal id, and its row
 * number picks the activity out of the cache. reloadActivities() fills that cache; until it has
 * run the group row has no children, and records added to the store later appear after another
 * call. Reads go through data() to rootData() or activityData(), edits through setData() to
 * setActivityValue(), which writes straight to the activity.
 */
#include "journal/OVActivitiesOutlineModel.h"

#include "model/OVActivity.h"
#include "model/OVUser.h"
#include "platform/foundation/Error.h"
#include "platform/foundation/Format.h"
#include "platform/foundation/Log.h"
#include "platform/foundation/NumberParsing.h"
#include "platform/foundation/StringTable.h"
#include "platform/store/FetchRequest.h"
#include "platform/store/ObjectContext.h"
#include "platform/store/Predicate.h"

#include <QSize>

#include <algorithm>
#include <cmath>

namespace {

// The internal id of the group row; activity rows hold 1.
constexpr quintptr rootId = 0;
constexpr quintptr activityId = 1;

QString localized(const char* key)
{
    return StringTable::localizedString(QString::fromLatin1(key));
}

} // namespace

OVActivitiesOutlineModel::OVActivitiesOutlineModel(store::ObjectContext* context, std::function<QString()> selectedDay,
                                                   std::function<OVUser*()> currentUser, QObject* parent)
    : QAbstractItemModel(parent)
    , m_context(context)
    , m_selectedDay(std::move(selectedDay))
    , m_currentUser(std::move(currentUser))
{}

// The day and the user are asked for anew on each call, so a change of either shows up after the
// next reload. Fetching and sorting are done before the reset begins, so that views keep the old
// list until the new one is complete.
void OVActivitiesOutlineModel::reloadActivities()
{
    store::FetchRequest request(OVActivity::entityName);
    request.predicate =
        store::Predicate::format(QStringLiteral("consumedOnDay = %@ && user = %@"),
                                 {m_selectedDay(), QVariant::fromValue<store::ManagedObject*>(m_currentUser())});
    Error error;
    const std::optional<QList<store::ManagedObject*>> records = m_context->execute(request, &error);
    // A failed fetch is logged and then treated as an empty result: the outline shows the bare
    // group row rather than the activities of the previous load.
    if (!records)
        Log::warning(lcJournal, QStringLiteral("Could not fetch the activities: %1").arg(error.description()));
    QList<OVActivity*> activities = store::recordsAs<OVActivity>(records.value_or(QList<store::ManagedObject*>()));
    // The name is derived (a type's localised name, or "Other"): sorted here rather than by the store.
    std::stable_sort(activities.begin(), activities.end(), [](const OVActivity* left, const OVActivity* right) {
        return left->activityName().localeAwareCompare(right->activityName()) < 0;
    });
    beginResetModel();
    m_activities = std::move(activities);
    endResetModel();
}

QModelIndex OVActivitiesOutlineModel::rootIndex(int column) const
{
    return index(0, column);
}

OVActivity* OVActivitiesOutlineModel::activityAt(const QModelIndex& index) const
{
    if (!index.isValid() || index.internalId() != activityId)
        return nullptr;
    // QList::value() gives null for a row beyond the cache, so an index kept from before a reload
    // to a shorter list does not read out of bounds.
    return m_activities.value(index.row());
}

bool OVActivitiesOutlineModel::isRoot(const QModelIndex& index) const
{
    return index.isValid() && index.internalId() == rootId;
}

QModelIndex OVActivitiesOutlineModel::indexOfActivity(const OVActivity* activity, int column) const
{
    const qsizetype row = m_activities.indexOf(activity);
    // The parent must be column 0 of the group row, since rowCount() reports children there alone;
    // under another column index() would return an invalid index.
    return row < 0 ? QModelIndex() : index(static_cast<int>(row), column, rootIndex());
}

QModelIndex OVActivitiesOutlineModel::index(int row, int column, const QModelIndex& parent) const
{
    // hasIndex() checks against rowCount() and columnCount(): with three activities, row 3 below
    // the group row yields an invalid index, and so does any row below an activity.
    if (!hasIndex(row, column, parent))
        return {};
    // Once the check above has passed, a valid parent can only be the group row, so its validity
    // alone decides the level.
    return createIndex(row, column, parent.isValid() ? activityId : rootId);
}

QModelIndex OVActivitiesOutlineModel::parent(const QModelIndex& child) const
{
    if (!child.isValid() || child.internalId() == rootId)
        return {};
    // Children hang from column 0 by Qt's convention, so the parent is the group row's first cell
    // whichever column the child is in.
    return createIndex(0, 0, rootId);
}

int OVActivitiesOutlineModel::rowCount(const QModelIndex& parent) const
{
    if (!parent.isValid())
        return 1;
    if (isRoot(parent) && parent.column() == 0)
        return static_cast<int>(m_activities.size());
    return 0;
}

int OVActivitiesOutlineModel::columnCount(const QModelIndex&) const
{
    return ColumnCount;
}

bool OVActivitiesOutlineModel::hasChildren(const QModelIndex& parent) const
{
    // The group row keeps its disclosure triangle also on a day without activities.
    if (isRoot(parent))
        return parent.column() == 0;
    // What remains is the invisible root, which holds the group row, or an activity, which is a
    // leaf.
    return !parent.isValid();
}

QVariant OVActivitiesOutlineModel::data(const QModelIndex& index, int role) const
{
    if (isRoot(index))
        return rootData(index.column(), role);
    if (const OVActivity* activity = activityAt(index))
        return activityData(activity, index.column(), role);
    return {};
}

bool OVActivitiesOutlineModel::setData(const QModelIndex& index, const QVariant& value, int role)
{
    OVActivity* activity = activityAt(index);
    if (!activity || role != Qt::EditRole)
        return false;
    if (!setActivityValue(activity, index.column(), value))
        return false;
    // The whole row is announced, because new minutes also change the energy shown in another
    // column.
    emit dataChanged(index.siblingAtColumn(0), index.siblingAtColumn(ColumnCount - 1));
    emit activityEdited(activity);
    return true;
}

Qt::ItemFlags OVActivitiesOutlineModel::flags(const QModelIndex& index) const
{
    if (isRoot(index))
        return Qt::ItemIsEnabled | Qt::ItemIsSelectable;
    const OVActivity* activity = activityAt(index);
    if (!activity)
        return Qt::NoItemFlags;
    Qt::ItemFlags flags = Qt::ItemIsEnabled | Qt::ItemIsSelectable | Qt::ItemNeverHasChildren;
    // An activity for which isUnknown() holds takes an energy but no minutes. setActivityValue()
    // tests the same condition, so the two have to change together.
    if (index.column() == DeduzovoBurnedColumn || (index.column() == TimeInMinutesColumn && !activity->isUnknown()))
        flags |= Qt::ItemIsEditable;
    return flags;
}

QVariant OVActivitiesOutlineModel::headerData(int section, Qt::Orientation orientation, int role) const
{
    if (orientation != Qt::Horizontal || role != Qt::DisplayRole)
        return {};
    // The column titles are the group row's own texts, with the section taken as the column.
    return rootData(section, role);
}

QVariant OVActivitiesOutlineModel::rootData(int column, int role) const
{
    if (role == Qt::SizeHintRole)
        return QSize(0, rowHeight);
    if (role == IconNameRole && column == IconColumn)
        return QStringLiteral("orvella-activities");
    if (role != Qt::DisplayRole)
        return {};
    switch (column) {
    case ActivityNameColumn:
        return localized("Activities");
    case TimeInMinutesColumn:
        return localized("Minutes");
    case DeduzovoBurnedColumn:
        return localized("DeduzovoBurned");
    default:
        return {};
    }
}

QVariant OVActivitiesOutlineModel::activityData(const OVActivity* activity, int column, int role) const
{
    if (role == Qt::SizeHintRole)
        return QSize(0, rowHeight);
    if (role == Qt::TextAlignmentRole && column != ActivityNameColumn)
        return QVariant::fromValue(Qt::AlignRight | Qt::AlignVCenter);
    // Editors get the stored values, not the displayed ones: an energy of 99.75 is shown as "100"
    // but edited as 99.75, and minutes of -1, shown as an empty cell, arrive as -1.
    if (role == Qt::EditRole) {
        if (column == TimeInMinutesColumn)
            return activity->timeAmountInMinutes();
        if (column == DeduzovoBurnedColumn)
            return static_cast<double>(activity->burnedDeduzovo());
        return {};
    }
    if (role != Qt::DisplayRole)
        return {};
    switch (column) {
    case ActivityNameColumn:
        return activity->activityName();
    case TimeInMinutesColumn:
        return activity->timeAmountInMinutes() == -1 ? QString() : QString::number(activity->timeAmountInMinutes());
    case DeduzovoBurnedColumn:
        return Format::string(QStringLiteral("%.0f"), {activity->burnedDeduzovo()});
    default:
        return {};
    }
}

bool OVActivitiesOutlineModel::setActivityValue(OVActivity* activity, int column, const QVariant& value)
{
    if (!NumberParsing::isNumber(value))
        return false;
    if (column == TimeInMinutesColumn && !activity->isUnknown()) {
        // The fraction is dropped before the range check: 12.7 is stored as 12, while 0.9 becomes
        // 0 and is refused.
        const double minutes = std::trunc(value.toDouble());
        if (minutes <= 0)
            return false;
        activity->setTimeInMinutesWithNotification(static_cast<qint64>(minutes));
        return true;
    }
    // Unlike minutes, the energy keeps its fraction, so 0.25 is accepted although the cell then
    // shows "0".
    if (column == DeduzovoBurnedColumn) {
        if (value.toDouble() <= 0)
            return false;
        activity->setBurnedDeduzovo(value.toFloat());
        return true;
    }
    return false;
}
