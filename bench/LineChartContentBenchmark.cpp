// The weight report's year charts as a reload makes them: the energy chart (the energy eaten and burned per day of
// each month with the goal line) and the weight chart (the average weight of each month, the goal line and the
// normal band) read from a store of a year of one user's journal, laid out and painted into an image of the
// report's width at a device pixel ratio of 2. The floor paints as many points as the chart holds as one plain
// polyline into the same image.
#include "BenchmarkMain.h"
#include "GuiApplication.h"

#include "model/OVActivity.h"
#include "model/OVBodyData.h"
#include "model/OVConsumedFood.h"
#include "model/OVFood.h"
#include "model/OVFoodPortion.h"
#include "model/OVNutrientUserGoals.h"
#include "model/OVNutrientValues.h"
#include "model/OVStoreStack.h"
#include "model/OVUser.h"
#include "model/OVUserManager.h"
#include "platform/drawing/NamedColors.h"
#include "platform/foundation/UserDefaults.h"
#include "platform/store/ObjectContext.h"
#include "reports/OVBurnedDeduzovoDataSeriesProvider.h"
#include "reports/OVConsumedDeduzovoContentProvider.h"
#include "reports/OVConsumedDeduzovoDataSeriesProvider.h"
#include "reports/OVWeightContentProvider.h"
#include "reports/charts/OVLineChartRenderer.h"

#include <benchmark/benchmark.h>

#include <QImage>
#include <QPainter>
#include <QTemporaryDir>

#include <cmath>
#include <memory>

namespace {

constexpr int reportYear = 2024;
constexpr int yearMode = 2;
constexpr int monthsOfTheYear = 12;
constexpr qreal pixelRatio = 2;
const QSize chartSize(1000, 260);
const QRectF chartRect(2, 10, 996, 250);
const QDateTime selectedDate(QDate(reportYear, 6, 12), QTime(10, 0));

QVariant record(store::ManagedObject* object)
{
    return QVariant::fromValue(object);
}

// A year of one user's journal: three foods a day, an activity every other day and a weight every morning. The
// user has an energy goal, a weight goal and what the normal band needs.
class JournalOfAYear
{
public:
    // The order matters: the defaults file and the shared stack are in place before anything is
    // inserted, and the user manager is installed before fill() runs. The current user comes last
    // because fill() creates it.
    JournalOfAYear()
    {
        UserDefaults::setStandardUserDefaultsFile(m_root.filePath("defaults.conf"));
        m_stack = std::make_unique<OVStoreStack>(OVStoreStack::Configuration{.applicationSupportRoot = m_root.path()});
        OVStoreStack::setShared(m_stack.get());
        store::ObjectContext* context = m_stack->managedObjectContext();
        m_users = std::make_unique<OVUserManager>(context);
        OVUserManager::install(m_users.get());
        m_users->setCurrentUser(fill(context));
    }

