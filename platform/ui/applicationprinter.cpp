/*
 * Keeps one high-resolution printer for the whole run, made on first use, and checks that a print
 * has a destination: an output file for PDF, else a valid named printer.
 */
#include "platform/ui/applicationprinter.h"

#include <QPrinter>

namespace marlog::ui {

QPrinter& ApplicationPrinter()
{
    static QPrinter printer(QPrinter::HighResolution);
    return printer;
}

bool CanPrintOn(const QPrinter& printer)
{
    return printer.outputFormat() == QPrinter::PdfFormat ? !printer.outputFileName().isEmpty()
                                                         : printer.isValid() && !printer.printerName().isEmpty();
}

} // namespace marlog::ui
