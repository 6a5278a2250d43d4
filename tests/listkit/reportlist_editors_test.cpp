// The report list's in-place editors: opening, ending, what the owner is
// asked, and navigation between cells.
#include "listkit/reportlist/reportcelledit.h"
#include "listkit/reportlist/reportlistview.h"
#include "reportlist_testowner.h"

#include <QApplication>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QVBoxLayout>
#include <QtTest>

// Qt Test fixture: each private slot builds a fresh list with Make, drives its in-place editors
// with simulated keys, clicks or direct calls, and then checks the editor widgets and the requests
// the RecordingOwner recorded.
class ReportListEditorsTest : public QObject {
    Q_OBJECT

private:
    // The owner is the top-level widget and the list is created as its child, so m_list lives as
    // long as m_owner does; the assignment in Make deletes the previous owner together with its
    // list.
    std::unique_ptr<RecordingOwner> m_owner;
    CReportListView* m_list = nullptr;
    // The answer lambda set in Make copies this list when the Choices request arrives, not when
    // Make runs, so a test may replace it after Make and the combo still gets the new entries. The
    // entries are unsorted, mixed in case and one starts with a digit, which the sorting and
    // matching tests rely on.
    QStringList m_choices { "Banana", "Apple", "apricot", "7up" };

    // Three columns: 0 plain, 1 text editor, 2 drop list (or drop down).
    void Make(int rows, std::uint32_t thirdFlags = RPTC_DROPLIST)
    {
        m_owner = std::make_unique<RecordingOwner>();
        m_list = new CReportListView(m_owner.get());
        auto* layout = new QVBoxLayout(m_owner.get());
        layout->setContentsMargins(0, 0, 0, 0);
        layout->addWidget(m_list);
        // The last argument equals the position in each of these calls, so a recorded column
        // number reads the same whichever of the two it reports.
        m_list->InsertColumn(0, "A", ColumnAlign::Left, 60, 0);
        m_list->InsertColumn(1, "B", ColumnAlign::Right, 80, 1);
        m_list->InsertColumn(2, "C", ColumnAlign::Left, 80, 2);
        m_list->SetColumnFlags(1, RPTC_EDIT);
        m_list->SetColumnFlags(2, thirdFlags);
        // Item data is 100 plus the row, so row 1 carries 101, which the first test checks in the
        // EditedText request.
        m_list->SetItemCount(rows);
        for (int r = 0; r < rows; ++r)
            m_list->SetItemData(r, 100u + std::uint32_t(r));
        m_owner->Attach(m_list);
        // Default owner: Choices gets a copy of m_choices and is answered, every EditedText is
        // accepted, and any other kind (Format, for example) returns 0 as unanswered.
        m_owner->answer = [this](CellDataRequest& r) {
            if (r.kind == CellRequestKind::Choices) {
                *r.choices = m_choices;
                return 1;
            }
            return r.kind == CellRequestKind::EditedText ? 1 : 0;
        };
        // Waiting for exposure before any test reads GetSubItemRect means the cell rectangles come
        // from the laid-out, shown window.
        m_owner->resize(300, 200);
        m_owner->show();
        QVERIFY(QTest::qWaitForWindowExposed(m_owner.get()));
        QApplication::setActiveWindow(m_owner.get());
        m_list->setFocus();
    }

    // Keeps the recording order, so index 2 is the third request of that kind.
    std::vector<RecordedRequest> Requests(CellRequestKind kind) const
    {
        std::vector<RecordedRequest> out;
        for (const auto& r : m_owner->requests)
            if (r.kind == kind)
                out.push_back(r);
        return out;
    }

