// The text search in the window, from a keystroke in the search field to the settled food list repainted: the
// first keystroke after the launch against a later one, on the shipped store and on one with four times its foods.
// The first keystroke comes in the turn of the event loop of the journal's first paint, while a worker may still be
// reading the search's names (which it begins as the window is made), or after a pause as long as a person takes to
// begin typing, by which the window has them ready. The argument is the number of
// foods in the store.
#include "ApplicationFolder.h"
#include "BenchmarkMain.h"
#include "FirstPaint.h"
#include "WidgetApplication.h"

#include "journal/OVFirstRunTips.h"
#include "journal/OVFoodSearch.h"
#include "journal/OVFoodSearchDriver.h"
#include "journal/OVFoodsTableModel.h"
#include "journal/ui/OVAppController.h"
#include "journal/ui/OVFoodsSearchField.h"
#include "journal/ui/OVFoodsTableView.h"
#include "journal/ui/OVJournalController.h"
#include "model/OVAdditionalFoodDescription.h"
#include "model/OVFood.h"
#include "model/OVMainFoodDescription.h"
#include "model/OVStoreStack.h"
#include "platform/foundation/Error.h"
#include "platform/foundation/Presenter.h"
#include "platform/foundation/Resources.h"
#include "platform/foundation/UserDefaults.h"
#include "platform/store/ObjectContext.h"
#include "platform/ui/WidgetPresenter.h"

#include <benchmark/benchmark.h>

#include <QAbstractScrollArea>
#include <QApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QEvent>
#include <QEventLoop>
#include <QKeyEvent>
#include <QLoggingCategory>
#include <QTemporaryDir>
#include <QTimer>

#include <map>
#include <memory>
#include <string>
#include <utility>

namespace {

const QString query = QStringLiteral("apple");
constexpr int storeSizeFactor = 4;
constexpr int firstPaintTimeoutMilliseconds = 20000;
constexpr int pauseBeforeTypingMilliseconds = 300;
// Copies of shipped foods get codes above every shipped one.
constexpr qint64 copiedFoodCodeStep = 100000000;

// The foods the search offers whose names hold the query: the rows the settled list must show.
qsizetype expectedRows(store::ObjectContext* context)
{
    const QStringList words = OVFoodSearch::searchWordsFromString(query);
    qsizetype rows = 0;
    for (const OVFood* food : OVFoodSearchDriver::allFoods(context)) {
        bool found = OVFoodSearch::scoreForString(food->mainDescription(), words) > 0;
        for (const QString& name : food->additionalDescriptions())
            found = found || OVFoodSearch::scoreForString(name, words) > 0;
        rows += found ? 1 : 0;
    }
    return rows;
}

void copyFood(store::ObjectContext* context, const OVFood* original, qint64 foodCode)
{
    auto* food = static_cast<OVFood*>(context->insertObject(OVFood::entityName));
    food->setPrimitiveValue(QStringLiteral("foodCode"), foodCode);
    food->setPrimitiveValue(QStringLiteral("referenceCount"), original->referenceCount());
    food->setPrimitiveValue(QStringLiteral("foodDatabase"), original->primitiveValue(QStringLiteral("foodDatabase")));
    store::ManagedObject* main = context->insertObject(OVMainFoodDescription::entityName);
    main->setPrimitiveValue(QStringLiteral("mainFoodDescription"), original->mainDescription());
    food->setPrimitiveValue(QStringLiteral("mainFoodDescription"), QVariant::fromValue(main));
    qint64 sequenceNumber = 0;
    for (const QString& name : original->additionalDescriptions()) {
        store::ManagedObject* line = context->insertObject(OVAdditionalFoodDescription::entityName);
        line->setPrimitiveValue(QStringLiteral("additionalFoodDescription"), name);
        line->setPrimitiveValue(QStringLiteral("sequenceNumber"), ++sequenceNumber);
        line->setPrimitiveValue(QStringLiteral("food"), QVariant::fromValue<store::ManagedObject*>(food));
    }
}

// An application-support folder with quiet defaults and the shipped store, its foods copied with new codes until
// the store holds `factor` times as many; made once per factor.
class StoreFolder
{
public:
    static StoreFolder& withFactor(int factor)
    {
        static std::map<int, std::unique_ptr<StoreFolder>> folders;
        std::unique_ptr<StoreFolder>& folder = folders[factor];
        if (!folder)
            folder.reset(new StoreFolder(factor));
        return *folder;
    }

