// The engineering-values list tool attached the way the host attaches it.
#include "listkit/widgets/coolbar.h"
#include "tools/common/ui/toolruntime.h"
#include "tools/unitstable/ui/copyclipboarddialog.h"
#include "listkit/reportlist/reportheader.h"
#include "tools/unitstable/ui/engdatalistview.h"
#include "tools/unitstable/ui/unitstablectrl.h"
#include "tools/unitstable/ui/unitstableids.h"

#include "unitstable_fakes.h"

#include "platform/comruntime.h"
#include "platform/registry.h"
#include "platform/ui/messagebox.h"
#include "platform/winmessages.h"

#include "chartgestures.h"
#include "countsplot_hostframe.h"

#include <QCheckBox>
#include <QClipboard>
#include <QDir>
#include <QMenu>
#include <QMimeData>
#include <QFileInfo>
#include <QImage>
#include <QPalette>
#include <QPrintDialog>
#include <QPrinter>
#include <QProgressDialog>
#include <QScreen>
#include <QPushButton>

#include <functional>
#include <memory>

#include "tests/support/pdftext.h"
#include "tests/support/printdialog/printdialogsteps.h"
#include "tests/support/printdialog/windowwait.h"
#include <QRadioButton>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>
#include <QToolBar>

using namespace fakes;
using marlog::ui::MessageBoxResponder;

namespace {

const double kStart = TimeTag::fromParts(2024, 5, 1, 9, 0, 0).date;

using HostFrame = RecordingHostFrame;

struct Attached {
    SessionDocument doc;
    ComPtr<IToolPlugin> plugin;
    QWidget tabs;
    HostFrame host;
    QToolBar* toolBar = nullptr;
    CUnitsTableCtrl* ctrl = nullptr;
    std::uint32_t toolBarId = 0;

    Attached() { doc.fill(5, 2, kStart, 1.0 / 1440, [](int r, int c) { return r * 10.0 + c; }); }
    ~Attached()
    {
        plugin.reset();
        delete toolBar;
    }
    void attach(bool withStores = true)
    {
        QVERIFY(CreateComObject(QString::fromLatin1(UnitsTableProgId), plugin));
        QWidget* w = nullptr;
        QCOMPARE(plugin.as<IControlWindow>()->CreateControlWindow(&tabs, ToolControlId, &w), S_OK);
        ctrl = qobject_cast<CUnitsTableCtrl*>(w);
        QVERIFY(ctrl);
        if (withStores)
            plugin->SetData(doc.raw.get(), doc.eng.get());
        QWidget* owner = nullptr;
        plugin->GetToolBar(&host, &owner, &toolBarId, &toolBar);
        tabs.resize(640, 420);
        ctrl->resize(640, 420);
        tabs.show();
        QVERIFY(QTest::qWaitForWindowExposed(&tabs));
        plugin->Initialize();
    }
    CEngdataListView* view() const { return ctrl->ListView(); }
};

void SetUsDate(bool on)
{
    RegistryKey key;
    QVERIFY(key.create(Hive::CurrentUser, QStringLiteral("Software\\Tolvane Instruments\\Marlog\\Settings")));
    key.setDword(QStringLiteral("USDateFormat"), on ? 1 : 0);
}

} // namespace

class UnitsTableTest : public QObject {
    Q_OBJECT

private slots:
    void initTestCase() { RegisterUnitsTableClasses(); }
    void cleanup() { SetToolDialogRunner({}); }

