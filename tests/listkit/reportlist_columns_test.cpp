// The report list with a column set, its column dialogs and categories.
#include "listkit/reportlist/core/reportcategoryset.h"
#include "listkit/reportlist/reportcolumnset.h"
#include "listkit/reportlist/reportheader.h"
#include "listkit/reportlist/reportlistview.h"
#include "platform/ui/messagebox.h"
#include "reportlist_testowner.h"

#include <QApplication>
#include <QComboBox>
#include <QDialogButtonBox>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMenu>
#include <QPushButton>
#include <QRadioButton>
#include <QScrollBar>
#include <QTimer>
#include <QVBoxLayout>
#include <QtTest>

namespace {
// Four definitions, but only ids 0, 4 and 7 are shown, so the image column 9 starts in the
// dialog's free list; its label is empty and the trailing "Icon" is the name the dialog lists it
// under.
std::unique_ptr<CReportColumnSet> SampleSet()
{
    auto set = std::make_unique<CReportColumnSet>();
    set->AddColumn(0, "Name", {}, 0, 80, RPTC_SORTABLE | RPTC_EDIT);
    set->AddColumn(4, "Size", {}, 1, 60, RPTC_SORTABLE | RPTC_NUMERIC | RPTC_FIXEDWIDTH);
    set->AddColumn(7, "Note", {}, 0, 60, RPTC_DROPLIST);
    set->AddColumn(9, {}, {}, 2, 20, RPTC_IMAGE, -1, "Icon");
    set->SetShownOrder({ 0, 4, 7 });
    return set;
}

// Titles in position order, from position 0 up to the current column count.
QStringList Titles(CReportListView* list)
{
    QStringList t;
    for (int p = 0; p < list->GetColumnCount(); ++p)
        t << list->GetColumnTitle(p);
    return t;
}

// Item texts of a dialog list in row order, so whole lists compare in one check.
QStringList Texts(QListWidget* list)
{
    QStringList t;
    for (int i = 0; i < list->count(); ++i)
        t << list->item(i)->text();
    return t;
}
}

// Opens the column commands to the test.
class CommandList : public CReportListView {
public:
    using CReportListView::CReportListView;
    using CReportListView::OnCustomizeHeader;
    using CReportListView::OnHeaderFormat;
};

// Widget tests for the report list and its column dialogs; every slot that calls Make gets a fresh
// owner, so the list from an earlier slot goes away with its owner and nothing carries over
// between slots.
class ReportListColumnsTest : public QObject {
    Q_OBJECT

private:
    // Replaced by each Make; the layout reparents the list to this widget, so the list lives
    // exactly as long as it does.
    std::unique_ptr<RecordingOwner> m_owner;
    // Raw pointer owned through m_owner; it must not be used after the next Make replaces the
    // owner.
    CReportListView* m_list = nullptr;

    // The list fills a shown 400 by 300 owner and the slot waits for exposure, so header
    // positions, grabs and mouse clicks work on real geometry; a failed QVERIFY here returns only
    // from Make.
    void Make()
    {
        m_owner = std::make_unique<RecordingOwner>();
        m_list = new CReportListView(m_owner.get());
        auto* layout = new QVBoxLayout(m_owner.get());
        layout->setContentsMargins(0, 0, 0, 0);
        layout->addWidget(m_list);
        m_owner->resize(400, 300);
        m_owner->show();
        QVERIFY(QTest::qWaitForWindowExposed(m_owner.get()));
    }

