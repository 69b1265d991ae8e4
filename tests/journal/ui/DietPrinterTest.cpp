/*
 * Tests the printing of a day's diet report, from the print command through the panel to a PDF
 * that is read back. The fixture hands OVDietPrinter callbacks for the date, the main window and
 * the panel, and the panel callback forwards to a fake that holds the completion until the test
 * answers it. So print() returns while its job still runs, and a test can look at that state
 * before printTo or cancel ends it. Outcomes are judged by printJobRunning(), the captured log
 * lines and the errors the scripted presenter collected. One test swaps in the real dialog.
 */
#include "journal/DayReportFixture.h"
#include "journal/ui/OVDietPrinter.h"
#include "model/OVUser.h"
#include "support/LogCapture.h"
#include "support/PdfReader.h"
#include "support/PresenterScope.h"
#include "support/ScriptedPresenter.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QFileInfo>
#include <QLocale>
#include <QPrintDialog>
#include <QTemporaryDir>
#include <QWidget>

namespace {

const QString successLine = QStringLiteral("Print operation did run successfully.");
const QString failureLine = QStringLiteral("Print operation did run without success.");

// A print panel that the test closes: it notes each opening, and print or cancel answers the last one.
class FakePrintPanel
{
public:
    // Keeps the completion instead of calling it, so print() returns with the job still running.
    // The printer is held by pointer and not owned: it has to stay alive until the panel is
    // answered.
    void open(QPrinter& printer, QWidget* window, PrintPanel::Completion done)
    {
        m_printer = &printer;
        windows.append(window);
        m_done = std::move(done);
    }

    // Chooses "Print to File (PDF)" with the file and closes the panel.
    void printTo(const QString& path)
    {
        ASSERT_TRUE(m_done);
        m_printer->setOutputFormat(QPrinter::PdfFormat);
        m_printer->setOutputFileName(path);
        // The output file is set before this call, because the completion leads to the writing.
        // The exchange empties m_done first, so answering the same panel twice fails at the
        // assertion, and a panel opened from within the completion would not be wiped.
        std::exchange(m_done, {})(true);
    }

    void cancel()
    {
        ASSERT_TRUE(m_done);
        std::exchange(m_done, {})(false);
    }

    // Never cleared, so its size is the number of openings in the whole test.
    QList<QWidget*> windows;

private:
    QPrinter* m_printer = nullptr;
    PrintPanel::Completion m_done;
};

class DietPrinterTest : public DayReportFixture
{
protected:
    void SetUp() override
    {
        DayReportFixture::SetUp();
        // A failure here skips the test body but not TearDown, which then meets a null m_printer;
        // resetting that does nothing.
        ASSERT_TRUE(m_output.isValid());
        // The expected texts are English, such as "March 5, 2024", so the default locale is fixed
        // here and not taken from the machine.
        QLocale::setDefault(QLocale(QStringLiteral("en_US")));
        m_printer = makePrinter([this](QPrinter& printer, QWidget* window, PrintPanel::Completion done) {
            m_panel.open(printer, window, std::move(done));
        });
    }

    void TearDown() override
    {
        // The printer goes first, while the window and the panel that its callbacks reach through
        // this still exist.
        m_printer.reset();
        // Cleared here and not in the test that sets it, so that a failed ASSERT there cannot
        // leave the variable behind for later tests.
        qunsetenv("ORVELLA_RESOURCES");
        QLocale::setDefault(m_previousLocale);
        DayReportFixture::TearDown();
    }

    std::unique_ptr<OVDietPrinter> makePrinter(OVDietPrinter::PrintPanelRunner panel)
    {
        return std::make_unique<OVDietPrinter>(
            OVDietPrinter::Configuration{.selectedDate = [this] { return selectedDate(); },
                                         .mainWindow = [this] { return &m_window; },
                                         .printPanel = std::move(panel)});
    }