    void pluginAnswersAndFills()
    {
        Attached t;
        t.doc.station->names = { { 2, QStringLiteral("Cond") } };
        t.attach();
        QIcon large, small;
        QString label, tab;
        double version = 0;
        t.plugin->GetInfo(&large, &small, &label, &version);
        QCOMPARE(label, QStringLiteral("Engineering Data List"));
        t.plugin->GetTabInfo(&large, &small, &tab);
        QCOMPARE(tab, QStringLiteral("Engineering List"));
        QVERIFY(!t.plugin.as<IToolDataLink>());
        QCOMPARE(t.toolBarId, std::uint32_t(IDR_UNITSTABLE_TOOLBAR));
        QList<int> ids;
        for (QAction* a : ToolBarCommands(t.toolBar))
            ids << (a->isSeparator() ? 0 : a->data().toInt());
        QCOMPARE(ids, (QList<int> { 32770, 0, 57606, 57609, 57607, 0, 38008, 32771 }));

        CEngdataListView* view = t.view();
        QCOMPARE(view->objectName(), QStringLiteral("Engineering Data View"));
        QCOMPARE(t.ctrl->InnerFrame()->objectName(), QStringLiteral("Engineering Data Frame"));
        QCOMPARE(view->GetItemCount(), 5);
        QCOMPARE(view->GetColumnCount(), 4);
        QCOMPARE(view->GetColumnTitle(3), QStringLiteral("2. Cond"));
        QCOMPARE(view->GetColumnTitle(2), QStringLiteral("Channel 1"));
        QCOMPARE(view->GetCellText(0, 0), QStringLiteral("0"));
        QCOMPARE(view->GetCellText(4, 1), QStringLiteral("01.05.2024 09:04:00"));
        QCOMPARE(view->GetCellText(3, 3), QStringLiteral("31"));
        QVERIFY(!view->ShowsExplanation());
    }

    void emptyListsAndExplanation()
    {
        Attached t;
        t.doc.eng->station = nullptr;
        t.attach();
        QCOMPARE(t.view()->GetItemCount(), 0);
        QVERIFY(!t.view()->ShowsExplanation()); // records exist, only the station lacks

        Attached none;
        none.attach(false);
        QCOMPARE(none.view()->GetItemCount(), 0);
        QVERIFY(none.view()->ShowsExplanation());
        QVERIFY(CEngdataListView::ExplanationText().endsWith(
            QStringLiteral(" * To update, press \"Recalculate engineering values\"")));
    }

    void usDateTakesEffectAtTheNextFill()
    {
        SetUsDate(false);
        Attached t;
        t.attach();
        QCOMPARE(t.view()->GetCellText(0, 1), QStringLiteral("01.05.2024 09:00:00"));
        SetUsDate(true);
        t.view()->repaint();
        QCOMPARE(t.view()->GetCellText(0, 1), QStringLiteral("01.05.2024 09:00:00"));
        t.plugin->Refresh(0);
        QCOMPARE(t.view()->GetCellText(0, 1), QStringLiteral("05.01.2024 09:00:00"));
        SetUsDate(false);
        t.plugin->Refresh(0);
    }

    void paintRecalculatesDirtyValuesQuietly()
    {
        Attached t;
        t.attach();
        QSignalSpy changed(t.ctrl, &CToolControl::EngdataChanged);
        t.doc.eng->dirty = TRUE;
        t.plugin->MarkDirty(0);
        QCOMPARE(t.doc.eng->recalculations, 0);
        t.view()->repaint();
        QCOMPARE(t.doc.eng->recalculations, 1);
        QCOMPARE(changed.count(), 0);
    }

    // Values that cannot be recalculated (past the store's limit) stay
    // those of the last calculation, marked lagging: the list tells the
    // user once, after its paint, and again only after a recalculation has
    // worked in between; the store keeps what was told. A store that
    // cannot keep it is not told, lest every repaint bring a box.
    void valuesThatCannotBeRecalculatedAreToldOnce()
    {
        Attached t;
        t.attach();
        MessageBoxResponder boxes;
        t.doc.eng->recalculation = E_OUTOFMEMORY;
        t.doc.eng->dirty = TRUE;
        t.view()->viewport()->repaint();
        QCOMPARE(t.doc.eng->recalculations, 1);
        QVERIFY(boxes.texts().isEmpty()); // not from inside the paint
        QTRY_COMPARE(boxes.texts().size(), 1);
        QVERIFY2(boxes.texts().first().startsWith(QLatin1String(EngdataNotRecalculatedText)),
            qPrintable(boxes.texts().first()));
        QCOMPARE(boxes.boxes().first().caption, t.ctrl->Names().caption);
        // Failing again, by the paint or the command: told already.
        t.view()->viewport()->repaint();
        t.ctrl->RunCommand(ID_RECALC_ENGDATA);
        QCOMPARE(t.doc.eng->recalculations, 3);
        QCoreApplication::processEvents();
        QCOMPARE(boxes.texts().size(), 1);
        QVERIFY(t.doc.eng->dirty);

        t.doc.eng->recalculation = S_OK;
        t.ctrl->RunCommand(ID_RECALC_ENGDATA);
        QVERIFY(!t.doc.eng->dirty);
        t.doc.eng->recalculation = E_FAIL;
        t.ctrl->RunCommand(ID_RECALC_ENGDATA);
        QTRY_COMPARE(boxes.texts().size(), 2);

        Attached other;
        other.doc.eng->answersFailureNotice = false;
        other.attach();
        other.doc.eng->recalculation = E_OUTOFMEMORY;
        other.doc.eng->dirty = TRUE;
        other.view()->viewport()->repaint();
        other.ctrl->RunCommand(ID_RECALC_ENGDATA);
        QCOMPARE(other.doc.eng->recalculations, 2);
        QCoreApplication::processEvents();
        QCOMPARE(boxes.texts().size(), 2);
    }