    // Returns null when no editor of type T is open; this relies on the editors being created
    // under the viewport.
    template <typename T>
    T* OpenEditor() const
    {
        return m_list->viewport()->findChild<T*>();
    }

private slots:
    // The first click on row 1 only moves the focus there. The second click lands on a row that is
    // already focused, in column 1, whose RPTC_EDIT flag opens a text editor.
    void clickOnFocusedRowOpensTheColumnsEditor()
    {
        Make(3);
        QRect cell;
        QVERIFY(m_list->GetSubItemRect(1, 1, cell));
        QTest::mouseClick(m_list->viewport(), Qt::LeftButton, {}, cell.center());
        QCOMPARE(m_list->GetFocusedRow(), 1);
        QVERIFY(!OpenEditor<CReportCellEdit>()); // first click only focuses
        QTest::mouseClick(m_list->viewport(), Qt::LeftButton, {}, cell.center());
        auto* edit = OpenEditor<CReportCellEdit>();
        QVERIFY(edit);
        // Column 1 is right-aligned, so the editor is too.
        QCOMPARE(edit->text(), QString("r1c1"));
        QVERIFY(edit->alignment() & Qt::AlignRight);
        // The editor lies 6 pixels inside the cell.
        QCOMPARE(edit->geometry().left(), cell.left() + 6);
        // The inset applies on both sides: 80 - 2 * 6 = 68.
        QCOMPARE(edit->geometry().width(), 80 - 12);

        edit->setText("typed");
        QTest::keyClick(edit, Qt::Key_Return);
        QApplication::processEvents();
        QCOMPARE(m_list->GetCellText(1, 1), QString("r1c1")); // owner text callback wins
        // Exactly one request, carrying the row, the column and the item data 100 + 1 set by Make.
        const auto edited = Requests(CellRequestKind::EditedText);
        QCOMPARE(edited.size(), std::size_t(1));
        QCOMPARE(edited[0].row, 1);
        QCOMPARE(edited[0].column, 1);
        QCOMPARE(edited[0].itemData, 101u);

        // A click on a plain column of the focused row opens nothing.
        QVERIFY(m_list->GetSubItemRect(1, 0, cell));
        // Column 0 got no editor flag in Make.
        QTest::mouseClick(m_list->viewport(), Qt::LeftButton, {}, cell.center());
        QApplication::processEvents();
        QVERIFY(!OpenEditor<CReportCellEdit>());
        QVERIFY(!OpenEditor<CReportCellCombo>());
    }

    // Both ways of ending an edit that make no change are checked. Escape discards text that was
    // typed, and Return keeps the text the editor opened with. In neither case does the owner get
    // an EditedText request. Reset clears the previous pass's requests.
    void escapeAndUnchangedTextsAskNothing()
    {
        Make(3);
        for (int key : { int(Qt::Key_Escape), int(Qt::Key_Return) }) {
            m_owner->Reset();
            CReportCellEdit* edit = m_list->EditCellText(0, 1, false);
            QVERIFY(edit);
            if (key == Qt::Key_Escape)
                edit->setText("changed");
            QTest::keyClick(edit, Qt::Key(key));
            QApplication::processEvents();
            QVERIFY(Requests(CellRequestKind::EditedText).empty());
        }
    }

    void refusedTextGoesBackToTheOwnerAndAcceptedTextIsStored()
    {
        Make(2);
        // With no owner text callback the list shows its own stored text, so GetCellText reflects
        // what OnEndLabelEdit stores.
        m_list->SetOwnerTextCallback(nullptr);
        m_list->SetItemText(0, 1, "old");
        // The owner refuses "no" and accepts anything else after upper-casing it, so the check on
        // "YES" shows that the stored text is the owner's rewritten version.
        m_owner->answer = [](CellDataRequest& r) {
            if (r.kind != CellRequestKind::EditedText)
                return 0;
            if (r.text == "no")
                return 0;
            r.text = r.text.toUpper();
            return 1;
        };
        m_list->OnEndLabelEdit(0, 1, nullptr); // cancelled: nothing
        QCOMPARE(m_list->GetCellText(0, 1), QString("old"));
        const QString yes("yes");
        m_list->OnEndLabelEdit(0, 1, &yes);
        QCOMPARE(m_list->GetCellText(0, 1), QString("YES"));
        const QString no("no");
        m_list->OnEndLabelEdit(0, 1, &no);
        // After a refusal the cell reads as a null string, neither the old "old"/"YES" nor the
        // refused "no".
        QVERIFY(m_list->GetCellText(0, 1).isNull());
    }

