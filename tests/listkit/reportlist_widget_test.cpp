// The report list widget with a recording owner: what it asks its owner
// while painting, how it carries fonts and colours across a row, hit
// tests, keyboard, selection, columns, sorting and the header menu.
#include "listkit/reportlist/reportheader.h"
#include "listkit/reportlist/reportlistctrl.h"
#include "listkit/reportlist/reporttipwnd.h"
#include "reportlist_testowner.h"

#include <QApplication>
#include <QDir>
#include <QMenu>
#include <QScrollBar>
#include <QSignalSpy>
#include <QTimer>
#include <QVBoxLayout>
#include <QtTest>

#include <set>

namespace {
const QColor kBase(255, 255, 255);
const QColor kButtonText(0, 0, 0);
// The highlight text differs from kBase by one unit of blue, so exact-colour counts can tell
// highlighted text from the white background.
const QColor kHighlight(0, 0, 128);
const QColor kHighlightText(255, 255, 254);
const QColor kRed(255, 0, 0);
const QColor kBlue(0, 0, 255);

// With antialiasing off, every glyph pixel has exactly the palette colour, which lets CountColor
// and InkHeight match pixels by exact RGB value.
QFont PlainFont(int pixels)
{
    QFont f(QStringLiteral("Liberation Sans"));
    f.setPixelSize(pixels);
    f.setStyleStrategy(QFont::NoAntialias);
    return f;
}
}

class ReportListWidgetTest : public QObject {
    Q_OBJECT

private:
    std::unique_ptr<RecordingOwner> m_owner;
    CReportListView* m_list = nullptr;

    // A list of `columns` columns 60 pixels wide with `rows` rows, shown.
    void Make(int columns, int rows, CReportListView* list = nullptr)
    {
        // Replacing the owner destroys the previous one, and the list parented to it goes with it,
        // so each test starts from a fresh pair.
        m_owner = std::make_unique<RecordingOwner>();
        m_list = list ? list : new CReportListView;
        m_list->setParent(m_owner.get());
        auto* layout = new QVBoxLayout(m_owner.get());
        layout->setContentsMargins(0, 0, 0, 0);
        layout->addWidget(m_list);
        // Fixed palette colours make the exact-colour pixel checks independent of the desktop
        // theme.
        QPalette pal = m_list->palette();
        pal.setColor(QPalette::Base, kBase);
        pal.setColor(QPalette::ButtonText, kButtonText);
        pal.setColor(QPalette::Highlight, kHighlight);
        pal.setColor(QPalette::HighlightedText, kHighlightText);
        m_list->setPalette(pal);
        m_list->setFont(PlainFont(11));
        m_list->SetTextBkColor(QColorToColorRef(kBase));
        m_list->SetRowHeight(16);
        // Both grid styles are removed here, so grid lines do not add pixels to the counts; a test
        // that needs a grid adds it back.
        m_list->ModifyReportStyle(RPTS_HGRID | RPTS_VGRID, 0);
        for (int c = 0; c < columns; ++c)
            m_list->InsertColumn(c, QStringLiteral("Col %1").arg(c), ColumnAlign::Left, 60);
        m_list->SetItemCount(rows);
        // Attach makes the owner the target of cell requests and installs the text callback that
        // records each text asked for.
        m_owner->Attach(m_list);
        m_owner->resize(columns * 60 + 40, 200);
        m_owner->show();
        QVERIFY(QTest::qWaitForWindowExposed(m_owner.get()));
    }

    QImage Grab()
    {
        // The records are cleared first, so after the grab they hold only what this one paint
        // asked for.
        m_owner->Reset();
        return m_list->viewport()->grab().toImage();
    }

    // When GetSubItemRect fails, the rectangle stays a null QRect, and counts over it come out as
    // zero.
    QRect Cell(int row, int position)
    {
        QRect r;
        m_list->GetSubItemRect(row, position, r);
        return r;
    }

private slots:
    void emptyListPaintsOnlyItsEmptyText()
    {
        Make(3, 0);
        const QImage image = Grab();
        QVERIFY(m_owner->requests.empty());
        QVERIFY(m_owner->texts.empty());
        // The empty text is expected in a band one line of text plus two pixels high at the top.
        // Everything below that band must be plain background.
        const int band = m_list->fontMetrics().height() + 2;
        const QRect below(0, band + 1, image.width(), image.height() - band - 1);
        QCOMPARE(CountColor(image, below, kBase), below.width() * below.height());
        const QColor grey = m_list->palette().color(QPalette::Disabled, QPalette::Text);
        QVERIFY(CountColor(image, QRect(0, 0, image.width(), band + 1), grey) > 20);
    }

    // A million rows keeps the check meaningful: asking for rows outside the view would show up as
    // requests far from row 500000.
    void paintingAsksOnlyForVisibleRows()
    {
        Make(4, 1000000);
        m_list->SetTopIndex(500000);
        QCOMPARE(m_list->GetTopIndex(), 500000);
        const QImage image = Grab();
        // This rounds up, so a partly shown last row counts. For example, a 180-pixel viewport
        // gives (180 + 15) / 16 = 12 rows.
        const int visible = (m_list->viewport()->height() + 15) / 16;
        std::set<std::pair<int, int>> asked;
        for (const auto& r : m_owner->FormatRequests()) {
            QVERIFY2(r.row >= 500000 && r.row < 500000 + visible, qPrintable(QString::number(r.row)));
            // The set catches a cell asked twice. Its final size must equal visible rows times
            // four columns, so no cell is skipped either.
            QVERIFY2(asked.insert({ r.row, r.column }).second, "a cell asked twice");
        }
        QCOMPARE(int(asked.size()), visible * 4);
        for (const auto& t : m_owner->texts)
            QVERIFY(t.row >= 500000 && t.row < 500000 + visible);
    }

