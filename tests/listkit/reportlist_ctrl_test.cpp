// The report list's control form: its own message numbers, the empty-list
// text, the grey selection, a click below the rows, the vertical scroll bar
// rule, row lines asked for by the owner, adding items into categories and
// the column set operations.
#include "listkit/reportlist/core/reportcategoryset.h"
#include "listkit/reportlist/reportcelledit.h"
#include "listkit/reportlist/reportcolumnset.h"
#include "listkit/reportlist/reportheader.h"
#include "listkit/reportlist/reportlistctrl.h"
#include "listkit/widgets/controlid.h"
#include "reportlist_testowner.h"

#include <QApplication>
#include <QScrollBar>
#include <QVBoxLayout>
#include <QtTest>

namespace {
const QColor kBase(0xFF, 0xFF, 0xFF);
const QColor kGrey(0xC0, 0xC0, 0xC0);

// Records the message numbers the owner is sent.
class MessageOwner : public RecordingOwner {
public:
    std::vector<int> messages;

protected:
    bool event(QEvent* e) override
    {
        if (const WindowMessageEvent* m = WindowMessageEvent::from(e))
            messages.push_back(m->message());
        return RecordingOwner::event(e);
    }
};
}

class ReportListCtrlTest : public QObject {
    Q_OBJECT

private:
    std::unique_ptr<MessageOwner> m_owner;
    CReportListCtrl* m_list = nullptr;

    void Make(int rows)
    {
        m_owner = std::make_unique<MessageOwner>();
        m_list = new CReportListCtrl(m_owner.get());
        auto* layout = new QVBoxLayout(m_owner.get());
        layout->setContentsMargins(0, 0, 0, 0);
        layout->addWidget(m_list);
        QPalette pal = m_list->palette();
        pal.setColor(QPalette::Base, kBase);
        m_list->setPalette(pal);
        m_list->SetTextBkColor(QColorToColorRef(kBase));
        m_list->InsertColumn(0, "A", ColumnAlign::Left, 60, 0);
        m_list->InsertColumn(1, "B", ColumnAlign::Left, 80, 1);
        m_list->InsertColumn(2, "C", ColumnAlign::Left, 80, 2);
        m_list->SetColumnFlags(1, RPTC_EDIT);
        m_list->SetColumnFlags(2, RPTC_EDIT);
        m_list->SetItemCount(rows);
        m_owner->Attach(m_list);
        m_owner->resize(300, 200);
        m_owner->show();
        QVERIFY(QTest::qWaitForWindowExposed(m_owner.get()));
        QApplication::setActiveWindow(m_owner.get());
        m_list->setFocus();
    }

private slots:
    void requestsAndEditorsUseTheControlFormsNumbers()
    {
        Make(3);
        m_owner->answer = [](CellDataRequest& r) { return r.kind == CellRequestKind::EditedText ? 1 : 0; };
        m_list->viewport()->grab();
        QVERIFY(!m_owner->FormatRequests().empty());
        QVERIFY(std::find(m_owner->messages.begin(), m_owner->messages.end(), WM_CTRL_REQUEST_CELL_DATA)
            != m_owner->messages.end());
        QVERIFY(std::find(m_owner->messages.begin(), m_owner->messages.end(), WM_REQUEST_CELL_DATA)
            == m_owner->messages.end());

        // Tab in an editor goes on to the next editable cell through the
        // control form's navigate message.
        CReportCellEdit* edit = m_list->EditCellText(0, 1, false);
        QVERIFY(edit);
        QCOMPARE(ControlId(edit), kCtrlCellEditorId);
        QTest::keyClick(edit, Qt::Key_Tab);
        QApplication::processEvents();
        CReportCellEdit* next = nullptr;
        for (CReportCellEdit* e : m_list->viewport()->findChildren<CReportCellEdit*>())
            if (!e->IsClosed())
                next = e;
        QVERIFY(next);
        QCOMPARE(next->Position(), 2);
    }

    void emptyListShowsItsTextAndDisablesTheVerticalBar()
    {
        Make(0);
        QCOMPARE(QString::fromLatin1(m_list->Form().emptyText), QString("No items in the list!"));
        const QImage image = m_list->viewport()->grab().toImage();
        const int line = m_list->fontMetrics().height() + 2;
        const QColor grey = m_list->palette().color(QPalette::Disabled, QPalette::Text);
        // Grey text on the first line, centred: none at the far left.
        QVERIFY(CountColor(image, QRect(0, 0, image.width(), line + 1), grey) > 0);
        QCOMPARE(CountColor(image, QRect(0, 0, 20, line + 1), grey), 0);
        QCOMPARE(CountColor(image, QRect(0, line + 2, image.width(), image.height()), grey), 0);
        QVERIFY(m_list->verticalScrollBar()->isVisible());
        QVERIFY(!m_list->verticalScrollBar()->isEnabled());

        // Rows that overflow the page enable the bar at the next size change.
        m_list->SetItemCount(50);
        m_owner->resize(300, 210);
        QApplication::processEvents();
        QVERIFY(m_list->verticalScrollBar()->isEnabled());
    }