    void commandsSendBusyAndFireTheEvent()
    {
        Attached t;
        t.attach();
        QSignalSpy changed(t.ctrl, &CToolControl::EngdataChanged);
        t.host.messages.clear();
        t.ctrl->RunCommand(ID_RECALC_ENGDATA);
        QCOMPARE(t.doc.eng->recalculations, 1);
        QCOMPARE(changed.count(), 1);
        t.doc.fill(8, 2, kStart, 1.0 / 1440, [](int r, int c) { return r + c; });
        t.ctrl->RunCommand(ID_REBUILD_LIST);
        QCOMPARE(t.view()->GetItemCount(), 8);
        QCOMPARE(t.host.messages,
            (QList<int> { WM_TOOL_BUSY_BEGIN, WM_TOOL_BUSY_END, WM_TOOL_BUSY_BEGIN, WM_TOOL_BUSY_END }));
    }

    void stationDropAppliesAndFiresOnce()
    {
        Attached t;
        t.attach();
        QSignalSpy changed(t.ctrl, &CToolControl::EngdataChanged);
        ComPtr<HandedStation> dropped { new HandedStation };

        auto send = [&](const QString& text, bool drop) {
            QMimeData mime;
            mime.setText(text);
            const QPoint at(20, 40);
            if (drop) {
                // A drop follows the drag entering the view.
                QDragEnterEvent enter(at, Qt::CopyAction | Qt::MoveAction, &mime, Qt::LeftButton, Qt::NoModifier);
                QCoreApplication::sendEvent(t.view()->viewport(), &enter);
                QDropEvent event(at, Qt::CopyAction | Qt::MoveAction, &mime, Qt::LeftButton, Qt::NoModifier);
                QCoreApplication::sendEvent(t.view()->viewport(), &event);
                return event.isAccepted();
            }
            QDragEnterEvent event(at, Qt::CopyAction | Qt::MoveAction, &mime, Qt::LeftButton, Qt::NoModifier);
            QCoreApplication::sendEvent(t.view()->viewport(), &event);
            return event.isAccepted() && event.dropAction() == Qt::MoveAction;
        };
        QVERIFY(!send(QStringLiteral("plain text"), false));
        QVERIFY(send(dropped->transferText(), false));
        QVERIFY(!send(QStringLiteral("plain text"), true));
        QVERIFY(send(dropped->transferText(), true));
        QCOMPARE(dropped->copiedOnto, QList<ISiteModel*> { t.doc.station.get() });
        QCOMPARE(t.doc.eng->recalculations, 1);
        QCOMPARE(changed.count(), 0); // posted, fired after the drop returned
        QTRY_COMPARE(changed.count(), 1);
    }

