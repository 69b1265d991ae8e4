#include "reports/LineChartJournalFixture.h"
#include "reports/SeriesValues.h"

#include "reports/charts/OVChartDataSet.h"
#include "reports/ui/OVLineGraphicReportView.h"
#include "support/QtPrinters.h"

#include <gtest/gtest.h>

#include <QImage>

#include <functional>

namespace {

// Wednesday 12 June 2024, in the week from Monday 10 to Sunday 16 June.
class LineGraphicReportViewTest : public LineChartJournalFixture
{
protected:
    OVLineGraphicReportView m_view{[] { return at("2024-06-12 10:00"); }};
};

TEST_F(LineGraphicReportViewTest, ChoosingAPeriodOrAGoalReloadsBothChartsFromTheStore)
{
    EXPECT_EQ(m_view.consumedDeduzovoDataSet(), nullptr) << "nothing before the first reload";
    m_view.setSelectedModeIndex(1);
    ASSERT_NE(m_view.weightDataSet(), nullptr);
    EXPECT_EQ(m_view.title(), "4 Weeks");
    EXPECT_EQ(m_view.consumedDeduzovoDataSet()->xScaleValues().size(), 4);

    eat("2024-06-12", 1200);
    weigh("2024-06-12", 0, 70);
    save();
    m_view.setDeduzovoGoal(1800);

    EXPECT_EQ(m_view.deduzovoGoal(), 1800);
    EXPECT_EQ(m_view.selectedModeIndex(), 1);
    EXPECT_EQ(yValues(m_view.consumedDeduzovoDataSet()->dataSeries().at(1)), (QList<float>{0, 0, 0, 1200}));
    EXPECT_EQ(yValues(m_view.consumedDeduzovoDataSet()->dataSeries().at(0)), (QList<float>{2000, 2000}))
        << "the user's own goal";
    EXPECT_EQ(xValues(m_view.weightDataSet()->dataSeries().at(0)), (QList<float>{4}));
}

QImage rendered(QWidget& view, qreal ratio)
{
    QImage image(view.size() * ratio, QImage::Format_ARGB32_Premultiplied);
    image.setDevicePixelRatio(ratio);
    image.fill(Qt::transparent);
    view.render(&image);
    return image;
}

// The device pixels within a rectangle of logical Qt coordinates that pass the test.
int pixelsIn(const QImage& image, const QRect& area, const std::function<bool(const QColor&)>& test)
{
    const qreal ratio = image.devicePixelRatio();
    const QRect pixels(area.topLeft() * ratio, area.size() * ratio);
    int count = 0;
    for (int y = pixels.top(); y <= pixels.bottom(); ++y)
        for (int x = pixels.left(); x <= pixels.right(); ++x)
            count += test(image.pixelColor(x, y)) ? 1 : 0;
    return count;
}

bool white(const QColor& color)
{
    return color.red() >= 250 && color.green() >= 250 && color.blue() >= 250;
}

bool subtitleGrey(const QColor& color)
{
    return std::abs(color.red() - 128) < 12 && color.red() == color.green() && color.green() == color.blue();
}

bool orange(const QColor& color)
{
    return color.red() > 220 && color.green() > 100 && color.green() < 160 && color.blue() < 60;
}

bool yellow(const QColor& color)
{
    return color.red() > 220 && color.green() > 220 && color.blue() < 60;
}

bool red(const QColor& color)
{
    return color.red() > 220 && color.green() < 60 && color.blue() < 60;
}

TEST_F(LineGraphicReportViewTest, PaintsTitlesUnitsAndBothChartsCrisplyOnTheWholeView)
{
    weigh("2024-06-10", 0, 70);
    weigh("2024-06-13", 0, 68);
    save();
    m_view.resize(600, 500);
    rendered(m_view, 1);
    m_view.reloadData(0);
    ASSERT_EQ(m_view.title(), "Week");

    // In Qt's coordinates of the 600 x 500 view.
    const QRect title(40, 0, 300, 30);
    const QRect subtitle(40, 32, 300, 14);
    const QRect weightUnit(5, 20, 40, 35);
    const QRect percentage(570, 20, 30, 35);
    const QRect kcal(5, 462, 45, 35);
    const QRect weightChart(60, 71, 540, 254);
    const QRect deduzovoChart(60, 345, 540, 125);
    for (const qreal ratio : {1.0, 2.0}) {
        SCOPED_TRACE(ratio);
        const QImage image = rendered(m_view, ratio);
        EXPECT_GT(pixelsIn(image, title, white), 20);
        EXPECT_GT(pixelsIn(image, subtitle, subtitleGrey), 20);
        EXPECT_GT(pixelsIn(image, weightUnit, orange), 10) << "kg";
        EXPECT_GT(pixelsIn(image, percentage, yellow), 10);
        EXPECT_GT(pixelsIn(image, kcal, white), 10);
        EXPECT_GT(pixelsIn(image, weightChart, orange), 50) << "the weight line";
        EXPECT_GT(pixelsIn(image, deduzovoChart, red), 50) << "the energy goal line";
        // The dark line between the charts, 35 percent above the bottom.
        EXPECT_LT(image.pixelColor(QPoint(5, 327) * ratio).lightness() + 40,
                  image.pixelColor(QPoint(5, 318) * ratio).lightness());
    }

    // Text drawn at the device's pixels has sharper edges than text drawn at 1 and enlarged, which would have
    // exactly four times as many fully covered pixels.
    EXPECT_GT(pixelsIn(rendered(m_view, 2), title, white), 4 * pixelsIn(rendered(m_view, 1), title, white));

    const QRect belowTheDarkLine(0, 340, 600, 160);
    // Gradients may round a shade apart at another offset, and the dark line a row; a chart laid out on the
    // repainted part alone would stand elsewhere.
    const QImage part = m_view.grab(belowTheDarkLine).toImage();
    const QImage whole = m_view.grab().toImage().copy(belowTheDarkLine);
    ASSERT_EQ(part.size(), whole.size());
    int differing = 0;
    for (int y = 0; y < part.height(); ++y)
        for (int x = 0; x < part.width(); ++x)
            differing += std::abs(qGray(part.pixel(x, y)) - qGray(whole.pixel(x, y))) > 8 ? 1 : 0;
    EXPECT_EQ(differing, 0) << "a partial repaint lays the charts out on the whole view";
}

} // namespace
