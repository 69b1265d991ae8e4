#pragma once

#include <functional>

class QPrinter;
class QWidget;

// The print panel as a sheet on a window: the printers (and "Print to File (PDF)"), the copies, the page range,
// the paper size and the orientation. The completion learns whether the user chose to print; the printer then
// holds the choices.
class PrintPanel
{
public:
    using Completion = std::function<void(bool print)>;

    static void open(QPrinter& printer, QWidget* window, Completion completion);
};