    void copyDialogAndClipboard()
    {
        Attached t;
        t.doc.eng->records[1].values = { -1.0, 2.0 };
        t.attach();
        QApplication::clipboard()->setText(QStringLiteral("before"));
        bool presetAll = false;
        SetToolDialogRunner([&](QDialog& d) {
            auto& dialog = static_cast<CCopyClipboardDialog&>(d);
            presetAll = dialog.AllRecords();
            dialog.TimeTagCheck()->setChecked(false);
            return int(QDialog::Accepted);
        });
        t.ctrl->RunCommand(ID_COPY_ENGDATA);
        QVERIFY(presetAll);
        QCOMPARE(QApplication::clipboard()->text(),
            QStringLiteral("0\t1\t\r\n-1\t2\t\r\n20\t21\t\r\n30\t31\t\r\n40\t41\t\r\n"));

        // Selected records: preset when rows are selected, in list order.
        t.view()->SetRowSelected(3, true);
        t.view()->SetRowSelected(1, true);
        SetToolDialogRunner([&](QDialog& d) {
            auto& dialog = static_cast<CCopyClipboardDialog&>(d);
            presetAll = dialog.AllRecords();
            dialog.TimeTagCheck()->setChecked(true);
            return int(QDialog::Accepted);
        });
        t.ctrl->RunCommand(ID_COPY_ENGDATA);
        QVERIFY(!presetAll);
        const QStringList lines = QApplication::clipboard()->text().split(QStringLiteral("\r\n"));
        QCOMPARE(lines.size(), 3);
        QVERIFY(lines[0].startsWith(QStringLiteral("1\t")));
        QVERIFY(lines[0].endsWith(QStringLiteral("\t-1\t2\t")));
        QVERIFY(lines[1].startsWith(QStringLiteral("3\t")));

        // "Selected records" without a selection copies nothing, silently.
        t.view()->ClearSelection();
        QApplication::clipboard()->setText(QStringLiteral("kept"));
        MessageBoxResponder responder;
        SetToolDialogRunner([](QDialog& d) {
            static_cast<CCopyClipboardDialog&>(d).SelectedRadio()->setChecked(true);
            return int(QDialog::Accepted);
        });
        t.ctrl->RunCommand(ID_COPY_ENGDATA);
        QCOMPARE(QApplication::clipboard()->text(), QStringLiteral("kept"));
        QVERIFY(responder.boxes().isEmpty());

        // No records: a stop box and no dialog.
        t.doc.eng->records.clear();
        bool ran = false;
        SetToolDialogRunner([&](QDialog&) { ran = true; return int(QDialog::Rejected); });
        t.ctrl->RunCommand(ID_COPY_ENGDATA);
        QVERIFY(!ran);
        QCOMPARE(responder.texts(), QStringList { QStringLiteral("No data to copy!") });
        QCOMPARE(responder.boxes().value(0).style & MB_ICONMASK, MB_ICONSTOP);
    }

    // The list gives its texts by column position: a header dragged with
    // the mouse moves no column, so every title stays over its own values.
    void headerDragMovesNoColumn()
    {
        Attached t;
        t.doc.station->names = { { 2, QStringLiteral("Press") } };
        t.attach();
        CEngdataListView* view = t.view();
        QCOMPARE(view->GetColumnCount(), 4);
        auto shown = [view] {
            QStringList columns;
            for (int p = 0; p < view->GetColumnCount(); ++p)
                columns << view->GetColumnTitle(p) + QLatin1Char('=') + view->GetCellText(3, p);
            return columns;
        };
        const QStringList before = shown();
        QCOMPARE(before.value(3), QStringLiteral("2. Press=31"));
        CReportHeader* header = view->GetHeader();
        QWidget* hv = header->viewport();
        const int y = header->height() / 2;
        // "2. Press" dragged over the date column and dropped there.
        const QPoint from(header->sectionViewportPosition(3) + 5, y);
        const QPoint to(header->sectionViewportPosition(1) + 5, y);
        QTest::mousePress(hv, Qt::LeftButton, {}, from);
        QTest::mouseMove(hv, from - QPoint(30, 0));
        QTest::mouseMove(hv, to);
        QVERIFY(!header->IsDraggingColumn());
        QTest::mouseRelease(hv, Qt::LeftButton, {}, to);
        QCOMPARE(shown(), before);
        for (int p = 0; p < view->GetColumnCount(); ++p)
            QCOMPARE(header->logicalIndex(p), p);
    }