    void unansweredCellKeepsFontButColourReturns()
    {
        Make(5, 3);
        m_owner->text = [](int, int) { return QStringLiteral("HHHH"); };
        const QFont big = PlainFont(20);
        // The row is made tall enough for the 20-pixel font, so its glyphs are not clipped and
        // InkHeight measures the whole font.
        m_list->SetRowHeight(28);
        // Answers per column: 0 sets a font, 1 and 3 are unanswered, 2 sets only a colour, 4 sets
        // both. The checks below show what each unanswered column inherits from the column before
        // it.
        m_owner->answer = [&](CellDataRequest& r) {
            switch (r.column) {
            case 0:
                r.font = big;
                r.answerFlags = CELL_OWNFONT;
                return 1;
            case 2:
                r.answerFlags = CELL_OWNCOLOR;
                // The low byte is red in this colour value, as the comparison with kRed below
                // confirms.
                r.textColor = 0x0000FF; // red
                return 1;
            case 4:
                r.answerFlags = CELL_OWNFONT | CELL_OWNCOLOR;
                r.font = big;
                r.textColor = 0xFF0000;
                return 1;
            default:
                return 0;
            }
        };
        const QImage image = Grab();
        const int bigInk = InkHeight(image, Cell(1, 0), kButtonText);
        const int carried = InkHeight(image, Cell(1, 1), kButtonText);
        const int normalInk = InkHeight(image, Cell(1, 2), kRed);
        const int afterNormal = InkHeight(image, Cell(1, 3), kButtonText);
        QVERIFY(bigInk > 0 && normalInk > 0);
        QCOMPARE(carried, bigInk);       // column 1 keeps the owner's font
        QVERIFY(normalInk < bigInk);     // the answer without font flags: normal
        QCOMPARE(afterNormal, normalInk); // column 3 keeps that normal font
        QCOMPARE(CountColor(image, Cell(1, 3), kRed), 0); // colour back to the row's
        QVERIFY(CountColor(image, Cell(1, 4), kBlue) > 0);  // 0xFF0000 is blue
        QCOMPARE(CountColor(image, Cell(1, 4), kRed), 0);
    }

    void rowRequestOnlyFirstAnswerColoursWholeRow()
    {
        Make(4, 5);
        // The second argument adds styles and the first removes them, as the Make call and the
        // later calls in this test suite show.
        m_list->ModifyReportStyle(0, RPTS_ROWREQUESTONLY);
        m_owner->answer = [](CellDataRequest& r) {
            r.answerFlags = CELL_OWNCOLOR;
            // Column 0 answers blue (0xFF0000), while later columns would answer red. Every cell
            // being blue shows that only column 0's answer is used for the whole row.
            r.textColor = r.column == 0 ? 0xFF0000 : 0x0000FF;
            return 1;
        };
        const QImage image = Grab();
        for (const auto& r : m_owner->FormatRequests())
            QCOMPARE(r.column, 0);
        QVERIFY(!m_owner->FormatRequests().empty());
        for (int position = 0; position < 4; ++position) {
            QVERIFY(CountColor(image, Cell(2, position), kBlue) > 0);
            QCOMPARE(CountColor(image, Cell(2, position), kButtonText), 0);
        }
    }

    // The selection must stay visible while the list lacks focus; otherwise the grab would not
    // show the highlight.
    void selectedRowAsksOnlyItsFirstCell()
    {
        Make(3, 4);
        m_list->SetShowSelectionAlways(true);
        m_list->SetRowSelected(1, true);
        m_owner->answer = [](CellDataRequest& r) {
            r.answerFlags = CELL_OWNCOLOR;
            r.textColor = 0x0000FF;
            return 1;
        };
        const QImage image = Grab();
        std::set<int> selectedColumns;
        for (const auto& r : m_owner->FormatRequests())
            if (r.row == 1)
                selectedColumns.insert(r.column);
        // Only column 0 of the selected row is asked; columns 1 and 2 of that row draw in the
        // highlight colours without an owner colour.
        QCOMPARE(selectedColumns, std::set<int>({ 0 }));
        QVERIFY(CountColor(image, Cell(1, 0), kRed) > 0);
        QVERIFY(CountColor(image, Cell(1, 1), kHighlightText) > 0);
        QCOMPARE(CountColor(image, Cell(1, 1), kRed), 0);
        QVERIFY(CountColor(image, Cell(1, 1), kHighlight) > 0);
        // Row 2 is not selected, so its column 1 is asked like every other cell and takes the red
        // answer.
        QVERIFY(CountColor(image, Cell(2, 1), kRed) > 0); // other rows ask every cell
    }

    void withoutCellRequestsNothingIsAsked()
    {
        Make(3, 4);
        m_list->ModifyReportStyle(RPTS_CELLREQUESTS, 0);
        Grab();
        QVERIFY(m_owner->requests.empty());
        // Turning cell requests off stops format requests only: the texts are still fetched
        // through the owner's text callback.
        QVERIFY(!m_owner->texts.empty());
    }

    void cellDataCallbackTakesThePlaceOfTheMessage()
    {
        Make(2, 2);
        int calls = 0;
        QWidget* parentSeen = nullptr;
        m_list->SetCellDataCallback([&](QWidget* parent, CellDataRequest*) {
            ++calls;
            parentSeen = parent;
            return 0;
        });
        Grab();
        // Two rows of two columns give four calls. Because the callback handles them, none of them
        // reaches the owner's event handler.
        QCOMPARE(calls, 4);
        QCOMPARE(parentSeen, m_owner.get());
        QVERIFY(m_owner->requests.empty());
    }

    void rowPaintedAnswerSuppressesBottomLine()
    {
        Make(2, 3);
        m_list->ModifyReportStyle(0, RPTS_HGRID | RPTS_ROWPAINTREQUEST);
        // Empty texts leave only background and grid pixels in the row, so the grey count below
        // can only come from the grid line.
        m_owner->text = [](int, int) { return QString(); };
        const QColor grid(0xC0, 0xC0, 0xC0);
        // This is the pixel line just under row 0's cell rectangle, where the horizontal grid line
        // is drawn.
        const int bottom = Cell(0, 0).bottom() + 1;
        QImage image = Grab();
        QVERIFY(CountColor(image, QRect(0, bottom, 100, 1), grid) > 50);
        int painted = 0;
        m_owner->answer = [&](CellDataRequest& r) {
            if (r.kind != CellRequestKind::RowPainted)
                return 0;
            auto& paint = static_cast<CellPaintRequest&>(r);
            // The painted rectangle is the full 16-pixel row, one pixel taller than the 15-pixel
            // cell rectangle, so it includes the grid line's place.
            if (paint.painter && paint.rect.height() == 16)
                ++painted;
            return 1;
        };
        image = Grab();
        QCOMPARE(painted, 3);
        QCOMPARE(CountColor(image, QRect(0, bottom, 100, 1), grid), 0);
    }

