#pragma once
// CReportListView: the owner-drawn report list. One widget on a scroll area
// that paints only the rows on screen, all of one height, so that a list of
// a million rows scrolls and hit-tests in constant time. It never owns what
// it shows: cell texts come from the owner's text callback (or texts stored
// in the list), fonts and colours from the owner's answers to Format
// requests (CellDataRequest), sent either to a CellDataCallback or as a
// WM_REQUEST_CELL_DATA message to the notify target.
#include "listkit/reportlist/cellrequest.h"
#include "listkit/reportlist/core/columnflags.h"
#include "listkit/reportlist/core/rowselection.h"
#include "listkit/reportlist/core/rowstore.h"
#include "listkit/reportlist/reportrowpainter.h"
#include "platform/ui/printjob.h"

#include <QAbstractScrollArea>
#include <QMargins>
#include <QPointer>
#include <QPixmap>

#include <functional>
#include <memory>
#include <optional>
#include <vector>

class CReportCategorySet;
class CReportCellCombo;
class CReportCellEdit;
class CReportColumnSet;
class CReportHeader;
class CReportTipWnd;
class QMenu;
class ReportColumnModel;
class QPaintDevice;
class QPrinter;

// One print job's page data: the page being printed (from 1), the last
// page, and the area the list draws in (device pixels, margins taken off).
struct ReportPrintInfo {
    int page = 1;
    int maxPage = 1;
    QRect drawRect;
};

// Header menu commands.
inline constexpr int ID_REPORT_CUSTOMIZE_HEADER = 32797;
inline constexpr int ID_REPORT_SORT_ASCENDING = 32799;
inline constexpr int ID_REPORT_SORT_DESCENDING = 32801;
inline constexpr int ID_REPORT_HEADER_FORMAT = 32817;

// The framework's print commands.
namespace ReportPrintCmd {
inline constexpr int Print = 57607;
inline constexpr int PrintDirect = 57608;
inline constexpr int PrintPreview = 57609;
} // namespace ReportPrintCmd

// What differs between the list's two forms: the view form (a document's
// record list) and the control form (a list inside a dialog,
// CReportListCtrl). The numbers are the messages, editor id and header
// menu commands each form uses.
struct ReportListForm {
    int requestMessage;  // cell requests to the owner
    int setTextMessage;  // combo editor: show a chosen text
    int navigateMessage; // editor to list: go on in another cell
    int editorId;        // window id of the in-place editors
    int sortAscending;
    int sortDescending;
    int customizeHeader;
    int headerFormat;
    int toolbarId;         // images of the header menu
    const char* emptyText; // shown by a list without rows
    bool control;          // the control form's look and rules
    static const ReportListForm View;
};

class CReportListView : public QAbstractScrollArea, private ReportRowSource {
    Q_OBJECT
public:
    explicit CReportListView(QWidget* parent = nullptr);
    const ReportListForm& Form() const { return m_form; }
    ~CReportListView() override;