    // Opens the header menu over `x` and gives the enabled state of its
    // four commands.
    QList<bool> MenuStates(int x)
    {
        // Stays empty if no menu ever opens, and then the comparison in the caller fails.
        QList<bool> enabled;
        // The timer is started before the event is sent, so it can fire while the menu is open and
        // read it from there.
        QTimer poll;
        poll.setInterval(5);
        connect(&poll, &QTimer::timeout, this, [&] {
            auto* menu = qobject_cast<QMenu*>(QApplication::activePopupWidget());
            if (!menu || !menu->isVisible())
                return;
            // Stopped before reading, so a later timeout cannot append the same actions a second
            // time.
            poll.stop();
            for (QAction* a : menu->actions())
                if (!a->isSeparator())
                    enabled << a->isEnabled();
            // Closing the menu lets the event delivery below return to the test.
            menu->close();
        });
        poll.start();
        QWidget* area = m_list->GetHeader()->viewport();
        // y = 5 lies inside the header viewport; x chooses which section the menu opens over.
        QContextMenuEvent event(QContextMenuEvent::Mouse, QPoint(x, 5), area->mapToGlobal(QPoint(x, 5)));
        QApplication::sendEvent(area, &event);
        return enabled;
    }

private slots:
    void columnSetBuildsColumnsAndDecidesSorting()
    {
        Make();
        // A column with id 3 that the set does not define, placed so the apply has something to
        // replace.
        m_list->InsertColumn(0, "old", ColumnAlign::Left, 30, 3);
        auto set = SampleSet();
        CReportColumnSet* raw = set.get();
        m_list->SetColumnSet(std::move(set));
        QVERIFY(raw->ApplyToList(m_list));
        // Only the shown order is built: the old column is gone and id 9 is absent.
        QCOMPARE(Titles(m_list), QStringList({ "Name", "Size", "Note" }));
        QCOMPARE(m_list->GetColumnId(1), 4);
        // Size has format 1 and comes out right-aligned.
        QCOMPARE(m_list->GetColumnAlign(1), ColumnAlign::Right);
        // The flags are looked up by column id (4), not by position.
        QVERIFY(m_list->GetColumnFlags(4) & RPTC_NUMERIC);
        // RPTC_FIXEDWIDTH becomes a fixed resize mode; logicalIndex converts the visual position
        // to the header's section.
        QCOMPARE(m_list->GetHeader()->sectionResizeMode(m_list->GetHeader()->logicalIndex(1)), QHeaderView::Fixed);

        m_list->SetItemCount(3);
        // "x" is not a number, which shows where numeric sorting puts text.
        const QStringList sizes { "10", "9", "x" };
        for (int r = 0; r < 3; ++r) {
            m_list->SetItemText(r, 1, sizes[r]);
            // Note gets n0, n1, n2 so the rows have something to reorder.
            m_list->SetItemText(r, 2, QString("n%1").arg(r));
        }
        // "Note" has a definition without RPTC_SORTABLE: no sort.
        m_list->GetHeader()->sectionClicked(m_list->GetHeader()->logicalIndex(2));
        // Note is still at position 2 and row 0 still holds "10": the click changed nothing.
        QCOMPARE(m_list->GetColumnId(2), 7);
        QCOMPARE(m_list->GetCellText(0, 1), QString("10"));
        // "Size" sorts numerically, ascending first (its position bit is clear).
        m_list->GetHeader()->sectionClicked(m_list->GetHeader()->logicalIndex(1));
        // Numeric ascending puts "x" first, then 9 before 10; as plain text "10" would come before
        // "9".
        QCOMPARE(m_list->GetCellText(0, 1), QString("x"));
        QCOMPARE(m_list->GetCellText(1, 1), QString("9"));
        QCOMPARE(m_list->GetCellText(2, 1), QString("10"));
        // A column the set does not define sorts.
        m_list->InsertColumn(3, "extra", ColumnAlign::Left, 40, 20);
        for (int r = 0; r < 3; ++r)
            m_list->SetItemText(r, 3, QString(QChar('c' - r)));
        m_list->GetHeader()->sectionClicked(m_list->GetHeader()->logicalIndex(3));
        QCOMPARE(m_list->GetCellText(0, 3), QString("a"));

        // Five pixels into the Note section the first two commands are disabled; over Name, at x =
        // 5, all four are enabled.
        QCOMPARE(MenuStates(m_list->GetHeader()->sectionViewportPosition(m_list->GetHeader()->logicalIndex(2)) + 5),
            QList<bool>({ false, false, true, true }));
        QCOMPARE(MenuStates(5), QList<bool>({ true, true, true, true }));
    }