    void hitTestGivesRightEdgeToItsColumn()
    {
        Make(3, 50);
        struct Case {
            int x;
            int y;
            int row;
            int position;
        };
        // Rows are 16 pixels and columns 60. x = 60 is still column 0, because a column owns its
        // right edge, and x = 61 starts column 1. Past the last column (x = 181) the row is still
        // found but the position is -1. Above the first row, both are -1.
        const Case cases[] = {
            { 0, 0, 0, 0 }, { 60, 5, 0, 0 }, { 61, 5, 0, 1 }, { 120, 20, 1, 1 },
            { 121, 20, 1, 2 }, { 180, 31, 1, 2 }, { 181, 31, 1, -1 }, { 10, -1, -1, -1 },
        };
        for (const auto& c : cases) {
            int position = -2;
            QCOMPARE(m_list->SubItemHitTest(QPoint(c.x, c.y), &position), c.row);
            QCOMPARE(position, c.position);
        }
        m_list->SetTopIndex(10);
        // With row 10 at the top, y = 17 falls in the second visible row, which is row 11.
        QCOMPARE(m_list->SubItemHitTest(QPoint(5, 17)), 11);
    }

    // Column 1 of the list again, inserted `width` pixels wide (a width
    // no later change may give it).
    void InsertNarrowColumn(int width)
    {
        // The column is deleted and inserted again under its old id, because SetColumnWidth
        // refuses widths below 16, as a later test shows.
        const int id = m_list->GetColumnId(1);
        m_list->DeleteColumn(1);
        QCOMPARE(m_list->InsertColumn(1, QStringLiteral("Col 1"), ColumnAlign::Left, width, id), 1);
        QCOMPARE(m_list->GetColumnWidth(1), width);
    }

    void narrowColumnsHaveNoCellRectangle()
    {
        Make(3, 2);
        QRect r;
        InsertNarrowColumn(4);
        // At 4 pixels the column has no cell rectangle and cannot be scrolled into view. From 5
        // pixels on it has one, starting at x = 60 and 15 pixels high.
        QVERIFY(!m_list->GetSubItemRect(0, 1, r));
        QVERIFY(!m_list->EnsureColumnVisible(1));
        InsertNarrowColumn(5);
        QVERIFY(m_list->GetSubItemRect(0, 1, r));
        QCOMPARE(r, QRect(60, 0, 5, 15));
        // A column narrower than the text margins paints without harm.
        InsertNarrowColumn(8);
        Grab();
        // The list has only two rows, so row 5 yields no rectangle.
        QVERIFY(!m_list->GetSubItemRect(5, 0, r)); // no such row
    }

    void keyboardMovesFocusAndSelection()
    {
        Make(3, 100);
        m_list->setFocus();
        QSignalSpy changed(m_list, &CReportListView::SelectionChanged);
        // With no focused row yet, the first Down focuses row 0 and the second moves to row 1.
        QTest::keyClick(m_list, Qt::Key_Down);
        QCOMPARE(m_list->GetFocusedRow(), 0);
        QTest::keyClick(m_list, Qt::Key_Down);
        QCOMPARE(m_list->GetFocusedRow(), 1);
        QCOMPARE(m_list->GetSelectedRows(), std::vector<int>({ 1 }));
        // Shift extends the selection from the anchor at row 1, so two Shift+Down presses select
        // rows 1 to 3.
        QTest::keyClick(m_list, Qt::Key_Down, Qt::ShiftModifier);
        QTest::keyClick(m_list, Qt::Key_Down, Qt::ShiftModifier);
        QCOMPARE(m_list->GetSelectedRows(), std::vector<int>({ 1, 2, 3 }));
        // Control moves the focus without changing the selection, and Control+Space then adds the
        // focused row 4 to it.
        QTest::keyClick(m_list, Qt::Key_Down, Qt::ControlModifier);
        QCOMPARE(m_list->GetFocusedRow(), 4);
        QTest::keyClick(m_list, Qt::Key_Space, Qt::ControlModifier);
        QCOMPARE(m_list->GetSelectedRows(), std::vector<int>({ 1, 2, 3, 4 }));
        // End moves focus and selection to the last row alone and scrolls so that it is visible.
        // Home scrolls back to the top.
        QTest::keyClick(m_list, Qt::Key_End);
        QCOMPARE(m_list->GetFocusedRow(), 99);
        QCOMPARE(m_list->GetSelectedRows(), std::vector<int>({ 99 }));
        QVERIFY(m_list->GetTopIndex() > 80);
        QTest::keyClick(m_list, Qt::Key_Home);
        QCOMPARE(m_list->GetTopIndex(), 0);
        QVERIFY(changed.count() >= 5);
    }

    // Rows added and removed at the end keep the user's place: the scroll
    // position as far as the rows reach, the selection and focus of the
    // rows that stay.
    void rowsResizedAtTheEndKeepTheUsersPlace()
    {
        Make(3, 100);
        m_list->setFocus();
        QTest::keyClick(m_list, Qt::Key_End);
        // From row 99, thirty Ups reach row 69. Two Shift+Up presses then select 67 to 69 with
        // focus on 67, and moving above the view scrolls so that row 67 becomes the top.
        for (int up = 0; up < 30; ++up)
            QTest::keyClick(m_list, Qt::Key_Up);
        QTest::keyClick(m_list, Qt::Key_Up, Qt::ShiftModifier);
        QTest::keyClick(m_list, Qt::Key_Up, Qt::ShiftModifier);
        QCOMPARE(m_list->GetSelectedRows(), std::vector<int>({ 67, 68, 69 }));
        const int top = m_list->GetTopIndex();
        QCOMPARE(top, 67);

        m_list->ResizeItemCount(100000);
        QCOMPARE(m_list->GetItemCount(), 100000);
        QCOMPARE(m_list->GetTopIndex(), top);
        QCOMPARE(m_list->GetSelectedRows(), std::vector<int>({ 67, 68, 69 }));
        QCOMPARE(m_list->GetFocusedRow(), 67);
        QTest::keyClick(m_list, Qt::Key_End);
        QCOMPARE(m_list->GetFocusedRow(), 99999);

        m_list->ResizeItemCount(69);
        QCOMPARE(m_list->GetItemCount(), 69);
        QCOMPARE(m_list->GetSelectedRows(), std::vector<int>());
        QCOMPARE(m_list->GetFocusedRow(), -1);
        // With fewer rows, the top is held back so the last page is full. For example, with 11
        // rows per page, the top becomes 69 - 11 = 58.
        QCOMPARE(m_list->GetTopIndex(), 69 - m_list->GetCountPerPage());
        QTest::keyClick(m_list, Qt::Key_End);
        QTest::keyClick(m_list, Qt::Key_Up, Qt::ShiftModifier);
        QCOMPARE(m_list->GetSelectedRows(), std::vector<int>({ 67, 68 }));
        // Dropping row 68 removes it from the selection, while row 67 keeps both its selection and
        // the focus.
        m_list->ResizeItemCount(68);
        QCOMPARE(m_list->GetSelectedRows(), std::vector<int>({ 67 }));
        QCOMPARE(m_list->GetFocusedRow(), 67);
        m_list->ResizeItemCount(0);
        QCOMPARE(m_list->GetSelectedCount(), 0);
        QCOMPARE(m_list->GetFocusedRow(), -1);
    }

