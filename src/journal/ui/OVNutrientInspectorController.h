#pragma once

#include "reports/OVOperationListener.h"

#include <QObject>

class OVNutrientDescriptionsTableView;
class OVNutrientInspector;
class OVNutrientInspectorModel;
class QProgressBar;
class QWidget;
class UserDefaults;

// The floating nutrient inspector panel of the main window: the inspector's title, its table, and a busy
// indicator shown while a report computes the averages the table is to show. Whether the panel is open is kept
// in the defaults ("OVNutrientsInspectorVisible") and restored with the window.
class OVNutrientInspectorController : public QObject, public OVOperationListener
{
    Q_OBJECT

public:
    static inline const QString visibleKey = QStringLiteral("OVNutrientsInspectorVisible");

    OVNutrientInspectorController(OVNutrientInspector& inspector, QWidget* mainWindow, UserDefaults& defaults);
    ~OVNutrientInspectorController() override;

    QWidget* panel() const { return m_panel; }
    OVNutrientDescriptionsTableView* tableScrollView() const { return m_table; }
    QProgressBar* progressIndicator() const { return m_progressIndicator; }

    // Closes the open panel, else opens it and brings it to the front.
    void toggleInspector();
    // Opens the panel when it was open at the end of the last run.
    void restoreVisibility();

    // A report computation started or finished: the indicator turns while it runs.
    void operationStarted() override;
    void operationFinished(const std::optional<OVNutrientAverages>& result) override;

private:
    bool eventFilter(QObject* watched, QEvent* event) override;

    UserDefaults& m_defaults;
    QWidget* m_panel;
    OVNutrientInspectorModel* m_model;
    OVNutrientDescriptionsTableView* m_table;
    QProgressBar* m_progressIndicator;
};
