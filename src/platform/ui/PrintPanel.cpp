/*
 * Shows the print dialog without blocking: open returns at once, and the completion gets the
 * answer when the dialog finishes.
 */
#include "platform/ui/PrintPanel.h"

#include <QPrintDialog>

void PrintPanel::open(QPrinter& printer, QWidget* window, Completion completion)
{
    // The dialog keeps a pointer to the printer, which must outlive it.
    auto* dialog = new QPrintDialog(&printer, window);
    dialog->setAttribute(Qt::WA_DeleteOnClose);
    dialog->setOptions(QAbstractPrintDialog::PrintToFile | QAbstractPrintDialog::PrintPageRange |
                       QAbstractPrintDialog::PrintShowPageSize | QAbstractPrintDialog::PrintCollateCopies);
    QObject::connect(dialog, &QDialog::finished, dialog,
                     [completion = std::move(completion)](int result) { completion(result == QDialog::Accepted); });
    dialog->open();
}