    void leftAndRightMoveTheFocusedCellWithinTheColumns()
    {
        Make(3, 10);
        m_list->setFocus();
        QTest::keyClick(m_list, Qt::Key_Down);
        // Down focuses a row but no column; -1 means no column is focused, and Left from there
        // changes nothing.
        QCOMPARE(m_list->GetFocusedColumn(), -1);
        QTest::keyClick(m_list, Qt::Key_Left);
        QCOMPARE(m_list->GetFocusedColumn(), -1);
        // The first Right takes the focused column from -1 to 0, so three presses reach column 2,
        // the last of three.
        QTest::keyClick(m_list, Qt::Key_Right);
        QTest::keyClick(m_list, Qt::Key_Right);
        QTest::keyClick(m_list, Qt::Key_Right);
        QCOMPARE(m_list->GetFocusedColumn(), 2);
        QTest::keyClick(m_list, Qt::Key_Right); // last column: nothing
        QCOMPARE(m_list->GetFocusedColumn(), 2);
        const int scroll = m_list->horizontalScrollBar()->value();
        QTest::keyClick(m_list, Qt::Key_Left);
        QTest::keyClick(m_list, Qt::Key_Left);
        QTest::keyClick(m_list, Qt::Key_Left); // first column: nothing, no scroll
        QCOMPARE(m_list->GetFocusedColumn(), 0);
        // A Left press at column 0 must neither move the focus nor touch the horizontal scroll
        // position.
        QCOMPARE(m_list->horizontalScrollBar()->value(), scroll);
    }

    void leftAndRightWithoutAFocusedRowStillMoveTheFocusedColumn()
    {
        Make(3, 10);
        m_list->setFocus();
        QCOMPARE(m_list->GetFocusedRow(), -1);
        QTest::keyClick(m_list, Qt::Key_Right);
        QTest::keyClick(m_list, Qt::Key_Right);
        QCOMPARE(m_list->GetFocusedColumn(), 1);
        QTest::keyClick(m_list, Qt::Key_Left);
        QCOMPARE(m_list->GetFocusedColumn(), 0);
        QTest::keyClick(m_list, Qt::Key_Left); // first column: nothing
        QCOMPARE(m_list->GetFocusedColumn(), 0);
        QCOMPARE(m_list->GetFocusedRow(), -1);
    }

    void clicksSelectAndFocus()
    {
        Make(3, 20);
        m_list->setFocus();
        // y = 53 lies in row 3 (pixels 48 to 63), and x = 70 lies in column 1 (pixels 61 to 120).
        const QPoint rowThree(70, 3 * 16 + 5);
        QTest::mouseClick(m_list->viewport(), Qt::LeftButton, {}, rowThree);
        QCOMPARE(m_list->GetFocusedRow(), 3);
        QCOMPARE(m_list->GetFocusedColumn(), 1);
        QCOMPARE(m_list->GetSelectedRows(), std::vector<int>({ 3 }));
        // The Shift click extends the selection from row 3 to row 6. The Control click that
        // follows removes row 4 alone.
        QTest::mouseClick(m_list->viewport(), Qt::LeftButton, Qt::ShiftModifier, QPoint(10, 6 * 16 + 2));
        QCOMPARE(m_list->GetSelectedRows(), std::vector<int>({ 3, 4, 5, 6 }));
        QTest::mouseClick(m_list->viewport(), Qt::LeftButton, Qt::ControlModifier, QPoint(10, 4 * 16 + 2));
        QCOMPARE(m_list->GetSelectedRows(), std::vector<int>({ 3, 5, 6 }));
        QSignalSpy dbl(m_list, &CReportListView::NotifyDblClk);
        QTest::mouseDClick(m_list->viewport(), Qt::LeftButton, {}, QPoint(10, 2 * 16 + 2));
        QCOMPARE(dbl.count(), 1);
        // The first argument of the double-click signal is the row under the pointer.
        QCOMPARE(dbl.at(0).at(0).toInt(), 2);
    }

    void enterNotifiesWithFirstSelectedRow()
    {
        Make(2, 10);
        m_list->setFocus();
        m_list->SetRowSelected(4, true);
        m_list->SetRowSelected(7, true);
        QSignalSpy dbl(m_list, &CReportListView::NotifyDblClk);
        QTest::keyClick(m_list, Qt::Key_Return);
        QCOMPARE(dbl.count(), 1);
        // Enter reports the first selected row, 4, through the same signal as a double click.
        QCOMPARE(dbl.at(0).at(0).toInt(), 4);
        m_list->ModifyReportStyle(RPTS_ENTERNOTIFY | RPTS_ENTEREDIT, 0);
        QTest::keyClick(m_list, Qt::Key_Return);
        // After both Enter styles are removed, Enter emits nothing, so the count stays at one.
        QCOMPARE(dbl.count(), 1);
    }

