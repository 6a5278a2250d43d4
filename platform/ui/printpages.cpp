#include "platform/ui/printpages.h"

#include <QPageRanges>
#include <QPaintEngine>
#include <QPrinter>

#include <algorithm>

std::vector<int> ChosenPages(const QPageRanges& ranges, int pages)
{
    std::vector<int> chosen;
    for (int page = 1; page <= pages; ++page)
        if (ranges.isEmpty() || ranges.contains(page))
            chosen.push_back(page);
    return chosen;
}

std::vector<int> PrintedSequence(const std::vector<int>& chosen, int copies, bool collate, bool lastFirst)
{
    std::vector<int> order = chosen;
    if (lastFirst)
        std::reverse(order.begin(), order.end());
    copies = std::max(1, copies);
    std::vector<int> sequence;
    sequence.reserve(order.size() * std::size_t(copies));
    if (collate) {
        for (int copy = 0; copy < copies; ++copy)
            sequence.insert(sequence.end(), order.begin(), order.end());
    } else {
        for (const int page : order)
            sequence.insert(sequence.end(), std::size_t(copies), page);
    }
    return sequence;
}

std::vector<int> PagesToPrint(QPrinter& printer, int pages)
{
    if (IsPreviewPrinter(printer))
        return ChosenPages({}, pages);
    const std::vector<int> chosen = ChosenPages(printer.pageRanges(), pages);
    // A printer that makes copies itself (a print queue) is also told the
    // page order by the dialog; a file gets what is drawn.
    if (printer.supportsMultipleCopies())
        return chosen;
    return PrintedSequence(chosen, printer.copyCount(), printer.collateCopies(),
        printer.pageOrder() == QPrinter::LastPageFirst);
}

int DrawPageSequence(QPrinter& printer, const std::vector<int>& toPrint, const PrintSteps& steps,
    const std::function<void(int page)>& drawPage)
{
    int printed = 0;
    for (const int page : toPrint) {
        if (steps.nextPage && !steps.nextPage(page, printed))
            break;
        if (printed > 0 && !printer.newPage())
            break;
        drawPage(page);
        ++printed;
    }
    return printed;
}

bool IsPreviewPrinter(QPrinter& printer)
{
    // A preview records its pages as pictures; a printer or a file has a
    // paint engine of its own kind.
    const QPaintEngine* engine = printer.paintEngine();
    return engine && engine->type() == QPaintEngine::Picture;
}
