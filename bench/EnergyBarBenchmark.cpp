// Redrawing the day's energy bar and calorie-credit gauge after an amount in the journal changes, as the main
// window does: the day's totals summed anew, the energy burned that day read from the store, both views painted
// at the window's sizes, against a floor that fills the same rectangles with a flat colour. At the device pixel
// ratio of QT_SCALE_FACTOR, 2 unless it is set.
#include "BenchmarkMain.h"
#include "WidgetApplication.h"

#include "model/OVActivity.h"
#include "model/OVConsumedFood.h"
#include "model/OVFood.h"
#include "model/OVFoodPortion.h"
#include "model/OVNutrientValues.h"
#include "model/OVStoreStack.h"
#include "model/OVUser.h"
#include "platform/foundation/UserDefaults.h"
#include "platform/store/ObjectContext.h"
#include "platform/store/Predicate.h"
#include "platform/store/UndoManager.h"
#include "reports/OVActivitiesAnalyzer.h"
#include "reports/OVConsumedEnergyTotals.h"
#include "reports/ui/OVActivitiesChartView.h"
#include "reports/ui/OVDeduzovoChartView.h"

#include <benchmark/benchmark.h>

#include <QApplication>
#include <QImage>
#include <QPainter>
#include <QTemporaryDir>

#include <cmath>
#include <memory>
#include <utility>

namespace {

constexpr int foodsOfTheDay = 14;
constexpr float burnedOnTheDay = 350;
constexpr float energyGoal = 2000;
const QString day = QStringLiteral("2024-06-01");
// The sizes of the two charts in a main window 1000 points wide.
const QSize barSize(780, 85);
const QSize gaugeSize(200, 96);

// A store with one user's day of 14 consumed foods and an activity, and the two charts of the main window.
class DayOfEntries
{
public:
    DayOfEntries()
        : m_stack({.applicationSupportRoot = m_root.path()})
    {
        UserDefaults::setStandardUserDefaultsFile(m_root.filePath("defaults.conf"));
        OVStoreStack::setShared(&m_stack);
        store::ObjectContext* context = m_stack.managedObjectContext();
        // The changed amounts are no step of Undo: a run of many iterations would pile them up.
        context->undoManager().disableUndoRegistration();
        m_user = static_cast<OVUser*>(context->insertObject(OVUser::entityName));
        m_user->setPrimitiveValue("id", 1);
        for (int entry = 0; entry < foodsOfTheDay; ++entry) {
            OVFood* food = OVFood::insertCustomFoodIntoManagedObjectContext(context, false);
            food->setFoodCode(entry + 1);
            food->nutrientValues()->setNutrientValue(QStringLiteral("energy"), 120.0f + 10 * entry);
            food->nutrientValues()->setNutrientValue(QStringLiteral("protein"), 4);
            food->nutrientValues()->setNutrientValue(QStringLiteral("carbohydrate"), 15);
            food->nutrientValues()->setNutrientValue(QStringLiteral("totalFat"), 3);
            auto* consumedFood = static_cast<OVConsumedFood*>(context->insertObject(OVConsumedFood::entityName));
            consumedFood->setFood(food);
            consumedFood->setSelectedFoodPortion(
                food->addFoodPortionWithPortionDescription(QStringLiteral("portion"), 100, 10));
            consumedFood->setConsumedAmount(1);
            consumedFood->setConsumedOnDay(day);
            consumedFood->setSequenceNumber(entry + 1);
            consumedFood->setUser(m_user);
            m_consumedFoods.append(consumedFood);
        }
        Error error;
        if (!OVActivity::insertActivity(nullptr, -1, m_user, burnedOnTheDay, day, context, &error) ||
            !context->save(&error))
            qFatal("cannot fill the benchmark store: %s", qPrintable(error.description()));
        m_bar.resize(barSize);
        m_bar.setDrawTotalDeduzovo(false);
        m_bar.setDeduzovoGoal(energyGoal);
        m_gauge.resize(gaugeSize);
    }

    ~DayOfEntries() { OVStoreStack::setShared(nullptr); }

