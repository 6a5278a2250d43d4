// The deployment information sheet a user opens while a download runs and
// leaves open across the download's end, in the started program, the
// emulator on COM3. The end detects the reader's one minute and gives the
// time tags by it under the open sheet, and asks over it whether to take
// that interval. Whatever the user answers, the document keeps the interval
// the user last accepted or typed: the open sheet never writes back the
// interval it read before the end, and where the end would open the sheet,
// the one that is open serves. The file saved holds what the document
// holds, and Undo of the download gives back the document as it stood
// before it.
#include "documentsteps.h"
#include "intervalsteps.h"
#include "programfixture.h"

#include "deployment/sessionsheet.h"
#include "download/downloaddriver.h"
#include "download/downloadwizard.h"
#include "download/recordcounts.h"
#include "mainframe/commandids.h"
#include "rawdataview/viewcommands.h"

#include "interfaces/itlvworksession.h"
#include "tests/support/recordcheck.h"

#include <QDir>
#include <QLineEdit>
#include <QPointer>
#include <QScreen>
#include <QTabWidget>
#include <QTemporaryDir>
#include <QTimer>
#include <QtTest>

#include <algorithm>
#include <functional>
#include <optional>

using namespace e2e;

namespace {

constexpr int kPerStamp = HeldReader::kPerStamp;
constexpr int kRecords = HeldReader::kRecords;

// Every deployment information sheet shown while it lives, each once, in
// the order they showed. A sheet that shows while another is up is handed
// to onAnother once its own event loop runs.
class SheetsShown : public QObject {
public:
    SheetsShown() { qApp->installEventFilter(this); }
    ~SheetsShown() override { qApp->removeEventFilter(this); }
    int Count() const { return int(m_sheets.size()); }

    std::function<void(CSessionSheet*)> onAnother;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        auto* sheet = event->type() == QEvent::Show ? qobject_cast<CSessionSheet*>(watched) : nullptr;
        if (!sheet || m_sheets.contains(sheet))
            return false;
        const bool another = std::any_of(m_sheets.begin(), m_sheets.end(),
            [](const QPointer<CSessionSheet>& shown) { return shown && shown->isVisible(); });
        m_sheets.append(sheet);
        if (another && onAnother) {
            const QPointer<CSessionSheet> shown(sheet);
            QTimer::singleShot(0, this, [this, shown] {
                if (shown)
                    onAnother(shown);
            });
        }
        return false;
    }

private:
    QList<QPointer<CSessionSheet>> m_sheets;
};

// What the user met on the sheet once the download had ended under it.
struct AtTheEnd {
    QString shown;              // the sheet's interval field
    QString tab;                // the tab in front
    QString tags;               // the records' tags against those of one minute
    int interval = 0;           // the document's, in seconds
    bool typedOnAnother = false;
};

void Close(CSessionSheet* sheet)
{
    if (sheet && sheet->isVisible())
        sheet->reject();
}

} // namespace

class OpenSheetTest : public QObject {
    Q_OBJECT

private slots:
    void init()
    {
        PseudoTerminal::clearMap();
        SetOpenNewDocumentAtStartup(false);
    }
    void cleanup() { PseudoTerminal::clearMap(); }

    // A document of the reader's 300 records with 15 minutes set on the
    // deployment information sheet and its tags recalculated by them. Then
    // "Download KVB from start" of the same records; after record 60 (the
    // reader's stream and the download's watchdog held meanwhile) the user
    // opens the sheet from the view toolbar, turns to its "Location" tab,
    // types the station's name, and leaves the sheet open. The download goes
    // on and ends under it: its time tags by the one minute it detects, and
    // its question over the sheet. Answered Yes, the user then clicks OK on
    // the sheet as it stands: the document keeps the one minute. Answered
    // No, the open sheet serves (no second one opens), its time tab in
    // front showing the one minute; the user types 20 minutes there, OK,
    // and No to recalculating: the document holds the 20 minutes with the
    // tags of one minute. Either way the file saved holds the same records,
    // tags and interval, and Ctrl+Z gives back the document as it stood
    // before the download: its records, their tags and the 15 minutes.
    void sheetOpenAcrossTheEndKeepsTheUsersInterval_data()
    {
        QTest::addColumn<bool>("takeDetected");
        QTest::addColumn<QString>("typed"); // on the sheet after the end; none: OK as it stands
        QTest::addColumn<int>("interval");
        QTest::newRow("detected interval taken, the sheet confirmed as it stands")
            << true << QString() << 60;
        QTest::newRow("detected interval refused, another typed on the open sheet")
            << false << QStringLiteral("00:20:00") << 1200;
    }

