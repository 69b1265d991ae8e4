#pragma once

#include "journal/OVDietXhtmlExporter.h"
#include "journal/OVDietXhtmlExporterController.h"
#include "platform/ui/PrintPanel.h"

#include <QDateTime>
#include <QObject>
#include <QPrinter>
#include <QString>

#include <functional>
#include <memory>

class OVDeduzovoChartView;
class QWidget;

// Prints the day report of the selected day: the exporter assembles the page from the day as it is at the
// command, the print panel opens as a sheet on the main window, and the page is printed with margins of 45
// points left and right and 30 points top and bottom, fitted to the paper's width, in a default font of 10
// points, under the job title "Diet - <user>, <date>". The printer keeps the print settings from one print to the
// next. A print command while a print is running is ignored.
class OVDietPrinter : public QObject
{
    Q_OBJECT

public:
    // Shows the panel for the printer on the window and tells whether to print.
    using PrintPanelRunner = std::function<void(QPrinter& printer, QWidget* window, PrintPanel::Completion done)>;

    static constexpr qreal horizontalMargin = 45;
    static constexpr qreal verticalMargin = 30;
    static constexpr qreal defaultFontSize = 10;

    struct Configuration
    {
        std::function<QDateTime()> selectedDate;
        std::function<QWidget*()> mainWindow;
        PrintPanelRunner printPanel = &PrintPanel::open;
    };

    explicit OVDietPrinter(Configuration configuration, QObject* parent = nullptr);
    ~OVDietPrinter() override;

    void print();

    // From print() until the print panel has closed and the job ran.
    bool printJobRunning() const { return m_printJobRunning; }
    // The title of the last job.
    QString printJobTitle() const { return m_printer.docName(); }

private:
    void runPrintOperation(const QString& xhtml);
    void printOperationDidRun(bool success);
    QImage renderChart(const OVConsumedEnergyTotals& totals, float energyGoal);

    Configuration m_configuration;
    std::unique_ptr<OVDeduzovoChartView> m_chartView;
    OVDietXhtmlExporterController m_exporterDelegate;
    OVDietXhtmlExporter m_exporter;
    QPrinter m_printer;
    bool m_printJobRunning = false;
};
