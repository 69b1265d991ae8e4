#pragma once

#include "journal/OVDietXhtmlExporterDataSource.h"

#include <QDateTime>
#include <QImage>
#include <QList>
#include <QTemporaryDir>

#include <functional>
#include <memory>

struct OVConsumedEnergyTotals;
class OVConsumedFood;
class OVMeal;
class OVNutrientDescription;

// The day report's data source: the selected day of the current user (OVUserManager) as the exporter asks for
// it. Asking for the date gathers the day anew from the main context: the meals by start hour, the day's
// consumed foods by sequence number under their meals, and the nutrient catalogue in display order. The chart
// image is the energy bar of the day's totals against the energy goal, drawn by the renderer that the window
// side supplies, written as PNG into a folder of this controller's own.
class OVDietXhtmlExporterController : public OVDietXhtmlExporterDataSource
{
public:
    // Draws the energy bar of the totals (kcal and grams) against the goal (kcal).
    using ChartRenderer = std::function<QImage(const OVConsumedEnergyTotals& totals, float energyGoal)>;

    OVDietXhtmlExporterController(std::function<QDateTime()> selectedDate, ChartRenderer renderChart);
    ~OVDietXhtmlExporterController() override;

    QString dateForDietXhtmlExporter(OVDietXhtmlExporter& exporter) override;
    // The image file's URL; empty when it could not be written (logged).
    QUrl chartImageUrlForDietXhtmlExporter(OVDietXhtmlExporter& exporter) override;
    std::optional<QString> dietXhtmlExporter(OVDietXhtmlExporter& exporter, const QString& key) override;
    int numberOfNutrientsForDietXhtmlExporter(OVDietXhtmlExporter& exporter) override;
    Dictionary dictionaryRepresentationForNutrient(OVDietXhtmlExporter& exporter, int nutrient) override;
    int numberOfSectionsForDietXhtmlExporter(OVDietXhtmlExporter& exporter) override;
    Dictionary dictionaryRepresentationForSection(OVDietXhtmlExporter& exporter, int section) override;
    int numberOfFoodsInSection(OVDietXhtmlExporter& exporter, int section) override;
    Dictionary dictionaryRepresentationForFood(OVDietXhtmlExporter& exporter, int food, int section) override;

private:
    // The current user's energy goal; the default goal of the user defaults for a user without one.
    static float energyGoalValue();
    // "%.0f Kcal", localised.
    static QString energyStringForDeduzovo(double kcal);
    void prefetchMeals();
    void prefetchConsumedFoods();
    void prefetchNutrientDescriptions();
    QString writeChartImage(const QImage& image);

    std::function<QDateTime()> m_selectedDate;
    ChartRenderer m_renderChart;
    QList<OVMeal*> m_meals;
    QList<OVConsumedFood*> m_allConsumedFoods;
    // One list per meal, in the order of m_meals.
    QList<QList<OVConsumedFood*>> m_categorizedConsumedFoods;
    QList<OVNutrientDescription*> m_nutrientDescriptions;
    // Made on the first chart; only this user can read it, and it goes with the controller.
    std::unique_ptr<QTemporaryDir> m_chartFolder;
};
