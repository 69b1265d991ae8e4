/*
 * Shows the first weekday and the update setting, and stores a change as soon as it is made. The
 * pop-up's index is the weekday number minus one: Sunday is index 0 and stored as 1, Monday is
 * index 1 and stored as 2. The weekday is read from the shared calendar but written to both the
 * calendar and the user defaults. updateUserInterface() refills the controls before each display
 * and needs the widgets made by loadView().
 */
#include "preferences/ui/OVGeneralPreferencesModule.h"

#include "model/OVSharedCalendar.h"
#include "platform/foundation/StringTable.h"
#include "platform/foundation/UserDefaults.h"
#include "platform/ui/ControlTitle.h"
#include "platform/ui/Icons.h"

#include <QCheckBox>
#include <QComboBox>
#include <QFormLayout>
#include <QLocale>
#include <QSignalBlocker>
#include <QWidget>

QString OVGeneralPreferencesModule::title() const
{
    return StringTable::localizedString(QStringLiteral("OV_Prefs_General"));
}

QIcon OVGeneralPreferencesModule::icon() const
{
    return Icons::named(QStringLiteral("preferences-system"));
}

void OVGeneralPreferencesModule::willBeDisplayed()
{
    updateUserInterface();
}

QStringList OVGeneralPreferencesModule::firstWeekdayPopUpButtonItemTitles()
{
    const QLocale locale;
    return {locale.standaloneDayName(Qt::Sunday), locale.standaloneDayName(Qt::Monday)};
}

int OVGeneralPreferencesModule::indexOfSelectedFirstWeekdayPopUpButtonItem()
{
    return OVCalendar().firstWeekday() - 1;
}

bool OVGeneralPreferencesModule::automaticallyChecksForUpdates()
{
    return UserDefaults::standardUserDefaults().boolForKey(automaticallyChecksForUpdatesKey);
}

void OVGeneralPreferencesModule::setAutomaticallyChecksForUpdates(bool checks)
{
    UserDefaults::standardUserDefaults().setValue(automaticallyChecksForUpdatesKey, checks);
}

QWidget* OVGeneralPreferencesModule::loadView()
{
    auto* view = new QWidget;
    view->setObjectName(QStringLiteral("generalPreferencesView"));
    auto* form = new QFormLayout(view);
    form->setContentsMargins(24, 20, 24, 20);
    m_firstWeekdayPopUpButton = new QComboBox(view);
    form->addRow(StringTable::localizedString(QStringLiteral("OV_Prefs_FirstWeekday")), m_firstWeekdayPopUpButton);
    // activated reports only a choice made by the user, so setting the index from code stores
    // nothing.
    connect(m_firstWeekdayPopUpButton, &QComboBox::activated, this, &OVGeneralPreferencesModule::updateFirstWeekday);
    m_automaticUpdatesCheckBox =
        new QCheckBox(ControlTitle::localized(QStringLiteral("OV_Prefs_CheckForUpdates")), view);
    form->addRow(QString(), m_automaticUpdatesCheckBox);
    // toggled also follows setChecked(), so a change made from code is stored too, unless signals
    // are blocked as in updateUserInterface().
    connect(m_automaticUpdatesCheckBox, &QCheckBox::toggled, this,
            &OVGeneralPreferencesModule::setAutomaticallyChecksForUpdates);
    view->setFixedSize(qMax(view->sizeHint().width(), 460), view->sizeHint().height());
    return view;
}

void OVGeneralPreferencesModule::updateUserInterface()
{
    const QSignalBlocker blockPopUp(m_firstWeekdayPopUpButton);
    // The names are built anew each time and follow the current locale. The index comes last
    // because refilling the list resets it.
    m_firstWeekdayPopUpButton->clear();
    m_firstWeekdayPopUpButton->addItems(firstWeekdayPopUpButtonItemTitles());
    m_firstWeekdayPopUpButton->setCurrentIndex(indexOfSelectedFirstWeekdayPopUpButtonItem());
    const QSignalBlocker blockCheckBox(m_automaticUpdatesCheckBox);
    m_automaticUpdatesCheckBox->setChecked(automaticallyChecksForUpdates());
}

void OVGeneralPreferencesModule::updateFirstWeekday(int index)
{
    // The default keeps the choice, while the calendar call makes it count at once. Both get the
    // same number, so index 1 gives 2 in either place.
    UserDefaults::standardUserDefaults().setValue(firstWeekdayKey, index + 1);
    OVCalendar().setFirstWeekday(index + 1);
}