    void headerImageColumnShowsItsImage()
    {
        Make();
        auto set = std::make_unique<CReportColumnSet>();
        set->AddColumn(0, "Name", {}, 0, 80, 0);
        // The argument after the flags is the image index, 1 here.
        set->AddColumn(2, "Flag", {}, 2, 40, RPTC_HEADERIMAGE, 1);
        set->SetShownOrder({ 0, 2 });
        QVERIFY(set->ApplyToList(m_list));
        // The header image column's title text carries the image index.
        QCOMPARE(m_list->GetColumnTitle(1), QString("1_"));
        // Red and blue 8 by 8 pixmaps; a full red image counts 64 pixels.
        QPixmap red(8, 8);
        red.fill(Qt::red);
        QPixmap blue(8, 8);
        blue.fill(Qt::blue);
        CReportHeader* header = m_list->GetHeader();
        auto redPixels = [&] {
            const QImage image = header->viewport()->grab().toImage();
            return CountColor(image, image.rect(), Qt::red);
        };
        QCOMPARE(redPixels(), 0); // no image list: the text shows
        header->SetImageList({ blue, red });
        // All 64 red pixels show, so index 1 picked the second image of the list and not the
        // first.
        QCOMPARE(redPixels(), 64);
    }

    void customizeCommandCapturesRunsTheDialogAndApplies()
    {
        // No Make: the modal dialog runs without the list being shown.
        CommandList list;
        // If a dialog opened here nothing would close it, because no timer has been queued yet.
        list.OnCustomizeHeader(); // without a set: nothing, no dialog
        auto set = SampleSet();
        CReportColumnSet* raw = set.get();
        list.SetColumnSet(std::move(set));
        raw->ApplyToList(&list);
        // Position 1 is Size; the check after the loop shows this width survives both rounds, so
        // the user's widths are taken before the set is reapplied.
        list.SetColumnWidth(1, 77); // the user's width is captured first
        for (bool accept : { false, true }) {
            // The zero-delay shot is queued before the modal call, so it runs inside the dialog's
            // loop; it is queued again each round because it fires only once.
            QTimer::singleShot(0, this, [accept] {
                auto* dialog = qobject_cast<CReportColumnsDlg*>(QApplication::activeModalWidget());
                QVERIFY(dialog);
                auto* shown = dialog->findChild<QListWidget*>("shownList");
                shown->setCurrentRow(2); // Note
                dialog->findChild<QPushButton*>("removeButton")->click();
                if (accept)
                    dialog->accept();
                else
                    dialog->reject();
            });
            list.OnCustomizeHeader();
            // Reject keeps all three titles; accept drops Note.
            QCOMPARE(Titles(&list), accept ? QStringList({ "Name", "Size" }) : QStringList({ "Name", "Size", "Note" }));
        }
        QCOMPARE(list.GetColumnWidth(1), 77);
        // The accepted removal is written back to the set's shown order.
        QCOMPARE(raw->ShownOrder(), std::vector<int>({ 0, 4 }));
    }

    void captureReadsTheUsersOrderAndWidths()
    {
        Make();
        auto set = SampleSet();
        CReportColumnSet* raw = set.get();
        m_list->SetColumnSet(std::move(set));
        raw->ApplyToList(m_list);
        // Position 2 is Note (id 7); it gets width 99 before the move.
        m_list->SetColumnWidth(2, 99);
        QVERIFY(m_list->MoveColumn(2, 1));
        QVERIFY(raw->CaptureFromList(m_list));
        // The captured order follows the moved columns: Note now stands between Name and Size.
        QCOMPARE(raw->ShownOrder(), std::vector<int>({ 0, 7, 4 }));
        // The width follows its column's id, not its old position.
        QCOMPARE(raw->Column(raw->FindColumn(7)).width, 99);
    }