    // Prints the selected day into that file of the output folder, and reads it.
    PdfReader printTo(const QString& fileName)
    {
        // The fake panel only notes the opening, so the file can still be chosen afterwards. It is
        // read as soon as the panel is answered, which requires the writing to be finished by
        // then.
        m_printer->print();
        const QString path = m_output.filePath(fileName);
        m_panel.printTo(path);
        return PdfReader(path);
    }

    // A default-constructed QLocale takes the default in force at that moment. Members are built
    // before SetUp runs, so this is the locale to bring back.
    QLocale m_previousLocale;
    QTemporaryDir m_output;
    ScriptedPresenter m_presenter;
    // Declared after m_presenter and so destroyed before it.
    PresenterScope m_presenterScope{m_presenter};
    QWidget m_window;
    FakePrintPanel m_panel;
    std::unique_ptr<OVDietPrinter> m_printer;
};

TEST_F(DietPrinterTest, PrintsTheSelectedDayUnderTheUsersNameAndTheDate)
{
    // 1.5 cups of 10 grams are 15 grams; at 84 per 100 grams that makes 12.6, which the report
    // shows as 13 Kcal for the food and for the meal.
    consume(makeFood("Fish & Chips", {{"energy", 84}, {"protein", 20}}, "cup", 10), "Breakfast", 1.5, 1);
    LogCapture log;

    const PdfReader pdf = printTo("day.pdf");

    EXPECT_EQ(m_panel.windows, QList<QWidget*>{&m_window});
    EXPECT_FALSE(m_printer->printJobRunning());
    EXPECT_TRUE(log.lines().contains(successLine));
    EXPECT_EQ(pdf.title(), "Diet - New User, March 5, 2024");
    // Runs of spaces and line breaks become single spaces, so a name and its amount match however
    // far apart they are laid out.
    const QString text = pdf.text().simplified();
    for (const char* expected : {"March 5, 2024", "Daily energy goal: 2000 Kcal", "Breakfast 13 Kcal",
                                 "Fish & Chips 1.5 cup 13 Kcal", "Lunch 0 Kcal", "Sodium 0 mg"})
        EXPECT_TRUE(text.contains(QString::fromUtf8(expected))) << expected << " in " << text.toStdString();
    EXPECT_EQ(pdf.imageCount(), 1) << "the energy bar";
    const QSizeF page = pdf.pageSize();
    // The margin is taken off both sides of the page. The check below lets a word's box stick out
    // by half a unit for rounding.
    const QRectF paintable(OVDietPrinter::horizontalMargin, OVDietPrinter::verticalMargin,
                           page.width() - 2 * OVDietPrinter::horizontalMargin,
                           page.height() - 2 * OVDietPrinter::verticalMargin);
    for (const PdfReader::Word& word : pdf.words())
        EXPECT_TRUE(paintable.adjusted(-0.5, -0.5, 0.5, 0.5).contains(word.box)) << word.text.toStdString();
}

TEST_F(DietPrinterTest, AnEmptyDayPrintsItsEmptyMeals)
{
    const PdfReader pdf = printTo("empty.pdf");

    const QString text = pdf.text().simplified();
    for (const char* meal : {"Breakfast 0 Kcal", "Lunch 0 Kcal", "Snacks 0 Kcal", "Dinner 0 Kcal", "Energy 0 kcal"})
        EXPECT_TRUE(text.contains(QString::fromUtf8(meal))) << meal << " in " << text.toStdString();
}

TEST_F(DietPrinterTest, EachPrintShowsTheDaySelectedAtItsCommand)
{
    consume(makeFood("Apple", {{"energy", 50}}, "piece", 100), "Lunch", 1, 1);
    const QString first = printTo("first.pdf").text();
    // The same printer is kept, so the second report can only be right if the date is asked for
    // again at each print().
    m_day = m_day.addDays(1);
    const QString second = printTo("second.pdf").text();

    EXPECT_TRUE(first.contains("March 5, 2024"));
    EXPECT_TRUE(first.contains("Apple"));
    EXPECT_TRUE(second.contains("March 6, 2024"));
    EXPECT_FALSE(second.contains("Apple"));
    EXPECT_EQ(m_printer->printJobTitle(), "Diet - New User, March 6, 2024");
}

TEST_F(DietPrinterTest, APrintCommandWhileTheFirstRunsIsIgnored)
{
    m_printer->print();
    EXPECT_TRUE(m_printer->printJobRunning());
    // The first panel is still unanswered, so this command must open nothing. Three commands in
    // this test therefore give two openings.
    m_printer->print();
    EXPECT_EQ(m_panel.windows.size(), 1);

    m_panel.printTo(m_output.filePath("day.pdf"));
    EXPECT_FALSE(m_printer->printJobRunning());
    m_printer->print();
    EXPECT_EQ(m_panel.windows.size(), 2);
}

TEST_F(DietPrinterTest, ACancelledPrintEndsWithoutSuccessAndTheNextOneWorks)
{
    LogCapture log;
    m_printer->print();
    m_panel.cancel();

    EXPECT_FALSE(m_printer->printJobRunning());
    // Comparing the whole filtered list shows two things at once: the failure was logged exactly
    // once, and no success line came with it.
    EXPECT_EQ(log.lines().filter("Print operation"), QStringList{failureLine});
    EXPECT_TRUE(m_presenter.errors().isEmpty()) << "cancelling is no failure";
    EXPECT_EQ(printTo("day.pdf").pageCount(), 2);
}

TEST_F(DietPrinterTest, APrintThatCannotBeWrittenIsReported)
{
    LogCapture log;
    m_printer->print();
    // The folder is never created, so the file cannot be opened for writing. The log line is the
    // same as for a cancel, but here an error must also reach the user.
    m_panel.printTo(m_output.filePath("missing-folder/day.pdf"));

    EXPECT_FALSE(m_printer->printJobRunning());
    EXPECT_EQ(log.lines().filter("Print operation"), QStringList{failureLine});
    ASSERT_EQ(m_presenter.errors().size(), 1);
    EXPECT_EQ(m_presenter.errors()[0].localizedDescription(), "The day report could not be printed.");
}

TEST_F(DietPrinterTest, WithoutItsTemplatesNoPanelOpensAndTheUserIsTold)
{
    QTemporaryDir emptyResources;
    // Points the resources at an empty folder. The report then fails before the panel stage, with
    // a different message from that of a failed write.
    qputenv("ORVELLA_RESOURCES", emptyResources.path().toLocal8Bit());

    m_printer->print();

    EXPECT_TRUE(m_panel.windows.isEmpty());
    EXPECT_FALSE(m_printer->printJobRunning());
    ASSERT_EQ(m_presenter.errors().size(), 1);
    EXPECT_EQ(m_presenter.errors()[0].localizedDescription(), "The day report could not be made.");
}

TEST_F(DietPrinterTest, ThePrintPanelIsASheetOnTheMainWindow)
{
    // Replaces the fixture's printer with one that opens the real dialog, so m_panel plays no part
    // in this test.
    m_printer = makePrinter(&PrintPanel::open);
    LogCapture log;
    m_printer->print();

    // Found only if the dialog is a descendant of the main window, which a sheet needs as well as
    // window modality.
    QPrintDialog* panel = m_window.findChild<QPrintDialog*>();
    ASSERT_NE(panel, nullptr);
    EXPECT_EQ(panel->windowModality(), Qt::WindowModal);
    EXPECT_TRUE(panel->testOption(QAbstractPrintDialog::PrintPageRange));
    EXPECT_TRUE(panel->testOption(QAbstractPrintDialog::PrintToFile));
    EXPECT_TRUE(m_printer->printJobRunning());
    panel->reject();

    EXPECT_FALSE(m_printer->printJobRunning());
    EXPECT_EQ(log.lines().filter("Print operation"), QStringList{failureLine});
}

} // namespace