    // ---- style, look and owner ----
    ReportStyle GetReportStyle() const { return m_style; }
    // Clears `remove`, sets `add`; with nonzero positionFlags the list also
    // recomputes its rows and scroll range, otherwise it repaints.
    void ModifyReportStyle(ReportStyle remove, ReportStyle add, unsigned positionFlags = 0);
    void SetRowHeight(int height, bool categoryRows = false);
    int GetRowHeight() const { return m_rowHeight; }
    void SetMinRowWidth(int width);
    int GetMinRowWidth() const { return m_minRowWidth; }
    void SetControlId(int id) { m_controlId = id; }
    int GetControlId() const { return m_controlId; }
    // Receiver of WM_REQUEST_CELL_DATA; null = the parent widget. Starts as
    // the list itself (which answers nothing unless a subclass does).
    void SetNotifyTarget(QWidget* target) { m_notifyTarget = target; m_notifyIsSelf = false; }
    QWidget* GetNotifyTarget() const;
    void SetOwnerTextCallback(OwnerTextCallback callback) { m_textCallback = std::move(callback); }
    void SetCellDataCallback(CellDataCallback callback) { m_cellDataCallback = std::move(callback); }
    void SetTextColor(ColorRef color);   // default text colour of the list
    void SetTextBkColor(ColorRef color); // background of rows and the focused cell
    void SetBkColor(ColorRef color);     // background of the list around the rows
    void SetShowSelectionAlways(bool on);
    void SetCellImages(std::vector<QPixmap> images);
    // Row images: small images drawn 16 pixels wide before the first
    // cell's text, state images at the row's top left (their width from
    // the first image).
    void SetSmallImages(std::vector<QPixmap> images);
    void SetStateImages(std::vector<QPixmap> images);
    int GetStateImageWidth() const { return m_stateImageWidth; }
    // A row's small image (-1 none) and state image (1-based, 0 none).
    bool SetItemImage(int row, int image);
    int GetItemImage(int row) const { return m_rows.Image(row); }
    bool SetItemStateImage(int row, int stateImage);
    int GetItemStateImage(int row) const { return m_rows.StateImage(row); }
    // A row cut to the clipboard shows its image faded into the list.
    bool SetItemCut(int row, bool cut);
    bool IsItemCut(int row) const { return m_rows.Cut(row); }

    // ---- columns (position = place from the left, id = the column itself) ----
    // Inserts a column at `position`; id -1 gives the next unused id.
    int InsertColumn(int position, const QString& title, ColumnAlign align, int width, int id = -1);
    // Inserts `count` columns at `position` in one pass, however many: ids
    // firstId, firstId + 1, ... (-1: from the next unused id), titles from
    // the title source, the k-th new column widthOf(k) wide (asked twice
    // per column, so it must be cheap). Widths that would take the row past
    // reportgeometry::kMaxRowWidth are scaled down evenly.
    using ColumnWidthOf = std::function<int(int k)>;
    int InsertColumns(int position, int count, ColumnAlign align, const ColumnWidthOf& widthOf, int firstId = -1);
    // Gives every column its width, widthOf(position), in one pass.
    void SetColumnWidths(const std::function<int(int position)>& widthOf);
    // Titles of the columns that have none of their own (InsertColumns),
    // asked by id only for the header items on screen.
    void SetColumnTitleSource(std::function<QString(int id)> source);
    // Every column shows the title source's title again (after the
    // source's titles changed); titles the columns had of their own go.
    void TakeTitlesFromSource();
    bool DeleteColumn(int position);
    void DeleteAllColumns();
    int GetColumnCount() const;
    int GetColumnId(int position) const;
    int FindColumnPosition(int id) const;
    int GetColumnWidth(int position) const;
    // False, with the width unchanged, when it would make a column other
    // than the first narrower than CReportHeader::kMinColumnWidth.
    bool SetColumnWidth(int position, int width);
    QString GetColumnTitle(int position) const;
    bool SetColumnTitle(int position, const QString& title);
    ColumnAlign GetColumnAlign(int position) const;
    // Moves a column as a header drag does: the first column never moves,
    // nothing goes before it, and target is the insert position (0..count).
    bool MoveColumn(int from, int to);
    // Editor, sort-key, image and header flags (RPTC_...) per column id.
    void SetColumnFlags(int id, std::uint32_t flags);
    std::uint32_t GetColumnFlags(int id) const { return m_columnFlags.Flags(id); }
    CReportHeader* GetHeader() const { return m_header; }
    // Removes the given flags from every column.
    void ClearColumnFlags(std::uint32_t flags);
    // Attaches a column set (the list owns it; null detaches). The owner
    // then builds the columns with CReportColumnSet::ApplyToList.
    void SetColumnSet(std::unique_ptr<CReportColumnSet> set);
    CReportColumnSet* GetColumnSet() const { return m_columnSet.get(); }