    QString root() const { return m_root.path(); }
    qsizetype foodCount() const { return m_foodCount; }
    qsizetype expectedRows() const { return m_expectedRows; }
    const QString& failure() const { return m_failure; }

private:
    explicit StoreFolder(int factor)
    {
        if (!m_root.isValid() || ApplicationFolder::shippedStorePath().isEmpty()) {
            m_failure = QStringLiteral("no temporary folder or no shipped store (build orvella_shipped_store)");
            return;
        }
        ApplicationFolder::useQuietDefaults(root());
        OVStoreStack stack(ApplicationFolder::storeConfiguration(root()));
        OVStoreStack::setShared(&stack);
        store::ObjectContext* context = stack.managedObjectContext();
        context->undoManager().disableUndoRegistration();
        const QList<OVFood*> shipped = OVFoodSearchDriver::allFoods(context);
        for (int copy = 1; copy < factor; ++copy) {
            for (const OVFood* food : shipped)
                copyFood(context, food, food->foodCode() + copy * copiedFoodCodeStep);
        }
        Error error;
        if (!context->save(&error))
            m_failure = QStringLiteral("cannot save the benchmark store: ") + error.description();
        m_foodCount = OVFoodSearchDriver::allFoods(context).size();
        m_expectedRows = ::expectedRows(context);
        if (m_expectedRows == 0)
            m_failure = QStringLiteral("the store has no food for “%1”").arg(query);
        OVStoreStack::setShared(nullptr);
    }

    QTemporaryDir m_root;
    qsizetype m_foodCount = 0;
    qsizetype m_expectedRows = 0;
    QString m_failure;
};

// The application launched on a folder, to the journal's first paint.
class LaunchedApplication
{
public:
    explicit LaunchedApplication(const StoreFolder& folder)
    {
        ApplicationFolder::useQuietDefaults(folder.root());
        m_controller = std::make_unique<OVAppController>(OVAppController::Configuration{
            .store = ApplicationFolder::storeConfiguration(folder.root()), .foodDatabaseFolder = {}});
        m_controller->applicationDidFinishLaunching();
        OVJournalController* journal = m_controller->journalController();
        m_painted = journal && FirstPaint(journal->journalView(), firstPaintTimeoutMilliseconds).wait();
        if (m_painted)
            m_controller->searchField()->setFocus();
    }

    ~LaunchedApplication() { m_controller->terminateWithoutAsking(); }

    bool painted() const { return m_painted; }
    OVAppController& controller() { return *m_controller; }

    // Runs the event loop for that long.
    static void pause(int milliseconds)
    {
        QEventLoop loop;
        QTimer::singleShot(milliseconds, &loop, &QEventLoop::quit);
        loop.exec();
    }

