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
#include <optional>

#include "tests/support/paints/postedpaints.h"
#include "tests/support/pdftext.h"
#include "tests/support/printdialog/printdialogsteps.h"
#include "tests/support/windowwait/windowwait.h"
#include <QRadioButton>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>
#include <QToolBar>

using namespace fakes;
using marlog::ui::MessageBoxResponder;

namespace {

const double kStart = TimeTag::fromParts(2024, 5, 1, 9, 0, 0).date;

using HostFrame = RecordingHostFrame;

// A values store as the program's own keeps them: when the records change
// (`standing`), its counts and values stay those of its last calculation,
// and it says that it lags them, until it is recalculated.
struct LaggingEngdata : SessionEngdata {
    std::optional<std::vector<EngdataRecord>> standing;
    HRESULT Recalculate() override
    {
        const HRESULT hr = SessionEngdata::Recalculate();
        if (SUCCEEDED(hr) && standing) {
            records = std::move(*standing);
            standing.reset();
        }
        return hr;
    }
};

// The values of the records a document starts with, and of those an
// import or a download brings.
double FirstValue(int record, int channel)
{
    return record * 10.0 + channel;
}
double NewValue(int record, int channel)
{
    return 1000.5 + record * 10.0 + channel;
}
QString TimeText(int record)
{
    return TimeTag::fromDate(kStart + record * (1.0 / 1440)).displayText(false);
}

// A station that counts how often it is asked for its parameter names
// (the fill's column titles).
struct CountingStation : fakes::FakeStation {
    int asked = 0;
    HRESULT GetParametersAndUnits(ChannelTextMap* p, ChannelTextMap* u) override
    {
        ++asked;
        return fakes::FakeStation::GetParametersAndUnits(p, u);
    }
};

// Runs what is posted, paints among them, round after round: a paint that
// asks for another each time would be painted every round.
void RunPostedEventsFor(int rounds = 20)
{
    for (int i = 0; i < rounds; ++i)
        QCoreApplication::processEvents();
}

struct Attached {
    SessionDocument doc;
    LaggingEngdata* store = nullptr; // doc.eng
    ComPtr<IToolPlugin> plugin;
    QWidget tabs;
    HostFrame host;
    QToolBar* toolBar = nullptr;
    CUnitsTableCtrl* ctrl = nullptr;
    std::uint32_t toolBarId = 0;

    Attached()
    {
        store = new LaggingEngdata;
        doc.eng = ComPtr<SessionEngdata>(store);
        doc.eng->station = doc.station.get();
        doc.eng->raw = doc.raw.get();
        doc.fill(5, 2, kStart, 1.0 / 1440, FirstValue);
    }
    ~Attached()
    {
        plugin.reset();
        delete toolBar;
    }
    // The document's station replaced by `station`.
    void useStation(fakes::FakeStation* station)
    {
        doc.station = ComPtr<fakes::FakeStation>(station);
        doc.eng->station = station;
    }
    // The records become `n` records of `channels` channels, one a minute,
    // of value(record, channel): the raw records at once, the values at the
    // store's next recalculation.
    void changeRecords(int n, int channels, double (*value)(int, int))
    {
        std::vector<EngdataRecord> records;
        doc.raw->times.clear();
        for (int r = 0; r < n; ++r) {
            EngdataRecord record;
            record.time = TimeTag::fromDate(kStart + r * (1.0 / 1440));
            for (int c = 0; c < channels; ++c)
                record.values.push_back(value(r, c));
            records.push_back(record);
            doc.raw->times.push_back(record.time);
        }
        store->standing = std::move(records);
        store->dirty = TRUE;
    }
    void attach(bool withStores = true, const std::function<void()>& beforeInitialize = {})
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
        if (beforeInitialize)
            beforeInitialize();
        plugin->Initialize();
    }
    CEngdataListView* view() const { return ctrl->ListView(); }
};