    const QList<OVConsumedFood*>& consumedFoods() const { return m_consumedFoods; }
    OVUser* user() const { return m_user; }
    OVDeduzovoChartView& bar() { return m_bar; }
    OVActivitiesChartView& gauge() { return m_gauge; }

private:
    QTemporaryDir m_root;
    OVStoreStack m_stack;
    OVUser* m_user = nullptr;
    QList<OVConsumedFood*> m_consumedFoods;
    OVDeduzovoChartView m_bar;
    OVActivitiesChartView m_gauge;
};

DayOfEntries& dayOfEntries()
{
    static DayOfEntries entries;
    return entries;
}

// The images the two charts are painted on, at a device pixel ratio.
struct Canvases
{
    explicit Canvases(qreal ratio)
        : bar(barSize * ratio, QImage::Format_ARGB32_Premultiplied)
        , gauge(gaugeSize * ratio, QImage::Format_ARGB32_Premultiplied)
    {
        bar.setDevicePixelRatio(ratio);
        gauge.setDevicePixelRatio(ratio);
    }

    QImage bar;
    QImage gauge;
};

void BM_EnergyChartsRedrawAfterAnAmountChange(benchmark::State& state)
{
    DayOfEntries& entries = dayOfEntries();
    Canvases canvases(qApp->devicePixelRatio());
    OVDeduzovoChartView& bar = entries.bar();
    OVActivitiesChartView& gauge = entries.gauge();
    OVConsumedFood* changed = entries.consumedFoods().first();
    const store::Predicate dayOfTheUser =
        store::Predicate::format(QStringLiteral("(consumedOnDay = %@) && (user = %@)"),
                                 {day, QVariant::fromValue<store::ManagedObject*>(entries.user())});
    float amount = 1;
    for (auto _ : state) {
        amount = amount == 1 ? 2 : 1;
        changed->setConsumedAmount(amount);
        bar.setTotals(OVConsumedEnergyTotals::sumOf(entries.consumedFoods()));
        gauge.setConsumedDeduzovo(bar.totalDeduzovo());
        gauge.setBurnedDeduzovo(OVActivitiesAnalyzer::burnedDeduzovoAverageForPredicate(dayOfTheUser));
        gauge.setDeduzovoCredit(
            OVActivitiesAnalyzer::getDeduzovoCredit(gauge.consumedDeduzovo(), gauge.burnedDeduzovo(), energyGoal));
        canvases.bar.fill(Qt::transparent);
        canvases.gauge.fill(Qt::transparent);
        bar.render(&canvases.bar, QPoint(), QRegion(), QWidget::DrawChildren);
        gauge.render(&canvases.gauge, QPoint(), QRegion(), QWidget::DrawChildren);
        // The day's foods come to 120 + 130 + ... + 250 kcal; the first one's amount adds 120 kcal more or not.
        const float expected =
            foodsOfTheDay * 120 + 10 * (foodsOfTheDay * (foodsOfTheDay - 1) / 2) + (amount - 1) * 120;
        if (std::abs(bar.totalDeduzovo() - expected) > 0.5f || gauge.burnedDeduzovo() != burnedOnTheDay ||
            canvases.bar.pixelColor(canvases.bar.width() / 2, canvases.bar.height() / 6).alpha() == 0)
            state.SkipWithError("the charts do not show the day's energy");
    }
}

void BM_FlatFillOfTheSameRectangles(benchmark::State& state)
{
    Canvases canvases(qApp->devicePixelRatio());
    const QColor flat(200, 210, 220);
    for (auto _ : state) {
        canvases.bar.fill(Qt::transparent);
        canvases.gauge.fill(Qt::transparent);
        for (QImage* image : {&canvases.bar, &canvases.gauge}) {
            QPainter painter(image);
            painter.fillRect(QRect(QPoint(), image->deviceIndependentSize().toSize()), flat);
        }
        if (canvases.bar.pixelColor(canvases.bar.width() / 2, canvases.bar.height() / 6) != flat)
            state.SkipWithError("the rectangles were not filled");
    }
}

} // namespace

BENCHMARK(BM_EnergyChartsRedrawAfterAnAmountChange)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_FlatFillOfTheSameRectangles)->Unit(benchmark::kMillisecond);

// The views paint at the ratio of their screen, as in a window.
std::unique_ptr<QCoreApplication> applicationAtPixelRatio2(int& argc, char** argv)
{
    if (!qEnvironmentVariableIsSet("QT_SCALE_FACTOR"))
        qputenv("QT_SCALE_FACTOR", "2");
    return offscreenWidgetApplication(argc, argv);
}

const BenchmarkProgram
    program({.ratios = {{"BM_EnergyChartsRedrawAfterAnAmountChange", "BM_FlatFillOfTheSameRectangles"}},
             .makeApplication = applicationAtPixelRatio2});