    void multiEditAsksForEverySelectedRow()
    {
        Make(4);
        // RPTS_MULTIEDIT with rows 0 to 2 selected: ending one edit on row 1 yields one request
        // per selected row (3), the third of them for row 2.
        m_list->ModifyReportStyle(0, RPTS_MULTIEDIT);
        m_list->SelectRange(0, 2);
        const QString t("x");
        m_list->OnEndLabelEdit(1, 1, &t);
        const auto edited = Requests(CellRequestKind::EditedText);
        QCOMPARE(edited.size(), std::size_t(3));
        QCOMPARE(edited[2].row, 2);
    }

    // Tab in the text editor at (0, 1) skips to column 2, the next editable cell in the same row.
    // Opening the drop list there asks the owner for choices exactly once and moves the focused
    // column to 2.
    void tabMovesToTheNextEditableCellAndStopsAtTheEnd()
    {
        Make(2);
        m_list->SetFocusedRow(0);
        m_list->SetRowSelected(0, true);
        CReportCellEdit* edit = m_list->EditCellText(0, 1, false);
        QVERIFY(edit);
        QTest::keyClick(edit, Qt::Key_Tab);
        QApplication::processEvents();
        auto* combo = OpenEditor<CReportCellCombo>();
        QVERIFY(combo);
        QCOMPARE(combo->Row(), 0);
        QCOMPARE(combo->Position(), 2);
        QCOMPARE(m_list->GetFocusedColumn(), 2);
        QCOMPARE(Requests(CellRequestKind::Choices).size(), std::size_t(1));

        // From the last editable cell of the last row Tab opens nothing.
        combo->close();
        QApplication::processEvents();
        m_owner->Reset();
        // (1, 2) is the last editable cell of the last row; no choices request means no combo was
        // opened.
        m_list->OnCellNavigate(NAV_NEXT_EDITABLE, 1, 2);
        QVERIFY(Requests(CellRequestKind::Choices).empty());
        // Column 1 of row 0 is the first editable cell, so there is nothing before it, and the
        // focused column stays where Tab left it.
        m_list->OnCellNavigate(NAV_PREV_EDITABLE, 0, 1);
        QVERIFY(Requests(CellRequestKind::Choices).empty());
        QCOMPARE(m_list->GetFocusedColumn(), 2);
    }

    void downMovesTheSelectionOnlyWhenARowFollows()
    {
        Make(3);
        m_list->SetFocusedRow(1);
        m_list->SetRowSelected(1, true);
        CReportCellEdit* edit = m_list->EditCellText(1, 1, false);
        QVERIFY(edit);
        // The text is changed so that Down both commits it (one EditedText request) and moves
        // focus and selection from row 1 to row 2.
        edit->setText("v");
        QTest::keyClick(edit, Qt::Key_Down);
        QApplication::processEvents();
        QCOMPARE(m_list->GetFocusedRow(), 2);
        QVERIFY(!m_list->IsRowSelected(1));
        QVERIFY(m_list->IsRowSelected(2));
        QCOMPARE(Requests(CellRequestKind::EditedText).size(), std::size_t(1));
        // Row 2 is the last of 3, so a row-down from there leaves the focus on it.
        m_list->OnCellNavigate(NAV_ROW_DOWN, 2, 1);
        QCOMPARE(m_list->GetFocusedRow(), 2);
    }

    void dropListChoosesByLetterAndArrowKeys()
    {
        Make(2);
        // Assigned after Make; it takes effect because the answer lambda reads m_choices only when
        // the combo asks.
        m_choices = { "Banana", "Berry", "Apple", "7up" };
        m_owner->text = [](int, int) { return QString("Berry"); };
        CReportCellCombo* combo = m_list->EditCellChoice(0, 2, false, false);
        QVERIFY(combo);
        // The owner's cell text "Berry" selects index 1 of the choices.
        QCOMPARE(combo->CurrentChoice(), 1);
        QTest::keyClick(combo, Qt::Key_B, Qt::ShiftModifier);
        QCOMPARE(combo->ShownText(), QString("Berry")); // the current one stays
        // "7" matches only "7up" (index 3); Up then goes to index 2, "Apple", which shows that the
        // arrow keys step through the owner's order.
        QTest::keyClick(combo, Qt::Key_7);
        QCOMPARE(combo->ShownText(), QString("7up"));
        QTest::keyClick(combo, Qt::Key_Up);
        QCOMPARE(combo->ShownText(), QString("Apple"));
        QTest::keyClick(combo, Qt::Key_Return);
        QApplication::processEvents();
        const auto edited = Requests(CellRequestKind::EditedText);
        QCOMPARE(edited.size(), std::size_t(1));
        QCOMPARE(edited[0].column, 2);
    }