    void movedColumnKeepsItsTexts()
    {
        Make(4, 3);
        // The target of MoveColumn is the position the column goes before. Moving column 1 before
        // position 2 leaves it where it is; moving it before 4 puts it last, giving ids 0, 2, 3,
        // 1.
        QVERIFY(!m_list->MoveColumn(0, 3)); // the first column never moves
        QVERIFY(!m_list->MoveColumn(1, 2)); // just right of itself: no move
        QVERIFY(m_list->MoveColumn(1, 4));  // column 1 to the end
        QCOMPARE(m_list->GetColumnId(3), 1);
        QCOMPARE(m_list->GetColumnId(1), 2);
        QCOMPARE(m_list->GetColumnTitle(3), QStringLiteral("Col 1"));
        // The text for position 3 is asked with the column's id, 1, so the moved column still
        // shows its own texts.
        QCOMPARE(m_list->GetCellText(2, 3), QStringLiteral("r2c1"));
        QCOMPARE(m_owner->texts.back().position, 3);
        QCOMPARE(m_owner->texts.back().id, 1);
        // A target before the fixed first column puts the moved column at position 1 instead.
        QVERIFY(m_list->MoveColumn(3, 0)); // before the first: becomes second
        QCOMPARE(m_list->GetColumnId(0), 0);
        QCOMPARE(m_list->GetColumnId(1), 1);
        Grab();
        for (const auto& t : m_owner->texts)
            QCOMPARE(m_list->GetColumnId(t.position), t.id);
        std::set<int> ids;
        for (const auto& r : m_owner->FormatRequests())
            ids.insert(r.column);
        QCOMPARE(ids, std::set<int>({ 0, 1, 2, 3 }));
    }

    void headerClickSortsOwnTextsAndKeepsSelection()
    {
        // This list keeps its own texts. Removing the owner callback makes the sort work on those
        // stored texts.
        Make(2, 0, new CReportListCtrl);
        m_list->SetOwnerTextCallback(nullptr);
        const QStringList values { "10", "9", "x", "100" };
        for (int i = 0; i < values.size(); ++i) {
            m_list->InsertItem(i, 1000 + i);
            m_list->SetItemText(i, 0, values[i]);
            m_list->SetItemText(i, 1, QStringLiteral("v%1").arg(i));
        }
        m_list->SetRowSelected(0, true); // "10"
        m_list->SetColumnFlags(m_list->GetColumnId(0), RPTC_NUMERIC);
        const int x = m_list->GetHeader()->sectionViewportPosition(0) + 10;
        QTest::mouseClick(m_list->GetHeader()->viewport(), Qt::LeftButton, {}, QPoint(x, 5));
        QStringList sorted;
        for (int i = 0; i < 4; ++i)
            sorted << m_list->GetCellText(i, 0);
        // With the numeric flag, the non-number "x" comes first and the numbers follow by value,
        // so "9" sorts before "10".
        QCOMPARE(sorted, QStringList({ "x", "9", "10", "100" }));
        // Row 0 held "10" and data 1000. After the sort, both that data and the selection follow
        // it to row 2.
        QCOMPARE(m_list->GetItemData(2), 1000u); // data moved with its row
        QCOMPARE(m_list->GetCellText(2, 1), QStringLiteral("v0"));
        QCOMPARE(m_list->GetSelectedRows(), std::vector<int>({ 2 }));
        QCOMPARE(m_list->GetHeader()->GetSortColumn(), 0);
        QDir().mkpath(QStringLiteral(MARLOG_TEST_ARTIFACT_DIR));
        QVERIFY(m_list->grab().save(QStringLiteral(MARLOG_TEST_ARTIFACT_DIR "/reportlist_sorted.png")));
        // A second click on the same header item reverses the order, so "100" comes first.
        QTest::mouseClick(m_list->GetHeader()->viewport(), Qt::LeftButton, {}, QPoint(x, 5));
        QCOMPARE(m_list->GetCellText(0, 0), QStringLiteral("100"));
        m_list->ModifyReportStyle(RPTS_SORTONCLICK, 0);
        // Once sorting on click is removed, a click leaves the order as it was.
        QTest::mouseClick(m_list->GetHeader()->viewport(), Qt::LeftButton, {}, QPoint(x, 5));
        QCOMPARE(m_list->GetCellText(0, 0), QStringLiteral("100"));
    }

    // A hand moves a little during a click: a release closer to the press
    // than the platform's drag distance sorts; from the drag distance on it
    // is a column drag, and a drag never sorts.
    void headerClickWithSomeMotionStillSorts_data()
    {
        QTest::addColumn<QPoint>("motion");
        QTest::addColumn<bool>("sorts");
        // The cases are built from the platform's own drag distance, so they hold whatever that
        // distance is.
        const int d = QApplication::startDragDistance();
        QTest::newRow("still") << QPoint(0, 0) << true;
        QTest::newRow("one pixel") << QPoint(1, 0) << true;
        QTest::newRow("down and back") << QPoint(-2, 2) << true;
        QTest::newRow("just short of the drag distance") << QPoint(d - 1, 0) << true;
        QTest::newRow("the drag distance") << QPoint(d, 0) << false;
        // The motion goes past the drag distance to the left, so it is a drag. The check after the
        // release expects the column to stay at position 1.
        QTest::newRow("a drag back onto itself") << QPoint(-d - 2, 0) << false;
    }

    void headerClickWithSomeMotionStillSorts()
    {
        QFETCH(QPoint, motion);
        QFETCH(bool, sorts);
        Make(3, 0, new CReportListCtrl);
        m_list->SetOwnerTextCallback(nullptr);
        const QStringList values { "b", "c", "a" };
        for (int i = 0; i < values.size(); ++i) {
            m_list->InsertItem(i, 1000 + i);
            m_list->SetItemText(i, 1, values[i]);
        }
        CReportHeader* header = m_list->GetHeader();
        QWidget* hv = header->viewport();
        const QPoint press(header->sectionViewportPosition(1) + 20, header->height() / 2);
        QTest::mousePress(hv, Qt::LeftButton, {}, press);
        if (!motion.isNull()) {
            // The move is made in two steps, so the header sees a motion before the final one.
            QTest::mouseMove(hv, press + motion / 2);
            QTest::mouseMove(hv, press + motion);
        }
        QCOMPARE(header->IsDraggingColumn(), !sorts);
        QTest::mouseRelease(hv, Qt::LeftButton, {}, press + motion);
        QVERIFY(!header->IsDraggingColumn());
        QCOMPARE(m_list->GetColumnId(1), 1); // no column moved
        QCOMPARE(header->GetSortColumn(), sorts ? 1 : -1);
        // Sorting column 1 brings "a" first. Without a sort, row 0 keeps "b".
        QCOMPARE(m_list->GetCellText(0, 1), QString::fromLatin1(sorts ? "a" : "b"));
    }