    // The list shows the records in their order, row i being record i (the
    // copy of selected rows and the printout go by it): clicks on the
    // column headers neither sort nor mark a column as sorted.
    void headerClicksKeepRecordOrder()
    {
        Attached t;
        t.doc.fill(5, 2, kStart, 1.0 / 1440, [](int r, int c) { return (4 - r) * 10.0 + c; });
        t.attach();
        CEngdataListView* view = t.view();
        CReportHeader* header = view->GetHeader();
        auto rows = [view] {
            QStringList texts;
            for (int r = 0; r < view->GetItemCount(); ++r)
                texts << view->GetCellText(r, 0) + QLatin1Char('=') + view->GetCellText(r, 2);
            return texts;
        };
        const QStringList inOrder { "0=40", "1=30", "2=20", "3=10", "4=0" };
        QCOMPARE(rows(), inOrder);
        for (int p = 0; p < view->GetColumnCount(); ++p) {
            for (int click = 0; click < 2; ++click) {
                QTest::mouseClick(header->viewport(), Qt::LeftButton, {},
                    QPoint(header->sectionViewportPosition(p) + header->sectionSize(p) / 2, header->height() / 2));
                QCOMPARE(header->GetSortColumn(), -1);
                QCOMPARE(rows(), inOrder);
            }
        }
        // and a selected row copies its own record
        view->SetRowSelected(1, true);
        SetToolDialogRunner([](QDialog& dialog) {
            dialog.accept();
            return dialog.result();
        });
        QVERIFY(t.ctrl->RunCommand(ID_COPY_ENGDATA));
        QCOMPARE(QGuiApplication::clipboard()->text(), QStringLiteral("30\t31\t\r\n"));
    }

    void contextMenuGreysCopyWithoutSelection()
    {
        Attached t;
        t.attach();
        auto copyEnabled = [&] {
            std::unique_ptr<QMenu> menu(t.view()->MakeContextMenu());
            QList<int> ids;
            bool enabled = false;
            QStringList more;
            for (QAction* a : menu->actions()) {
                if (a->isSeparator() || !a->data().isValid()) {
                    if (!a->isSeparator())
                        more << a->text();
                    continue;
                }
                ids << a->data().toInt();
                if (a->data().toInt() == ID_COPY_ENGDATA)
                    enabled = a->isEnabled();
            }
            [&] { QCOMPARE(ids, (QList<int> { 38008, 32771, 32770 })); }();
            // and the properties verb of the control
            [&] { QCOMPARE(more, QStringList { QStringLiteral("Properties...") }); }();
            return enabled;
        };
        QVERIFY(!copyEnabled());
        QVERIFY(t.ctrl->IsCommandEnabled(ID_COPY_ENGDATA)); // the toolbar button stays available
        t.view()->SetRowSelected(0, true);
        QVERIFY(copyEnabled());
    }

    void printsHeaderAndPages()
    {
        Attached t;
        t.doc.session->deployment = TimeTag::fromParts(2024, 5, 1, 8, 0, 0);
        t.doc.session->comment = QStringLiteral("line one\r\nline two");
        t.attach();
        QTemporaryDir dir;
        QPrinter printer(QPrinter::HighResolution);
        printer.setOutputFormat(QPrinter::PdfFormat);
        printer.setOutputFileName(dir.filePath(QStringLiteral("list.pdf")));
        QVERIFY(t.view()->PrintList(&printer));
        QCOMPARE(t.view()->PageCount(), 1);
        const QStringList header = t.view()->HeaderLines();
        QCOMPARE(header.size(), 3);
        QVERIFY(header[0].startsWith(QStringLiteral("Deployment time: ")));
        QVERIFY(!header[0].endsWith(QStringLiteral("Not available")));
        QCOMPARE(header[1], QStringLiteral("Retrieval time: Not available"));
        QCOMPARE(header[2], QStringLiteral("line one line two"));
        // Read back: the header block, the page number, the column titles
        // and every row in order, at the list's 8 point type.
        QString error;
        const QList<PdfPage> pages = ReadPdfPages(dir.filePath(QStringLiteral("list.pdf")), &error);
        QCOMPARE(pages.size(), 1);
        auto words = [](QStringList cells) {
            for (QString& cell : cells)
                cell = cell.simplified();
            cells.removeAll(QString());
            return cells.join(QLatin1Char(' '));
        };
        QStringList expected;
        for (const QString& line : header)
            expected << words({ line });
        expected << QStringLiteral("Page 1 of 1");
        QStringList titles;
        for (int c = 0; c < t.view()->GetColumnCount(); ++c)
            titles << t.view()->GetColumnTitle(c);
        expected << words(titles);
        for (int row = 0; row < t.view()->GetItemCount(); ++row) {
            QStringList cells;
            for (int c = 0; c < t.view()->GetColumnCount(); ++c)
                cells << t.view()->GetCellText(row, c);
            expected << words(cells);
        }
        QCOMPARE(pages[0].LineTexts(), expected);
        for (const PdfWord& word : pages[0].words)
            QVERIFY2(word.box.height() > 5 && word.box.height() < 13, qPrintable(word.text));

        t.doc.eng->records.clear();
        t.plugin->Refresh(0);
        QVERIFY(!t.view()->PrintList(&printer));
    }

