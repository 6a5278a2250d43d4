#pragma once
// The report list in its control form, for dialogs and controls that keep
// their rows and texts in the list itself (SetItemText) rather than
// answering a text callback. Same data model and owner protocol as the view.
#include "listkit/reportlist/reportlistview.h"

class CReportListCtrl : public CReportListView {
    Q_OBJECT
public:
    using CReportListView::CReportListView;
};
