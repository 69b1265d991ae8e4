#pragma once

#include "preferences/ui/OVPreferencesModule.h"

#include <QStringList>

class QCheckBox;
class QComboBox;

// The first weekday of the calendar (Sunday or Monday) and whether Orvella looks for updates by itself.
class OVGeneralPreferencesModule : public OVPreferencesModule
{
    Q_OBJECT

public:
    static inline const QString firstWeekdayKey = QStringLiteral("OVFirstWeekday");
    // A plain setting: this build has no updater that reads it.
    static inline const QString automaticallyChecksForUpdatesKey = QStringLiteral("OVAutomaticallyChecksForUpdates");

    QString title() const override;
    QIcon icon() const override;
    void willBeDisplayed() override;

    // The names of Sunday and Monday in the current locale.
    static QStringList firstWeekdayPopUpButtonItemTitles();
    // The shared calendar's first weekday - 1.
    static int indexOfSelectedFirstWeekdayPopUpButtonItem();
    static bool automaticallyChecksForUpdates();
    static void setAutomaticallyChecksForUpdates(bool checks);

    QComboBox* firstWeekdayPopUpButton() const { return m_firstWeekdayPopUpButton; }
    QCheckBox* automaticUpdatesCheckBox() const { return m_automaticUpdatesCheckBox; }

protected:
    QWidget* loadView() override;

private:
    void updateUserInterface();
    void updateFirstWeekday(int index);

    QComboBox* m_firstWeekdayPopUpButton = nullptr;
    QCheckBox* m_automaticUpdatesCheckBox = nullptr;
};
