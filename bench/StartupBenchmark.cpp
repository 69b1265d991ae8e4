// Start-up of the application to the first paint of the journal, on the shipped store with a month, a year and
// five years of journal entries, against a floor: a window that opens the same store file, reads the meals and the
// day's entries with what the journal shows of them, and paints them once as text. Both are timed from the start
// to the end of that first paint; the quit and the end that follow are not. Measured twice: starts one after the
// other in this process, and a first start in a process of its own (cold caches), with its peak memory.
#include "ApplicationFolder.h"
#include "BenchmarkMain.h"
#include "FirstPaint.h"
#include "WidgetApplication.h"

#include "journal/OVFirstRunTips.h"
#include "journal/ui/OVAppController.h"
#include "journal/ui/OVJournalController.h"
#include "model/OVConsumedFood.h"
#include "model/OVFood.h"
#include "model/OVMeal.h"
#include "model/OVStoreStack.h"
#include "model/OVUser.h"
#include "platform/foundation/Clock.h"
#include "platform/foundation/Error.h"
#include "platform/foundation/Presenter.h"
#include "platform/foundation/Resources.h"
#include "platform/foundation/UserDefaults.h"
#include "platform/store/FetchRequest.h"
#include "platform/store/ObjectContext.h"
#include "platform/ui/WidgetPresenter.h"

#include <SQLiteCpp/Database.h>
#include <SQLiteCpp/Statement.h>
#include <benchmark/benchmark.h>

#include <QAbstractScrollArea>
#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QEvent>
#include <QEventLoop>
#include <QFile>
#include <QMap>
#include <QPainter>
#include <QProcess>
#include <QTemporaryDir>
#include <QTimer>
#include <QWidget>

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <utility>

namespace {

constexpr int foodsPerDay = 14;
constexpr int foodCount = 400; // distinct foods of the shipped store eaten in the journal
constexpr qint64 journalUserId = 1;
constexpr int firstPaintTimeoutMilliseconds = 10000;
const QSize windowSize(1000, 700); // the main window's size
// The option that makes the program one start in a process of its own, which prints its time and peak memory.
const char* const firstStartOption = "--first-start-of";
const char* const applicationStart = "application";
const char* const floorStart = "floor";

template <typename Record> QList<Record*> fetch(store::ObjectContext* context, store::FetchRequest request)
{
    const std::optional<QList<store::ManagedObject*>> records = context->execute(request);
    if (!records)
        qFatal("cannot read the benchmark store");
    return store::recordsAs<Record>(*records);
}

// The days up to today of the first user's journal: 14 foods a day over the store's meals, each one portion of a
// real food of the store in its default portion.
void addJournal(store::ObjectContext* context, int days)
{
    OVUser* user = OVUser::findUserWithId(journalUserId, context);
    store::FetchRequest foodRequest(OVFood::entityName);
    foodRequest.fetchLimit = foodCount;
    QList<OVFood*> foods;
    for (OVFood* food : fetch<OVFood>(context, foodRequest)) {
        if (food->defaultFoodPortion())
            foods.append(food);
    }
    const QList<OVMeal*> meals = fetch<OVMeal>(context, store::FetchRequest(OVMeal::entityName));
    if (!user || foods.isEmpty() || meals.isEmpty())
        qFatal("the shipped store lacks its first user, its meals or its foods");

    const QDateTime today = Clock::now();
    for (int day = 0; day < days; ++day) {
        const QString dayId = OVConsumedFood::dayIdFromDate(today.addDays(-day));
        for (int entry = 0; entry < foodsPerDay; ++entry) {
            OVFood* food = foods.at((day * foodsPerDay + entry) % foods.size());
            auto* consumed = static_cast<OVConsumedFood*>(context->insertObject(OVConsumedFood::entityName));
            consumed->setConsumedOnDay(dayId);
            consumed->setConsumedAmount(1.0f);
            consumed->setSequenceNumber(entry + 1);
            consumed->setFood(food);
            consumed->setSelectedFoodPortion(food->defaultFoodPortion());
            consumed->setMeal(meals.at(entry % meals.size()));
            consumed->setUser(user);
        }
    }
}

// A temporary application-support folder holding a copy of the shipped store with days of journal entries, saved,
// and quiet user defaults beside it. The store was opened once more after the entries were saved, as by a start
// of the application after the one that wrote them, so every start finds it alike.
class PreparedFolder
{
public:
    explicit PreparedFolder(int days)
    {
        if (!m_root.isValid() || ApplicationFolder::shippedStorePath().isEmpty())
            qFatal("no temporary folder or no shipped store (build orvella_shipped_store)");
        ApplicationFolder::useQuietDefaults(root());
        {
            OVStoreStack stack(ApplicationFolder::storeConfiguration(root()));
            OVStoreStack::setShared(&stack);
            store::ObjectContext* context = stack.managedObjectContext();
            context->undoManager().disableUndoRegistration();
            addJournal(context, days);
            Error error;
            const bool saved = context->save(&error);
            OVStoreStack::setShared(nullptr);
            if (!saved)
                qFatal("cannot save the benchmark store: %s", qPrintable(error.description()));
        }
        OVStoreStack reopened(ApplicationFolder::storeConfiguration(root()));
        if (!reopened.managedObjectContext())
            qFatal("cannot open the benchmark store again");
    }

