// Start-up of the application to the first paint of the journal, on the shipped store with a year of journal
// entries, against a floor: a plain window that opens the same store file, reads the day's consumed foods and paints
// once. After the table it prints the time and the peak memory of the first start of each in a process of its own
// that does nothing else.
#include "RatioReporter.h"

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
#include <QApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QEvent>
#include <QEventLoop>
#include <QFile>
#include <QLoggingCategory>
#include <QProcess>
#include <QTemporaryDir>
#include <QTimer>
#include <QWidget>

#include <cstdint>
#include <cstdio>
#include <cstring>
#include <string>
#include <utility>

namespace {

constexpr int dayCount = 365;
constexpr int foodsPerDay = 14; // about 5,000 consumed foods in the year
constexpr int foodCount = 400;  // distinct foods of the shipped store eaten in the year
constexpr qint64 journalUserId = 1;
constexpr int firstPaintTimeoutMilliseconds = 10000;
const QSize windowSize(1000, 700); // the main window's size
// The option that makes the program one start in a process of its own, which prints its time and peak memory.
const char* const firstStartOption = "--first-start-of";
const char* const applicationStart = "application";
const char* const floorStart = "floor";

QString shippedStorePath()
{
    return Resources::pathForResource(QStringLiteral("Orvella"), QStringLiteral("orvelladata"));
}

OVStoreStack::Configuration storeConfiguration(const QString& root)
{
    return {.applicationSupportRoot = root, .shippedStorePath = shippedStorePath()};
}

// The user defaults in a file of the folder, set so that the launch asks no first-run question and shows neither
// the help bubble nor the advertisement.
void useQuietDefaults(const QString& root)
{
    UserDefaults::setStandardUserDefaultsFile(QDir(root).filePath(QStringLiteral("defaults.conf")));
    UserDefaults& defaults = UserDefaults::standardUserDefaults();
    defaults.setValue(OVAppController::addressBookUserImportedKey, true);
    defaults.setValue(OVFirstRunTips::advancedSearchDisplayedKey, 4);
    defaults.setValue(OVFirstRunTips::advertisementShownKey, 3);
}

template <typename Record> QList<Record*> fetch(store::ObjectContext* context, store::FetchRequest request)
{
    const std::optional<QList<store::ManagedObject*>> records = context->execute(request);
    if (!records)
        qFatal("cannot read the benchmark store");
    QList<Record*> typed;
    for (store::ManagedObject* record : *records)
        typed.append(static_cast<Record*>(record));
    return typed;
}

// A year up to today of the first user's journal: 14 foods a day over the store's meals, each one portion of a
// real food of the store in its default portion.
void addYearOfEntries(store::ObjectContext* context)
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
    for (int day = 0; day < dayCount; ++day) {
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

// A temporary application-support folder holding a copy of the shipped store with a year of journal entries,
// saved, and quiet user defaults beside it.
class PreparedFolder
{
public:
    PreparedFolder()
    {
        if (!m_root.isValid() || shippedStorePath().isEmpty())
            qFatal("no temporary folder or no shipped store (build orvella_shipped_store)");
        useQuietDefaults(root());
        OVStoreStack stack(storeConfiguration(root()));
        OVStoreStack::setShared(&stack);
        store::ObjectContext* context = stack.managedObjectContext();
        context->undoManager().disableUndoRegistration();
        addYearOfEntries(context);
        Error error;
        const bool saved = context->save(&error);
        OVStoreStack::setShared(nullptr);
        if (!saved)
            qFatal("cannot save the benchmark store: %s", qPrintable(error.description()));
    }

    QString root() const { return m_root.path(); }

private:
    QTemporaryDir m_root;
};

// Runs the event loop until the widget has painted once, or the time-out passed.
class FirstPaint : public QObject
{
public:
    explicit FirstPaint(QWidget* widget)
    {
        // A scroll area's content paints on its viewport.
        auto* scrollArea = qobject_cast<QAbstractScrollArea*>(widget);
        (scrollArea ? scrollArea->viewport() : widget)->installEventFilter(this);
    }

    bool wait()
    {
        QTimer::singleShot(firstPaintTimeoutMilliseconds, &m_loop, &QEventLoop::quit);
        if (!m_painted)
            m_loop.exec();
        return m_painted;
    }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (event->type() == QEvent::Paint && !m_painted) {
            m_painted = true;
            m_loop.quit(); // the loop returns once this paint is done
        }
        return QObject::eventFilter(watched, event);
    }

private:
    QEventLoop m_loop;
    bool m_painted = false;
};

// The application's start on the folder, to the first paint of the journal, then its quit and end.
bool startApplication(const QString& root)
{
    OVAppController controller({.store = storeConfiguration(root), .foodDatabaseFolder = {}});
    controller.applicationDidFinishLaunching();
    OVJournalController* journal = controller.journalController();
    const bool painted = journal && FirstPaint(journal->journalView()).wait();
    const bool complete = journal && journal->allConsumedFoods().size() == foodsPerDay;
    controller.terminateWithoutAsking();
    return painted && complete;
}

// The floor: the same store file opened, today's consumed foods of the first user read, a window painted once.
bool startFloor(const QString& root)
{
    SQLite::Database database(OVStoreStack(storeConfiguration(root)).storeFilePath().toStdString(),
                              SQLite::OPEN_READWRITE);
    SQLite::Statement select(database, "SELECT * FROM \"ConsumedFood\" WHERE \"consumedOnDay\" = ? AND \"user\" = "
                                       "(SELECT \"_pk\" FROM \"User\" WHERE \"id\" = ?) ORDER BY \"sequenceNumber\"");
    select.bind(1, OVConsumedFood::dayIdFromDate(Clock::now()).toStdString());
    select.bind(2, static_cast<int64_t>(journalUserId));
    int rows = 0;
    while (select.executeStep()) {
        for (int column = 0; column < select.getColumnCount(); ++column)
            benchmark::DoNotOptimize(select.getColumn(column).getText());
        ++rows;
    }
    QWidget window;
    window.resize(windowSize);
    FirstPaint firstPaint(&window);
    window.show();
    return firstPaint.wait() && rows == foodsPerDay;
}

bool start(const std::string& which, const QString& root)
{
    return which == applicationStart ? startApplication(root) : startFloor(root);
}

void runStarts(benchmark::State& state, const std::string& which, const QString& root)
{
    for (auto _ : state) {
        if (!start(which, root))
            state.SkipWithError("the window did not paint the day's journal");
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

// One start in this process, then on standard output its time in milliseconds and the peak resident memory of
// the process in KiB.
int printFirstStart(const std::string& which, const QString& root)
{
    useQuietDefaults(root);
    QElapsedTimer timer;
    timer.start();
    if (!start(which, root))
        return 1;
    const double milliseconds = timer.nsecsElapsed() / 1e6;
    std::printf("%.3f %lld\n", milliseconds, peakResidentMemory());
    return 0;
}

struct FirstStart
{
    double milliseconds = 0;
    double peakMemoryMiB = 0;
};

// The first start in a process of this program that does nothing else: cold caches of Qt (fonts, style) and of
// the store. Zero when it failed.
FirstStart firstStartInOwnProcess(const char* which, const QString& root)
{
    QProcess process;
    process.start(QCoreApplication::applicationFilePath(), {firstStartOption, which, root});
    if (!process.waitForFinished(60000) || process.exitStatus() != QProcess::NormalExit || process.exitCode() != 0)
        return {};
    const QList<QByteArray> figures = process.readAllStandardOutput().trimmed().split(' ');
    if (figures.size() != 2)
        return {};
    return {figures.at(0).toDouble(), figures.at(1).toDouble() / 1024};
}

void printFirstStarts(const QString& root)
{
    const FirstStart floor = firstStartInOwnProcess(floorStart, root);
    const FirstStart application = firstStartInOwnProcess(applicationStart, root);
    std::printf("\n%-34s %16s %16s %8s\n", "first start in its own process", "application", "floor", "increase");
    std::printf("%-34s %13.3f ms %13.3f ms %8.2f\n", "time (ratio)", application.milliseconds, floor.milliseconds,
                floor.milliseconds > 0 ? application.milliseconds / floor.milliseconds : 0.0);
    std::printf("%-34s %12.1f MiB %12.1f MiB %8.1f\n", "peak memory, VmHWM (MiB more)", application.peakMemoryMiB,
                floor.peakMemoryMiB, application.peakMemoryMiB - floor.peakMemoryMiB);
}

} // namespace

int main(int argc, char** argv)
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication application(argc, argv);
    // The launch, every rebuild of the journal and the quit write a line.
    QLoggingCategory::setFilterRules(QStringLiteral("orvella.info=false"));
    WidgetPresenter presenter;
    Presenter::install(&presenter);
    int status = 0;
    if (argc == 4 && std::strcmp(argv[1], firstStartOption) == 0) {
        status = printFirstStart(argv[2], QString::fromLocal8Bit(argv[3]));
    } else {
        benchmark::Initialize(&argc, argv);
        const PreparedFolder folder;
        benchmark::RegisterBenchmark("BM_StartupToJournalPaint", runStarts, applicationStart, folder.root())
            ->Unit(benchmark::kMillisecond)
            ->UseRealTime();
        benchmark::RegisterBenchmark("BM_PlainWindowFirstPaint", runStarts, floorStart, folder.root())
            ->Unit(benchmark::kMillisecond)
            ->UseRealTime();
        RatioReporter reporter(
            {std::pair<std::string, std::string>{"BM_StartupToJournalPaint", "BM_PlainWindowFirstPaint"}});
        benchmark::RunSpecifiedBenchmarks(&reporter);
        benchmark::Shutdown();
        printFirstStarts(folder.root());
    }
    Presenter::install(nullptr);
    return status;
}
