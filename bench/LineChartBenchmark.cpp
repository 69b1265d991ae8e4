// Laying out and painting a year of daily points as a line chart, as the weight report's charts would with a
// point a day: an energy chart (the energy eaten with its shaded area and a callout at every point, the goal
// line) and a weight chart (the weight with its area and callouts, the goal line and the normal band), each into
// an image of the report's width at a device pixel ratio of 2. The floor paints the same points as one plain
// polyline into the same image.
#include "BenchmarkMain.h"
#include "GuiApplication.h"

#include "platform/drawing/NamedColors.h"
#include "reports/charts/OVLineChartRenderer.h"

#include <benchmark/benchmark.h>

#include <QImage>
#include <QPainter>

#include <cmath>
#include <memory>
#include <vector>

namespace {

constexpr int daysOfTheYear = 365;
constexpr qreal pixelRatio = 2;
const QSize chartSize(1000, 260);
const QRectF chartRect(2, 10, 996, 250);

// A day's energy between 1400 and 2600 kcal, and a weight between 71 and 75 kg, changing through the year.
std::vector<float> energyOfTheYear()
{
    std::vector<float> values;
    for (int day = 0; day < daysOfTheYear; ++day)
        values.push_back(2000 + 500 * float(std::sin(day / 5.0)) + 100 * float(std::cos(day / 2.0)));
    return values;
}

std::vector<float> weightOfTheYear()
{
    std::vector<float> values;
    for (int day = 0; day < daysOfTheYear; ++day)
        values.push_back(73 + 1.5f * float(std::sin(day / 40.0)) + 0.3f * float(std::cos(day / 3.0)));
    return values;
}

// The x ticks at the first day of each month, the y ticks from `low` to `high`.
std::shared_ptr<OVChartDataSet> yearDataSet(float low, float high, float step)
{
    static const int monthStarts[] = {1, 32, 60, 91, 121, 152, 182, 213, 244, 274, 305, 335};
    static const char* const monthNames[] = {"Jan", "Feb", "Mar", "Apr", "May", "Jun",
                                             "Jul", "Aug", "Sep", "Oct", "Nov", "Dec"};
    auto set = std::make_shared<OVChartDataSet>();
    QList<OVScaleMapper> xTicks;
    for (int month = 0; month < 12; ++month)
        xTicks.append(OVScaleMapper::scaleMapperWithValue(float(monthStarts[month]), QString(monthNames[month])));
    set->setXScaleValues(xTicks);
    QList<OVScaleMapper> yTicks;
    for (float value = low; value <= high; value += step)
        yTicks.append(OVScaleMapper::scaleMapperWithValue(value));
    set->setYScaleValues(yTicks);
    return set;
}

OVChartDataSeries goalLine(float goal)
{
    OVChartDataSeries goalSeries;
    goalSeries.setSeriesColor(Qt::red);
    goalSeries.setValueColor(Qt::red);
    goalSeries.setLineWidth(2);
    goalSeries.setShowOnlyEndValue(true);
    goalSeries.addPoint(OVChartPoint::pointWithX(1, goal));
    goalSeries.addPoint(OVChartPoint::pointWithX(daysOfTheYear, goal));
    return goalSeries;
}

OVChartDataSeries calloutSeries(const std::vector<float>& values, const QGradientStops& gradient)
{
    OVChartDataSeries series;
    series.setSeriesColor(NamedColors::gray());
    series.setDrawSeriesGradient(true);
    series.setGradient(gradient);
    series.setShowValuesHighlighting(true);
    series.setShowValuePointers(true);
    series.setValueColor(NamedColors::lightGray());
    for (int day = 0; day < daysOfTheYear; ++day)
        series.addPoint(OVChartPoint::pointWithX(float(day + 1), values[size_t(day)]));
    return series;
}

std::shared_ptr<OVChartDataSet> energyChart(const std::vector<float>& energy)
{
    auto set = yearDataSet(0, 3000, 500);
    set->addDataSeries(calloutSeries(energy, {{0, NamedColors::rgb(1, 0, 0, 0.43)},
                                              {0.2, NamedColors::rgb(0.984, 0.462, 0.301, 0.35)},
                                              {1, NamedColors::rgb(0.984, 0.776, 0.172, 0.2)}}));
    set->addDataSeries(goalLine(2000));
    return set;
}

std::shared_ptr<OVChartDataSet> weightChart(const std::vector<float>& weight)
{
    auto set = yearDataSet(60, 80, 10);
    set->addDataSeries(goalLine(68));
    OVChartDataSeries series = calloutSeries(weight, {{0, NamedColors::rgb(0.988, 0.615, 0.082, 0.8)},
                                                      {0.3, NamedColors::rgb(0.988, 0.615, 0.082, 0.2)},
                                                      {1, NamedColors::rgb(0.988, 0.615, 0.082, 0)}});
    series.setSeriesColor(NamedColors::white(0.75));
    set->addDataSeries(series);
    set->setShowNormalityBand(true);
    set->setMinNormalValue(62.4f);
    set->setMaxNormalValue(78.1f);
    return set;
}

class Canvas
{
public:
    Canvas()
        : m_image(chartSize * pixelRatio, QImage::Format_ARGB32_Premultiplied)
    {
        m_image.setDevicePixelRatio(pixelRatio);
    }