    void sheetOpenAcrossTheEndKeepsTheUsersInterval()
    {
        QFETCH(bool, takeDetected);
        QFETCH(QString, typed);
        QFETCH(int, interval);
        HeldReader reader;
        QVERIFY(reader.Start());
        Program program;
        QVERIFY(NewDocumentOnReader(program));
        CMarlogDoc* doc = program.ActiveDocument();
        IKVBRawdata* store = doc->m_pRawdata.get();
        QVERIFY(FillAtFifteenMinutes(program, reader.Emulator(), kRecords));
        const StoreContent before = ContentOf(store);

        // The download, held after record 60; the user's steps take as long
        // as the machine needs: the download's watchdog waits meanwhile.
        AnswerIntervalQuestions(program, false, takeDetected);
        program.Boxes().clear();
        std::optional<HeldTimers> heldUp;
        QVERIFY(reader.DownloadToTheHold(program, heldUp));

        // A sheet that opens over the one the user keeps open is where the
        // user would type.
        SheetsShown sheets;
        AtTheEnd seen;
        sheets.onAnother = [&](CSessionSheet* sheet) {
            qWarning("A second deployment information sheet opened over the open one");
            seen.typedOnAnother = !typed.isEmpty();
            if (typed.isEmpty())
                Close(sheet);
            else
                TypeIntervalAndConfirm(sheet, typed);
        };
        bool worked = false;
        WhenShown<CSessionSheet>(
            [&](CSessionSheet* sheet) {
                WorkAcrossTheEnd(program, reader, heldUp, sheet, typed, seen);
                worked = !QTest::currentTestFailed();
                Close(sheet);
            },
            30000);
        QVERIFY(ClickViewTool(program, RawViewCmd::DeploymentInformation));
        if (QTest::currentTestFailed())
            return;
        QVERIFY(worked);
        QTRY_VERIFY(!QApplication::activeModalWidget());

        QVERIFY2(sheets.Count() == 1, qPrintable(QStringLiteral("%1 deployment information sheets opened").arg(sheets.Count())));
        QCOMPARE(IntervalSeconds(doc), interval);
        QCOMPARE(seen.interval, 60);
        QCOMPARE(seen.tags, QString());
        QCOMPARE(seen.shown, QStringLiteral("00:01:00"));
        if (!takeDetected)
            QCOMPARE(seen.tab, QStringLiteral("Date && Time"));
        QStringList asked { QString::fromLatin1(wizardtext::Overwrite),
            qualitytext::DetectedInterval(DateSpan::fromSeconds(60)) };
        if (!typed.isEmpty())
            asked << QString::fromLatin1(sessiontext::RecalculateQuestion);
        QCOMPARE(program.Boxes().texts(), asked);
        QCOMPARE(recordcheck::CompareWithSent(store, reader.sent, kRecords), QString());
        QCOMPARE(CompareTimes(store, StampedTimes(kPerStamp), kRecords), QString());
        QString station, location, latitude, longitude, magnetic;
        std::int32_t altitude = 0;
        doc->m_pWorkSession->GetStationInfo(&station, &location, &latitude, &longitude, &magnetic, &altitude);
        QCOMPARE(station, QStringLiteral("Mooring K4"));

        // The file holds what the document holds.
        QTemporaryDir folder;
        const QString path = QDir(folder.path()).filePath(QStringLiteral("opensheet.kvb"));
        QVERIFY(SaveAs(program, path));
        const ComPtr<IKVBRawdata> file = FileRecords(path);
        QVERIFY(file);
        QCOMPARE(FirstDifference(ContentOf(file.get()), ContentOf(store)), QString());
        QCOMPARE(FileIntervalSeconds(path), interval);

        // Undo: the document as it stood before the download.
        QTRY_VERIFY2(program.IsEnabled(ID_EDIT_UNDO), "Undo stays greyed after the download");
        PressCtrl(program, Qt::Key_Z);
        QTRY_COMPARE(FirstDifference(ContentOf(store), before), QString());
        QTRY_VERIFY(!program.IsEnabled(ID_EDIT_UNDO));
        QCOMPARE(IntervalSeconds(doc), 900);
        program.Boxes().clear();
        AnswerClose(program, IDNO);
        program.Close();
    }

private:
    // The user's steps on the sheet kept open across the end of the
    // download, `typed` there once it has ended (or OK as it stands); what
    // the sheet showed at the end goes into `seen`.
    void WorkAcrossTheEnd(Program& program, HeldReader& reader, std::optional<HeldTimers>& heldUp, CSessionSheet* sheet,
        const QString& typed, AtTheEnd& seen)
    {
        CMarlogDoc* doc = program.ActiveDocument();
        CDownloadDriver* driver = Driver(program);
        QCOMPARE(ShownInterval(sheet), QStringLiteral("00:15:00"));
        QTabWidget* tabs = sheet->Tabs();
        ClickTab(tabs, 1);
        auto* place = qobject_cast<CSessionLocationInfoPg*>(tabs->currentWidget());
        QVERIFY2(place, qPrintable(tabs->tabText(tabs->currentIndex())));
        QTest::mouseClick(place->Field(1048), Qt::LeftButton);
        QTest::keyClicks(place->Field(1048), QStringLiteral("Mooring K4"));

        // The records come on while the sheet is up (the watchdog let go
        // once they do), to the end.
        QVERIFY(reader.GoOn(driver, heldUp));
        const QString detected = qualitytext::DetectedInterval(DateSpan::fromSeconds(60));
        QVERIFY2(QTest::qWaitFor([&] { return !driver->Running() && program.Boxes().texts().contains(detected); }, 30000),
            qPrintable(QStringLiteral("%1 records read, %2; the boxes: %3")
                           .arg(driver->RecordsRead())
                           .arg(driver->Running() ? QStringLiteral("running") : QStringLiteral("ended"),
                               program.Boxes().texts().join(QStringLiteral(" | ")))));
        QVERIFY2(sheet->isVisible(), "the sheet closed at the end of the download");
        seen.shown = ShownInterval(sheet);
        seen.tab = tabs->tabText(tabs->currentIndex());
        seen.tags = CompareTimes(doc->m_pRawdata.get(), StampedTimes(kPerStamp), kRecords);
        seen.interval = IntervalSeconds(doc);
        // What the user sees then, kept to look at: every window painted
        // as it stands first.
        QCoreApplication::processEvents();
        for (QWidget* window : QApplication::topLevelWidgets())
            if (window->isVisible())
                window->repaint();
        QDir().mkpath(QStringLiteral(MARLOG_TEST_ARTIFACT_DIR));
        if (QScreen* screen = sheet->screen())
            screen->grabWindow(0).save(QStringLiteral(MARLOG_TEST_ARTIFACT_DIR "/e2e_opensheet_%1.png")
                                           .arg(typed.isEmpty() ? QStringLiteral("taken") : QStringLiteral("refused")));

        QVERIFY2(QTest::qWaitFor([sheet] { return QApplication::activeModalWidget() == sheet; }, 10000),
            qPrintable(QStringLiteral("the window in front: ")
                + (QApplication::activeModalWidget() ? QString::fromLatin1(QApplication::activeModalWidget()->metaObject()->className())
                                                     : QStringLiteral("none"))));
        if (typed.isEmpty() || seen.typedOnAnother)
            ConfirmSheet(sheet);
        else
            TypeIntervalAndConfirm(sheet, typed);
        QVERIFY2(QTest::qWaitFor([sheet] { return !sheet->isVisible(); }, 10000), "the sheet stays open after OK");
    }
};

QTEST_MAIN(OpenSheetTest)
#include "opensheet_test.moc"