    // ---- rows ----
    void SetItemCount(int count);
    // Adds rows (item data 0, callback texts) at the end or removes rows
    // from the end until the list has `count` rows, at the cost of the
    // rows added or removed: unlike SetItemCount, the rows that stay keep
    // their selection and focus, and the list its scroll position as far
    // as its rows still reach. Without `repaint` the rows on screen are
    // left to a paint the caller is in or asks for.
    void ResizeItemCount(int count, bool repaint = true);
    int GetItemCount() const { return m_rows.Count(); }
    int InsertItem(int row, std::uint32_t itemData = 0);
    bool DeleteItem(int row);
    void DeleteAllItems();
    std::uint32_t GetItemData(int row) const { return m_rows.ItemData(row); }
    bool SetItemData(int row, std::uint32_t itemData);
    // The list's own text of a cell; a null text gives the cell back to the
    // owner's text callback.
    bool SetItemText(int row, int position, const QString& text);
    // The text a cell shows: the owner's callback when set, else the list's
    // own text. itemData null = the row's own.
    QString GetCellText(int row, int position, const std::uint32_t* itemData = nullptr);

    // ---- selection and focus ----
    int GetFocusedRow() const { return m_focusRow; }
    void SetFocusedRow(int row);
    int GetFocusedColumn() const { return m_focusColumn; }
    void SetFocusedColumn(int position);
    bool IsRowSelected(int row) const { return m_selection.IsSelected(row); }
    void SetRowSelected(int row, bool selected);
    void SelectRange(int first, int last);
    void ClearSelection();
    long long GetSelectedCount() const { return m_selection.Count(); }
    int GetFirstSelected() const { return m_selection.First(); }
    int GetNextSelected(int after) const { return m_selection.Next(after); }
    std::vector<int> GetSelectedRows() const { return m_selection.Rows(); }

    // ---- scrolling and geometry (viewport coordinates) ----
    int GetTopIndex() const;
    void SetTopIndex(int row);
    int GetCountPerPage() const;
    bool EnsureVisible(int row, bool partialOk = true);
    bool EnsureColumnVisible(int position);
    // Row under the point and, through `position`, its column; -1 when none.
    int SubItemHitTest(const QPoint& point, int* position = nullptr) const;
    bool GetSubItemRect(int row, int position, QRect& rect) const;
    QRect GetRowRect(int row) const;
    // Columns in position order as they lie in the viewport.
    std::vector<ReportColumnLayout> ColumnLayout() const;

    // ---- categories ----
    // Attaches a category set (the list owns it; null detaches) and
    // classifies the current rows into it.
    void SetCategorySet(std::unique_ptr<CReportCategorySet> set);
    CReportCategorySet* GetCategorySet() const { return m_categorySet.get(); }
    // Classifies the rows again (a per-row callback sees every row's item
    // data) and shows the categories.
    void ClassifyCategories();
    // Shows the cached rows without categories.
    void FlattenCategories();
    // The category of a category header row; -1 for any other row.
    int FindCategory(int row) const;
    // Collapses an expanded category or expands a collapsed one.
    bool ToggleCategory(int row);

    // ---- in-place editors ----
    // Opens a text editor or a combo over a cell; null when the row cannot
    // be shown, the column is 4 pixels wide or narrower, or (combo) the
    // owner gives no choices.
    CReportCellEdit* EditCellText(int row, int position, bool byMouse);
    CReportCellCombo* EditCellChoice(int row, int position, bool editable, bool byMouse);
    // An editor ended: a null text means cancelled. Asks the owner to accept
    // the text (EditedText) for the edited row, or every selected row with
    // RPTS_MULTIEDIT.
    void OnEndLabelEdit(int row, int position, const QString* text);
    // WM_CELL_NAVIGATE: moves the editing or the focus from a cell.
    void OnCellNavigate(int code, int row, int position);