    void headerMenuDisabledWithoutSortingAndColumnSet()
    {
        Make(3, 5);
        m_list->ModifyReportStyle(RPTS_SORTONCLICK, 0);
        QList<bool> enabled;
        QStringList texts;
        // The header's menu is read from inside a timer that polls every 5 ms, records the menu's
        // items and closes the menu. The checks after sendEvent then see what it recorded.
        QTimer poll;
        poll.setInterval(5);
        connect(&poll, &QTimer::timeout, this, [&] {
            auto* menu = qobject_cast<QMenu*>(QApplication::activePopupWidget());
            if (!menu || !menu->isVisible())
                return;
            poll.stop();
            for (QAction* a : menu->actions())
                if (!a->isSeparator()) {
                    enabled << a->isEnabled();
                    texts << a->text();
                }
            menu->close();
        });
        poll.start();
        QWidget* headerArea = m_list->GetHeader()->viewport();
        QContextMenuEvent event(QContextMenuEvent::Mouse, QPoint(10, 5), headerArea->mapToGlobal(QPoint(10, 5)));
        QApplication::sendEvent(headerArea, &event);
        QCOMPARE(texts, QStringList({ "Sort ascending", "Sort descending", "Customize header", "Header format" }));
        // With sorting on click removed, all four items are shown but disabled.
        QCOMPARE(enabled, QList<bool>({ false, false, false, false }));
    }

    // An item held down by the left button draws its text a pixel right
    // and a pixel lower (its top moves two down, the text stays centred)
    // while the pointer is on it; the sort arrow does not move.
    void pressedHeaderItemDrawsItsTextShifted()
    {
        Make(3, 0);
        CReportHeader* header = m_list->GetHeader();
        QPalette pal = header->palette();
        const QColor arrow(0, 128, 0);
        pal.setColor(QPalette::ButtonText, kButtonText);
        // The sort arrow is given its own green, so its pixels can be told apart from the black
        // text.
        pal.setColor(QPalette::Shadow, arrow);
        pal.setColor(QPalette::Mid, arrow);
        header->setPalette(pal);
        header->setFont(PlainFont(11));
        header->SetSortColumn(1, true);
        QWidget* hv = header->viewport();
        const QRect item(header->sectionViewportPosition(1), 0, header->sectionSize(1), header->height());
        // This returns the bounding box of the pixels of one colour inside the item, leaving out
        // the item's outer pixel border.
        auto inked = [&](const QColor& c) {
            const QImage image = hv->grab().toImage();
            QRect b;
            for (int y = item.top() + 1; y < item.bottom(); ++y)
                for (int x = item.left() + 1; x < item.right(); ++x)
                    if (image.pixelColor(x, y).rgb() == c.rgb())
                        b |= QRect(x, y, 1, 1);
            return b;
        };
        const QRect text = inked(kButtonText);
        const QRect sortArrow = inked(arrow);
        QVERIFY(!text.isEmpty() && !sortArrow.isEmpty());
        QCOMPARE(header->PressedPosition(), -1);

        const QPoint on(item.left() + 12, item.center().y());
        QTest::mousePress(hv, Qt::LeftButton, {}, on);
        QCOMPARE(header->PressedPosition(), 1);
        // QTRY_COMPARE waits until the repaint shows the text moved one pixel right and one pixel
        // down, while the arrow stays where it was.
        QTRY_COMPARE(inked(kButtonText), text.translated(1, 1));
        QCOMPARE(inked(arrow), sortArrow);
        QTest::mouseRelease(hv, Qt::LeftButton, {}, on);
        QCOMPARE(header->PressedPosition(), -1);
        QTRY_COMPARE(inked(kButtonText), text);

        // Without column drags the hand may wander: off the item it shows
        // released, back on it pressed again.
        header->SetDragEnabled(false);
        QTest::mousePress(hv, Qt::LeftButton, {}, on);
        QTest::mouseMove(hv, QPoint(item.right() + 20, item.center().y()));
        QCOMPARE(header->PressedPosition(), -1);
        QTRY_COMPARE(inked(kButtonText), text);
        QTest::mouseMove(hv, on);
        QCOMPARE(header->PressedPosition(), 1);
        QTRY_COMPARE(inked(kButtonText), text.translated(1, 1));
        QTest::mouseRelease(hv, Qt::LeftButton, {}, on);
        QCOMPARE(header->PressedPosition(), -1);
    }

    void draggedDividersStopAtSixteenPixelsButTheFirst()
    {
        Make(3, 1);
        QWidget* header = m_list->GetHeader()->viewport();
        // The drag moves through a midpoint first, so the header receives motion before the
        // release.
        auto drag = [&](int divider, int to) {
            QTest::mousePress(header, Qt::LeftButton, {}, QPoint(divider, 5));
            QTest::mouseMove(header, QPoint((divider + to) / 2, 5));
            QTest::mouseMove(header, QPoint(to, 5));
            QTest::mouseRelease(header, Qt::LeftButton, {}, QPoint(to, 5));
        };
        // x = 119 is on the divider at the end of column 1, which starts at 60. Dropping at 63
        // would make it 3 pixels wide, but it stops at 16.
        drag(119, 63); // divider of column 1 dragged to 3 pixels
        QCOMPARE(m_list->GetColumnWidth(1), 16);
        drag(59, 3); // the first column may go narrower
        QVERIFY(m_list->GetColumnWidth(0) < 16);
        // A program meets the same floor: a width below it is refused and
        // the column keeps its width; the first column takes any width.
        QVERIFY(m_list->SetColumnWidth(1, 40));
        QCOMPARE(m_list->GetColumnWidth(1), 40);
        QVERIFY(!m_list->SetColumnWidth(1, 4));
        QCOMPARE(m_list->GetColumnWidth(1), 40);
        QVERIFY(!m_list->SetColumnWidth(1, 15));
        QCOMPARE(m_list->GetColumnWidth(1), 40);
        QVERIFY(m_list->SetColumnWidth(1, 16));
        QCOMPARE(m_list->GetColumnWidth(1), 16);
        QVERIFY(m_list->SetColumnWidth(0, 2));
        QCOMPARE(m_list->GetColumnWidth(0), 2);
        // A fixed-width column maps to a header section that cannot be resized.
        m_list->SetColumnFlags(m_list->GetColumnId(2), RPTC_FIXEDWIDTH);
        QCOMPARE(m_list->GetHeader()->sectionResizeMode(2), QHeaderView::Fixed);
    }

