#pragma once
// A tool of the spectrum family attached to a document the way the host
// attaches it, with a host frame that records the busy messages.
#include "listkit/widgets/coolbar.h"
#include "spectrum_fakes.h"
#include "toolattachment.h"

#include "interfaces/icontrolwindow.h"
#include "interfaces/itoolplugin.h"
#include "platform/comruntime.h"
#include "platform/winmessages.h"

#include <QTest>
#include <QToolBar>
#include <qcustomplot.h>

namespace spectrumfakes {

template <class Ctrl>
struct ToolHost : fakes::ToolAttachment<Ctrl> {
    void attach(const char* progId, Document& d, bool initialize = true)
    {
        this->attachTo(progId, ToolControlId, d.raw.get(), d.eng.get(), initialize);
    }
    // Command ids of the toolbar, 0 for a separator.
    QList<int> toolBarIds() const
    {
        QList<int> ids;
        for (QAction* a : ToolBarCommands(this->toolBar))
            ids << (a->isSeparator() ? 0 : a->data().toInt());
        return ids;
    }
};

// The texts of a chart's text items.
inline QStringList ChartLabels(QCustomPlot* plot)
{
    QStringList out;
    for (int i = 0; i < plot->itemCount(); ++i)
        if (auto* text = qobject_cast<QCPItemText*>(plot->item(i)))
            out << text->text();
    return out;
}

} // namespace spectrumfakes
