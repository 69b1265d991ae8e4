#include "AppFixture.h"

#include "journal/ui/OVWeightController.h"
#include "journal/ui/OVWeightSheet.h"
#include "model/OVBodyData.h"
#include "platform/drawing/BottomLeftGeometry.h"
#include "platform/store/UndoManager.h"
#include "reports/OVLineChartContentProvider.h"
#include "reports/ui/OVConsumedDeduzovoLineChartView.h"
#include "reports/ui/OVWeightChartTitleView.h"
#include "reports/ui/OVWeightLineChartView.h"
#include "reports/ui/OVWeightReportController.h"
#include "support/QtPrinters.h"

#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QMainWindow>
#include <QMouseEvent>

namespace {

// The application on Tuesday 5 March 2024 with the weight report shown.
class WeightReportTest : public AppFixture
{
protected:
    void SetUp() override
    {
        AppFixture::SetUp();
        launch();
        m_controller->setSelectedDate(QDateTime(QDate(2024, 3, 5), QTime(12, 0)));
        QCoreApplication::processEvents();
        m_controller->windowWillReturnUndoManager()->removeAllActions();
        m_controller->mainWindow()->resize(1000, 800);
        m_controller->mainWindow()->show();
        m_controller->setSelectedModeIndex(2);
    }

    OVWeightReportController& report() const { return *m_controller->weightReportController(); }

    static void doubleClick(QWidget& view, const QPointF& bottomLeft)
    {
        const QPointF point = BottomLeftGeometry::toQt(bottomLeft, view.height());
        QMouseEvent event(QEvent::MouseButtonDblClick, point, view.mapToGlobal(point), Qt::LeftButton, Qt::LeftButton,
                          Qt::NoModifier);
        QCoreApplication::sendEvent(&view, &event);
    }
};

TEST_F(WeightReportTest, TheReportIsActiveOnlyInItsModeAndItsPeriodChoiceSetsTheTitle)
{
    const OVWeightChartTitleView& title = *report().views().titleView;
    EXPECT_TRUE(report().active());
    EXPECT_EQ(title.title(), "Week");
    EXPECT_EQ(report().views().deduzovoView->xScaleMappers().size(), 7);

    m_controller->setSelectedWeightModeReportIndex(2);
    EXPECT_EQ(title.title(), "Year");
    EXPECT_EQ(title.subtitle(), "2024");
    EXPECT_EQ(report().selectedMode(), 2);
    EXPECT_EQ(report().views().deduzovoView->xScaleMappers().size(), 12);

    m_controller->setSelectedModeIndex(0);
    EXPECT_FALSE(report().active());
}

TEST_F(WeightReportTest, TheWeightChartShowsASavedWeightAndLosesItOnUndo)
{
    const OVLineChartContentProvider& weights = *report().views().weightView->contentProvider();
    ASSERT_TRUE(weights.chartDates().isEmpty());
    m_controller->weightController()->showWeightSheetForDate(m_controller->selectedDate());
    m_controller->weightController()->addWeight();
    QCoreApplication::processEvents();
    ASSERT_EQ(weights.chartDates().size(), 1);
    EXPECT_EQ(weights.chartDates().first().date(), QDate(2024, 3, 5));

    m_controller->windowWillReturnUndoManager()->undo();
    EXPECT_TRUE(weights.chartDates().isEmpty());
}

TEST_F(WeightReportTest, ADoubleClickOnAnEnergyValueOpensItsDayInTheJournal)
{
    OVConsumedDeduzovoLineChartView& energy = *report().views().deduzovoView;
    energy.grab();
    const QList<QPainterPath> callouts = energy.clickablePaths();
    ASSERT_EQ(callouts.size(), 7) << "a callout per day of the week";
    const QList<QDateTime> dates = energy.contentProvider()->chartDates();
    doubleClick(energy, callouts[2].boundingRect().center());
    EXPECT_EQ(m_controller->selectedModeIndex(), 0);
    EXPECT_EQ(m_controller->selectedDate().date(), dates[2].date());
}

} // namespace
