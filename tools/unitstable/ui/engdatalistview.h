#pragma once
// The view of the engineering-values list: one row per record with its
// index, its time tag and one column per channel, texts asked for when
// painted. It recalculates values that lag the records when it fills,
// paints, prints or copies, and its rows and columns follow the store's
// counts; it accepts stations dropped from the station library, prints
// and copies to the clipboard.
#include "listkit/reportlist/reportlistview.h"
#include "tools/common/ui/toolcommands.h"

#include <QStringList>

#include <vector>

class QMenu;
class QPrinter;
class QTimer;
struct IKVBRawdata;
struct ITLVEngdata;

class CEngdataListView : public CReportListView, public CCommandTarget {
    Q_OBJECT
public:
    explicit CEngdataListView(QWidget* parent = nullptr);

    void SetData(IKVBRawdata* rawdata, ITLVEngdata* engdata);
    ITLVEngdata* Engdata() const { return m_engdata; }

    // Recalculates values that lag the records (RecalculateToolEngdata),
    // then deletes every row and, when the store has records, channels
    // and a station, lays out the columns anew and sets the row count.
    void FillEngdataList();
    // The list made to show the store as it stands: values that lag are
    // recalculated (quietly: no EngdataChanged); then, when the store has
    // another number of records than the list has rows, rows are added or
    // removed at the end (the user's place kept), and when it has another
    // number of channels, or no longer any values to list, the list fills
    // anew. Run at every paint, before a printout and before a copy. True
    // when values were recalculated or rows or columns changed; without
    // `repaint`, rows added or removed are left to the paint the caller
    // is in.
    bool FollowEngdata(bool repaint = true);
    // True when the store has values to recalculate, or counts other than
    // those the list shows. The list looks every LookAtStoreMs while shown.
    bool LagsStore() const;
    static constexpr int LookAtStoreMs = 500;

    // The month-first date form, read from "USDateFormat" at every fill.
    static bool UsDateFormat();

    // The explanation painted while there are no values to list.
    static QString ExplanationText();
    // True when the view paints the explanation instead of the list.
    bool ShowsExplanation() const;

    // Copies all or the selected records after the set-up dialog.
    void CopyEngdataToClipboard();
    // Prints the list as it shows (ListPrintout): every channel of every
    // row, a list too wide for the page continuing in bands of channels
    // under their own titles. Prints the pages that the printer's page
    // ranges choose, in its copies and order (PagesToPrint: every page in
    // a preview), each numbered as in the whole printout, telling `steps`
    // as it goes; the number of pages printed: 0 when there is nothing to
    // print, the printer cannot be painted on or the ranges choose no page
    // (then no page is begun). A printout that `steps` stops ends after
    // the pages printed so far.
    int PrintList(QPrinter* printer, const PrintSteps& steps = {});
    int PageCount() const { return m_pageCount; }
    QStringList HeaderLines() const { return m_headerLines; }

    // A station hand-over text dropped on the view; true when the station
    // was applied.
    bool DropStationText(const QString& text);

    // The context menu (the caller owns it).
    QMenu* MakeContextMenu();

    bool OnCommand(int id) override;
    // The engineering list prints with its own header block.
    bool OnPrintCommand(int id) override { return OnCommand(id); }
    bool OnUpdateCommand(int id, bool* enabled) override;

signals:
    // A dropped station was applied; the control fires EngdataChanged.
    void StationDropped();

protected:
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void contextMenuEvent(QContextMenuEvent* event) override;
    void dragEnterEvent(QDragEnterEvent* event) override;
    void dragMoveEvent(QDragMoveEvent* event) override;
    void dropEvent(QDropEvent* event) override;
    void showEvent(QShowEvent* event) override;
    void hideEvent(QHideEvent* event) override;

private:
    // PrintList as a print job runs it.
    PrintoutFunction printout();
    // True when the values lagged (and were recalculated, or failed to be).
    bool RecalculateLaggingValues();
    // The fill proper, from the store as it stands.
    void FillFromStore();

    IKVBRawdata* m_rawdata = nullptr;
    ITLVEngdata* m_engdata = nullptr;
    QFont m_listFont;
    int m_nCharWidth = 0;
    int m_nRowHeight = 0;
    int m_pageCount = 0;
    QStringList m_headerLines;
    std::vector<bool> m_invalidFormula; // of the last fill
    int m_filledChannels = 0;           // the channels of the last fill; 0: empty
    bool m_recalculationFailed = false; // the last recalculation of lagging values
    QTimer* m_lookAtStore = nullptr;
    bool m_repaintAsked = false;        // by the last paint, for the rest of the list
};
