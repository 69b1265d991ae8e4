/*
 * Prints HTML to PDF files in a temporary folder and reads them back to check text, positions and
 * page count. The fixture sets up an A4 printer with known margins and a first output file; a test
 * prints, then opens the path kept in m_path. Tests that need another target call printTo again
 * before printing.
 */
#include "platform/ui/HtmlPagePrinter.h"
#include "support/PdfReader.h"

#include <gtest/gtest.h>

#include <QPageRanges>
#include <QPrinter>
#include <QRegularExpression>
#include <QTemporaryDir>

namespace {

// Points, as passed to the printer. The two values differ, so swapping the horizontal and vertical
// margins would fail the position checks.
constexpr qreal horizontalMargin = 45;
constexpr qreal verticalMargin = 30;

// "line 1" to "line <count>", a paragraph each.
QString numberedLines(int count)
{
    QString html;
    for (int line = 1; line <= count; ++line)
        html += QStringLiteral("<p>line %1</p>").arg(line);
    return html;
}

class HtmlPagePrinterTest : public testing::Test
{
protected:
    void SetUp() override
    {
        // A failed assertion here keeps the test body from running, so nothing is printed without
        // a folder.
        ASSERT_TRUE(m_folder.isValid());
        m_printer.setOutputFormat(QPrinter::PdfFormat);
        m_printer.setPageSize(QPageSize(QPageSize::A4));
        m_printer.setPageMargins(QMarginsF(horizontalMargin, verticalMargin, horizontalMargin, verticalMargin),
                                 QPageLayout::Point);
        printTo("page.pdf");
    }

    // Only chooses the target; nothing is written until HtmlPagePrinter::print runs. m_path
    // follows the printer's file name so that the reader opens the file just printed.
    QString printTo(const QString& fileName)
    {
        m_path = m_folder.filePath(fileName);
        m_printer.setOutputFileName(m_path);
        return m_path;
    }

    // Every word lies within the margins of its page.
    void expectWordsWithinMargins(const PdfReader& pdf) const
    {
        // The page less a margin on both sides: A4 is about 595 by 842 points, which leaves about
        // 505 by 782. The check below allows half a point of rounding on each edge.
        const QSizeF page = pdf.pageSize();
        const QRectF paintable(horizontalMargin, verticalMargin, page.width() - 2 * horizontalMargin,
                               page.height() - 2 * verticalMargin);
        for (const PdfReader::Word& word : pdf.words())
            EXPECT_TRUE(paintable.adjusted(-0.5, -0.5, 0.5, 0.5).contains(word.box))
                << word.text.toStdString() << " on page " << word.page;
    }

    QTemporaryDir m_folder;
    QPrinter m_printer{QPrinter::HighResolution};
    QString m_path;
};

TEST_F(HtmlPagePrinterTest, PrintsEveryLineOnceInsideTheMargins)
{
    ASSERT_TRUE(HtmlPagePrinter::print(numberedLines(120), m_printer, 10));

    const PdfReader pdf(m_path);
    EXPECT_GT(pdf.pageCount(), 1);
    expectWordsWithinMargins(pdf);
    const QString text = pdf.text();
    for (int line = 1; line <= 120; ++line)
        EXPECT_EQ(text.count(QRegularExpression(QStringLiteral("\\bline %1\\b").arg(line))), 1) << line;
}

TEST_F(HtmlPagePrinterTest, WritesTheDefaultFontSize)
{
    ASSERT_TRUE(HtmlPagePrinter::print("<p>Hello</p>", m_printer, 10));

    const QList<PdfReader::Word> words = PdfReader(m_path).words();
    // Stops here on a wrong count, since the checks below read words[0].
    ASSERT_EQ(words.size(), 1);
    // A line of a 10-point font is a little higher than 10 points.
    EXPECT_NEAR(words[0].box.height(), 11.5, 1.5);
    EXPECT_NEAR(words[0].box.left(), horizontalMargin, 0.5);
    EXPECT_NEAR(words[0].box.top(), verticalMargin, 0.5);
}

TEST_F(HtmlPagePrinterTest, ScalesAPageWiderThanThePaperToItsWidth)
{
    QString words;
    // With white-space: pre the 80 words cannot wrap, so they form one line wider than the paper,
    // which has to be scaled down rather than cut or broken.
    for (int word = 1; word <= 80; ++word)
        words += QStringLiteral("word%1 ").arg(word);
    ASSERT_TRUE(HtmlPagePrinter::print("<p style=\"white-space: pre\">" + words.trimmed() + "</p>", m_printer, 10));

    const PdfReader pdf(m_path);
    EXPECT_EQ(pdf.pageCount(), 1);
    expectWordsWithinMargins(pdf);
    const QList<PdfReader::Word> printed = pdf.words();
    ASSERT_EQ(printed.size(), 80);
    EXPECT_EQ(printed.last().text, "word80");
    // One line, as wide as the paper allows.
    EXPECT_NEAR(printed.last().box.right(), pdf.pageSize().width() - horizontalMargin, 1);
    // An equal top for the first and last word shows that they still share one line.
    EXPECT_NEAR(printed.last().box.top(), printed.first().box.top(), 0.5);
}

TEST_F(HtmlPagePrinterTest, PrintsThePagesAndCopiesChosen)
{
    const QString html = numberedLines(150);
    ASSERT_TRUE(HtmlPagePrinter::print(html, m_printer, 10));
    const PdfReader all(m_path);
    // Three pages or more make page 2 a middle page, so the choice leaves out pages on both sides
    // of it.
    ASSERT_GE(all.pageCount(), 3);

    // A second file keeps the full print from being overwritten while its pages serve for
    // comparison.
    printTo("second-page.pdf");
    QPageRanges secondPage;
    secondPage.addPage(2);
    m_printer.setPageRanges(secondPage);
    m_printer.setCopyCount(2);
    m_printer.setCollateCopies(true);
    ASSERT_TRUE(HtmlPagePrinter::print(html, m_printer, 10));

    // One chosen page in two copies makes two pages, both with the text of the full print's page
    // 2.
    const PdfReader chosen(m_path);
    EXPECT_EQ(chosen.pageCount(), 2);
    EXPECT_EQ(chosen.text(1), all.text(2));
    EXPECT_EQ(chosen.text(2), all.text(2));
}

TEST_F(HtmlPagePrinterTest, FailsWhenThePrinterCannotStart)
{
    // The subfolder is never created, so the printer cannot open its output file, and print has to
    // report that as false.
    printTo("missing-folder/page.pdf");

    EXPECT_FALSE(HtmlPagePrinter::print("<p>Hello</p>", m_printer, 10));
}

} // namespace
