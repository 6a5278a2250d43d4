// Two documents in the started program, the emulator on COM3: one
// downloads while the user works in the other. The deployment information
// sheet that the end of the download opens, and the recalculation of the
// time tags it asks for, belong to the document that downloaded, whichever
// document is in front: the other keeps its records, its tags and its
// interval. Both files saved then hold what their documents hold.
#include "documentsteps.h"
#include "intervalsteps.h"
#include "portsteps.h"
#include "programfixture.h"

#include "deployment/sessionsheet.h"
#include "download/downloaddriver.h"
#include "download/recordcounts.h"
#include "mainframe/commandids.h"
#include "rawdataview/viewcommands.h"

#include "tests/support/recordcheck.h"

#include <QDialogButtonBox>
#include <QDir>
#include <QPushButton>
#include <QTemporaryDir>
#include <QtTest>

#include <memory>
#include <optional>

using namespace e2e;

namespace {

constexpr int kPerStamp = HeldReader::kPerStamp;
constexpr int kRecords = HeldReader::kRecords;

// The document's deployment information sheet while it shows, or null.
std::function<QWidget*()> SheetOf(CMarlogDoc* doc)
{
    return [doc]() -> QWidget* {
        auto* sheet = qobject_cast<CSessionSheet*>(doc->m_sessionSheet.data());
        return sheet && sheet->isVisible() ? sheet : nullptr;
    };
}

} // namespace

class OwnSheetTest : public QObject {
    Q_OBJECT

private slots:
    void init()
    {
        PseudoTerminal::clearMap();
        SetOpenNewDocumentAtStartup(false);
    }
    void cleanup() { PseudoTerminal::clearMap(); }