    // The key typed into the search field (its text is inserted at the cursor), then the event loop run until
    // the search is complete, then the food list repainted. Gives the seconds that took.
    double typeUntilSettled(Qt::Key key, const QString& text)
    {
        QElapsedTimer timer;
        timer.start();
        QKeyEvent press(QEvent::KeyPress, key, Qt::NoModifier, text);
        QApplication::sendEvent(m_controller->searchField(), &press);
        QKeyEvent release(QEvent::KeyRelease, key, Qt::NoModifier, text);
        QApplication::sendEvent(m_controller->searchField(), &release);
        while (m_controller->moreSearchResultsAvailable())
            QApplication::processEvents();
        QApplication::processEvents();
        m_controller->foodsTableView()->viewport()->repaint();
        return double(timer.nsecsElapsed()) / 1e9;
    }

private:
    std::unique_ptr<OVAppController> m_controller;
    bool m_painted = false;
};

// Skips with the reason when something is wrong; true then.
bool skipped(benchmark::State& state, const QString& failure)
{
    if (failure.isEmpty())
        return false;
    state.SkipWithError(failure.toStdString().c_str());
    return true;
}

QString wrongLaunch(const LaunchedApplication& application)
{
    return application.painted() ? QString() : QStringLiteral("the window did not paint the journal");
}

QString wrongResult(const StoreFolder& folder, LaunchedApplication& application)
{
    const qsizetype rows = application.controller().foodsModel()->rowCount();
    if (rows == folder.expectedRows())
        return {};
    return QStringLiteral("%1 rows for “%2” where %3 foods hold it").arg(rows).arg(query).arg(folder.expectedRows());
}

// The store of the benchmark's argument, the number of foods: the shipped store or one with a multiple of its
// foods.
const StoreFolder& folderFor(const benchmark::State& state)
{
    const qsizetype shippedFoods = StoreFolder::withFactor(1).foodCount();
    return StoreFolder::withFactor(shippedFoods > 0 ? int(state.range(0) / shippedFoods) : 1);
}

// Each iteration a launch, then after the pause the whole query as one keystroke (as an input method or a paste
// gives it).
void typeFirstKeystroke(benchmark::State& state, int pauseMilliseconds)
{
    const StoreFolder& folder = folderFor(state);
    if (skipped(state, folder.failure()))
        return;
    for (auto _ : state) {
        LaunchedApplication application(folder);
        if (skipped(state, wrongLaunch(application)))
            break;
        if (pauseMilliseconds > 0)
            LaunchedApplication::pause(pauseMilliseconds);
        state.SetIterationTime(application.typeUntilSettled(Qt::Key_unknown, query));
        if (skipped(state, wrongResult(folder, application)))
            break;
    }
}

void BM_FirstKeystrokeAtFirstPaint(benchmark::State& state)
{
    typeFirstKeystroke(state, 0);
}

void BM_FirstKeystrokeAfterAPause(benchmark::State& state)
{
    typeFirstKeystroke(state, pauseBeforeTypingMilliseconds);
}

// The last letter of the query typed again and again, each time after the search for the rest of it.
void BM_LaterKeystroke(benchmark::State& state)
{
    const StoreFolder& folder = folderFor(state);
    if (skipped(state, folder.failure()))
        return;
    LaunchedApplication application(folder);
    if (skipped(state, wrongLaunch(application)))
        return;
    application.typeUntilSettled(Qt::Key_unknown, query);
    const QString lastLetter = query.right(1);
    for (auto _ : state) {
        application.typeUntilSettled(Qt::Key_Backspace, QString());
        state.SetIterationTime(application.typeUntilSettled(Qt::Key_E, lastLetter));
        if (skipped(state, wrongResult(folder, application)))
            break;
    }
}

void registerBenchmarks()
{
    const int64_t shippedFoods = StoreFolder::withFactor(1).foodCount();
    using Function = void (*)(benchmark::State&);
    for (const auto& [name, function] :
         {std::pair<const char*, Function>{"BM_FirstKeystrokeAtFirstPaint", BM_FirstKeystrokeAtFirstPaint},
          std::pair<const char*, Function>{"BM_FirstKeystrokeAfterAPause", BM_FirstKeystrokeAfterAPause},
          std::pair<const char*, Function>{"BM_LaterKeystroke", BM_LaterKeystroke}}) {
        benchmark::RegisterBenchmark(name, function)
            ->ArgName("foods")
            ->Arg(shippedFoods)
            ->Arg(shippedFoods * storeSizeFactor)
            ->Unit(benchmark::kMillisecond)
            ->UseManualTime();
    }
}

} // namespace

const BenchmarkProgram program({.ratios = {{"BM_FirstKeystrokeAtFirstPaint", "BM_LaterKeystroke"},
                                           {"BM_FirstKeystrokeAfterAPause", "BM_LaterKeystroke"}},
                                .makeApplication = offscreenWidgetApplication,
                                // Every keystroke writes log lines; they would swamp the table.
                                .logFilterRules = QStringLiteral("orvella.info=false"),
                                .aroundRun = [](const BenchmarkProgram::RunBenchmarks& runBenchmarks) {
                                    WidgetPresenter presenter;
                                    Presenter::install(&presenter);
                                    registerBenchmarks();
                                    runBenchmarks();
                                    Presenter::install(nullptr);
                                    return true;
                                }});