    void dropListOpensSortedListPartAndTakesTheClickedEntry()
    {
        // Set before Make here; the values equal the member's initial list.
        m_choices = { "Banana", "Apple", "apricot", "7up" };
        Make(2);
        CReportCellCombo* combo = m_list->EditCellChoice(0, 2, false, false);
        QVERIFY(combo);
        // The press lands 3 pixels from the combo's right edge, vertically centred, and is
        // expected to open the list part.
        const QPointF at(combo->width() - 3, combo->height() / 2);
        QMouseEvent press(QEvent::MouseButtonPress, at, combo->mapToGlobal(at), Qt::LeftButton, Qt::LeftButton, {});
        QApplication::sendEvent(combo, &press);
        QListWidget* part = combo->ListPart();
        QVERIFY(part);
        // Sorted, the list part starts with "7up", while the owner's list starts with "Banana".
        QCOMPARE(part->item(0)->text(), QString("7up"));
        QVERIFY(part->height() <= 100);
        // Banana comes after Apple in the sorted list part but first among
        // the owner's choices: Up and Down go on from the owner's order.
        const QList<QListWidgetItem*> banana = part->findItems("Banana", Qt::MatchExactly);
        QCOMPARE(banana.size(), 1);
        // Row above 1 means at least two sorted entries come before Banana, although its own
        // choice index is 0.
        QVERIFY(part->row(banana.first()) > 1);
        emit part->itemClicked(banana.first());
        QApplication::processEvents();
        QVERIFY(!combo->IsListOpen());
        QCOMPARE(combo->ShownText(), QString("Banana"));
        QCOMPARE(combo->CurrentChoice(), 0);
        // Down from choice 0 gives choice 1, "Apple", the owner's next entry, not the next sorted
        // one.
        QTest::keyClick(combo, Qt::Key_Down);
        QCOMPARE(combo->ShownText(), QString("Apple"));
        QCOMPARE(combo->CurrentChoice(), 1);
    }

    // An editor opened by a click puts the caret at the clicked character
    // with nothing selected, in a text editor and in a drop-down's edit part.
    void clickOpenedEditorPutsTheCaretWhereTheClickWas()
    {
        // Two passes, each with a fresh list from Make. On the first pass a text editor on the
        // added column 3 is tested, and on the second the drop-down on column 2, whose
        // RPTC_DROPDOWN flag gives it an edit part.
        for (const bool combo : { false, true }) {
            Make(2, RPTC_DROPDOWN);
            m_list->InsertColumn(3, "D", ColumnAlign::Left, 150, 3);
            m_list->SetColumnFlags(3, RPTC_EDIT);
            m_owner->text = [](int, int) { return QString("abcdefghij"); };
            // Clicking an unfocused row focuses it, so the second click at x is the one that opens
            // the editor.
            const int position = combo ? 2 : 3;
            QRect cell;
            QVERIFY(m_list->GetSubItemRect(1, position, cell));
            QTest::mouseClick(m_list->viewport(), Qt::LeftButton, {}, cell.center());
            QCOMPARE(m_list->GetFocusedRow(), 1);
            // Three characters into the text, which starts 6 pixels (and the
            // editor's own margin) inside the cell.
            const int x = cell.left() + 6 + 2 + m_list->fontMetrics().horizontalAdvance("abc");
            QTest::mouseClick(m_list->viewport(), Qt::LeftButton, {}, QPoint(x, cell.center().y()));
            QLineEdit* edit = combo ? static_cast<QLineEdit*>(OpenEditor<CReportCellCombo>()->EditPart())
                                    : OpenEditor<CReportCellEdit>();
            QVERIFY2(edit, combo ? "combo" : "text");
            QCOMPARE(edit->text(), QString("abcdefghij"));
            QVERIFY(!edit->hasSelectedText());
            // The caret may be one character off, because the click falls on a character boundary;
            // the message gives the caret, x and the editor's left edge.
            QVERIFY2(std::abs(edit->cursorPosition() - 3) <= 1,
                qPrintable(QStringLiteral("%1 at %2 in %3").arg(edit->cursorPosition()).arg(x).arg(QString::number(edit->geometry().left()))));
        }
    }