    // Withdraws the two global pointers while the objects behind them still exist; the members are
    // destroyed only after this body.
    ~JournalOfAYear()
    {
        OVUserManager::install(nullptr);
        OVStoreStack::setShared(nullptr);
    }

private:
    static OVUser* fill(store::ObjectContext* context)
    {
        context->undoManager().disableUndoRegistration();
        OVUser* user = OVUserManager::insertAdministrator(context);
        user->setPrimitiveValue("weightGoal", 70.0);
        user->setPrimitiveValue("height", 178.0);
        user->setBirthday(QDateTime(QDate(1984, 3, 1), QTime(0, 0)));
        user->setGender(OVUser::genderMale());
        store::ManagedObject* goal = context->insertObject(OVNutrientUserGoals::entityName);
        goal->setPrimitiveValue("nutrientKey", QStringLiteral("energy"));
        goal->setPrimitiveValue("goalValue", 2000.0);
        goal->setPrimitiveValue("user", record(user));
        OVFood* food = OVFood::insertCustomFoodIntoManagedObjectContext(context, false);
        food->nutrientValues()->setNutrientValue(QStringLiteral("energy"), 100);
        OVFoodPortion* portion = food->addFoodPortionWithPortionDescription(QStringLiteral("gram"), 1, 1);
        const QDate first(reportYear, 1, 1);
        // 2024 is a leap year, so day runs from 0 to 365 and the store gets 1098 foods, 183
        // activities and 366 weights.
        for (int day = 0; day < first.daysInYear(); ++day) {
            const QString dayKey = first.addDays(day).toString(Qt::ISODate);
            for (int meal = 0; meal < 3; ++meal) {
                auto* consumed = static_cast<OVConsumedFood*>(context->insertObject(OVConsumedFood::entityName));
                consumed->setConsumedOnDay(dayKey);
                consumed->setUser(user);
                consumed->setFood(food);
                consumed->setSelectedFoodPortion(portion);
                // The portion weighs 1 and the food has 100 energy per 100 of weight, so the
                // amount equals the energy. Day 0 gives 500 + 700 + 900 = 2100. The sine shifts
                // the three together, so a day's sum stays between 1650 and 2550, on both sides of
                // the goal of 2000, with a cycle of about 31 days.
                consumed->setConsumedAmount(float(500 + 200 * meal + 150 * std::sin(day / 5.0)));
            }
            if (day % 2 == 0) {
                Error error;
                // The energy is 300 + (day % 7) * 20, as % and * bind from the left: day 8 burns
                // 320 and day 6 the highest value, 420.
                if (!OVActivity::insertActivity(nullptr, -1, user, float(300 + day % 7 * 20), dayKey, context, &error))
                    qFatal("cannot fill the benchmark store: %s", qPrintable(error.description()));
            }
            OVBodyData* bodyData = OVBodyData::insertNewBodyDataIntoMOC(context, user);
            bodyData->setConsumedOnDay(dayKey);
            bodyData->setSequenceNumber(BodyDataMorningSequenceNumber);
            bodyData->setWeight(float(74 + 1.5 * std::sin(day / 40.0)));
        }
        if (!context->save())
            qFatal("cannot fill the benchmark store");
        return user;
    }

    // Members are destroyed in reverse order: the user manager before the stack whose context it
    // was given, and the folder with the store's files last. Keep this order.
    QTemporaryDir m_root;
    std::unique_ptr<OVStoreStack> m_stack;
    std::unique_ptr<OVUserManager> m_users;
};

// Fills the store on the first call and keeps it until the program ends, so the four benchmarks,
// and the repeated calls the library makes to settle on an iteration count, share one journal.
JournalOfAYear& journal()
{
    static JournalOfAYear journalOfAYear;
    return journalOfAYear;
}

// The provider gets a date but no store or user, so journal() must have run first to install both.
// A fresh provider for each call carries no state of its own from one iteration to the next.
std::shared_ptr<OVChartDataSet> energyDataSet()
{
    OVConsumedDeduzovoContentProvider provider;
    provider.setSelectedDate(selectedDate);
    provider.setDataSeriesProviders({std::make_shared<OVConsumedDeduzovoDataSeriesProvider>(),
                                     std::make_shared<OVBurnedDeduzovoDataSeriesProvider>()});
    return provider.dataSetForMode(yearMode);
}

std::shared_ptr<OVChartDataSet> weightDataSet()
{
    OVWeightContentProvider provider;
    provider.setSelectedDate(selectedDate);
    return provider.dataSetForMode(yearMode);
}

qsizetype pointCount(const OVChartDataSet& dataSet)
{
    qsizetype count = 0;
    for (const OVChartDataSeries& series : dataSet.dataSeries())
        count += series.values().size();
    return count;
}

class Canvas
{
public:
    Canvas()
        : m_image(chartSize * pixelRatio, QImage::Format_ARGB32_Premultiplied)
    {
        // Lets painters work in logical units: the image has 2000 x 520 pixels but is painted on
        // as 1000 x 260.
        m_image.setDevicePixelRatio(pixelRatio);
    }

