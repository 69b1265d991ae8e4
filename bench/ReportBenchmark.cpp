// The nutrition report of a year, a week and four weeks on stores of one and of five years of entries (10,000
// consumed foods a year): the page reloaded and painted as the report mode shows it. The year's total averages come
// from a worker thread; the year is measured in all (until the worker has handed its total over) and on the main
// thread alone (the reload and its painting, then the painting of what the worker handed over), against a floor of one
// SQL aggregate of every nutrient over the same rows.
#include "BenchmarkMain.h"
#include "WidgetApplication.h"

#include "model/OVActivity.h"
#include "model/OVConsumedFood.h"
#include "model/OVFood.h"
#include "model/OVFoodPortion.h"
#include "model/OVMeal.h"
#include "model/OVNutrientKeys.h"
#include "model/OVNutrientUserGoals.h"
#include "model/OVNutrientValues.h"
#include "model/OVStoreStack.h"
#include "model/OVUser.h"
#include "model/OVUserManager.h"
#include "platform/foundation/UserDefaults.h"
#include "platform/store/ObjectContext.h"
#include "reports/OVDeduzovoMonthAnalyzer.h"
#include "reports/OVDeduzovoWeekAnalyzer.h"
#include "reports/OVDeduzovoYearAnalyzer.h"
#include "reports/ui/OVReportBarChartView.h"

#include <SQLiteCpp/Database.h>
#include <SQLiteCpp/Statement.h>
#include <benchmark/benchmark.h>

#include <QApplication>
#include <QDate>
#include <QImage>
#include <QTemporaryDir>

#include <algorithm>
#include <cmath>
#include <map>
#include <memory>
#include <string>

namespace {

constexpr int entriesPerYear = 10000;
constexpr int foodCount = 300;
constexpr int reportYear = 2024;
constexpr qint64 reportUserId = 1;
const QSize pageSize(1000, 700);
// The report's selected date: a Wednesday in the middle of the year.
const QDateTime selectedDate(QDate(reportYear, 6, 12), QTime(10, 0));

QVariant record(store::ManagedObject* object)
{
    return QVariant::fromValue(object);
}

// A store of that many years of one user's journal up to the report's year, 10,000 consumed foods a year on its
// days and an activity every other day, filled, closed and opened again as by the application's next start.
class ReportStore
{
public:
    explicit ReportStore(int years)
    {
        UserDefaults::setStandardUserDefaultsFile(m_root.filePath("defaults.conf"));
        {
            OVStoreStack filling(configuration());
            fill(filling.managedObjectContext(), years);
        }
        m_stack = std::make_unique<OVStoreStack>(configuration());
        m_users = std::make_unique<OVUserManager>(m_stack->managedObjectContext());
        m_users->setCurrentUser(OVUser::findUserWithId(reportUserId, m_stack->managedObjectContext()));
        if (!m_users->currentUser())
            qFatal("the benchmark store lost its user");
    }

    // The shared stack and the current user are this store's from now on.
    void activate()
    {
        OVStoreStack::setShared(m_stack.get());
        OVUserManager::install(m_users.get());
    }

    OVStoreStack& stack() { return *m_stack; }
    QString storeFilePath() const { return m_stack->storeFilePath(); }

private:
    OVStoreStack::Configuration configuration() const { return {.applicationSupportRoot = m_root.path()}; }

    static void fill(store::ObjectContext* context, int years)
    {
        context->undoManager().disableUndoRegistration();
        auto* user = static_cast<OVUser*>(context->insertObject(OVUser::entityName));
        user->setPrimitiveValue("id", reportUserId);
        store::ManagedObject* goal = context->insertObject(OVNutrientUserGoals::entityName);
        goal->setPrimitiveValue("nutrientKey", QStringLiteral("energy"));
        goal->setPrimitiveValue("goalValue", 2000.0);
        goal->setPrimitiveValue("user", record(user));
        OVMeal::insertDefaultMeals(context);
        const QList<store::ManagedObject*> meals = context->execute(store::FetchRequest(OVMeal::entityName)).value();
        QList<OVFood*> foods;
        for (int code = 1; code <= foodCount; ++code) {
            OVFood* food = OVFood::insertCustomFoodIntoManagedObjectContext(context, false);
            food->setFoodCode(code);
            int key = 0;
            for (const QString& nutrient : OVNutrientKeys::allKeys())
                food->nutrientValues()->setNutrientValue(nutrient, float((code * 7 + key++ * 13) % 97) + 0.5f);
            food->addFoodPortionWithPortionDescription(QStringLiteral("portion"), 80.0f + code % 40, 10);
            foods.append(food);
        }
        for (int year = reportYear - years + 1; year <= reportYear; ++year) {
            const QDate first(year, 1, 1);
            const int days = first.daysInYear();
            for (int entry = 0; entry < entriesPerYear; ++entry) {
                const int day = entry * days / entriesPerYear;
                OVFood* food = foods.at(entry % foodCount);
                store::ManagedObject* consumed = context->insertObject(OVConsumedFood::entityName);
                consumed->setPrimitiveValue("consumedOnDay", first.addDays(day).toString(Qt::ISODate));
                consumed->setPrimitiveValue("consumedAmount", 1.0f + entry % 3);
                consumed->setPrimitiveValue("sequenceNumber", entry + 1);
                consumed->setPrimitiveValue("food", record(food));
                consumed->setPrimitiveValue("selectedFoodPortion", record(food->orderedFoodPortions().first()));
                consumed->setPrimitiveValue("meal", record(meals.at(entry % meals.size())));
                consumed->setPrimitiveValue("user", record(user));
            }
            for (int day = 0; day < days; day += 2) {
                Error error;
                if (!OVActivity::insertActivity(nullptr, -1, user, 300, first.addDays(day).toString(Qt::ISODate),
                                                context, &error))
                    qFatal("cannot fill the benchmark store: %s", qPrintable(error.description()));
            }
        }
        if (!context->save())
            qFatal("cannot fill the benchmark store");
    }