    void dropDownCompletesAndBackspaceDoesNotCompleteAgain()
    {
        Make(2, RPTC_DROPDOWN);
        m_choices = { "Apple", "apricot" };
        // Typing "ap" completes to "Apple", the first of the owner's choices that starts with
        // those letters regardless of case. The added tail "ple" is left selected. Backspace
        // removes that selection, leaving "Ap", and does not complete again. Escape then ends the
        // edit without an EditedText request.
        CReportCellCombo* combo = m_list->EditCellChoice(0, 2, true, false);
        QVERIFY(combo);
        QLineEdit* edit = combo->EditPart();
        QVERIFY(edit);
        edit->clear();
        QTest::keyClicks(edit, "ap");
        QCOMPARE(edit->text(), QString("Apple"));
        QCOMPARE(edit->selectedText(), QString("ple"));
        QTest::keyClick(edit, Qt::Key_Backspace);
        QCOMPARE(edit->text(), QString("Ap"));
        QTest::keyClick(edit, Qt::Key_Escape);
        QApplication::processEvents();
        QVERIFY(Requests(CellRequestKind::EditedText).empty());
    }

    void editorTakesTheOwnersFormatAndGrowsWithItsText()
    {
        Make(2);
        // Only Format is answered, with both BOLD and ITALIC and an owner colour.
        m_owner->answer = [](CellDataRequest& r) {
            if (r.kind != CellRequestKind::Format)
                return 0;
            r.answerFlags = CELL_BOLD | CELL_ITALIC | CELL_OWNCOLOR;
            r.textColor = 0x0000FF; // red
            return 1;
        };
        CReportCellEdit* edit = m_list->EditCellText(0, 1, false);
        QVERIFY(edit);
        QVERIFY(edit->font().bold());
        QVERIFY(!edit->font().italic()); // bold wins
        // The ColorRef 0x0000FF turns into QColor(255, 0, 0), so the low byte of a ColorRef is
        // red.
        QCOMPARE(edit->palette().color(QPalette::Text), QColor(255, 0, 0));
        const int before = edit->width();
        // Forty wide characters make the editor grow past its starting width until it reaches the
        // viewport's right edge.
        QTest::keyClicks(edit, QString(40, 'W'));
        QVERIFY(edit->width() > before);
        QVERIFY(edit->geometry().right() >= m_list->viewport()->width() - 1);
    }

    void comboWithoutChoicesDoesNotOpen()
    {
        Make(2);
        // Every request goes unanswered, Choices included, so EditCellChoice returns null and no
        // combo appears.
        m_owner->answer = [](CellDataRequest&) { return 0; };
        QVERIFY(!m_list->EditCellChoice(0, 2, false, false));
        QVERIFY(!OpenEditor<CReportCellCombo>());
        // A column too narrow for an editor (inserted so narrow: no later
        // change may give it that width).
        const int id = m_list->GetColumnId(1);
        const QString title = m_list->GetColumnTitle(1);
        const ColumnAlign align = m_list->GetColumnAlign(1);
        m_list->DeleteColumn(1);
        m_list->InsertColumn(1, title, align, 4, id);
        QCOMPARE(m_list->GetColumnWidth(1), 4);
        QVERIFY(!m_list->EditCellText(0, 1, false));
    }
};

// Creates the QApplication and runs every private slot; the .moc include below is needed because
// the Q_OBJECT class is declared in this .cpp file.
QTEST_MAIN(ReportListEditorsTest)
#include "reportlist_editors_test.moc"