    QImage& image() { return m_image; }
    // pixelColor() counts in device pixels whatever the ratio, hence the scaling: (500, 195) reads
    // pixel (1000, 390). The alpha tells something only because the callers clear the image to
    // transparent first.
    bool paintedAt(QPointF point) const { return m_image.pixelColor((point * pixelRatio).toPoint()).alpha() > 0; }

private:
    QImage m_image;
};

using DataSetMaker = std::shared_ptr<OVChartDataSet> (*)();

// Reloads the chart's content from the store and paints it; each highlighted series shows a callout a month.
void paintChartFromTheJournal(benchmark::State& state, DataSetMaker makeDataSet, qsizetype expectedCallouts)
{
    // Called outside the loop, so that filling the store is not timed.
    journal();
    Canvas canvas;
    for (auto _ : state) {
        // Without this the check below could pass on what the previous iteration painted.
        canvas.image().fill(Qt::transparent);
        OVLineChartRenderer renderer;
        renderer.setDataSet(makeDataSet());
        QPainter painter(&canvas.image());
        renderer.drawChartInRect(painter, chartRect, chartSize.height());
        painter.end();
        // Keeps a chart that came out empty or incomplete from being timed as a good one. The
        // break is needed because SkipWithError() does not leave a range-based loop by itself.
        if (renderer.clickablePaths().size() != expectedCallouts ||
            !canvas.paintedAt({chartSize.width() / 2.0, chartSize.height() * 0.75})) {
            state.SkipWithError("the chart does not show a callout a month");
            break;
        }
    }
}

void BM_YearEnergyChartFromTheJournal(benchmark::State& state)
{
    // Eaten and burned are two highlighted series, so 2 * 12 = 24 callouts are expected.
    paintChartFromTheJournal(state, energyDataSet, 2 * monthsOfTheYear);
}

void BM_YearWeightChartFromTheJournal(benchmark::State& state)
{
    paintChartFromTheJournal(state, weightDataSet, monthsOfTheYear);
}

// As many points as the chart holds, as one polyline.
void paintPolylineOfAsManyPoints(benchmark::State& state, DataSetMaker makeDataSet)
{
    journal();
    // The data set is built once, untimed, just for its size. It must hold at least one point,
    // because the check below reads the vertex at points / 2.
    const qsizetype points = pointCount(*makeDataSet());
    Canvas canvas;
    for (auto _ : state) {
        canvas.image().fill(Qt::transparent);
        QPolygonF line;
        line.reserve(points);
        for (qsizetype k = 0; k < points; ++k)
            line.append(QPointF(chartRect.x() + 60 + k * 900.0 / points, 60 + 40 * std::sin(k / 3.0)));
        QPainter painter(&canvas.image());
        painter.setRenderHint(QPainter::Antialiasing);
        painter.setPen(QPen(NamedColors::gray(), 1));
        painter.drawPolyline(line);
        painter.end();
        if (!canvas.paintedAt(line.at(points / 2))) {
            state.SkipWithError("the polyline was not painted");
            break;
        }
    }
}

void BM_PolylineOfTheEnergyPoints(benchmark::State& state)
{
    paintPolylineOfAsManyPoints(state, energyDataSet);
}

void BM_PolylineOfTheWeightPoints(benchmark::State& state)
{
    paintPolylineOfAsManyPoints(state, weightDataSet);
}

} // namespace

BENCHMARK(BM_YearEnergyChartFromTheJournal)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_PolylineOfTheEnergyPoints)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_YearWeightChartFromTheJournal)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_PolylineOfTheWeightPoints)->Unit(benchmark::kMillisecond);

// The names must match the registered functions exactly: RatioReporter finds figures by name and
// prints no line for a pair it cannot match.
const BenchmarkProgram program({.ratios = {{"BM_YearEnergyChartFromTheJournal", "BM_PolylineOfTheEnergyPoints"},
                                           {"BM_YearWeightChartFromTheJournal", "BM_PolylineOfTheWeightPoints"}},
                                .makeApplication = offscreenGuiApplication,
                                .logFilterRules = QStringLiteral("orvella.*.info=false")});