    QTemporaryDir m_root;
    std::unique_ptr<OVStoreStack> m_stack;
    std::unique_ptr<OVUserManager> m_users;
};

// The store of the benchmark's argument (years), made on first use.
ReportStore& reportStore(const benchmark::State& state)
{
    static std::map<int64_t, std::unique_ptr<ReportStore>> stores;
    std::unique_ptr<ReportStore>& store = stores[state.range(0)];
    if (!store)
        store = std::make_unique<ReportStore>(int(state.range(0)));
    store->activate();
    return *store;
}

// The report page on an analyzer, painted into an image at the screen's pixel ratio.
class ReportPage
{
public:
    ReportPage(ReportStore& store, OVDeduzovoAnalyzer& analyzer)
        : m_analyzer(analyzer)
        , m_image(pageSize * qApp->devicePixelRatio(), QImage::Format_ARGB32_Premultiplied)
    {
        m_image.setDevicePixelRatio(qApp->devicePixelRatio());
        m_page.resize(pageSize);
        m_page.setDataSource(&analyzer);
        analyzer.setManagedObjectContext(store.stack().managedObjectContext());
        analyzer.setSelectedDate(selectedDate);
        analyzer.addOperationListener(&m_page);
    }

    ~ReportPage() { m_analyzer.removeOperationListener(&m_page); }

    void reloadAndPaint()
    {
        m_page.reloadData();
        paint();
    }

    void paint()
    {
        m_image.fill(Qt::transparent);
        m_page.render(&m_image, QPoint(), QRegion(), QWidget::DrawChildren);
    }

    // Until the analyzer's worker has handed its total over.
    void waitForTheTotal() const
    {
        while (m_analyzer.inProgress())
            QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents);
    }

    const OVReportBarChartView& page() const { return m_page; }

private:
    OVDeduzovoAnalyzer& m_analyzer;
    OVReportBarChartView m_page;
    QImage m_image;
};

// The day averages of every nutrient over the report's year, by one SQL aggregate of the store file: the floor,
// and what the year report must show.
class YearAggregate
{
public:
    explicit YearAggregate(const QString& storeFilePath)
        : m_database(storeFilePath.toStdString(), SQLite::OPEN_READONLY)
        , m_statement(m_database, sql())
    {}

    std::map<QString, double> dayAverages()
    {
        m_statement.reset();
        m_statement.bind(1, QString::number(reportYear).append("-01-01").toStdString());
        m_statement.bind(2, QString::number(reportYear).append("-12-31").toStdString());
        m_statement.bind(3, static_cast<int64_t>(reportUserId));
        std::map<QString, double> averages;
        if (!m_statement.executeStep())
            return averages;
        const double days = m_statement.getColumn(0).getDouble();
        int column = 1;
        for (const QString& key : OVNutrientKeys::allKeys())
            averages[OVNutrientKeys::consumedKey(key)] =
                days > 0 ? m_statement.getColumn(column++).getDouble() / days : 0;
        return averages;
    }

private:
    static std::string sql()
    {
        std::string columns = "count(DISTINCT c.\"consumedOnDay\")";
        for (const QString& key : OVNutrientKeys::allKeys())
            columns += ", total(p.\"portionWeight\" * c.\"consumedAmount\" * v.\"" + key.toStdString() + "\" / 100)";
        return "SELECT " + columns +
               " FROM \"ConsumedFood\" c LEFT JOIN \"Food\" f ON f.\"_pk\" = c.\"food\" "
               "LEFT JOIN \"NutrientValues\" v ON v.\"_pk\" = f.\"nutrientValues\" "
               "LEFT JOIN \"FoodPortion\" p ON p.\"_pk\" = c.\"selectedFoodPortion\" "
               "WHERE c.\"consumedOnDay\" >= ? AND c.\"consumedOnDay\" <= ? "
               "AND c.\"user\" = (SELECT \"_pk\" FROM \"User\" WHERE \"id\" = ?)";
    }