    QImage& image() { return m_image; }
    bool paintedInTheMiddle() const
    {
        return m_image.pixelColor(m_image.width() / 2, int(m_image.height() * 0.75)).alpha() > 0;
    }

private:
    QImage m_image;
};

using ChartMaker = std::shared_ptr<OVChartDataSet> (*)(const std::vector<float>&);

void paintYearChart(benchmark::State& state, ChartMaker makeChart, const std::vector<float>& values)
{
    Canvas canvas;
    // One callout per day, and the goal line's at its end.
    const qsizetype expectedCallouts = daysOfTheYear;
    for (auto _ : state) {
        canvas.image().fill(Qt::transparent);
        OVLineChartRenderer renderer;
        renderer.setShowVerticalLines(false);
        renderer.setShowXScaleValues(false);
        renderer.setDataSet(makeChart(values));
        QPainter painter(&canvas.image());
        renderer.drawChartInRect(painter, chartRect, chartSize.height());
        painter.end();
        if (renderer.clickablePaths().size() != expectedCallouts || !canvas.paintedInTheMiddle()) {
            state.SkipWithError("the chart does not show a callout a day");
            break;
        }
    }
}

void BM_YearOfEnergyChart(benchmark::State& state)
{
    paintYearChart(state, energyChart, energyOfTheYear());
}

void BM_YearOfWeightChart(benchmark::State& state)
{
    paintYearChart(state, weightChart, weightOfTheYear());
}

void BM_PolylineOfTheSamePoints(benchmark::State& state)
{
    Canvas canvas;
    const std::vector<float> energy = energyOfTheYear();
    for (auto _ : state) {
        canvas.image().fill(Qt::transparent);
        QPolygonF line;
        line.reserve(daysOfTheYear);
        for (int day = 0; day < daysOfTheYear; ++day)
            line.append(QPointF(chartRect.x() + 60 + day * 2.5, chartSize.height() - 30 - energy[size_t(day)] / 15));
        QPainter painter(&canvas.image());
        painter.setRenderHint(QPainter::Antialiasing);
        painter.setPen(QPen(NamedColors::gray(), 1));
        painter.drawPolyline(line);
        painter.end();
        const QPointF middle = line.at(daysOfTheYear / 2) * pixelRatio;
        if (canvas.image().pixelColor(int(middle.x()), int(middle.y())).alpha() == 0) {
            state.SkipWithError("the polyline was not painted");
            break;
        }
    }
}

} // namespace

BENCHMARK(BM_YearOfEnergyChart)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_YearOfWeightChart)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_PolylineOfTheSamePoints)->Unit(benchmark::kMillisecond);

const BenchmarkProgram program({.ratios = {{"BM_YearOfEnergyChart", "BM_PolylineOfTheSamePoints"},
                                           {"BM_YearOfWeightChart", "BM_PolylineOfTheSamePoints"}},
                                .makeApplication = offscreenGuiApplication});
