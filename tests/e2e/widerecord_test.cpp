// A record of very many words, as a user makes one: a text whose lines end
// in CR alone (read as one line) imported through the Control Center's
// import wizard into the program's document. The raw data list shows one
// column per word and keeps answering: the far end is reached with the
// scroll bar, a click there selects the record and its last word, and the
// Rebuild list button builds the list again.
#include "documentsteps.h"
#include "programfixture.h"

#include "rawdataview/viewcommands.h"

#include <QDir>
#include <QFile>
#include <QHeaderView>
#include <QScrollBar>
#include <QTemporaryDir>
#include <QtTest>

using namespace e2e;

namespace {

constexpr int kWords = 600000;

// The text: words 0000 to 4095 and a "-001", CR after every tenth word.
QByteArray CrOnlyText()
{
    QByteArray text;
    text.reserve(kWords * 6);
    for (int i = 0; i < kWords; ++i) {
        if (i == kWords - 1)
            text += "-001";
        else
            text += QByteArray::number(i % 4096).rightJustified(4, '0');
        text += i % 10 == 9 ? '\r' : ' ';
    }
    return text;
}

} // namespace

class WideRecordTest : public QObject {
    Q_OBJECT
private slots:
    void crOnlyTextImportsAsOneRecordTheListShowsAndAnswers()
    {
        QTemporaryDir folder;
        const QString path = folder.filePath(QStringLiteral("cr-only.txt"));
        {
            QFile file(path);
            QVERIFY(file.open(QIODevice::WriteOnly));
            QVERIFY(file.write(CrOnlyText()) > 0);
        }
        Program program;
        QVERIFY(program.StartWithNewDocument());
        CMarlogView* view = program.ActiveView();
        QVERIFY(view);
        program.Boxes().clear();

        QVERIFY(ImportAsciiFile(program, path, false));

        // One record of every word; the program says the interval was not
        // found (a single record holds no time stamps).
        QTRY_COMPARE_WITH_TIMEOUT(view->GetColumnCount(), kWords + 2, 30000);
        QCOMPARE(view->GetItemCount(), 1);
        QTRY_COMPARE(program.Boxes().texts(),
            QStringList { QStringLiteral("The raw data records have been imported.\n"
                                         "Please enter proper recording interval\n"
                                         "and recalculate the time tags") });
        QCOMPARE(view->GetColumnTitle(kWords + 1), QStringLiteral("Ch. %1").arg(kWords));

        // To the far end with the scroll bar (End on the bar), then a click
        // on the last cell of the record.
        QScrollBar* bar = view->horizontalScrollBar();
        QTRY_VERIFY(bar->isVisible());
        QTest::keyClick(bar, Qt::Key_End);
        QCOMPARE(bar->value(), bar->maximum());
        const QRect row = view->GetRowRect(0);
        const int lastLeft = row.right() + 1 - view->GetColumnWidth(kWords + 1);
        QTest::mouseClick(view->viewport(), Qt::LeftButton, {}, QPoint(lastLeft + 4, row.center().y()));
        QTRY_COMPARE(view->GetFocusedColumn(), kWords + 1);
        QVERIFY(view->IsRowSelected(0));
        QCOMPARE(view->GetCellText(0, kWords + 1), QStringLiteral("****"));
        QCOMPARE(view->GetCellText(0, kWords), QStringLiteral("%1").arg((kWords - 2) % 4096, 4, 10, QLatin1Char('0')));
        // The header shows the last titles above their cells.
        QHeaderView* header = view->findChild<QHeaderView*>();
        QVERIFY(header);
        QCOMPARE(header->logicalIndexAt(lastLeft + 4), kWords + 1);
        const QString pictures = QStringLiteral(MARLOG_TEST_ARTIFACT_DIR);
        QDir().mkpath(pictures);
        QVERIFY(program.Frame()->grab().save(pictures + QStringLiteral("/wide-record-end.png")));

        // The list's Rebuild button builds it again, and it still answers.
        QVERIFY(ClickViewTool(program, RawViewCmd::RebuildList));
        QTRY_COMPARE(view->GetColumnCount(), kWords + 2);
        QTest::keyClick(view->horizontalScrollBar(), Qt::Key_Home);
        QCOMPARE(view->horizontalScrollBar()->value(), 0);
        QTest::mouseClick(view->viewport(), Qt::LeftButton, {}, view->GetRowRect(0).topLeft() + QPoint(3, 3));
        QTRY_COMPARE(view->GetFocusedColumn(), 0);
        QVERIFY(program.Frame()->grab().save(pictures + QStringLiteral("/wide-record-start.png")));

        program.ActiveDocument()->SetModifiedFlag(false);
        program.Close();
    }
};

QTEST_MAIN(WideRecordTest)
#include "widerecord_test.moc"