    // ---- printing ----
    // Prints the pages of the list that the printer's page ranges choose,
    // in its copies and order (PagesToPrint: every page in a preview), each
    // numbered as in the whole printout, telling `steps` as it goes; the
    // number of pages printed: 0 when the printer cannot be painted on or
    // the ranges choose no page (then no page is begun). A printout that
    // `steps` stops ends after the pages printed so far.
    int PrintTo(QPrinter& printer, const PrintSteps& steps = {});
    // PrintTo as a print job of its own (RunPrintJob: progress, Cancel, a
    // file written whole) with its windows over `over`.
    PrintOutcome PrintJob(QWidget* over, QPrinter& printer);
    // The print commands of a plain list, all on the program's printer
    // (the one Print Setup sets up): print with the print dialog, print at
    // once without it, and the print preview.
    void OnFilePrint();
    void OnFilePrintDirect();
    void OnFilePrintPreview();
    // The framework's print commands (ReportPrintCmd) as they reach the
    // list: from its context menu and the print key (Ctrl+P). A plain list
    // prints itself; a list that prints its own way overrides this. True
    // when the command was taken.
    virtual bool OnPrintCommand(int commandId);
    // The context menu of a plain list's rows (the caller owns it).
    QMenu* MakePrintMenu();
    int GetPrintFlags() const { return m_printFlags; }
    void SetPrintFlags(int flags) { m_printFlags = flags; }
    QString GetPrintTitle() const { return m_printTitle; }
    // The control form prints with the title, margins (millimetres) and
    // flags its owner set; the view form sets its own for every print job.
    void SetPrintTitle(const QString& title) { m_printTitle = title; }
    void SetPrintMargins(const QMargins& millimetres) { m_printMargins = millimetres; }
    int GetLinesPerPage() const { return m_linesPerPage; }

    // ---- owner protocol ----
    // Sends the request to the callback or the notify target; its answer.
    // (RequestCellData is public so that editors and printers can ask too.)
    int RequestCellData(CellDataRequest& request) override;

    // ---- sorting ----
    // Sorts the rows by the list's own texts of a column; the header shows
    // the arrow.
    void SortItems(int position, bool ascending);

signals:
    // A double click on a row, or Enter with RPTS_ENTERNOTIFY: the row (the
    // first selected one for Enter; -1 none).
    void NotifyDblClk(int row);
    void SelectionChanged();

protected:
    CReportListView(const ReportListForm& form, QWidget* parent);
    // Paints one row; a subclass may draw rows its own way.
    virtual void DrawItem(QPainter& painter, int row, const QRect& rowRect, const QRect& clip);
    // A print job: fonts, margins, flags and pages; one page; the end.
    virtual void OnBeginPrinting(QPaintDevice& device, ReportPrintInfo& info);
    virtual void OnPrint(QPainter& painter, ReportPrintInfo& info);
    virtual void OnEndPrinting(QPainter& painter, ReportPrintInfo& info);
    // Paints a row while a category set is attached.
    virtual void DrawCategoryItem(QPainter& painter, int row, const QRect& rowRect, const QRect& clip);
    // Starts the in-place editor of a cell; true when one started.
    virtual bool StartCellEditor(int row, int position, bool byMouse);
    // Makes `row` the focused row and (without Ctrl) the selection, as a
    // click or an arrow key does.
    void MoveFocus(int row, Qt::KeyboardModifiers modifiers);
    // Whether a column set is attached (the column commands need one).
    virtual bool HasColumnSet() const;
    // Run the "Customize columns" and "Column format" dialogs on the column
    // set and apply it on OK; nothing without a column set.
    virtual void OnCustomizeHeader();
    virtual void OnHeaderFormat();
    bool IsColumnSortable(int position) const;
    // With RPTS_SCROLLBARS: shows the scroll bars and enables each only when
    // it has something to scroll (after a category is toggled).
    virtual void ApplyOwnScrollBars();
    // Adds a row with that item data to the categories (or at the end
    // without a category set); the new row's index, -1 when its category
    // is collapsed.
    int AddItemToCategories(std::uint32_t itemData);
    int TotalColumnWidth() const;