    void customizeDialogEnablesOkOnChangeAndRefusesEmptyList()
    {
        auto set = SampleSet();
        // The dialog edits the set directly, with no list behind it.
        CReportColumnsDlg dialog;
        dialog.SetColumnSet(set.get());
        auto* free = dialog.findChild<QListWidget*>("freeList");
        auto* shown = dialog.findChild<QListWidget*>("shownList");
        auto* ok = dialog.findChild<QDialogButtonBox*>()->button(QDialogButtonBox::Ok);
        auto* add = dialog.findChild<QPushButton*>("addButton");
        auto* remove = dialog.findChild<QPushButton*>("removeButton");
        auto* up = dialog.findChild<QPushButton*>("upButton");
        auto* down = dialog.findChild<QPushButton*>("downButton");
        // The free list holds only definitions that are not shown, listed by their dialog name.
        QCOMPARE(Texts(free), QStringList({ "Icon" }));
        QCOMPARE(Texts(shown), QStringList({ "Name", "Size", "Note" }));
        // OK stays disabled until something changes, and Add stays disabled with nothing selected
        // in the free list.
        QVERIFY(!ok->isEnabled());
        QVERIFY(!add->isEnabled());

        shown->setCurrentRow(0);
        QVERIFY(remove->isEnabled());
        QVERIFY(down->isEnabled());
        // Up is disabled on the first row.
        QVERIFY(!up->isEnabled());
        down->click();
        QVERIFY(ok->isEnabled());
        QCOMPARE(Texts(shown), QStringList({ "Size", "Name", "Note" }));
        // The selection follows the moved entry to row 1.
        QCOMPARE(shown->currentRow(), 1);

        free->item(0)->setSelected(true);
        QVERIFY(add->isEnabled());
        add->click();
        // The added entry goes to the end of the shown list.
        QCOMPARE(Texts(shown), QStringList({ "Size", "Name", "Note", "Icon" }));

        shown->selectAll();
        // With every row selected, Up is disabled.
        QVERIFY(!up->isEnabled());
        remove->click();
        QCOMPARE(shown->count(), 0);
        // Records the texts of message boxes shown while it exists; it has to exist before accept.
        marlog::ui::MessageBoxResponder responder;
        dialog.accept();
        QCOMPARE(responder.texts(), QStringList({ "E' necessario inserire almeno una colonna .." }));
        // An empty shown list is refused: a message appears and the result stays Rejected.
        QCOMPARE(dialog.result(), int(QDialog::Rejected));
        // The refused accept leaves the set's order unchanged.
        QCOMPARE(set->ShownOrder(), std::vector<int>({ 0, 4, 7 }));

        free->clearSelection();
        for (int i = 0; i < free->count(); ++i)
            if (free->item(i)->text() == "Note" || free->item(i)->text() == "Size")
                free->item(i)->setSelected(true);
        add->click();
        dialog.accept();
        QCOMPARE(dialog.result(), int(QDialog::Accepted));
        // Note and Size were selected together: they arrive reversed.
        QCOMPARE(Texts(shown), QStringList({ "Size", "Note" }));
        // Size, Note gives 4, 7, and id 0 is put in front although it was removed, so the accepted
        // order reads 0, 4, 7 again.
        QCOMPARE(set->ShownOrder(), std::vector<int>({ 0, 4, 7 }));
    }