    // Small and state images per row, drawn before the first cell's text,
    // following their rows when rows are sorted.
    void rowImagesShowBeforeTheFirstText()
    {
        Make(3, 4);
        auto square = [](const QColor& c, int w, int h) {
            QPixmap pix(w, h);
            pix.fill(c);
            return pix;
        };
        // The small images are 16 wide and the state image 8 wide. So x = 2 falls on the state
        // image and x = 12 on the small image that follows it.
        m_list->SetSmallImages({ square(Qt::red, 16, 14), square(Qt::green, 16, 14) });
        m_list->SetStateImages({ square(Qt::blue, 8, 8) });
        QCOMPARE(m_list->GetStateImageWidth(), 8);
        m_list->SetItemImage(0, 0);
        m_list->SetItemImage(1, 1);
        m_list->SetItemStateImage(1, 1);
        // Image index 7 does not exist, so row 2 shows neither red nor green at x = 12.
        m_list->SetItemImage(2, 7); // no such image: nothing drawn
        QApplication::processEvents();
        const QImage shot = m_owner->grab().toImage();
        QDir().mkpath(QStringLiteral(MARLOG_TEST_ARTIFACT_DIR));
        QVERIFY(shot.save(QStringLiteral(MARLOG_TEST_ARTIFACT_DIR "/reportlist-row-images.png")));
        const QImage image = Grab();
        auto at = [&](int row, int x) { return image.pixelColor(x, m_list->GetRowRect(row).top() + 3).rgb(); };
        QCOMPARE(at(0, 12), QColor(Qt::red).rgb());
        QCOMPARE(at(1, 2), QColor(Qt::blue).rgb());
        QCOMPARE(at(1, 12), QColor(Qt::green).rgb());
        QVERIFY(at(2, 12) != QColor(Qt::red).rgb() && at(2, 12) != QColor(Qt::green).rgb());
        // The first column's text starts after both images.
        const QRect first(0, m_list->GetRowRect(1).top(), 8 + 16 + 2, m_list->GetRowRect(1).height() - 1);
        QCOMPARE(CountColor(image, first, kButtonText), 0);
        QCOMPARE(m_list->GetItemImage(1), 1);
        QCOMPARE(m_list->GetItemStateImage(0), 0);
    }

    // A cut row's image fades half into the list background, a selected
    // row's half into the highlight; a cut row that is selected fades into
    // the list; others are drawn as they are.
    void rowImagesOfCutAndSelectedRowsAreBlended()
    {
        Make(2, 4);
        const QColor background(0, 200, 0);
        // A green background makes the half-and-half blend easy to tell from the highlight blend
        // and from plain red.
        m_list->SetBkColor(QColorToColorRef(background));
        QPixmap red(16, 14);
        red.fill(Qt::red);
        m_list->SetSmallImages({ red });
        for (int row = 0; row < 4; ++row)
            m_list->SetItemImage(row, 0);
        m_list->SetShowSelectionAlways(true);
        QVERIFY(m_list->SetItemCut(0, true));
        m_list->SetRowSelected(1, true);
        QVERIFY(m_list->SetItemCut(3, true));
        m_list->SetRowSelected(3, true);
        QVERIFY(m_list->IsItemCut(0) && !m_list->IsItemCut(1));
        QApplication::processEvents();
        // The blend is checked with ±2 per channel, allowing for rounding of the half.
        auto near = [](QColor got, QColor want) {
            return std::abs(got.red() - want.red()) <= 2 && std::abs(got.green() - want.green()) <= 2
                && std::abs(got.blue() - want.blue()) <= 2;
        };
        auto half = [](QColor a, QColor b) {
            return QColor((a.red() + b.red()) / 2, (a.green() + b.green()) / 2, (a.blue() + b.blue()) / 2);
        };
        QImage image = Grab();
        auto at = [&](int row) { return image.pixelColor(8, m_list->GetRowRect(row).top() + 5); };
        QVERIFY2(near(at(0), half(Qt::red, background)), qPrintable(at(0).name()));
        QVERIFY2(near(at(1), half(Qt::red, kHighlight)), qPrintable(at(1).name()));
        QCOMPARE(at(2).rgb(), QColor(Qt::red).rgb());
        // Row 3 is both cut and selected; it blends with the list background, not with the
        // highlight.
        QVERIFY2(near(at(3), half(Qt::red, background)), qPrintable(at(3).name()));
        QDir().mkpath(QStringLiteral(MARLOG_TEST_ARTIFACT_DIR));
        QVERIFY(m_owner->grab().save(QStringLiteral(MARLOG_TEST_ARTIFACT_DIR "/reportlist-row-images-blended.png")));

        // No longer cut: the image is whole again.
        QVERIFY(m_list->SetItemCut(0, false));
        QApplication::processEvents();
        image = Grab();
        QCOMPARE(at(0).rgb(), QColor(Qt::red).rgb());
        // The list has four rows, so cutting row 9 fails.
        QVERIFY(!m_list->SetItemCut(9, true));
    }

