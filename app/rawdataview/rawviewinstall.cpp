#include "childframe/childframe.h"
#include "document/marlogdoc.h"
#include "rawdataview/marlogview.h"

#include <QMainWindow>

void InstallRawDataView()
{
    CChildFrame::SetViewFactory([](CChildFrame* frame, CFrameDocument* document) -> QWidget* {
        auto* doc = dynamic_cast<CMarlogDoc*>(document);
        if (!doc)
            return nullptr;
        return new CMarlogView(doc, frame ? frame->InnerFrame() : nullptr);
    });
}
