#include "platform/ui/applicationprinter.h"

#include <QPrinter>

namespace marlog::ui {

QPrinter& ApplicationPrinter()
{
    static QPrinter printer(QPrinter::HighResolution);
    return printer;
}

} // namespace marlog::ui