    // An empty list's horizontal scroll bar is the list's own: with columns
    // wider than the list it stays usable (a click on its far end scrolls
    // the header along). The vertical bar is enabled as soon as the rows
    // overflow the page, and disabled again when they are gone.
    void emptyListScrollsSidewaysAndArrivingRowsEnableTheVerticalBar()
    {
        Make(0);
        m_list->SetColumnWidth(2, 500);
        QScrollBar* h = m_list->horizontalScrollBar();
        QTRY_VERIFY(h->isVisible());
        QVERIFY(h->isEnabled());
        QVERIFY(h->maximum() > 0);
        QTest::mouseClick(h, Qt::LeftButton, {}, QPoint(h->width() - 3, h->height() / 2));
        QTRY_VERIFY(h->value() > 0);
        QCOMPARE(m_list->GetHeader()->offset(), h->value());

        QScrollBar* v = m_list->verticalScrollBar();
        QVERIFY(!v->isEnabled());
        m_list->SetItemCount(2);
        QVERIFY(!v->isEnabled()); // they all fit
        m_list->SetItemCount(50);
        QVERIFY(v->isEnabled());
        QTest::mouseClick(v, Qt::LeftButton, {}, QPoint(v->width() / 2, v->height() - 3));
        QTRY_VERIFY(m_list->GetTopIndex() > 0);
        m_list->DeleteAllItems();
        m_list->viewport()->grab();
        QVERIFY(!v->isEnabled());
        QVERIFY(h->isEnabled());
    }

    void selectionIsLightGreyAndAClickBelowTheRowsClearsIt()
    {
        Make(3);
        m_list->SetRowSelected(1, true);
        m_list->SetFocusedRow(1);
        const QRect row = m_list->GetRowRect(1);
        const QImage image = m_list->viewport()->grab().toImage();
        // Far right of the last column holds no text: the row's own fill.
        QCOMPARE(image.pixelColor(row.left() + 215, row.center().y()).rgb(), kGrey.rgb());

        QTest::mouseClick(m_list->viewport(), Qt::LeftButton, {}, QPoint(30, m_list->viewport()->height() - 4));
        QCOMPARE(m_list->GetSelectedCount(), 0);
        QCOMPARE(m_list->GetFocusedRow(), -1);
    }

    void firstCellAnswerDrawsRowLinesWhateverTheGridBits()
    {
        Make(3);
        m_list->ModifyReportStyle(RPTS_HGRID | RPTS_VGRID | RPTS_CELLFOCUS, 0);
        m_owner->answer = [](CellDataRequest& r) {
            if (r.kind != CellRequestKind::Format || r.column != 0 || r.row != 1)
                return 0;
            r.answerFlags = CELL_ROWLINE_BOTTOM;
            return 1;
        };
        const QImage image = m_list->viewport()->grab().toImage();
        const QRect line1(0, m_list->GetRowRect(1).bottom(), 200, 1);
        const QRect line0(0, m_list->GetRowRect(0).bottom(), 200, 1);
        QVERIFY(CountColor(image, line1, kGrey) >= 190);
        QCOMPARE(CountColor(image, line0, kGrey), 0);
        // With RPTS_ROWPAINTREQUEST the row lines are the owner's business.
        m_list->ModifyReportStyle(0, RPTS_ROWPAINTREQUEST);
        const QImage owned = m_list->viewport()->grab().toImage();
        QCOMPARE(CountColor(owned, line1, kGrey), 0);
    }

    void addItemFilesIntoCategories()
    {
        Make(0);
        int odd = -1;
        int even = -1;
        auto set = std::make_unique<CReportCategorySet>(
            [&](void*, CReportCategorySet& s, std::uint32_t* item) {
                if (*item % 2 == 1) {
                    if (odd < 0)
                        odd = s.AddCategory("odd");
                    s.AddMember(odd, *item);
                } else {
                    s.AddMember(even, *item);
                }
            },
            nullptr, nullptr);
        even = set->AddCategory("even", false);
        m_list->SetCategorySet(std::move(set));
        QCOMPARE(m_list->GetItemCount(), 1); // the header of "even"

        // A collapsed category counts the item and shows no row for it.
        QCOMPARE(m_list->AddItem(0, 2), -1);
        QCOMPARE(m_list->GetItemCount(), 1);
        QCOMPARE(m_list->GetCategorySet()->Category(even).members.size(), std::size_t(1));
        // A new category gets its header row at the end, its item below it.
        QCOMPARE(m_list->AddItem(0, 5), 2);
        QCOMPARE(m_list->FindCategory(1), odd);
        QCOMPARE(m_list->GetItemData(2), 5u);
        // An expanded category shows a new item right below its header.
        QCOMPARE(m_list->AddItem(0, 7), 2);
        QCOMPARE(m_list->GetItemData(2), 7u);
        QCOMPARE(m_list->GetItemData(3), 5u);
        QCOMPARE(CReportCategorySet::HeaderText(m_list->GetCategorySet()->Category(odd)),
            QString("Categoria: odd (2 elementi)"));
    }

    void columnSetOperations()
    {
        Make(2);
        CReportColumnSet* set = m_list->CreateColumnSet();
        QVERIFY(set);
        QCOMPARE(m_list->GetColumnSet(), set);
        set->AddColumn(3, "Three", {}, 0, 50, RPTC_SORTABLE);
        set->AddColumn(4, "Four", {}, 1, 60, 0);
        const int ids[] = { 4, 3 };
        QVERIFY(m_list->SetShownColumns(2, ids));
        QVERIFY(m_list->ApplyColumnSet());
        QCOMPARE(m_list->GetColumnCount(), 2);
        QCOMPARE(m_list->GetColumnId(0), 4);
        QCOMPARE(m_list->GetColumnTitle(1), QString("Three"));
        QVERIFY(!m_list->SetShownColumns(0, ids));
        m_list->ApplyColumnSet();
        QCOMPARE(m_list->GetColumnCount(), 0);
        // A new column set replaces the old one.
        QVERIFY(m_list->CreateColumnSet() != nullptr);
        QCOMPARE(m_list->GetColumnSet()->GetColumnCount(), 0);
    }
};

QTEST_MAIN(ReportListCtrlTest)
#include "reportlist_ctrl_test.moc"