    QString root() const { return m_root.path(); }

private:
    QTemporaryDir m_root;
};

// The folder for the benchmark's number of days, made on first use.
const PreparedFolder& preparedFolder(const benchmark::State& state)
{
    static std::map<int64_t, std::unique_ptr<PreparedFolder>> folders;
    std::unique_ptr<PreparedFolder>& folder = folders[state.range(0)];
    if (!folder)
        folder = std::make_unique<PreparedFolder>(int(state.range(0)));
    return *folder;
}

// The time of one start, from its beginning to the end of the journal's first paint, in seconds; nullopt when
// nothing painted or the day shown lacks entries. What follows the paint (the quit, the end) is not part of it.
using StartTime = std::optional<double>;

// The application's start on the folder to the first paint of the journal, then its quit and end.
StartTime startApplication(const QString& root)
{
    ApplicationFolder::useQuietDefaults(root);
    QElapsedTimer timer;
    timer.start();
    OVAppController controller({.store = ApplicationFolder::storeConfiguration(root), .foodDatabaseFolder = {}});
    controller.applicationDidFinishLaunching();
    OVJournalController* journal = controller.journalController();
    const bool painted = journal && FirstPaint(journal->journalView(), firstPaintTimeoutMilliseconds).wait();
    const double seconds = timer.nsecsElapsed() / 1e9;
    const bool complete = journal && journal->allConsumedFoods().size() == foodsPerDay;
    controller.terminateWithoutAsking();
    return painted && complete ? StartTime(seconds) : std::nullopt;
}

// The floor's window: the day's journal as lines of text, painted as the journal paints its rows, so that it loads
// the fonts as the journal does. One line per meal, one per entry below it: name, energy, amount and portion.
class JournalText : public QWidget
{
public:
    explicit JournalText(QStringList lines)
        : m_lines(std::move(lines))
    {}

protected:
    void paintEvent(QPaintEvent*) override
    {
        QPainter painter(this);
        const int lineHeight = fontMetrics().height() + 4;
        int top = 0;
        for (const QString& line : std::as_const(m_lines)) {
            painter.drawText(QRect(8, top, width() - 16, lineHeight), Qt::AlignVCenter | Qt::AlignLeft, line);
            top += lineHeight;
        }
    }

private:
    QStringList m_lines;
};

// The floor: the same store file opened, the meals by their start hour and today's entries of the first user with
// what the journal shows of them read, and a window painted once with that text.
StartTime startFloor(const QString& root)
{
    const std::string path = OVStoreStack(ApplicationFolder::storeConfiguration(root)).storeFilePath().toStdString();
    QElapsedTimer timer;
    timer.start();
    SQLite::Database database(path, SQLite::OPEN_READWRITE);
    database.exec("PRAGMA synchronous = NORMAL");
    QList<std::pair<int64_t, QString>> meals;
    SQLite::Statement mealQuery(database, "SELECT \"_pk\", \"name\" FROM \"Meal\" ORDER BY \"startHour\"");
    while (mealQuery.executeStep())
        meals.append({mealQuery.getColumn(0).getInt64(), QString::fromUtf8(mealQuery.getColumn(1).getText())});
    SQLite::Statement dayQuery(
        database, "SELECT c.\"meal\", d.\"mainFoodDescription\", v.\"energy\" * p.\"portionWeight\" * "
                  "c.\"consumedAmount\" / 100, "
                  "c.\"consumedAmount\", pd.\"foodPortionDescription\" FROM \"ConsumedFood\" c "
                  "LEFT JOIN \"Food\" f ON f.\"_pk\" = c.\"food\" "
                  "LEFT JOIN \"MainFoodDescription\" d ON d.\"_pk\" = f.\"mainFoodDescription\" "
                  "LEFT JOIN \"NutrientValues\" v ON v.\"_pk\" = f.\"nutrientValues\" "
                  "LEFT JOIN \"FoodPortion\" p ON p.\"_pk\" = c.\"selectedFoodPortion\" "
                  "LEFT JOIN \"FoodPortionDescription\" pd ON pd.\"_pk\" = p.\"foodPortionDescription\" "
                  "WHERE c.\"consumedOnDay\" = ? AND c.\"user\" = (SELECT \"_pk\" FROM \"User\" WHERE \"id\" = ?) "
                  "ORDER BY c.\"sequenceNumber\"");
    dayQuery.bind(1, OVConsumedFood::dayIdFromDate(Clock::now()).toStdString());
    dayQuery.bind(2, static_cast<int64_t>(journalUserId));
    QMap<int64_t, QStringList> entriesByMeal;
    int rows = 0;
    while (dayQuery.executeStep()) {
        entriesByMeal[dayQuery.getColumn(0).getInt64()].append(
            QStringLiteral("%1    %2 kcal    %3    %4")
                .arg(QString::fromUtf8(dayQuery.getColumn(1).getText()))
                .arg(dayQuery.getColumn(2).getDouble(), 0, 'f', 0)
                .arg(dayQuery.getColumn(3).getDouble())
                .arg(QString::fromUtf8(dayQuery.getColumn(4).getText())));
        ++rows;
    }
    QStringList lines;
    for (const auto& [key, name] : std::as_const(meals))
        lines << name << entriesByMeal.value(key);
    JournalText window(lines);
    window.resize(windowSize);
    FirstPaint firstPaint(&window, firstPaintTimeoutMilliseconds);
    window.show();
    const bool painted = firstPaint.wait();
    const double seconds = timer.nsecsElapsed() / 1e9;
    return painted && rows == foodsPerDay ? StartTime(seconds) : std::nullopt;
}

StartTime start(const std::string& which, const QString& root)
{
    return which == applicationStart ? startApplication(root) : startFloor(root);
}

// Starts in this process, one after the other: the caches of Qt and of the store are warm after the first.
void runStarts(benchmark::State& state, const std::string& which)
{
    const QString root = preparedFolder(state).root();
    for (auto _ : state) {
        const StartTime seconds = start(which, root);
        if (!seconds) {
            state.SkipWithError("the window did not paint the day's journal");
            break;
        }
        state.SetIterationTime(*seconds);
    }
}

// The peak resident memory of this process in KiB. Not getrusage's ru_maxrss: Linux keeps that across exec, so a
// process started from this one would report at least the benchmark's own peak at the fork.
qint64 peakResidentMemory()
{
    QFile status(QStringLiteral("/proc/self/status"));
    if (!status.open(QIODevice::ReadOnly))
        return 0;
    for (const QByteArray& line : status.readAll().split('\n')) {
        if (line.startsWith("VmHWM:"))
            return line.mid(6).trimmed().split(' ').first().toLongLong();
    }
    return 0;
}

// The program's own mode: one start in this process, then on standard output its time in seconds and the peak
// resident memory of the process in KiB.
std::optional<int> printFirstStart(int argc, char** argv)
{
    if (argc != 4 || std::strcmp(argv[1], firstStartOption) != 0)
        return std::nullopt;
    WidgetPresenter presenter;
    Presenter::install(&presenter);
    const StartTime seconds = start(argv[2], QString::fromLocal8Bit(argv[3]));
    Presenter::install(nullptr);
    if (!seconds)
        return 1;
    std::printf("%.6f %lld\n", *seconds, peakResidentMemory());
    return 0;
}

// Each a first start in a process of this program that does nothing else: cold caches of Qt (fonts, style) and
// of the store. Its peak memory is the counter beside.
void runFirstStarts(benchmark::State& state, const char* which)
{
    const QString root = preparedFolder(state).root();
    double peakKiB = 0;
    for (auto _ : state) {
        QProcess process;
        process.start(QCoreApplication::applicationFilePath(), {firstStartOption, which, root});
        const bool finished =
            process.waitForFinished(60000) && process.exitStatus() == QProcess::NormalExit && process.exitCode() == 0;
        const QList<QByteArray> figures = process.readAllStandardOutput().trimmed().split(' ');
        if (!finished || figures.size() != 2) {
            state.SkipWithError("the first start did not paint the day's journal");
            break;
        }
        state.SetIterationTime(figures.at(0).toDouble());
        peakKiB = std::max(peakKiB, figures.at(1).toDouble());
    }
    state.counters["peak_MiB"] = peakKiB / 1024;
}

void registerBenchmarks()
{
    const auto register_ = [](const char* name, auto function, const char* which) {
        benchmark::RegisterBenchmark(name, function, which)
            ->ArgName("days")
            ->Args({30})
            ->Args({365})
            ->Args({5 * 365})
            ->UseManualTime()
            ->Unit(benchmark::kMillisecond);
    };
    register_("BM_StartupToJournalPaint", runStarts, applicationStart);
    register_("BM_PlainWindowFirstPaint", runStarts, floorStart);
    register_("BM_FirstStartToJournalPaint", runFirstStarts, applicationStart);
    register_("BM_FirstStartOfPlainWindowPaint", runFirstStarts, floorStart);
}

} // namespace

const BenchmarkProgram program({.ratios = {{"BM_StartupToJournalPaint", "BM_PlainWindowFirstPaint"},
                                           {"BM_FirstStartToJournalPaint", "BM_FirstStartOfPlainWindowPaint"}},
                                .makeApplication = offscreenWidgetApplication,
                                // The launch, every rebuild of the journal and the quit write a line.
                                .logFilterRules = QStringLiteral("orvella.info=false"),
                                .ownMode = printFirstStart,
                                .aroundRun = [](const BenchmarkProgram::RunBenchmarks& runBenchmarks) {
                                    WidgetPresenter presenter;
                                    Presenter::install(&presenter);
                                    registerBenchmarks();
                                    runBenchmarks();
                                    Presenter::install(nullptr);
                                    return true;
                                }});
