#pragma once

#include <QString>

class QPrinter;

// Prints an HTML page the way a browser prints one: laid out by QTextDocument on the printer's paintable area
// (inside its margins) in the given default font size, scaled down as a whole when the page is wider than the
// paper so that it fits the width, over as many sheets as it takes, with its backgrounds and without page numbers.
// The page range, the page order and the copies chosen in the print panel are honoured.
class HtmlPagePrinter
{
public:
    // False when the printer could not be started or a page could not be begun or finished.
    static bool print(const QString& html, QPrinter& printer, qreal defaultFontPointSize);
};