    bool event(QEvent* event) override;
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void scrollContentsBy(int dx, int dy) override;
    bool viewportEvent(QEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseDoubleClickEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void contextMenuEvent(QContextMenuEvent* event) override;
    void focusInEvent(QFocusEvent* event) override;
    void focusOutEvent(QFocusEvent* event) override;
    void leaveEvent(QEvent* event) override;
    void showEvent(QShowEvent* event) override;

private:
    QString CellText(int row, int position, std::uint32_t itemData) override;
    void UpdateScrollBars();
    void SizeColumnsInOnePass(const std::function<int(int position)>& widthOf);
    ReportPaintColors PaintColors() const;
    ReportRowImages RowImages() const;
    void UpdateHeaderGeometry();
    int RowTopY(int row) const;
    // Column edges in the row's own coordinates (0 = the first column's
    // left edge): a column's left edge, and the column whose span holds x
    // (a point on a right edge belongs to that column; -1 none).
    int ColumnLeftInRow(int position) const;
    int ColumnAtRowX(int x) const;
    void InvalidateRow(int row);
    void InvalidateCell(int row, int position);
    void OnClick(int row, int position, Qt::KeyboardModifiers modifiers);
    void OnColumnClick(int position);
    void OnSortCommand(bool ascending);
    void ShowHeaderMenu(int position, const QPoint& globalPos);
    void UpdateTip(const QPoint& pos);
    void HideTip();
    void SyncColumnFlagsToHeader(int id);
    int LogicalOf(int position) const;
    // Where the mouse press being handled was, in viewport coordinates, for
    // cells since scrolled `scrolledBy` pixels to the left.
    QPoint ClickPoint(int scrolledBy) const;
    int RowHeightNow() const;
    void ShowCategoryRows(const std::vector<struct ReportCategoryRow>& rows);
    // Sort texts of rows without a text of their own come from the owner.
    void FillSortTextsFromOwner(std::vector<QString>& texts, int id);

    // What every row of one paint shares: built once per paint.
    struct PaintContext {
        std::vector<ReportColumnLayout> columns;
        std::unique_ptr<ReportRowPainter> painter;
    };
    PaintContext* m_paint = nullptr;
    const ReportListForm& m_form;

    CReportHeader* m_header = nullptr;
    ReportColumnModel* m_columnModel = nullptr;
    std::unique_ptr<CReportTipWnd> m_tip;
    std::unique_ptr<CReportCategorySet> m_categorySet;
    std::unique_ptr<CReportColumnSet> m_columnSet;
    ReportPaintFonts m_printFonts; // made at the start of a print job
    int m_printFlags = 0x1F;
    int m_linesPerPage = 1;
    QString m_printTitle = QStringLiteral("Report list Control");
    QMargins m_printMargins { 15, 10, 10, 10 }; // millimetres
    std::vector<int> m_rowCategory; // per row while a category set is attached
    ReportRowStore m_rows;
    RowSelection m_selection;
    ColumnFlagTable m_columnFlags;
    std::vector<QPixmap> m_cellImages;
    std::vector<QPixmap> m_smallImages;
    std::vector<QPixmap> m_stateImages;
    int m_stateImageWidth = 0;
    OwnerTextCallback m_textCallback;
    CellDataCallback m_cellDataCallback;
    QPointer<QWidget> m_notifyTarget;
    bool m_notifyIsSelf = true;
    ReportStyle m_style = kDefaultReportStyle;
    int m_controlId = 0;
    int m_rowHeight = 17;
    int m_categoryRowHeight = 16;
    int m_minRowWidth = 0;
    int m_focusRow = -1;
    int m_focusColumn = -1;
    int m_anchorRow = -1;
    int m_headerClickColumn = -1;
    std::optional<QPoint> m_pressPoint; // while a mouse press is handled
    bool m_showSelectionAlways = false;
    bool m_batchColumns = false;    // the header sizes a run of new columns (any width)
    bool m_refusingWidth = false;   // while a refused width is put back
    QRect m_dragFrame; // a column drag's frame, viewport coordinates
    QColor m_cellBackground;
    QColor m_listBackground;
};
