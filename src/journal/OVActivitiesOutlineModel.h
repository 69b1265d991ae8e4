#pragma once

#include <QAbstractItemModel>
#include <QList>
#include <QString>

#include <functional>

class OVActivity;
class OVUser;

namespace store {
class ObjectContext;
}

// The day's activities as an outline: one group row "Activities" whose children are the selected day's
// activities of the current user, sorted by name. The children come from a cache that reloadActivities() fills
// from the store; counting and showing rows never fetches.
class OVActivitiesOutlineModel : public QAbstractItemModel
{
    Q_OBJECT

public:
    enum Column
    {
        IconColumn,
        ActivityNameColumn,
        TimeInMinutesColumn,
        DeduzovoBurnedColumn,
        ColumnCount
    };

    enum Role
    {
        // On the group row's Icon cell: the name of the icon it shows (Icons).
        IconNameRole = Qt::UserRole + 1
    };

    static constexpr int rowHeight = 20;

    OVActivitiesOutlineModel(store::ObjectContext* context, std::function<QString()> selectedDay,
                             std::function<OVUser*()> currentUser, QObject* parent = nullptr);

    // Fetches the day's activities anew into the cache and resets the outline.
    void reloadActivities();

    const QList<OVActivity*>& activities() const { return m_activities; }
    QModelIndex rootIndex(int column = 0) const;
    // Null for the group row and for an invalid index.
    OVActivity* activityAt(const QModelIndex& index) const;
    bool isRoot(const QModelIndex& index) const;
    // Invalid when the activity is not in the cache.
    QModelIndex indexOfActivity(const OVActivity* activity, int column = ActivityNameColumn) const;

    QModelIndex index(int row, int column, const QModelIndex& parent = {}) const override;
    QModelIndex parent(const QModelIndex& child) const override;
    int rowCount(const QModelIndex& parent = {}) const override;
    int columnCount(const QModelIndex& parent = {}) const override;
    bool hasChildren(const QModelIndex& parent = {}) const override;
    QVariant data(const QModelIndex& index, int role = Qt::DisplayRole) const override;
    // Minutes of a typed activity (a number whose whole part is above 0; the energy is rescaled with it) and the
    // burned energy (a number above 0). Anything else changes nothing.
    bool setData(const QModelIndex& index, const QVariant& value, int role = Qt::EditRole) override;
    Qt::ItemFlags flags(const QModelIndex& index) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role = Qt::DisplayRole) const override;

signals:
    // Minutes or energy of an activity were changed through the outline: the day's energy must be shown anew.
    void activityEdited(OVActivity* activity);

private:
    QVariant rootData(int column, int role) const;
    QVariant activityData(const OVActivity* activity, int column, int role) const;
    static bool setActivityValue(OVActivity* activity, int column, const QVariant& value);

    store::ObjectContext* m_context;
    std::function<QString()> m_selectedDay;
    std::function<OVUser*()> m_currentUser;
    QList<OVActivity*> m_activities;
};