    // Paper is white, whatever the screen's colours: with a dark scheme on
    // screen (light text, dark header face) the printed titles and values
    // are still dark type on a light ground.
    void printsDarkTypeOnPaperWhateverTheScreensColours()
    {
        Attached t;
        t.attach();
        QPalette dark = t.view()->palette();
        dark.setColor(QPalette::Text, QColor(0xF0, 0xF0, 0xF0));
        dark.setColor(QPalette::WindowText, QColor(0xF0, 0xF0, 0xF0));
        dark.setColor(QPalette::Base, QColor(0x20, 0x20, 0x20));
        dark.setColor(QPalette::Button, QColor(0x30, 0x30, 0x30));
        dark.setColor(QPalette::ButtonText, QColor(0xF0, 0xF0, 0xF0));
        dark.setColor(QPalette::Mid, QColor(0x50, 0x50, 0x50));
        t.view()->setPalette(dark);
        QTemporaryDir dir;
        const QString pdf = dir.filePath(QStringLiteral("dark.pdf"));
        bool shown = false;
        windowwait::WhenShown<QPrintDialog>([&](QPrintDialog* dialog) {
            shown = true;
            printdialog::PrintToFile(dialog, pdf);
        });
        QVERIFY(charttest::ClickToolButton(t.toolBar, ID_FILE_PRINT));
        QVERIFY(shown);
        QString error;
        const QList<PdfPage> pages = ReadPdfPages(pdf, &error);
        QVERIFY2(pages.size() == 1, qPrintable(error));
        const QString png = dir.filePath(QStringLiteral("dark.png"));
        QVERIFY(RenderPdfPage(pdf, 1, 144, png));
        const QImage page = QImage(png).convertToFormat(QImage::Format_Grayscale8);
        QVERIFY(!page.isNull());
        QDir().mkpath(QStringLiteral(MARLOG_TEST_ARTIFACTS));
        page.save(QStringLiteral(MARLOG_TEST_ARTIFACTS "/unitstable-print-dark-screen.png"));
        // Each word of the titles and the rows (below the header block):
        // its box mostly light, its strokes dark.
        const double scale = 144.0 / 72.0;
        const QList<PdfLine> lines = pages[0].Lines();
        int titles = 0;
        while (titles < lines.size() && !lines[titles].text.startsWith(QLatin1String("Record")))
            ++titles;
        QVERIFY2(titles + 5 < lines.size(), qPrintable(pages[0].LineTexts().join(QLatin1Char('|'))));
        for (int l = titles; l < lines.size(); ++l)
            for (const PdfWord& word : lines[l].words) {
                const QRect box = QRectF(word.box.topLeft() * scale, word.box.bottomRight() * scale).toAlignedRect()
                                      .intersected(page.rect());
                int darkest = 255;
                double sum = 0;
                for (int y = box.top(); y <= box.bottom(); ++y)
                    for (int x = box.left(); x <= box.right(); ++x) {
                        const int gray = page.pixelColor(x, y).value();
                        darkest = std::min(darkest, gray);
                        sum += gray;
                    }
                const double mean = sum / std::max(1, box.width() * box.height());
                QVERIFY2(darkest < 100 && mean > 170,
                    qPrintable(QStringLiteral("\"%1\": darkest %2, mean %3").arg(word.text).arg(darkest).arg(mean)));
            }
    }

