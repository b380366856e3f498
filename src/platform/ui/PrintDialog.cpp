/*
 * Asks the user for a printer through a replaceable handler. AskPrinter calls whichever handler
 * SetPrintDialogHandler last installed. By default that is Qt's print dialog, built by
 * MakeQtPrintDialog, which returns the configured printer, or nullptr when nothing will be
 * printed.
 */
#include "platform/ui/PrintDialog.h"

#include "platform/Messages.h"

#include <QPrintDialog>
#include <QPrinterInfo>

#include <utility>

namespace platform {
namespace {

std::unique_ptr<QPrinter> AskWithQt()
{
    auto printer = std::make_unique<QPrinter>(QPrinter::HighResolution);
    const std::unique_ptr<QPrintDialog> dialog = MakeQtPrintDialog(*printer, !QPrinterInfo::availablePrinters().isEmpty());
    if (dialog->exec() != QDialog::Accepted)
        return nullptr;
    // An accepted dialog can still name neither a printer nor an output file; the user is told,
    // and it counts as a cancel.
    if (printer->outputFileName().isEmpty() && printer->printerName().isEmpty()) {
        AfxMessageBox("Nothing was printed: no printer was chosen and no PDF file was named.");
        return nullptr;
    }
    return printer;
}

PrintDialogHandler& CurrentHandler()
{
    static PrintDialogHandler handler = AskWithQt;
    return handler;
}

} // namespace

std::unique_ptr<QPrintDialog> MakeQtPrintDialog(QPrinter& printer, bool printersInstalled)
{
    auto dialog = std::make_unique<QPrintDialog>(&printer);
    // All pages only. Printing to a file stays hidden beside real printers; without any it is
    // the one way to print at all.
    dialog->setOption(QAbstractPrintDialog::PrintSelection, false);
    dialog->setOption(QAbstractPrintDialog::PrintPageRange, false);
    dialog->setOption(QAbstractPrintDialog::PrintToFile, !printersInstalled);
    // With no printers installed, printing to a file is the only route, so its output is made a
    // PDF.
    if (!printersInstalled)
        printer.setOutputFormat(QPrinter::PdfFormat);
    return dialog;
}

PrintDialogHandler SetPrintDialogHandler(PrintDialogHandler handler)
{
    // Hands back the previous handler so the caller can restore it.
    return std::exchange(CurrentHandler(), std::move(handler));
}

std::unique_ptr<QPrinter> AskPrinter()
{
    return CurrentHandler()();
}

} // namespace platform