    // A real drag on the header: the marker, the inverted item and the frame
    // while it runs; the list's rules for the drop; no sort from the release.
    void headerDragMovesColumnsTheListsWay()
    {
        Make(4, 2);
        CReportHeader* header = m_list->GetHeader();
        QWidget* hv = header->viewport();
        const int y = header->height() / 2;
        // x = 210 is in column 3 (pixels 180 to 240), and x = 75 is in column 1, which becomes the
        // drop target.
        QTest::mousePress(hv, Qt::LeftButton, {}, QPoint(210, y)); // column 3
        QTest::mouseMove(hv, QPoint(150, y));
        QTest::mouseMove(hv, QPoint(75, y));
        QVERIFY(header->IsDraggingColumn());
        QCOMPARE(header->DragSource(), 3);
        QCOMPARE(header->DragTarget(), 1);
        // Down over the rows: the frame follows the pointer on the list.
        QTest::mouseMove(hv, QPoint(75, header->height() + 30));
        QCOMPARE(header->DragTarget(), 1);
        QApplication::processEvents();
        const QImage rows = m_list->viewport()->grab().toImage();
        const QColor frame = m_list->palette().color(QPalette::Shadow);
        // While the pointer is over the rows, the drag frame is drawn on the list in the shadow
        // colour near the target column.
        QVERIFY(CountColor(rows, QRect(40, 0, 70, 60), frame) > 40);
        const QImage shot = m_owner->grab().toImage();
        QDir().mkpath(QStringLiteral(MARLOG_TEST_ARTIFACT_DIR));
        QVERIFY(shot.save(QStringLiteral(MARLOG_TEST_ARTIFACT_DIR "/reportlist-column-drag.png")));
        const QImage headerImage = hv->grab().toImage();
        // The red marker is drawn around the boundary at x = 60, and the source item at 180 to 240
        // is drawn with its face colour inverted.
        QVERIFY(CountColor(headerImage, QRect(55, 0, 11, header->height()), Qt::red) > 5);
        const QColor face = header->palette().color(QPalette::Button);
        const QColor inverted(255 - face.red(), 255 - face.green(), 255 - face.blue());
        QVERIFY(CountColor(headerImage, QRect(185, 0, 50, header->height()), inverted) > 50);
        QTest::mouseRelease(hv, Qt::LeftButton, {}, QPoint(75, y));
        QVERIFY(!header->IsDraggingColumn());
        // Dropping column 3 at position 1 gives ids 0, 3, 1, 2. The header sections keep their
        // logical order; the list itself reorders its columns.
        QCOMPARE(m_list->GetColumnId(1), 3);
        QCOMPARE(m_list->GetColumnId(3), 2);
        QCOMPARE(header->GetSortColumn(), -1); // the release was no click
        for (int p = 0; p < 4; ++p)
            QCOMPARE(header->logicalIndex(p), p); // positions stay the header's order

        auto drag = [&](int fromX, int toX) {
            QTest::mousePress(hv, Qt::LeftButton, {}, QPoint(fromX, y));
            QTest::mouseMove(hv, QPoint(fromX + 5, y));
            QTest::mouseMove(hv, QPoint(toX, y));
            QTest::mouseRelease(hv, Qt::LeftButton, {}, QPoint(toX, y));
        };
        // x = 150 is position 2, which holds id 1. Dropped before the first column, it goes
        // second, giving ids 0, 1, 3, 2.
        drag(150, 5); // before the first column: it goes second
        QCOMPARE(m_list->GetColumnId(0), 0);
        QCOMPARE(m_list->GetColumnId(1), 1);
        QCOMPARE(m_list->GetColumnId(2), 3);
        drag(30, 230); // the first column never moves
        QCOMPARE(m_list->GetColumnId(0), 0);
        // x = 90 is position 1 and x = 130 is position 2. Dropping just right of itself leaves the
        // order unchanged, so position 2 still shows id 3's texts.
        drag(90, 130); // just right of itself: no move
        QCOMPARE(m_list->GetColumnId(1), 1);
        QCOMPARE(m_list->GetCellText(1, 2), QStringLiteral("r1c3"));
    }

    void horizontalScrollMovesHeaderWithRows()
    {
        // Twelve 60-pixel columns are 720 pixels wide, more than fits in 300, so a horizontal
        // scroll range exists.
        Make(12, 5);
        m_owner->resize(300, 200);
        QApplication::processEvents();
        QScrollBar* h = m_list->horizontalScrollBar();
        QVERIFY(h->maximum() > 0);
        h->setValue(100);
        QCOMPARE(m_list->GetHeader()->offset(), 100);
        int position = -1;
        // Scrolled 100 pixels, viewport x = 0 is content x = 100, which lies in column 1 (61 to
        // 120).
        QCOMPARE(m_list->SubItemHitTest(QPoint(0, 2), &position), 0);
        QCOMPARE(position, 1); // 100 pixels in: the second column
        QVERIFY(m_list->EnsureColumnVisible(0));
        QCOMPARE(h->value(), 0);
    }

    void tipShowsClippedTextOnlyAndHidesOffTheCell()
    {
        Make(3, 3);
        m_owner->text = [](int row, int id) {
            return id == 1 && row == 0 ? QStringLiteral("a text far too wide for sixty pixels") : QStringLiteral("ok");
        };
        // The window is made active before the mouse moves, so the list reacts to the hover.
        m_owner->activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(m_owner.get()));
        m_list->setFocus();
        QWidget* vp = m_list->viewport();
        auto visibleTip = [&]() -> CReportTipWnd* {
            for (QWidget* w : QApplication::topLevelWidgets())
                if (auto* t = qobject_cast<CReportTipWnd*>(w); t && t->isVisible())
                    return t;
            return nullptr;
        };
        QTest::mouseMove(vp, QPoint(70, 5)); // row 0, column 1: clipped
        QVERIFY(visibleTip());
        QCOMPARE(visibleTip()->Text(), QStringLiteral("a text far too wide for sixty pixels"));
        // Moving to row 1, whose "ok" fits its column, hides the tip. With the tips style removed,
        // even the clipped cell shows none.
        QTest::mouseMove(vp, QPoint(70, 21)); // row 1: hides, "ok" fits
        QVERIFY(!visibleTip());
        m_list->ModifyReportStyle(RPTS_TIPS, 0);
        QTest::mouseMove(vp, QPoint(70, 5));
        QVERIFY(!visibleTip());
    }

    void rowsOfAMillionScrollToTheEnd()
    {
        Make(2, 1000000);
        // Scrolling to the last row makes the top index count minus rows per page, so the last
        // page is full.
        m_list->EnsureVisible(999999, false);
        const int page = m_list->GetCountPerPage();
        QCOMPARE(m_list->GetTopIndex(), 1000000 - page);
        int position = -1;
        QCOMPARE(m_list->SubItemHitTest(QPoint(5, (page - 1) * 16 + 3), &position), 999999);
        Grab();
        // Every text the paint asks for is near the end, which shows painting does not walk the
        // rows before the top.
        for (const auto& t : m_owner->texts)
            QVERIFY(t.row >= 1000000 - page - 1);
    }
};

// QTEST_MAIN creates the QApplication the widgets need and runs every private slot of the test
// object.
QTEST_MAIN(ReportListWidgetTest)
#include "reportlist_widget_test.moc"
