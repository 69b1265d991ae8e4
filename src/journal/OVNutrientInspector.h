#pragma once

#include <QHash>
#include <QList>
#include <QObject>
#include <QString>

#include <functional>
#include <optional>

class OVConsumedFood;
class OVFood;
class OVNutrientDescription;

namespace store {
class ObjectContext;
}

// What the nutrient inspector shows: every nutrient of the catalogue, in display order, with a value whose meaning
// follows the main window (the sums of the inspected consumed foods, a food's values per 100 g, or the report's
// day averages) and the panel's title for it. The value goes into each nutrient description's display value,
// beside which the description gives the current user's goal and the share of it reached.
class OVNutrientInspector : public QObject
{
    Q_OBJECT

public:
    enum Mode
    {
        SelectedFoodsTotalMode,
        TotalMode,
        SelectedFoodPer100GramsMode,
        DayTotalMode,
        WeekAverageMode,
        MonthAverageMode,
        YearAverageMode,
        ModeCount
    };

    // What the mode depends on.
    struct WindowState
    {
        bool foodsViewVisible = false;
        int mainWindowMode = 0; // 0 diet, 1 nutrition report, 2 weight report
        bool consumedFoodSelected = false;
        int reportModeIndex = 0; // 0 day, 1 week, 2 four weeks, 3 year
    };

    // The consumed foods the sums are made of: the selected ones, else the day's.
    using ConsumedFoodsSource = std::function<QList<OVConsumedFood*>()>;
    // The food selected in the search results, or null.
    using FoodSource = std::function<OVFood*()>;
    // The report's day averages by consumed-nutrient key ("consumedEnergy"); a missing key reads 0.
    using AveragesSource = std::function<QHash<QString, double>()>;

    explicit OVNutrientInspector(store::ObjectContext* context, QObject* parent = nullptr);

    void setConsumedFoodsSource(ConsumedFoodsSource source) { m_consumedFoods = std::move(source); }
    void setFoodSource(FoodSource source) { m_food = std::move(source); }
    // Until one is set, the report modes show 0 for every nutrient.
    void setReportAveragesSource(AveragesSource source) { m_reportAverages = std::move(source); }

    // The mode for the window's state: 2 while the search results are shown; in the diet mode 0 with a consumed
    // food selected, else 1; in the report 3 + the period index. None (the mode stays) in the weight report and for
    // a period index outside 0 to 3.
    static std::optional<int> modeForWindowState(const WindowState& state);
    // The localisation key of the mode's title; empty outside the modes.
    static QString titleKeyForMode(int mode);

    // Every nutrient description, by display position; fetched once (logs how many).
    const QList<OVNutrientDescription*>& nutrientDescriptions();

    int selectedNutrientsInspectorModeIndex() const { return m_mode; }
    void setSelectedNutrientsInspectorModeIndex(int mode) { m_mode = mode; }
    // The localised title of the last mode chosen.
    QString title() const { return m_title; }

    // Chooses the mode and title for the state (keeping them where no mode follows from it), then shows the
    // mode's value for every nutrient.
    void updateNutrientDescriptionsBindings(const WindowState& state);
    // Shows the current mode's values anew: the inspected foods, the food or the averages changed.
    void refresh();

signals:
    void titleChanged(const QString& title);
    // Every display value was set anew.
    void valuesChanged();

private:
    // The value of each nutrient in the current mode, which is one of the modes.
    QList<float> valuesForMode(const QList<OVNutrientDescription*>& descriptions) const;

    store::ObjectContext* m_context;
    std::optional<QList<OVNutrientDescription*>> m_nutrientDescriptions;
    ConsumedFoodsSource m_consumedFoods;
    FoodSource m_food;
    AveragesSource m_reportAverages;
    int m_mode = TotalMode;
    QString m_title;
};