    SQLite::Database m_database;
    SQLite::Statement m_statement;
};

bool showsTheYear(const OVReportBarChartView& page, ReportStore& store)
{
    static std::map<QString, double> expected;
    if (expected.empty())
        expected = YearAggregate(store.storeFilePath()).dayAverages();
    for (const auto& [key, average] : expected) {
        if (std::abs(page.nutrientDayAverages().value(key) - average) > 1e-3 * std::max(1.0, std::abs(average)))
            return false;
    }
    // Every month has entries.
    const bool monthsShown = std::all_of(page.data().cbegin(), page.data().cend(), [](const OVNutrientAverages& month) {
        return month.value(QStringLiteral("consumedEnergy")) > 0;
    });
    return page.data().size() == 12 && monthsShown && !expected.empty();
}

void BM_YearReportInAll(benchmark::State& state)
{
    ReportStore& store = reportStore(state);
    OVDeduzovoYearAnalyzer analyzer;
    ReportPage page(store, analyzer);
    for (auto _ : state) {
        page.reloadAndPaint();
        page.waitForTheTotal();
        if (!showsTheYear(page.page(), store)) {
            state.SkipWithError("the year report does not show the year's averages");
            break;
        }
    }
}

// The main thread's two frames of the year: the reload painted while the worker runs, and the page painted again
// with what the worker handed over.
enum class YearFrame
{
    Reload,
    Total
};

void yearReportFrame(benchmark::State& state, YearFrame frame)
{
    ReportStore& store = reportStore(state);
    OVDeduzovoYearAnalyzer analyzer;
    ReportPage page(store, analyzer);
    bool shown = true;
    for (auto _ : state) {
        if (frame == YearFrame::Total)
            state.PauseTiming();
        page.reloadAndPaint();
        if (frame == YearFrame::Reload)
            state.PauseTiming();
        page.waitForTheTotal();
        shown = showsTheYear(page.page(), store);
        state.ResumeTiming();
        if (!shown)
            break;
        if (frame == YearFrame::Total)
            page.paint();
    }
    if (!shown)
        state.SkipWithError("the year report does not show the year's averages");
}

void BM_YearReportOnTheMainThread(benchmark::State& state)
{
    yearReportFrame(state, YearFrame::Reload);
}

void BM_YearReportShowingTheTotal(benchmark::State& state)
{
    yearReportFrame(state, YearFrame::Total);
}

void BM_YearTotalFloor(benchmark::State& state)
{
    ReportStore& store = reportStore(state);
    YearAggregate aggregate(store.storeFilePath());
    for (auto _ : state) {
        const std::map<QString, double> averages = aggregate.dayAverages();
        if (averages.size() != size_t(OVNutrientKeys::allKeys().size()) || averages.at("consumedEnergy") <= 0) {
            state.SkipWithError("the aggregate found no entries");
            break;
        }
    }
}

template <typename Analyzer> void reportOfBars(benchmark::State& state, int bars)
{
    ReportStore& store = reportStore(state);
    Analyzer analyzer;
    ReportPage page(store, analyzer);
    for (auto _ : state) {
        page.reloadAndPaint();
        if (page.page().data().size() != bars || page.page().nutrientDayAverages().value("consumedEnergy") <= 0) {
            state.SkipWithError("the report shows no entries");
            break;
        }
    }
}

void BM_WeekReport(benchmark::State& state)
{
    reportOfBars<OVDeduzovoWeekAnalyzer>(state, 7);
}

void BM_FourWeeksReport(benchmark::State& state)
{
    reportOfBars<OVDeduzovoMonthAnalyzer>(state, 4);
}

} // namespace

BENCHMARK(BM_YearReportInAll)->ArgName("years")->Arg(1)->Arg(5)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_YearReportOnTheMainThread)->ArgName("years")->Arg(1)->Arg(5)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_YearReportShowingTheTotal)->ArgName("years")->Arg(1)->Arg(5)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_YearTotalFloor)->ArgName("years")->Arg(1)->Arg(5)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_WeekReport)->ArgName("years")->Arg(1)->Arg(5)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_FourWeeksReport)->ArgName("years")->Arg(1)->Arg(5)->Unit(benchmark::kMillisecond)->UseRealTime();

// The page paints at the ratio of its screen, as in a window.
std::unique_ptr<QCoreApplication> applicationAtPixelRatio2(int& argc, char** argv)
{
    if (!qEnvironmentVariableIsSet("QT_SCALE_FACTOR"))
        qputenv("QT_SCALE_FACTOR", "2");
    return offscreenWidgetApplication(argc, argv);
}

const BenchmarkProgram program({.ratios = {{"BM_YearReportInAll", "BM_YearTotalFloor"},
                                           {"BM_YearReportOnTheMainThread", "BM_YearTotalFloor"},
                                           {"BM_YearReportShowingTheTotal", "BM_YearTotalFloor"}},
                                .makeApplication = applicationAtPixelRatio2,
                                .logFilterRules = QStringLiteral("orvella.*.debug=false")});