    void formatDialogEditsACopyUntilOk()
    {
        auto set = SampleSet();
        // Id 9 is shown here so the image column appears in the format dialog.
        set->SetShownOrder({ 0, 4, 9 });
        for (bool accept : { false, true }) {
            CReportColumnFormatDlg dialog;
            // A measuring width of 260 gives 260 / 26 = 10 pixels a character.
            dialog.SetMeasureWidth(260);
            dialog.SetColumnSet(set.get());
            auto* list = dialog.findChild<QListWidget*>("columnList");
            auto* width = dialog.findChild<QLineEdit*>("widthEdit");
            auto* label = dialog.findChild<QLineEdit*>("labelEdit");
            auto* format = dialog.findChild<QComboBox*>("formatCombo");
            auto* editor = dialog.findChild<QLabel*>("editorType");
            auto* right = dialog.findChild<QRadioButton*>("rightRadio");
            auto* left = dialog.findChild<QRadioButton*>("leftRadio");
            QCOMPARE(Texts(list), QStringList({ "Name", "Size", "Icon" }));
            QCOMPARE(list->currentRow(), 0);
            QCOMPARE(width->text(), QString("8")); // 80 pixels at 10 a character
            QCOMPARE(editor->text(), QString("Edit"));
            QVERIFY(left->isChecked());

            list->setCurrentRow(1);
            // 60 pixels at 10 a character reads 6.
            QCOMPARE(width->text(), QString("6"));
            // RPTC_NUMERIC selects the Numeric entry; format 1 checks the right radio button.
            QCOMPARE(format->currentText(), QString("Numeric"));
            QVERIFY(right->isChecked());
            // Size has no edit or drop flags, so no editor type is named.
            QVERIFY(editor->text().isEmpty());
            width->setText("12");
            // setText does not emit editingFinished, so the test emits it; 12 characters are
            // stored as 120 pixels.
            emit width->editingFinished();
            label->setText("Bytes");
            emit label->editingFinished();
            // A new label shows in the column list at once.
            QCOMPARE(list->item(1)->text(), QString("Bytes"));
            format->setCurrentIndex(2);
            // setCurrentIndex does not emit activated, so it is emitted by hand; entry 2 replaces
            // RPTC_NUMERIC with RPTC_CURRENCY.
            emit format->activated(2);
            // Left alignment is stored as format 0.
            left->click();

            list->setCurrentRow(2); // image column: fixed look
            QVERIFY(!width->isEnabled());
            QVERIFY(!format->isEnabled());
            QVERIFY(!left->isEnabled());
            // An image column offers only one format entry and keeps its dialog name as label.
            QCOMPARE(format->count(), 1);
            QCOMPARE(label->text(), QString("Icon"));

            // Each round opens a new dialog on the same set: the reject round shows the edits were
            // kept apart, the accept round writes them back.
            if (accept)
                dialog.accept();
            else
                dialog.reject();
            const ReportColumnDef& size = set->Column(set->FindColumn(4));
            if (!accept) {
                QCOMPARE(size.width, 60);
                QCOMPARE(size.label, QString("Size"));
                QCOMPARE(size.format, 1);
                QVERIFY(size.flags & RPTC_NUMERIC);
            } else {
                QCOMPARE(size.width, 120);
                QCOMPARE(size.label, QString("Bytes"));
                QCOMPARE(size.format, 0);
                QCOMPARE(size.flags & (RPTC_NUMERIC | RPTC_CURRENCY), RPTC_CURRENCY);
                // The format dialog leaves the shown order alone.
                QCOMPARE(set->ShownOrder(), std::vector<int>({ 0, 4, 9 }));
            }
        }
    }

