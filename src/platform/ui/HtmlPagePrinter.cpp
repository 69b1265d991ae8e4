#include "platform/ui/HtmlPagePrinter.h"

#include <QAbstractTextDocumentLayout>
#include <QPageRanges>
#include <QPainter>
#include <QPrinter>
#include <QTextDocument>

#include <algorithm>

namespace {

// The pages to print, 0-based, each as often as its copies ask, in the printer's order.
QList<int> sheetsToPrint(const QPrinter& printer, int pageCount)
{
    QList<int> pages;
    const QPageRanges ranges = printer.pageRanges();
    for (int page = 0; page < pageCount; ++page) {
        if (ranges.isEmpty() || ranges.contains(page + 1))
            pages.append(page);
    }
    if (printer.pageOrder() == QPrinter::LastPageFirst)
        std::reverse(pages.begin(), pages.end());
    // A printer that makes the copies itself gets each page once.
    const int copies = printer.supportsMultipleCopies() ? 1 : std::max(1, printer.copyCount());
    QList<int> sheets;
    if (printer.collateCopies()) {
        for (int copy = 0; copy < copies; ++copy)
            sheets.append(pages);
    } else {
        for (const int page : std::as_const(pages))
            sheets.append(QList<int>(copies, page));
    }
    return sheets;
}

} // namespace

bool HtmlPagePrinter::print(const QString& html, QPrinter& printer, qreal defaultFontPointSize)
{
    QTextDocument document;
    // Laid out in the printer's own units: fonts and images get the printer's resolution.
    document.documentLayout()->setPaintDevice(&printer);
    QFont font = document.defaultFont();
    font.setPointSizeF(defaultFontPointSize);
    document.setDefaultFont(font);
    // The printer's margins are the page's margins.
    document.setDocumentMargin(0);
    document.setHtml(html);

    const QSizeF paper = printer.pageRect(QPrinter::DevicePixel).size();
    document.setTextWidth(paper.width());
    const qreal layoutWidth = std::max(paper.width(), document.idealWidth());
    const qreal scale = paper.width() / layoutWidth;
    const QSizeF page(layoutWidth, paper.height() / scale);
    document.setPageSize(page);

    QPainter painter;
    if (!painter.begin(&printer))
        return false;
    painter.scale(scale, scale);
    const QList<int> sheets = sheetsToPrint(printer, document.pageCount());
    for (qsizetype sheet = 0; sheet < sheets.size(); ++sheet) {
        if (sheet > 0 && !printer.newPage())
            return false;
        // A line moved to the next page starts exactly at this page's bottom edge: it stays out of this page's
        // drawing, where clipping would hide it but leave its text in the file.
        const QRectF shown(QPointF(0, sheets[sheet] * page.height()), page - QSizeF(0, 1));
        painter.save();
        painter.translate(0, -shown.top());
        document.drawContents(&painter, shown);
        painter.restore();
    }
    return painter.end() && printer.printerState() != QPrinter::Error;
}
