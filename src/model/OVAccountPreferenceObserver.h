#pragma once

#include <QObject>
#include <QString>

class OVChangesManager;
class UserDefaults;

// Reports every change of a synchronised preference in the user defaults to the change log, as an updated change
// of the preference with its current value.
class OVAccountPreferenceObserver : public QObject
{
    Q_OBJECT

public:
    OVAccountPreferenceObserver(OVChangesManager& changesManager, UserDefaults& defaults, QObject* parent = nullptr);

private:
    void defaultsChanged(const QString& key);

    OVChangesManager& m_changesManager;
};