    void categoriesGroupToggleAndSurviveSorting()
    {
        Make();
        m_list->InsertColumn(0, "Key", ColumnAlign::Left, 60, 0);
        m_list->InsertColumn(1, "Value", ColumnAlign::Left, 60, 1);
        m_list->ModifyReportStyle(RPTS_ENTEREDIT, 0);
        // Item data 3 and 2 fall under 5 (small); 10 and 5 do not (big).
        const std::vector<std::uint32_t> data { 3, 10, 5, 2 };
        m_list->SetItemCount(4);
        for (int r = 0; r < 4; ++r)
            m_list->SetItemData(r, data[r]);
        m_owner->Attach(m_list);
        // The owner gives empty texts; the list callback renders item data as numbers, and the
        // sort below compares those texts.
        m_owner->text = [](int, int) { return QString(); };
        m_list->SetOwnerTextCallback([](QWidget*, int, int, int, std::uint32_t item, QString& out) {
            out = QString::number(item);
        });
        // The ids are filled in after AddCategory; the callback captures them by reference and
        // runs only when the set is attached.
        int small = -1, big = -1;
        auto set = std::make_unique<CReportCategorySet>(
            [&](void*, CReportCategorySet& s, std::uint32_t* item) { s.AddMember(*item < 5 ? small : big, *item); },
            nullptr, nullptr);
        small = set->AddCategory("small");
        big = set->AddCategory("big");
        m_list->SetCategorySet(std::move(set));
        // small: 3, 2; big: 10, 5
        QCOMPARE(m_list->GetItemCount(), 6);
        QCOMPARE(m_list->FindCategory(0), small);
        QCOMPARE(m_list->FindCategory(3), big);
        // -1 means row 1 is a member row, not a header.
        QCOMPARE(m_list->FindCategory(1), -1);
        QCOMPARE(m_list->GetItemData(2), 2u);

        // A click in the first column of a header row collapses it.
        QRect cell;
        QVERIFY(m_list->GetSubItemRect(0, 0, cell));
        QTest::mouseClick(m_list->viewport(), Qt::LeftButton, {}, cell.center());
        // Collapsing small removes its 2 member rows, 6 - 2 = 4, and the big header moves up to
        // row 1.
        QCOMPARE(m_list->GetItemCount(), 4);
        QCOMPARE(m_list->FindCategory(1), big);
        QVERIFY(!m_list->GetCategorySet()->Category(small).expanded);
        // Enter on a selected header row expands it again.
        m_list->SetFocusedRow(0);
        m_list->SetRowSelected(0, true);
        m_list->setFocus();
        QTest::keyClick(m_list, Qt::Key_Return);
        // Both members of small are back: 6 rows again.
        QCOMPARE(m_list->GetItemCount(), 6);

        // Sorting by the owner's texts regroups the members.
        m_list->GetHeader()->sectionClicked(m_list->GetHeader()->logicalIndex(1));
        // Sorting keeps the headers: still 6 rows with small first.
        QCOMPARE(m_list->GetItemCount(), 6);
        QCOMPARE(m_list->FindCategory(0), small);
        std::vector<std::uint32_t> shown;
        for (int r = 0; r < 6; ++r)
            if (m_list->FindCategory(r) < 0)
                shown.push_back(m_list->GetItemData(r));
        // Ascending as text: "10" < "2" < "3" < "5".
        QCOMPARE(shown, std::vector<std::uint32_t>({ 2, 3, 10, 5 }));
        // Member rows are asked for every cell, also when selected.
        m_list->ClearSelection();
        m_list->SetRowSelected(1, true);
        m_list->SetShowSelectionAlways(true);
        // Earlier requests are dropped, so only those made by the grab below count.
        m_owner->Reset();
        m_list->viewport()->grab();
        bool askedSecond = false;
        for (const auto& r : m_owner->FormatRequests())
            askedSecond = askedSecond || (r.row == 1 && r.column == 1);
        QVERIFY(askedSecond);
    }