    // Print on the toolbar with "Pages from 2 to 3" typed into the print
    // dialog prints those two pages alone, each as it stands in the whole
    // printout and numbered so; a range past the last page prints nothing
    // and says so. A long print shows its page with Cancel, and Cancel
    // leaves no file.
    void printsThePagesChosenAndCancelLeavesNoFile()
    {
        Attached t;
        t.doc.fill(20000, 2, kStart, 1.0 / 1440, [](int r, int c) { return r * 10.0 + c; });
        t.attach();
        QCOMPARE(t.view()->GetItemCount(), 20000);
        QTemporaryDir dir;
        MessageBoxResponder boxes;
        auto printWith = [&](const std::function<void(QPrintDialog*)>& inDialog) {
            bool shown = false;
            windowwait::WhenShown<QPrintDialog>([&](QPrintDialog* dialog) {
                shown = true;
                inDialog(dialog);
            });
            QVERIFY(charttest::ClickToolButton(t.toolBar, ID_FILE_PRINT));
            QVERIFY2(shown, "no print dialog");
        };

        const QString wholePdf = dir.filePath(QStringLiteral("whole.pdf"));
        printWith([&](QPrintDialog* dialog) { printdialog::PrintToFile(dialog, wholePdf); });
        const int pages = t.view()->PageCount();
        QVERIFY(pages > 100);
        QString error;
        const QList<PdfPage> whole = ReadPdfPages(wholePdf, &error, 2, 3);
        QVERIFY2(whole.size() == 2, qPrintable(error));

        const QString pdf = dir.filePath(QStringLiteral("pages.pdf"));
        printWith([&](QPrintDialog* dialog) { printdialog::PrintPagesToFile(dialog, pdf, 2, 3); });
        QVERIFY2(boxes.texts().isEmpty(), qPrintable(boxes.texts().join(QLatin1Char('|'))));
        const QList<PdfPage> printed = ReadPdfPages(pdf, &error);
        QVERIFY2(printed.size() == 2, qPrintable(QStringLiteral("%1 pages %2").arg(printed.size()).arg(error)));
        for (int i = 0; i < 2; ++i) {
            QCOMPARE(printed[i].LineTexts(), whole[i].LineTexts());
            QVERIFY(printed[i].LineTexts().contains(QStringLiteral("Page %1 of %2").arg(i + 2).arg(pages)));
        }

        const QString none = dir.filePath(QStringLiteral("none.pdf"));
        printWith([&](QPrintDialog* dialog) { printdialog::PrintPagesToFile(dialog, none, pages + 1, pages + 2); });
        QCOMPARE(boxes.texts(),
            QStringList { QStringLiteral("The printout has %1 pages; the pages chosen are none of them.\n"
                                         "Nothing was printed.").arg(pages) });
        QCOMPARE(boxes.boxes().value(0).caption, QStringLiteral("UnitsTable"));
        QVERIFY(!QFileInfo::exists(none));

        // Cancel, once a page or two are printed.
        boxes.clear();
        const QStringList filesBefore = QDir(dir.path()).entryList(QDir::Files | QDir::Hidden);
        const QString cancelled = dir.filePath(QStringLiteral("cancelled.pdf"));
        QString label;
        windowwait::WhenShownImpl(
            []() -> QWidget* {
                auto* progress = windowwait::FindVisible<QProgressDialog>();
                return progress && progress->value() >= 2 ? progress : nullptr;
            },
            [&](QWidget* w) {
                label = static_cast<QProgressDialog*>(w)->labelText();
                QDir().mkpath(QStringLiteral(MARLOG_TEST_ARTIFACTS));
                if (QScreen* screen = w->screen())
                    screen->grabWindow(0).save(QStringLiteral(MARLOG_TEST_ARTIFACTS "/unitstable-print-progress.png"));
                if (auto* cancel = w->findChild<QPushButton*>())
                    QTest::mouseClick(cancel, Qt::LeftButton);
            },
            60000);
        printWith([&](QPrintDialog* dialog) { printdialog::PrintToFile(dialog, cancelled); });
        QVERIFY2(label.startsWith(QStringLiteral("UnitsTable\nPage ")) && label.endsWith(QStringLiteral(" of %1").arg(pages)),
            qPrintable(label));
        QTRY_VERIFY(!windowwait::FindVisible<QProgressDialog>());
        QVERIFY(!QFileInfo::exists(cancelled));
        QCOMPARE(QDir(dir.path()).entryList(QDir::Files | QDir::Hidden), filesBefore);
        QVERIFY2(boxes.texts().isEmpty(), qPrintable(boxes.texts().join(QLatin1Char('|'))));
    }
};

QTEST_MAIN(UnitsTableTest)
#include "unitstable_test.moc"