    // Document B holds saved records (its list begins with a time stamp);
    // its sheet is given 00:05:00 and "recalculate" No: B keeps its tags,
    // and is saved so. Document A, new, downloads the reader from the
    // start; after record 60 (the reader's stream and the download's
    // watchdog held meanwhile) the user brings B to the front and opens
    // B's sheet. The download goes on under that modal sheet and ends
    // there: its question about the one minute it detected comes over
    // B's sheet, answered No; A's sheet opens over B's; the user types
    // 00:20:00, OK, and Yes to recalculating. A's tags then follow the 20
    // minutes; B's records, tags and interval are as they were. The user
    // cancels B's sheet. Each document saved (Save As) and read back from
    // its file holds what it holds.
    void recalculationOfTheDownloadsSheetStaysWithItsDocument()
    {
        HeldReader reader;
        QVERIFY(reader.Start());
        Program program;

        // B: saved records, 5 minutes set on its sheet, not recalculated.
        QVERIFY(program.StartWithNewDocument());
        SavedDocument saved;
        QVERIFY(SaveFilledDocument(program, saved, QStringLiteral("b.kvb")));
        CMarlogDoc* b = saved.doc;
        IKVBRawdata* bStore = b->m_pRawdata.get();
        const StoreContent bRecords = ContentOf(bStore);
        AnswerIntervalQuestions(program, false, true);
        program.Boxes().clear();
        const std::shared_ptr<bool> bWorked = WorkSheetWhenShown(QStringLiteral("00:05:00"));
        QVERIFY(ClickViewTool(program, RawViewCmd::DeploymentInformation));
        QTRY_VERIFY(*bWorked && !QApplication::activeModalWidget());
        QCOMPARE(program.Boxes().texts(), QStringList { QString::fromLatin1(sessiontext::RecalculateQuestion) });
        QCOMPARE(IntervalSeconds(b), 300);
        QCOMPARE(FirstDifference(ContentOf(bStore), bRecords), QString());
        PressCtrl(program, Qt::Key_S);
        QTRY_VERIFY(!b->IsModified());
        QCOMPARE(FileIntervalSeconds(saved.path), 300);

        // A: a new document on the reader, downloading from the start.
        program.Trigger(ID_FILE_NEW);
        QTRY_VERIFY(program.ActiveDocument() && program.ActiveDocument() != b);
        CMarlogDoc* a = program.ActiveDocument();
        IKVBRawdata* aStore = a->m_pRawdata.get();
        QVERIFY(AttachReader(program));
        CDownloadDriver* driver = Driver(program);
        AnswerIntervalQuestions(program, true, false);
        program.Boxes().clear();
        std::optional<HeldTimers> heldUp;
        QVERIFY(reader.DownloadToTheHold(program, heldUp));

        // B in front, its sheet open; A's download ends under it, and A's
        // sheet is worked over it.
        QVERIFY(Activate(program, b));
        const QStringList aTimes = StampedTimes(kPerStamp, 20);
        bool bSheetWorked = false;
        WhenShownImpl(
            SheetOf(b),
            [&](QWidget* bSheet) {
                EndUnderTheSheetOfB(program, reader, driver, heldUp, a, b, bRecords);
                bSheetWorked = !QTest::currentTestFailed();
                if (bSheet->isVisible())
                    QTest::mouseClick(
                        bSheet->findChild<QDialogButtonBox*>()->button(QDialogButtonBox::Cancel), Qt::LeftButton);
            },
            30000, "B's deployment information sheet");
        QVERIFY(ClickViewTool(program, RawViewCmd::DeploymentInformation));
        if (QTest::currentTestFailed())
            return;
        QVERIFY(bSheetWorked);
        QTRY_VERIFY(!QApplication::activeModalWidget());
        QCOMPARE(program.ActiveDocument(), b);
        QCOMPARE(program.Boxes().texts(),
            (QStringList { qualitytext::DetectedInterval(DateSpan::fromSeconds(60)),
                QString::fromLatin1(sessiontext::RecalculateQuestion) }));

        // A: the reader's records with tags of 20 minutes; B as it was.
        const QString aTags = CompareTimes(aStore, aTimes, kRecords);
        const QString bChanged = FirstDifference(ContentOf(bStore), bRecords);
        QVERIFY2(aTags.isEmpty() && bChanged.isEmpty(),
            qPrintable(QStringLiteral("A's tags: %1; B's records: %2")
                           .arg(aTags.isEmpty() ? QStringLiteral("by 20 minutes") : aTags,
                               bChanged.isEmpty() ? QStringLiteral("as they were") : bChanged)));
        QCOMPARE(recordcheck::CompareWithSent(aStore, reader.sent, kRecords), QString());
        QCOMPARE(IntervalSeconds(a), 1200);
        QCOMPARE(IntervalSeconds(b), 300);

        // Their files hold the same.
        QTemporaryDir folder;
        QVERIFY(folder.isValid());
        // Each in a folder of its own: the save dialog offers no other file.
        QVERIFY(QDir(folder.path()).mkpath(QStringLiteral("a")) && QDir(folder.path()).mkpath(QStringLiteral("b")));
        const QString aPath = folder.filePath(QStringLiteral("a/a.kvb"));
        const QString bPath = folder.filePath(QStringLiteral("b/b.kvb"));
        QVERIFY(Activate(program, a));
        QVERIFY(SaveAs(program, aPath));
        QVERIFY(Activate(program, b));
        QVERIFY(SaveAs(program, bPath));
        const ComPtr<IKVBRawdata> aFile = FileRecords(aPath);
        const ComPtr<IKVBRawdata> bFile = FileRecords(bPath);
        QVERIFY(aFile && bFile);
        QCOMPARE(CompareTimes(aFile.get(), aTimes, kRecords), QString());
        QCOMPARE(FirstDifference(ContentOf(aFile.get()), ContentOf(aStore)), QString());
        QCOMPARE(FileIntervalSeconds(aPath), 1200);
        QCOMPARE(FirstDifference(ContentOf(bFile.get()), bRecords), QString());
        QCOMPARE(FileIntervalSeconds(bPath), 300);

        program.Boxes().clear();
        AnswerClose(program, IDNO);
        program.Close();
    }

private:
    // The user's wait in B's open sheet: the reader's records come on to
    // the end of A's download, whose question is answered No; A's sheet,
    // opening over B's, is given 00:20:00, OK, and Yes to recalculating;
    // then the wait goes on until a document's tags were recalculated.
    void EndUnderTheSheetOfB(Program& program, HeldReader& reader, CDownloadDriver* driver,
        std::optional<HeldTimers>& heldUp, CMarlogDoc* a, CMarlogDoc* b, const StoreContent& bRecords)
    {
        const auto aSheetWorked = std::make_shared<bool>(false);
        WhenShownImpl(
            SheetOf(a),
            [aSheetWorked](QWidget* aSheet) {
                TypeIntervalAndConfirm(static_cast<CSessionSheet*>(aSheet), QStringLiteral("00:20:00"));
                *aSheetWorked = true;
            },
            60000, "A's deployment information sheet");
        QVERIFY(reader.GoOn(driver, heldUp));
        const QStringList aTimes = StampedTimes(kPerStamp, 20);
        const auto recalculated = [&] {
            return CompareTimes(a->m_pRawdata.get(), aTimes, kRecords).isEmpty()
                || !(ContentOf(b->m_pRawdata.get()) == bRecords);
        };
        QVERIFY2(QTest::qWaitFor([&] { return *aSheetWorked && !SheetOf(a)() && recalculated(); }, 60000),
            qPrintable(QStringLiteral("%1 records read, %2; A's sheet %3; the boxes: %4")
                           .arg(driver->RecordsRead())
                           .arg(driver->Running() ? QStringLiteral("running") : QStringLiteral("ended"),
                               *aSheetWorked ? QStringLiteral("worked") : QStringLiteral("not shown"),
                               program.Boxes().texts().join(QStringLiteral(" | ")))));
        QVERIFY2(SheetOf(b)(), "B's sheet closed under A's");
        QCOMPARE(program.ActiveDocument(), b);
    }
};

QTEST_MAIN(OwnSheetTest)
#include "ownsheet_test.moc"