// The paints that the list's next `looks` looks at its store ask for, of
// a list whose own paints have run (postedpaints::Run): right after each
// look (the list's own handling of it comes first), what is posted runs
// and the list's paints are counted. -1 when the looks do not come.
int PaintsTheLooksAskFor(CEngdataListView* view, int looks = 3)
{
    auto* look = view->findChild<QTimer*>(QStringLiteral("Engineering Data Follower"));
    if (!look)
        return -1;
    QObject watcher;
    int seen = 0;
    int paints = 0;
    QObject::connect(look, &QTimer::timeout, &watcher, [&] {
        ++seen;
        paints += postedpaints::Count(view->viewport());
    });
    return QTest::qWaitFor([&] { return seen >= looks; }, 20000) ? paints : -1;
}

// Empty when the list shows `n` rows of `channels` channels of
// value(record, channel), each with its number and time; otherwise the
// first difference.
QString Shows(CEngdataListView* view, int n, int channels, double (*value)(int, int))
{
    if (view->GetItemCount() != n || view->GetColumnCount() != channels + 2)
        return QStringLiteral("%1 rows of %2 columns, %3 rows of %4 expected")
            .arg(view->GetItemCount())
            .arg(view->GetColumnCount())
            .arg(n)
            .arg(channels + 2);
    for (int r = 0; r < n; ++r) {
        QStringList shown, expected { QString::number(r), TimeText(r) };
        for (int c = 0; c < channels; ++c)
            expected << QString::asprintf("%g", value(r, c));
        for (int p = 0; p < channels + 2; ++p)
            shown << view->GetCellText(r, p);
        if (shown != expected)
            return QStringLiteral("row %1 shows %2, expected %3")
                .arg(r)
                .arg(shown.join(QLatin1Char('|')), expected.join(QLatin1Char('|')));
    }
    return QString();
}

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

    // The records changed (an import replaced them with fewer, or
    // appended some, or the station now gives another number of channels)
    // and the store lags them: a fill, whichever asks for it, lists the
    // records as they stand, not the counts of the last calculation.
    void fillListsTheRecordsAsTheyStand_data()
    {
        QTest::addColumn<int>("records");
        QTest::addColumn<int>("channels");
        QTest::addColumn<int>("route");
        const char* routes[] = { "Initialize", "Refresh", "Rebuild list" };
        for (int route = 0; route < 3; ++route) {
            QTest::addRow("replacing import, fewer records; %s", routes[route]) << 3 << 2 << route;
            QTest::addRow("appended import, more records; %s", routes[route]) << 8 << 2 << route;
            QTest::addRow("other channels; %s", routes[route]) << 6 << 3 << route;
        }
    }

    void fillListsTheRecordsAsTheyStand()
    {
        QFETCH(int, records);
        QFETCH(int, channels);
        QFETCH(int, route);
        Attached t;
        // Nothing painted between the change and the fill.
        const auto change = [&] { t.changeRecords(records, channels, NewValue); };
        if (route == 0) {
            t.attach(true, change);
        } else {
            t.attach();
            if (!t.toolBar->isVisible()) {
                t.toolBar->show();
                QVERIFY(QTest::qWaitForWindowExposed(t.toolBar));
            }
            QCOMPARE(Shows(t.view(), 5, 2, FirstValue), QString());
            change();
            if (route == 1)
                t.plugin->Refresh(0);
            else
                QVERIFY(charttest::ClickToolButton(t.toolBar, ID_REBUILD_LIST));
        }
        QCOMPARE(t.store->recalculations, 1);
        QCOMPARE(Shows(t.view(), records, channels, NewValue), QString());
    }

    // A list on screen when the records change and its tool is marked (as
    // the host marks its tools after an import or a download's end) shows
    // them, row count and values, without a touch: also when another has
    // recalculated the values before the list paints (an export), and
    // with other channels. Its rows follow without EngdataChanged, and
    // the paints settle. (The paints counted are those the list asks for,
    // from its posted events: a late expose is none of them.)
    void shownListFollowsTheRecordsWithoutATouch_data()
    {
        QTest::addColumn<int>("records");
        QTest::addColumn<int>("channels");
        QTest::addColumn<bool>("recalculatedElsewhere");
        QTest::newRow("fewer records") << 3 << 2 << false;
        QTest::newRow("more records") << 300 << 2 << false;
        QTest::newRow("more records, recalculated by another") << 40 << 2 << true;
        QTest::newRow("other channels") << 7 << 3 << false;
        QTest::newRow("other channels, recalculated by another") << 4 << 1 << true;
    }

    void shownListFollowsTheRecordsWithoutATouch()
    {
        QFETCH(int, records);
        QFETCH(int, channels);
        QFETCH(bool, recalculatedElsewhere);
        Attached t;
        t.attach();
        QSignalSpy changed(t.ctrl, &CToolControl::EngdataChanged);
        QWidget* rows = t.view()->viewport();
        RunPostedEventsFor();
        t.changeRecords(records, channels, NewValue);
        if (recalculatedElsewhere)
            QCOMPARE(t.store->Recalculate(), S_OK);
        t.plugin->MarkDirty(0);
        // The repaint the mark asks for, and what that paint asks for in
        // turn (the rows' layout, a scroll bar that comes or goes).
        const int paints = postedpaints::Count(rows);
        QCOMPARE(Shows(t.view(), records, channels, NewValue), QString());
        QCOMPARE(t.store->recalculations, 1);
        QVERIFY2(paints >= 1 && paints <= 3, qPrintable(QString::number(paints)));
        QCOMPARE(changed.count(), 0);

        // Marked again with nothing changed: one paint.
        t.plugin->MarkDirty(0);
        QCOMPARE(postedpaints::Count(rows), 1);
        QCOMPARE(t.store->recalculations, 1);
        QCOMPARE(Shows(t.view(), records, channels, NewValue), QString());
    }

    // Records that change without a word to the tools (a download's come
    // one by one): a list on screen looks at its store and follows it
    // untouched; while nothing changes, its looks ask for no paint and
    // recalculate nothing, and the rows stay; hidden, it does not look.
    void shownListFollowsRecordsThatComeWithoutAWord()
    {
        Attached t;
        t.attach();
        RunPostedEventsFor();
        auto* look = t.view()->findChild<QTimer*>(QStringLiteral("Engineering Data Follower"));
        QVERIFY(look);
        QVERIFY(look->isActive());
        t.changeRecords(40, 2, NewValue);
        QTRY_COMPARE(Shows(t.view(), 40, 2, NewValue), QString());
        QCOMPARE(t.store->recalculations, 1);

        // What following asked for (the scroll bar that 40 rows bring, and
        // the repaint of the narrower rows) has run before the looks count.
        postedpaints::Run();
        QCOMPARE(PaintsTheLooksAskFor(t.view()), 0);
        QCOMPARE(t.store->recalculations, 1);
        QCOMPARE(Shows(t.view(), 40, 2, NewValue), QString());

        t.tabs.hide();
        QVERIFY(!look->isActive());
        t.tabs.show();
        QVERIFY(QTest::qWaitForWindowExposed(&t.tabs));
        QVERIFY(look->isActive());
    }

    // Records arriving while the user has scrolled the list and selected
    // rows in it: each paint adds the new rows and the user keeps the
    // place, the rows selected and the focus; the columns are not laid out
    // again (the station is not asked for titles). Fewer records: the rows
    // that are gone leave the selection.
    void recordsArrivingKeepTheUsersPlace()
    {
        Attached t;
        auto* station = new CountingStation;
        station->names = { { 1, QStringLiteral("Temp") } };
        t.useStation(station);
        t.doc.fill(300, 2, kStart, 1.0 / 1440, FirstValue);
        t.attach();
        CEngdataListView* view = t.view();
        QCOMPARE(view->GetItemCount(), 300);
        QWidget* rows = view->viewport();
        QTest::mouseClick(rows, Qt::LeftButton, {}, view->GetRowRect(1).center());
        for (int page = 0; page < 6; ++page)
            QTest::keyClick(view, Qt::Key_PageDown);
        const int top = view->GetTopIndex();
        QVERIFY2(top > 20, qPrintable(QString::number(top)));
        const int first = top + 2;
        QTest::mouseClick(rows, Qt::LeftButton, {}, view->GetRowRect(first).center());
        QTest::mouseClick(rows, Qt::LeftButton, Qt::ShiftModifier, view->GetRowRect(first + 4).center());
        const std::vector<int> selected { first, first + 1, first + 2, first + 3, first + 4 };
        QCOMPARE(view->GetSelectedRows(), selected);
        QCOMPARE(view->GetFocusedRow(), first + 4);
        RunPostedEventsFor();
        const int asked = station->asked;

        for (const int records : { 450, 451, 900 }) {
            t.changeRecords(records, 2, FirstValue);
            t.plugin->MarkDirty(0);
            // The paints the mark asks for, and those they ask for in turn.
            const int paints = postedpaints::Count(rows);
            QVERIFY2(paints >= 1 && paints <= 3, qPrintable(QString::number(paints)));
            QCOMPARE(view->GetItemCount(), records);
            QCOMPARE(view->GetTopIndex(), top);
            QCOMPARE(view->GetSelectedRows(), selected);
            QCOMPARE(view->GetFocusedRow(), first + 4);
            QCOMPARE(view->GetCellText(records - 1, 0), QString::number(records - 1));
        }
        QCOMPARE(station->asked, asked);
        QCOMPARE(view->GetColumnTitle(2), QStringLiteral("1. Temp"));

        t.changeRecords(first + 2, 2, FirstValue);
        t.plugin->MarkDirty(0);
        QTRY_COMPARE(view->GetItemCount(), first + 2);
        QCOMPARE(view->GetSelectedRows(), (std::vector<int> { first, first + 1 }));
        QCOMPARE(view->GetFocusedRow(), -1);
        QCOMPARE(station->asked, asked);
        QCOMPARE(Shows(view, first + 2, 2, FirstValue), QString());
    }

    // The printout and the copy of a list not painted since the records
    // changed: the records as they stand.
    void printAndCopyTakeTheRecordsAsTheyStand()
    {
        Attached t;
        t.attach();
        RunPostedEventsFor();
        t.changeRecords(7, 2, NewValue);
        QTemporaryDir dir;
        QPrinter printer(QPrinter::HighResolution);
        printer.setOutputFormat(QPrinter::PdfFormat);
        printer.setOutputFileName(dir.filePath(QStringLiteral("list.pdf")));
        QVERIFY(t.view()->PrintList(&printer));
        QString error;
        const QList<PdfPage> pages = ReadPdfPages(dir.filePath(QStringLiteral("list.pdf")), &error);
        QVERIFY2(pages.size() == 1, qPrintable(error));
        QStringList printed = pages[0].LineTexts();
        while (!printed.isEmpty() && !printed.first().startsWith(QLatin1String("Record")))
            printed.removeFirst();
        QStringList expected { QStringLiteral("Record Date & Time Channel 1 Channel 2") };
        for (int r = 0; r < 7; ++r)
            expected << QStringLiteral("%1 %2 ").arg(r).arg(TimeText(r))
                    + QString::asprintf("%g %g", NewValue(r, 0), NewValue(r, 1));
        QCOMPARE(printed, expected);

        t.changeRecords(9, 2, FirstValue);
        SetToolDialogRunner([](QDialog& d) {
            static_cast<CCopyClipboardDialog&>(d).TimeTagCheck()->setChecked(false);
            return int(QDialog::Accepted);
        });
        t.ctrl->RunCommand(ID_COPY_ENGDATA);
        QString copied;
        for (int r = 0; r < 9; ++r)
            copied += QString::asprintf("%g\t%g\t\r\n", FirstValue(r, 0), FirstValue(r, 1));
        QCOMPARE(QApplication::clipboard()->text(), copied);
        QCOMPARE(t.view()->GetItemCount(), 9);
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
        RunPostedEventsFor(); // the paints the fill asked for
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
        // Failing again, by the paint or the command: told already. (Each
        // paint tries, also one the window system asks for while the box is
        // awaited: the tries are counted from here.)
        const int tried = t.doc.eng->recalculations;
        t.view()->viewport()->repaint();
        t.ctrl->RunCommand(ID_RECALC_ENGDATA);
        QCOMPARE(t.doc.eng->recalculations, tried + 2);
        QCoreApplication::processEvents();
        QCOMPARE(boxes.texts().size(), 1);
        QVERIFY(t.doc.eng->dirty);
        // Nor do the list's looks try again: they ask for no paint.
        postedpaints::Run();
        QCOMPARE(PaintsTheLooksAskFor(t.view()), 0);
        QCOMPARE(boxes.texts().size(), 1);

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
