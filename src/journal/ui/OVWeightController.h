#pragma once

#include "journal/OVDateStateProvider.h"
#include "journal/OVWeightSheetModel.h"
#include "platform/store/ObjectHandle.h"

#include <QDateTime>
#include <QList>
#include <QObject>

#include <functional>
#include <memory>

class OVBodyData;
class OVRulerView;
class OVUser;
class OVWeightSheet;
class QLabel;
class UserDefaults;

namespace store {
class ObjectContext;
}

// The weight sheet: records the body weight of the selected day, in the morning or the evening, and with the
// sheet expanded the body composition, one ruler per shown component, with a pie of it. Opening shows the record
// of the selected day and the morning, or else the user's last entered values under a "no value" note; OK stores
// them (a new record when the day and time had none) and announces "OVWeightChanged". The logic is
// OVWeightSheetModel's; the sheet is built on first use. Marks the days with records in week strips.
class OVWeightController : public QObject, public OVDateStateProvider
{
    Q_OBJECT

public:
    static inline const QString weightChangedNotification = QStringLiteral("OVWeightChanged");

    struct Configuration
    {
        store::ObjectContext* context = nullptr;
        std::function<QDateTime()> selectedDate;
        std::function<void(const QDateTime&)> setSelectedDate;
        std::function<OVUser*()> currentUser;
        // The window the sheet sits on.
        std::function<QWidget*()> mainWindow;
    };

    OVWeightController(Configuration configuration, UserDefaults& defaults, QObject* parent = nullptr);
    ~OVWeightController() override;

    // The launch's set-up of the shown body components.
    void setupUserDefaultWeightComponentPrefs();

    // Opens the sheet on the selected date, in the morning.
    void showWeightSheet();
    // Makes the date the selected one, then opens the sheet (the weight charts' double click).
    void showWeightSheetForDate(const QDateTime& date);
    // The expand button's action: shows or hides the body composition as the button says.
    void expandOrColapseSheet();
    // Shows the body composition; does nothing when it is shown.
    void expandSheet();
    // OK and Cancel.
    void addWeight();
    void cancel();
    // Shows the record of the time of day (BodyDataMorningSequenceNumber or BodyDataEveningSequenceNumber).
    void setTime(int sequenceNumber);
    // 0 while the morning button is on, otherwise 1.
    int selectedBodyDataSequenceNumber() const;

    // 2 for a day with a record of the current user, otherwise 3.
    int getStateForDate(const QDateTime& date) override;
    int getNumberOfEnteredWeightsForDate(const QDateTime& date);

    // Null until the sheet is first opened.
    OVWeightSheet* addWeightSheet() const { return m_sheet; }
    // The record shown; null when the day and time have none.
    OVBodyData* currentBodyData() const;
    const OVWeightSheetModel& model() const { return m_model; }
    const QList<OVRulerView*>& rulersArray() const { return m_rulers; }
    const QList<QLabel*>& labelsArray() const { return m_labels; }

private:
    void loadNib();
    void loadWeightComponents(bool firstLoad);
    void initRulers();
    // The rulers, the read-out and the labels show the model.
    void showModel();
    void updateRulerLabel(int row);
    void updatePieChart();
    void updateBMI();
    void hideWeightSheet();
    void userDefaultChanged(const QString& key);
    void weightRulerChanged(float value);
    void componentRulerChanged(int row, float value);
    // After undo, redo or a merge the open sheet shows what the store holds.
    void reloadOpenSheet();
    QString selectedDay() const;

    Configuration m_configuration;
    UserDefaults& m_defaults;
    OVWeightSheetModel m_model;
    OVWeightSheet* m_sheet = nullptr;
    store::ObjectHandle m_currentBodyData;
    int m_crtSequenceNumber = -1;
    QList<OVRulerView*> m_rulers;
    QList<QLabel*> m_labels;
    // Set while the rulers are given the model's values, whose echoes change nothing.
    bool m_showingModel = false;
};
