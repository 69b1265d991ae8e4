/*
 * Turns the selected day into XHTML and sends it to a QPrinter, one job at a time. print() makes
 * the exporter reload, which gets the chart image through the delegate's callback into
 * renderChart(), and runPrintOperation() then hands the page to the print panel. The panel's
 * completion prints or declines and ends in printOperationDidRun(). m_printJobRunning spans this
 * whole path, so each way out has to clear it.
 */
#include "journal/ui/OVDietPrinter.h"

#include "model/OVDateUtil.h"
#include "model/OVUser.h"
#include "model/OVUserManager.h"
#include "platform/drawing/NamedColors.h"
#include "platform/foundation/Error.h"
#include "platform/foundation/Format.h"
#include "platform/foundation/Log.h"
#include "platform/foundation/Presenter.h"
#include "platform/foundation/StringTable.h"
#include "platform/ui/HtmlPagePrinter.h"
#include "reports/OVConsumedEnergyTotals.h"
#include "reports/ui/OVDeduzovoChartView.h"

#include <QWidget>

namespace {

// The energy bar of the report, in points, and the resolution of its image: 300 dots per inch.
constexpr int chartWidth = 800;
constexpr int chartHeight = 85;
// About 4.17 pixels per point: a width of 800 points comes to some 3333 pixels, a height of 85 to
// some 354.
constexpr qreal chartImageScale = 300.0 / 72;

QString localized(const char* key)
{
    return StringTable::localizedString(QString::fromLatin1(key));
}

void presentFailure(const char* descriptionKey, const char* suggestionKey, QWidget* window)
{
    Presenter::shared().presentError(Error(QStringLiteral("Orvella"), 0, localized(descriptionKey),
                                           {{QStringLiteral("recoverySuggestion"), localized(suggestionKey)}}),
                                     window);
}

} // namespace

// The delegate gets its date function from m_configuration, not from the parameter, which has been
// moved from by then. Its callback draws with m_chartView, which the header declares before the
// delegate and the exporter, so the view is built before them and destroyed after them.
OVDietPrinter::OVDietPrinter(Configuration configuration, QObject* parent)
    : QObject(parent)
    , m_configuration(std::move(configuration))
    , m_chartView(std::make_unique<OVDeduzovoChartView>())
    , m_exporterDelegate(
          m_configuration.selectedDate,
          [this](const OVConsumedEnergyTotals& totals, float energyGoal) { return renderChart(totals, energyGoal); })
    , m_printer(QPrinter::HighResolution)
{
    m_chartView->resize(chartWidth, chartHeight);
    m_chartView->setTitleColor(NamedColors::white(0));
    m_exporter.setDataSource(&m_exporterDelegate);
}

// Defined here because the header only forward-declares the chart view, and unique_ptr needs the
// complete type to delete it.
OVDietPrinter::~OVDietPrinter() = default;

void OVDietPrinter::print()
{
    if (m_printJobRunning) {
        Log::info(lcJournal, QStringLiteral("A day report is being printed: the print command is ignored."));
        return;
    }
    // Set before the reload, so that a second command is turned away from here on; a failed reload
    // clears it at once, otherwise printOperationDidRun() does.
    m_printJobRunning = true;
    if (!m_exporter.reloadData()) {
        m_printJobRunning = false;
        presentFailure("OV_Print_ReportFailed", "OV_Print_ReportFailedSuggestion", m_configuration.mainWindow());
        return;
    }
    runPrintOperation(m_exporter.xhtml());
}

void OVDietPrinter::runPrintOperation(const QString& xhtml)
{
    m_printer.setPageMargins(QMarginsF(horizontalMargin, verticalMargin, horizontalMargin, verticalMargin),
                             QPageLayout::Point);
    const OVUser* user = OVUserManager::sharedUserManager().currentUser();
    // Without a current user the name is empty, but the job still gets a title with the date.
    m_printer.setDocName(
        Format::string(localized("Diet - %@, %@"), {user ? user->completeName() : QString(),
                                                    OVDateUtil::getLongDate(m_configuration.selectedDate())}));
    // The completion holds its own copy of the page, because the caller's string may be gone by
    // the time the panel is answered.
    m_configuration.printPanel(m_printer, m_configuration.mainWindow(), [this, xhtml](bool print) {
        // A declined panel stops at the first operand and nothing is printed. Success is false
        // both then and when printing fails, so the failure message also looks at the answer.
        const bool success = print && HtmlPagePrinter::print(xhtml, m_printer, defaultFontSize);
        if (print && !success)
            presentFailure("OV_Print_Failed", "OV_Print_FailedSuggestion", m_configuration.mainWindow());
        printOperationDidRun(success);
    });
}

void OVDietPrinter::printOperationDidRun(bool success)
{
    Log::info(lcJournal, success ? QStringLiteral("Print operation did run successfully.")
                                 : QStringLiteral("Print operation did run without success."));
    // Also reached when the panel was declined, so that the next command is accepted.
    m_printJobRunning = false;
}

QImage OVDietPrinter::renderChart(const OVConsumedEnergyTotals& totals, float energyGoal)
{
    // The same view serves each report, so both totals and goal are set before drawing; leaving
    // one out would show the previous report's value.
    m_chartView->setTotals(totals);
    m_chartView->setDeduzovoGoal(energyGoal);
    return m_chartView->renderedToImageScaledBy(chartImageScale);
}
