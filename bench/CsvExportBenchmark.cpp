// The comma-separated text of a year of journal (every nutrient of every consumed food), against reading the same
// values from the same records and formatting the same numbers in the same locale without building the cells.
#include "BenchmarkMain.h"

#include "model/OVConsumedFood.h"
#include "model/OVFood.h"
#include "model/OVFoodPortion.h"
#include "model/OVMeal.h"
#include "model/OVNutrientCatalogue.h"
#include "model/OVNutrientDescription.h"
#include "model/OVNutrientValues.h"
#include "model/OVStoreStack.h"
#include "platform/store/ObjectContext.h"

#include <benchmark/benchmark.h>

#include <QLocale>
#include <QTemporaryDir>

namespace {

// Times the export of a filled journal as comma-separated text against a floor that reads and
// formats the same values. Both benchmarks use one JournalStack, filled on first use and only read
// afterwards, so neither changes what the other measures. It keeps the consumed foods and the
// nutrients in lists, and both sides walk these same lists. Each side also checks its own result,
// the export by its line breaks and the floor by a character count above zero.
constexpr int consumedFoodCount = 2000;
// With 2000 consumed foods, each food is eaten 40 times.
constexpr int foodCount = 50;

class JournalStack
{
public:
    JournalStack()
        : m_stack({.applicationSupportRoot = m_root.path()})
    {
        OVStoreStack::setShared(&m_stack);
        store::ObjectContext* context = m_stack.managedObjectContext();
        OVNutrientCatalogue::insertNutrientDescriptions(context);
        // Fetched once here, so the export's columns and the floor's inner loop cover the same
        // nutrients.
        m_nutrients = OVNutrientDescription::nutrientDescriptionsInDisplayOrder(context);
        OVMeal* meal = OVMeal::addMealWithName(QStringLiteral("Lunch"), 2, context);
        QList<std::pair<OVFood*, OVFoodPortion*>> foods;
        for (int index = 0; index < foodCount; ++index) {
            OVFood* food = OVFood::insertCustomFoodIntoManagedObjectContext(context, false);
            // The quotation marks and the comma are characters that a comma-separated cell has to
            // quote, so the export meets that case on every line.
            food->setMainDescription(QStringLiteral("Food \"%1\", cooked").arg(index));
            // Every nutrient of a food gets the same value, which grows with the food: 1.25 for
            // the first and 62.5 for the fiftieth.
            for (const OVNutrientDescription* nutrient : std::as_const(m_nutrients))
                food->nutrientValues()->setNutrientValue(nutrient->nutrientValuesKey(), 1.25f * (index + 1));
            OVFoodPortion* portion = food->addFoodPortionWithPortionDescription(QStringLiteral("bowl"), 250, 1);
            foods.append({food, portion});
        }
        for (int index = 0; index < consumedFoodCount; ++index) {
            auto* consumedFood = static_cast<OVConsumedFood*>(context->insertObject(OVConsumedFood::entityName));
            // Goes round the foods in turn, so consumed foods 0, 50 and 100 share the first food
            // and its portion.
            const auto& [food, portion] = foods.at(index % foodCount);
            consumedFood->setFood(food);
            consumedFood->setSelectedFoodPortion(portion);
            consumedFood->setConsumedAmount(1.5f);
            consumedFood->setMeal(meal);
            // Integer division moves on a month every 180 entries and the remainder keeps the day
            // within 1 to 28, so every date exists. Index 0 gives 2024-01-01; index 1999 gives
            // month 1 + 11 and day 1 + 11, so 2024-12-12.
            consumedFood->setConsumedOnDay(QStringLiteral("2024-%1-%2")
                                               .arg(1 + index / 180, 2, 10, QLatin1Char('0'))
                                               .arg(1 + index % 28, 2, 10, QLatin1Char('0')));
            consumedFood->setSequenceNumber(index);
            m_consumedFoods.append(consumedFood);
        }
        context->save();
    }
    // Withdraws the shared pointer while the stack still exists, since members are destroyed only
    // after this body.
    ~JournalStack() { OVStoreStack::setShared(nullptr); }

    const QList<OVConsumedFood*>& consumedFoods() const { return m_consumedFoods; }
    const QList<OVNutrientDescription*>& nutrients() const { return m_nutrients; }

private:
    // Has to stay ahead of the stack: its path is needed to build the stack, and the folder must
    // be removed last.
    QTemporaryDir m_root;
    OVStoreStack m_stack;
    QList<OVNutrientDescription*> m_nutrients;
    // Plain pointers to records of the stack's context, usable only as long as this object lives.
    QList<OVConsumedFood*> m_consumedFoods;
};

// A static local, so repeated calls of the benchmark functions reuse the filled journal instead of
// building it again.
JournalStack& journal()
{
    static JournalStack stack;
    return stack;
}

void BM_CommaSeparatedJournal(benchmark::State& state)
{
    const JournalStack& stack = journal();
    for (auto _ : state) {
        const QString text = OVConsumedFood::textualRepresentationForConsumedFoods(
            stack.consumedFoods(), OVConsumedFood::CellFormat::Comma, stack.nutrients());
        // Each food's name holds no line break, so the lines are the header and one per consumed food.
        if (text.count(QLatin1Char('\n')) != consumedFoodCount + 1) {
            // 2001 line breaks are expected, which means that the last line ends with one too.
            state.SkipWithError("the text does not hold a line per consumed food under its header");
            break;
        }
        benchmark::DoNotOptimize(text.size());
    }
}

// Adds up the lengths of the strings instead of joining them, so each value is still read and
// formatted but no text is put together.
void BM_ReadAndFormatTheSameValues(benchmark::State& state)
{
    const JournalStack& stack = journal();
    const QLocale locale;
    for (auto _ : state) {
        qsizetype characters = 0;
        for (const OVConsumedFood* consumedFood : stack.consumedFoods()) {
            characters += consumedFood->consumedOnDay().size() + consumedFood->meal()->name().size() +
                          consumedFood->mainDescription().size() +
                          consumedFood->selectedFoodPortion()->portionDescription().size() +
                          locale.toString(consumedFood->consumedAmount(), 'f', 3).size();
            // Runs for each nutrient of each consumed food, so it grows with both lists, as the
            // export's cells do.
            for (const OVNutrientDescription* nutrient : stack.nutrients())
                characters +=
                    locale.toString(consumedFood->consumedNutrient(nutrient->nutrientValuesKey()), 'f', 3).size();
        }
        // The dates alone give 10 characters each, 20,000 in all, so zero means that the journal
        // was empty or unread.
        if (characters == 0) {
            state.SkipWithError("no value was read");
            break;
        }
        benchmark::DoNotOptimize(characters);
    }
}

} // namespace

// Neither benchmark takes arguments, so the pair gives a single ratio line.
BENCHMARK(BM_CommaSeparatedJournal)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ReadAndFormatTheSameValues)->Unit(benchmark::kMillisecond);

const BenchmarkProgram program({.ratios = {{"BM_CommaSeparatedJournal", "BM_ReadAndFormatTheSameValues"}},
                                .logFilterRules = QStringLiteral("orvella.*.info=false")});
