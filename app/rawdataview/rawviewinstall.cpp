/*
 * Builds the raw data view for a document window and installs that builder as the child frame's
 * view factory, so every new document window gets one.
 */
#include "childframe/childframe.h"
#include "help/helptopics.h"
#include "help/helpwindow.h"
#include "document/marlogdoc.h"
#include "rawdataview/marlogview.h"

#include <QMainWindow>

CMarlogView* MakeRawDataView(CChildFrame* frame, CFrameDocument* document)
{
    auto* doc = dynamic_cast<CMarlogDoc*>(document);
    // A document of any other type gets no view; the factory then returns null.
    if (!doc)
        return nullptr;
    auto* view = new CMarlogView(doc, frame ? frame->InnerFrame() : nullptr);
    SetHelpContext(view, HelpRawDataList);
    return view;
}

void InstallRawDataView()
{
    CChildFrame::SetViewFactory([](CChildFrame* frame, CFrameDocument* document) -> QWidget* {
        return MakeRawDataView(frame, document);
    });
}