    // Toggling a category moves the member rows as one block: the rows
    // below, their selection and the focus follow; with RPTS_SCROLLBARS both
    // bars show and each is enabled only when there is something to scroll.
    void categoryToggleMovesRowsBelowAndSetsScrollBars()
    {
        Make();
        m_list->InsertColumn(0, "Key", ColumnAlign::Left, 60, 0);
        m_list->InsertColumn(1, "Value", ColumnAlign::Left, 60, 1);
        // Two 60-pixel columns give rows 120 wide against this minimum of 100.
        m_list->SetMinRowWidth(100);
        QVERIFY(m_list->GetReportStyle() & RPTS_SCROLLBARS);
        const int members = 40;
        // Item data runs 1 to 43; 1 to 40 go to "many", 41 to 43 to "few".
        m_list->SetItemCount(members + 3);
        for (int r = 0; r < members + 3; ++r)
            m_list->SetItemData(r, static_cast<std::uint32_t>(r + 1));
        int many = -1, few = -1;
        auto set = std::make_unique<CReportCategorySet>(
            [&](void*, CReportCategorySet& s, std::uint32_t* item) {
                s.AddMember(*item <= members ? many : few, *item);
            },
            nullptr, nullptr);
        many = set->AddCategory("many");
        few = set->AddCategory("few");
        m_list->SetCategorySet(std::move(set));
        // 43 items plus two headers: 45 rows.
        QCOMPARE(m_list->GetItemCount(), members + 5);
        // Rows: many header 0, members 1 to 40, few header 41, members 42 to 44.
        const int lastRow = members + 4; // item 43, in "few"
        m_list->SetRowSelected(lastRow, true);
        m_list->SetFocusedRow(lastRow);
        // The many block is taller than a page, so collapsing it changes what the vertical bar can
        // scroll.
        QVERIFY(m_list->GetCountPerPage() < members);

        // The toggle box has an inner dark frame; member rows draw their
        // grid with the dark pen.
        const QImage image = m_list->viewport()->grab().toImage();
        const QRect header = m_list->GetRowRect(0);
        // The 12-pixel toggle box is centred in the header row; the checked line is 8 pixels wide,
        // 10 pixels below the box's top.
        const int boxTop = header.top() + (header.height() - 12) / 2;
        const QColor dark(0x80, 0x80, 0x80);
        QCOMPARE(CountColor(image, QRect(header.left() + 5, boxTop + 10, 8, 1), dark), 8);
        const QRect member = m_list->GetRowRect(1);
        // At least 25 of the 30 pixels on the member row's bottom edge use the dark pen, and none
        // use the light gray.
        QVERIFY(CountColor(image, QRect(80, member.bottom(), 30, 1), dark) >= 25);
        QCOMPARE(CountColor(image, QRect(80, member.bottom(), 30, 1), QColor(0xC0, 0xC0, 0xC0)), 0);

        QVERIFY(m_list->ToggleCategory(0));
        // 45 - 40 = 5 rows remain.
        QCOMPARE(m_list->GetItemCount(), 5);
        QCOMPARE(m_list->FindCategory(1), few);
        QCOMPARE(m_list->GetItemData(4), 43u);
        // Focus and selection move from row 44 to 44 - 40 = 4, still on item 43, and no extra row
        // is selected.
        QCOMPARE(m_list->GetFocusedRow(), 4);
        QVERIFY(m_list->IsRowSelected(4));
        QCOMPARE(m_list->GetSelectedCount(), 1);
        QVERIFY(m_list->verticalScrollBar()->isVisible());
        // Five rows fit in the viewport, so the vertical bar shows but is disabled.
        QVERIFY(!m_list->verticalScrollBar()->isEnabled());
        QVERIFY(m_list->horizontalScrollBar()->isVisible());
        QVERIFY(m_list->horizontalScrollBar()->isEnabled()); // 120 wide, minimum 100

        QVERIFY(m_list->ToggleCategory(0));
        QCOMPARE(m_list->GetItemCount(), members + 5);
        QCOMPARE(m_list->GetItemData(1), 1u);
        QCOMPARE(m_list->GetItemData(members), static_cast<std::uint32_t>(members));
        // Expanding puts focus and selection back on row 44.
        QCOMPARE(m_list->GetFocusedRow(), lastRow);
        QVERIFY(m_list->IsRowSelected(lastRow));
        QVERIFY(m_list->verticalScrollBar()->isEnabled());

        // A first row narrower than the minimum row width disables the
        // horizontal bar.
        m_list->SetMinRowWidth(500);
        // Row 41 is the few header; toggling it lays the rows out again under the new 500 minimum.
        QVERIFY(m_list->ToggleCategory(members + 1));
        QVERIFY(!m_list->horizontalScrollBar()->isEnabled());
    }
};

// Creates the QApplication the widgets need and runs every private slot in turn.
QTEST_MAIN(ReportListColumnsTest)
#include "reportlist_columns_test.moc"
