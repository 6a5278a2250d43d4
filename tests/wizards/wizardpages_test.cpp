// The two wizards on screen: the import wizard's pages and flow, the
// export wizard's five pages, its dialogs and the files they produce.
// Message boxes are answered by the responder; modal dialogs are driven
// from timers.
#include "tests/wizards/roundtriprecords.h"
#include "tests/wizards/wizardstores.h"
#include "wizards/columnwriter/core/asciiexport.h"
#include "wizards/columnwriter/core/registrysetting.h"
#include "wizards/columnwriter/ui/exportdialogs.h"
#include "wizards/columnwriter/ui/exportids.h"
#include "wizards/columnwriter/ui/exportrun.h"
#include "wizards/columnwriter/ui/wizpages.h"
#include "wizards/legacyintake/core/asciiimport.h"
#include "wizards/legacyintake/ui/importwizarddlg.h"
#include "wizards/legacyintake/ui/legacyintakewizard.h"

#include "listkit/widgets/controlid.h"
#include "listkit/wizardhost/pagetitlebutton.h"
#include "platform/ui/document.h"
#include "platform/ui/messagebox.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QFileDialog>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QProgressDialog>
#include <QPushButton>
#include <QRadioButton>
#include <QScreen>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>
#include <QWindow>

#include <functional>

using marlog::ui::MessageBoxRecord;
using marlog::ui::MessageBoxResponder;
namespace ids = exportids;

namespace {

// Runs fn on the modal window that is about to be shown.
void WhenModal(std::function<void(QWidget*)> fn)
{
    // A zero-delay timer fires in the next event loop, normally the exec loop of the dialog being
    // opened. The caller must therefore set it up before the call that opens the dialog, and fn
    // receives null if no modal widget is active.
    QTimer::singleShot(0, qApp, [fn] { fn(QApplication::activeModalWidget()); });
}

template <class T>
T* Control(QWidget* root, int id)
{
    // Returns null when no control has the id, or when that control is not a T.
    return qobject_cast<T*>(FindControl(root, id));
}

QPushButton* ButtonNamed(QWidget* root, const QString& text)
{
    // The match is on the full text including the mnemonic ampersand, as in "&Overwrite"; the
    // first match is returned.
    for (QPushButton* b : root->findChildren<QPushButton*>())
        if (b->text() == text)
            return b;
    return nullptr;
}

void WriteText(const QString& path, const QByteArray& bytes)
{
    QFile f(path);
    // QVERIFY returns only from this helper, so the calling test continues after a failed open and
    // fails later on the missing file.
    QVERIFY(f.open(QIODevice::WriteOnly));
    f.write(bytes);
}

QByteArray ReadFile(const QString& path)
{
    QFile f(path);
    // An unreadable file yields a marker text, so it never equals an expected content, not even an
    // empty one.
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray("<missing>");
}

// A picture of the screen as the user sees it, under test-artifacts/wizards.
void ShootScreen(const QString& name)
{
    // The folder comes from a build-time macro. grabWindow(0) captures the whole primary screen.
    const QString folder = QStringLiteral(MARLOG_TEST_ARTIFACT_DIR "/wizards");
    QDir().mkpath(folder);
    if (QScreen* screen = QGuiApplication::primaryScreen())
        screen->grabWindow(0).save(folder + QLatin1Char('/') + name + QStringLiteral(".png"));
}

QString Registry()
{
    // Reads the export's stored default date-time format from the current user's settings.
    marlog::columnwriter::CRegistrySetting s(QString::fromLatin1(marlog::columnwriter::kExportDateFormatValue),
                                             QString::fromLatin1(marlog::columnwriter::kSettingsKey),
                                             Hive::CurrentUser);
    QString text;
    s.Read(&text);
    return text;
}

struct ImportRun {
    // The defaults let a test see which flags Run writes; changedB stays 5 when the import leaves
    // it alone.
    BYTE changedA = FALSE;
    BYTE changedB = 5;
    // Counts how often the import asks for a file, so tests can show that some paths never ask.
    int chooserCalls = 0;
};

// Runs the import component; `drive` works the dialog.
ImportRun RunImport(WizardStores& st, const QString& file, std::function<void(CImportWizardDlg*)> drive)
{
    ImportRun run;
    // The chooser captures run by reference. That is why it is removed before run goes out of
    // scope.
    CCOMLegacyIntake::SetFileChooser([&] {
        ++run.chooserCalls;
        return file;
    });
    // The modal hook is set up before Run, so drive receives the import dialog once it opens.
    WhenModal([drive](QWidget* w) { drive(qobject_cast<CImportWizardDlg*>(w)); });
    ComPtr<IWizardPlugin> wizard = MakeComObject<IWizardPlugin, CCOMLegacyIntake>();
    wizard->Run(st.raw.get(), st.eng.get(), nullptr, nullptr, &run.changedA, &run.changedB);
    CCOMLegacyIntake::SetFileChooser({});
    return run;
}

struct ExportRun {
    // Flags start at 3, so a Run that writes FALSE can be told apart from one that writes nothing.
    BYTE changedA = 3;
    BYTE changedB = 3;
};

// Runs the export component on a document; `drive` works the sheet.
ExportRun RunExport(WizardStores& st, CDocument* document, std::function<void(CExportWizSheet*)> drive)
{
    ExportRun run;
    // The hook is set up before Run, so drive receives the export sheet once it opens.
    WhenModal([drive](QWidget* w) { drive(qobject_cast<CExportWizSheet*>(w)); });
    ComPtr<IWizardPlugin> wizard = MakeComObject<IWizardPlugin, CCOMExportASCII>();
    wizard->Run(st.raw.get(), st.eng.get(), nullptr, document, &run.changedA, &run.changedB);
    return run;
}

} // namespace

class WizardPagesTest : public QObject {
    Q_OBJECT
private slots:
    void init();
    void importReplacesAndReportsTheInterval();
    void importAppendsSilently();
    void import6237TypeIsNotImplemented();
    void importCancelledStillReportsAChange();
    void importWithoutRecordsKeepsTheDocument();
    void importReadsFieldsAboveARawWordAsMissing();
    void importOfALargeFileShowsProgressAndKeepsDrawing();
    void exportThenImportKeepsEveryWord_data();
    void exportThenImportKeepsEveryWord();
    void exportPresetFromANewDocument();
    void exportCustomPathWithTypedSeparator();
    void exportExistingFileAskedAppendOverwriteOrCancel();
    void exportRefusesRecordStepOutOfRange();
    void exportTimeFormatSetupAndMakeDefault();
    void exportEngineeringAsksAboutTimeStamps();
    void exportTitleStripShowsTheAboutBox();
    void exportCancelWritesNothing();
    void exportBrowseTakesANewFileName();
    void exportFailureIsToldWhileTheProgressWindowStands();
    void exportRecalculatesLaggingValuesUnderTheWaitCursor_data();
    void exportRecalculatesLaggingValuesUnderTheWaitCursor();

private:
    // One temporary folder serves every test in this object. Its files persist from test to test,
    // which is why some tests remove a target before exporting.
    QTemporaryDir m_dir;
    std::unique_ptr<MessageBoxResponder> m_boxes;
};

void WizardPagesTest::init()
{
    m_boxes.reset(); // the old responder first, so the new one is the one in force
    // Each test starts with an empty record of message boxes.
    m_boxes = std::make_unique<MessageBoxResponder>();
}

void WizardPagesTest::importReplacesAndReportsTheInterval()
{
    WizardStores st;
    // The import must replace this record, not keep it.
    st.addRaw({ 99 });
    const QString file = m_dir.filePath(QStringLiteral("in.txt"));
    // Judging by the expected records, the date and the time each count as three fields and the x
    // counts as none. Field 7 is then the 7 on the first line and the 10 on the second, and the
    // line holding only "3" gives no record.
    WriteText(file, "Counts\r\n0 02.03.2001 04:05:06 7 1 12 31 23 0\r\n1 x 1 2 3 4 5 6 10 11\r\n"
            "2 x 1 2 3 4 5 6 7 1 12 31 23 10\r\n3\r\n");
    const ImportRun run = RunImport(st, file, [](CImportWizardDlg* dlg) {
        QVERIFY(dlg);
        QCOMPARE(dlg->windowTitle(), QStringLiteral("KVB Import Wizard"));
        QCOMPARE(dlg->CaptionStrip()->text(), QStringLiteral("Start\tSelect the type of import you will perform"));
        QVERIFY(FindControl(dlg, 1001) && FindControl(dlg, 1000));
        // The radio with id 1001 is selected by default; Next takes it to the field page.
        QVERIFY(Control<QRadioButton>(dlg, 1001)->isChecked());
        dlg->NextButton()->click();
        QCOMPARE(dlg->GetCurrentPage(), 1);
        QCOMPARE(dlg->NextButton()->text(), QStringLiteral("&Finish"));
        QVERIFY(dlg->BackButton()->isEnabled());
        auto* fields = Control<QComboBox>(dlg, 1002);
        QCOMPARE(fields->count(), 16);
        QCOMPARE(fields->itemText(15), QStringLiteral("15"));
        fields->setCurrentIndex(7);
        // setCurrentIndex does not emit activated, which Qt sends only for user choices, so the
        // test emits it itself.
        emit fields->activated(7);
        dlg->NextButton()->click();
    });
    QCOMPARE(run.chooserCalls, 1);
    QCOMPARE(run.changedA, BYTE(TRUE));
    // The import sets the first flag and leaves the second at its default of 5.
    QCOMPARE(run.changedB, BYTE(5));
    QCOMPARE(st.rawWords(), (std::vector<WordArray> { { 7, 1, 12, 31, 23, 0 }, { 10, 11 }, { 7, 1, 12, 31, 23, 10 } }));
    QCOMPARE(m_boxes->boxes().size(), 1);
    const auto& box = m_boxes->boxes().front();
    QCOMPARE(box.caption, QStringLiteral("Import Wizard COM"));
    QCOMPARE(box.style & MB_ICONMASK, MB_ICONINFORMATION);
    // The information box reports the record interval worked out from the imported time stamps.
    QVERIFY2(box.text.contains(QStringLiteral("00 hours 10 minutes and 00 seconds")), qPrintable(box.text));
    // It names the place where the interval is changed.
    QVERIFY2(box.text.endsWith(QStringLiteral("\"Deployment information\" on the toolbar of the\nRaw Data List, if required.")),
        qPrintable(box.text));
}

void WizardPagesTest::importAppendsSilently()
{
    WizardStores st;
    st.addRaw({ 1 });
    const QString file = m_dir.filePath(QStringLiteral("append.txt"));
    WriteText(file, "5 6\n");
    RunImport(st, file, [](CImportWizardDlg* dlg) {
        dlg->NextButton()->click();
        // Choosing radio 1004 on the field page appends: the old record stays first and no message
        // box appears.
        Control<QRadioButton>(dlg, 1004)->click();
        dlg->NextButton()->click();
    });
    QCOMPARE(st.rawWords(), (std::vector<WordArray> { { 1 }, { 5, 6 } }));
    QVERIFY(m_boxes->boxes().isEmpty());
}

void WizardPagesTest::import6237TypeIsNotImplemented()
{
    WizardStores st;
    st.addRaw({ 1 });
    // The path is never used, because this import type stops before any file is asked for.
    const ImportRun run = RunImport(st, QStringLiteral("/nonexistent"), [](CImportWizardDlg* dlg) {
        Control<QRadioButton>(dlg, 1000)->click();
        dlg->NextButton()->click();
    });
    QCOMPARE(m_boxes->texts(), QStringList { QStringLiteral("This section has not been implemented") });
    QCOMPARE(m_boxes->boxes().front().style & MB_ICONMASK, MB_ICONEXCLAMATION);
    QCOMPARE(run.chooserCalls, 0);
    // The first flag is set even though nothing was imported.
    QCOMPARE(run.changedA, BYTE(TRUE));
    QCOMPARE(st.rawWords(), (std::vector<WordArray> { { 1 } }));
}

void WizardPagesTest::importCancelledStillReportsAChange()
{
    WizardStores st;
    // Cancel on the field page comes before the file chooser, yet the first flag is still set.
    const ImportRun run = RunImport(st, QString(), [](CImportWizardDlg* dlg) {
        dlg->NextButton()->click();
        dlg->CancelButton()->click();
    });
    QCOMPARE(run.chooserCalls, 0);
    QCOMPARE(run.changedA, BYTE(TRUE));
    // A cancelled file dialog and a file that cannot be opened: nothing.
    const ImportRun chosen = RunImport(st, QString(), [](CImportWizardDlg* dlg) {
        dlg->NextButton()->click();
        dlg->NextButton()->click();
    });
    QCOMPARE(chosen.chooserCalls, 1);
    RunImport(st, m_dir.filePath(QStringLiteral("missing.txt")), [](CImportWizardDlg* dlg) {
        dlg->NextButton()->click();
        dlg->NextButton()->click();
    });
    QVERIFY(m_boxes->boxes().isEmpty());
}

void WizardPagesTest::importWithoutRecordsKeepsTheDocument()
{
    WizardStores st;
    st.addRaw({ 1, 2 });
    const QString file = m_dir.filePath(QStringLiteral("empty.txt"));
    // A header line and a lone # yield no records, so the document is kept and a single box says
    // it is unchanged.
    WriteText(file, "Ch 1\tCh 2\r\n#\r\n");
    RunImport(st, file, [](CImportWizardDlg* dlg) {
        dlg->NextButton()->click();
        dlg->NextButton()->click();
    });
    QCOMPARE(st.rawWords(), (std::vector<WordArray> { { 1, 2 } }));
    QCOMPARE(m_boxes->texts().size(), 1);
    QVERIFY(m_boxes->texts().front().contains(QStringLiteral("unchanged")));
}

// A raw word holds 16 bits: a field the store could not keep as one reads
// as a missing word, never as some other number.
void WizardPagesTest::importReadsFieldsAboveARawWordAsMissing()
{
    WizardStores st;
    const QString file = m_dir.filePath(QStringLiteral("wide.txt"));
    // 70000, 65536 and the two larger values do not fit in 16 bits and must become MissingWord;
    // 65535 and 0 must be kept.
    WriteText(file, "No.\tCh 1\tCh 2\r\n1\t70000\t65535\r\n2\t65536\t0\r\n3\t99999999999999\t2147483648\r\n");
    RunImport(st, file, [](CImportWizardDlg* dlg) {
        QTest::mouseClick(dlg->NextButton(), Qt::LeftButton);
        QTRY_COMPARE(dlg->GetCurrentPage(), 1);
        auto* fields = Control<QComboBox>(dlg, 1002);
        // Down arrow moves the field choice from 0 to 1, which skips the record numbers in the
        // first column.
        QTest::keyClick(fields, Qt::Key_Down); // field 1: past the record numbers
        QCOMPARE(fields->currentIndex(), 1);
        QTest::mouseClick(dlg->NextButton(), Qt::LeftButton);
    });
    QCOMPARE(st.rawWords(), (std::vector<WordArray> { { MissingWord, 65535 }, { MissingWord, 0 }, { MissingWord, MissingWord } }));
    // The only box is the message asking for the interval; none reports the oversized fields.
    QCOMPARE(m_boxes->texts(), QStringList { marlog::legacyintake::EnterIntervalMessage() });
}

// A large file shows the progress window; while the file is read the
// program keeps handling its events (a timer stands in for the windows'
// drawing), and the window is gone when the message comes.
void WizardPagesTest::importOfALargeFileShowsProgressAndKeepsDrawing()
{
    WizardStores st;
    st.addRaw({ 1 });
    const QString file = m_dir.filePath(QStringLiteral("large.txt"));
    // Sixteen groups of four numbers give 64 words a line, and each line is 16 * 14 + 2 = 226
    // bytes. One line more than the threshold allows makes the file exceed
    // kImportProgressFileSize.
    const QByteArray line = QByteArray("1 22 333 4444 ").repeated(16) + "\r\n";
    const qint64 lines = kImportProgressFileSize / line.size() + 1;
    WriteText(file, line.repeated(lines));

    QList<int> seen;
    bool shot = false;
    QTimer watcher;
    // Each firing records a new value from the import's visible progress window. It takes one
    // screenshot once that window is exposed. Firings during the import show that events are still
    // being handled.
    connect(&watcher, &QTimer::timeout, [&] {
        for (QWidget* w : QApplication::topLevelWidgets()) {
            auto* progress = qobject_cast<QProgressDialog*>(w);
            if (progress && progress->isVisible() && progress->windowTitle() == QLatin1String("Import Wizard COM")
                && progress->labelText() == QLatin1String("Finished :")
                && (seen.isEmpty() || seen.back() != progress->value())) {
                seen.append(progress->value());
                if (!shot && progress->windowHandle() && progress->windowHandle()->isExposed()) {
                    ShootScreen(QStringLiteral("import-progress"));
                    shot = true;
                }
            }
        }
    });
    // A zero interval makes the timer fire on every pass of the event loop.
    watcher.start(0);
    // This starts true, so if no box ever appears, the final check fails.
    bool progressAtMessage = true;
    // The flag is set when any progress window still exists at the moment a box is shown.
    m_boxes->setHandler([&](const MessageBoxRecord&) {
        progressAtMessage = false;
        for (QWidget* w : QApplication::topLevelWidgets())
            progressAtMessage = progressAtMessage || qobject_cast<QProgressDialog*>(w);
        return IDOK;
    });
    RunImport(st, file, [](CImportWizardDlg* dlg) {
        QTest::mouseClick(dlg->NextButton(), Qt::LeftButton);
        QTRY_COMPARE(dlg->GetCurrentPage(), 1);
        QTest::mouseClick(dlg->NextButton(), Qt::LeftButton);
    });
    watcher.stop();

    std::int32_t count = 0;
    st.raw->GetRecordCount(&count);
    QCOMPARE(qint64(count), lines);
    WordArray last;
    st.raw->GetRecord(count - 1, &last, nullptr);
    // The last line's 64 words must be read in full, ending with 4444.
    QCOMPARE(last.size(), size_t(64));
    QCOMPARE(last.back(), 4444);
    QCOMPARE(m_boxes->texts(), QStringList { marlog::legacyintake::EnterIntervalMessage() });
    QVERIFY(!progressAtMessage);
    // Seen while reading, in several steps on the way up.
    QVERIFY2(seen.size() >= 3, qPrintable(QStringLiteral("%1 steps").arg(seen.size())));
    QVERIFY(std::is_sorted(seen.begin(), seen.end()));
    QVERIFY(seen.back() <= marlog::legacyintake::kReadPermille);
}

void WizardPagesTest::exportThenImportKeepsEveryWord_data()
{
    QTest::addColumn<bool>("standardPreset");
    QTest::addColumn<bool>("recordNumbers");
    QTest::addColumn<int>("startField");
    // Each row pairs an export layout with the import start field that skips the columns placed
    // before the words.
    QTest::newRow("standard ASCII") << true << false << 0;
    QTest::newRow("time tags") << false << false << 6;
    QTest::newRow("numbers and time tags") << false << true << 7;
}

void WizardPagesTest::exportThenImportKeepsEveryWord()
{
    QFETCH(bool, standardPreset);
    QFETCH(bool, recordNumbers);
    QFETCH(int, startField);
    // The records are 20 minutes apart and include missing words, 0, 65535 and records of
    // different lengths.
    const std::vector<WordArray> words = RoundTripRecords();
    WizardStores source;
    for (size_t i = 0; i < words.size(); ++i)
        source.addRaw(words[i], RoundTripRecordTime(i));
    CDocument doc;
    // The target name is taken from the document's path: roundtrip.Asc in the same folder.
    doc.SetPathName(m_dir.filePath(QStringLiteral("roundtrip.kvb")), false);
    const QString file = m_dir.filePath(QStringLiteral("roundtrip.Asc"));
    // Removing the target first keeps the overwrite question from appearing.
    QFile::remove(file);
    RunExport(source, &doc, [&](CExportWizSheet* sheet) {
        QTest::mouseClick(sheet->NextButton(), Qt::LeftButton);
        QWidget* page = sheet->ActivePage();
        auto* type = Control<QRadioButton>(page, standardPreset ? ids::kTypeStandard : ids::kTypeCustom);
        QTest::mouseClick(type, Qt::LeftButton, {}, QPoint(6, type->height() / 2));
        QVERIFY(type->isChecked());
        if (standardPreset) {
            // The standard preset finishes from the type page; the custom layout continues through
            // three more pages.
            QTest::mouseClick(sheet->FinishButton(), Qt::LeftButton);
            return;
        }
        QTest::mouseClick(sheet->NextButton(), Qt::LeftButton);
        page = sheet->ActivePage();
        // The custom layout starts with time tags switched on.
        QVERIFY(Control<QCheckBox>(page, ids::kTimeTags)->isChecked());
        if (recordNumbers) {
            auto* numbers = Control<QCheckBox>(page, ids::kRecordNumbers);
            QTest::mouseClick(numbers, Qt::LeftButton, {}, QPoint(6, numbers->height() / 2));
            QVERIFY(numbers->isChecked());
        }
        QTest::mouseClick(sheet->NextButton(), Qt::LeftButton);
        // The next two pages are passed with their defaults, reaching the summary page, where
        // Finish writes the file.
        QTest::mouseClick(sheet->NextButton(), Qt::LeftButton);
        QTest::mouseClick(sheet->FinishButton(), Qt::LeftButton);
    });
    const QByteArray text = ReadFile(file);
    // A missing word is written as -001, and 65535 is written in full.
    QVERIFY2(text.contains("\t-001\t-001\t65535"), text.constData());
    // A line begins with -001 only when nothing precedes the words, as in the standard preset,
    // because the second record starts with a missing word.
    QCOMPARE(text.contains("\r\n-001\t"), standardPreset);

    WizardStores target;
    // The import must replace this record, so the counts match afterwards.
    target.addRaw({ 99 });
    RunImport(target, file, [&](CImportWizardDlg* dlg) {
        QTest::mouseClick(dlg->NextButton(), Qt::LeftButton);
        auto* fields = Control<QComboBox>(dlg, 1002);
        fields->setCurrentIndex(startField);
        // activated is emitted by hand because setCurrentIndex does not send it.
        emit fields->activated(startField);
        QTest::mouseClick(dlg->NextButton(), Qt::LeftButton);
    });
    const std::vector<WordArray> imported = target.rawWords();
    QCOMPARE(imported.size(), words.size());
    // The loop runs up to the longer record, so a length mismatch fails with its record and word
    // position.
    for (size_t i = 0; i < words.size(); ++i)
        for (size_t k = 0; k < std::max(words[i].size(), imported[i].size()); ++k)
            QVERIFY2(k < words[i].size() && k < imported[i].size() && imported[i][k] == words[i][k],
                     qPrintable(QStringLiteral("record %1, word %2").arg(i).arg(k)));
    QCOMPARE(m_boxes->boxes().size(), 1); // the import's interval message
}

void WizardPagesTest::exportPresetFromANewDocument()
{
    WizardStores st;
    // A word of -1 is exported as -001, padded to four places like 0001.
    st.addRaw({ 1, -1 }, TimeTag::fromParts(2001, 1, 1));
    st.addRaw({ 7, 12345 });
    CDocument doc;
    // With only a title, both folders are empty, and the target drops everything after the first
    // dot: a.Asc.
    doc.SetTitle(QStringLiteral("a.b.kvb"));
    const QString folder = m_dir.path();
    const ExportRun run = RunExport(st, &doc, [&](CExportWizSheet* sheet) {
        QVERIFY(sheet);
        QCOMPARE(sheet->windowTitle(), QStringLiteral("Export to ASCII, Rawdata"));
        QWidget* page = sheet->ActivePage();
        QCOMPARE(Control<QLineEdit>(page, ids::kSourceName)->text(), QStringLiteral("a.b.kvb"));
        QCOMPARE(Control<QLineEdit>(page, ids::kSourceFolder)->text(), QString());
        QCOMPARE(Control<QLineEdit>(page, ids::kTargetName)->text(), QStringLiteral("a.Asc"));
        QCOMPARE(Control<QLineEdit>(page, ids::kTargetFolder)->text(), QString());
        // The first page offers only Next.
        QCOMPARE(sheet->WizardButtons(), int(CWizSheet::Next));
        auto* strip = Control<CPageTitleButton>(page, ids::kTitleStrip);
        QCOMPARE(strip->Title(), QStringLiteral("Tolvane ASCII Export"));
        QCOMPARE(strip->Subtitle(), QStringLiteral("Files"));
        QCOMPARE(strip->TitleColour(), QColor(128, 0, 0));
        // Next is refused while the target folder is empty; the refusal produces the stop box
        // checked after the run.
        sheet->NextButton()->click();
        QCOMPARE(sheet->ActiveIndex(), 0);
        Control<QLineEdit>(page, ids::kTargetFolder)->setText(folder);
        sheet->NextButton()->click();
        QCOMPARE(sheet->ActiveIndex(), 1);
        page = sheet->ActivePage();
        // The type page starts on radio kType6237 with Finish offered. Custom swaps Finish for
        // Next, and Standard brings Finish back.
        QVERIFY(Control<QRadioButton>(page, ids::kType6237)->isChecked());
        QCOMPARE(sheet->WizardButtons(), int(CWizSheet::Back | CWizSheet::Finish));
        QVERIFY(!Control<QLabel>(page, ids::kPreview)->text().isEmpty());
        Control<QRadioButton>(page, ids::kTypeCustom)->click();
        QCOMPARE(sheet->WizardButtons(), int(CWizSheet::Back | CWizSheet::Next));
        Control<QRadioButton>(page, ids::kTypeStandard)->click();
        sheet->FinishButton()->click();
    });
    QCOMPARE(m_boxes->texts(), QStringList { QStringLiteral("Please choose a path first") });
    QCOMPARE(m_boxes->boxes().front().caption, QStringLiteral("ASCII Export Wizard COM"));
    QCOMPARE(m_boxes->boxes().front().style & MB_ICONMASK, MB_ICONSTOP);
    // The standard preset writes words padded to four places, tab-separated, with CR LF and no
    // time tags.
    QCOMPARE(ReadFile(m_dir.filePath(QStringLiteral("a.Asc"))), QByteArray("0001\t-001\r\n0007\t12345\r\n"));
    // An export clears both flags.
    QCOMPARE(run.changedA, BYTE(FALSE));
    QCOMPARE(run.changedB, BYTE(FALSE));
    // The stored default format is left unchanged when no format is set up.
    QCOMPARE(Registry(), QStringLiteral("%m.%d.%Y %H:%M:%S"));
}

void WizardPagesTest::exportCustomPathWithTypedSeparator()
{
    WizardStores st;
    // The seven records have channels i, 10 + i and 20 + i.
    for (int i = 0; i < 7; ++i)
        st.addRaw({ i, 10 + i, 20 + i });
    CDocument doc;
    doc.SetPathName(m_dir.filePath(QStringLiteral("cruise.kvb")), false);
    QString overview;
    RunExport(st, &doc, [&](CExportWizSheet* sheet) {
        QCOMPARE(Control<QLineEdit>(sheet->ActivePage(), ids::kTargetName)->text(), QStringLiteral("cruise.Asc"));
        sheet->NextButton()->click();
        Control<QRadioButton>(sheet->ActivePage(), ids::kTypeCustom)->click();
        sheet->NextButton()->click();
        QWidget* page = sheet->ActivePage();
        QCOMPARE(sheet->ActiveIndex(), 2);
        QVERIFY(Control<QCheckBox>(page, ids::kTimeTags)->isChecked()); // the custom layout starts afresh
        // Header text can be edited only while the header box is checked.
        QVERIFY(!Control<QPlainTextEdit>(page, ids::kHeaderText)->isEnabled());
        Control<QComboBox>(page, ids::kChannelSeparator)->setEditText(QStringLiteral(" | "));
        Control<QCheckBox>(page, ids::kRecordNumbers)->setChecked(true);
        Control<QCheckBox>(page, ids::kTimeTags)->setChecked(false);
        Control<QCheckBox>(page, ids::kHeader)->setChecked(true);
        QVERIFY(Control<QPlainTextEdit>(page, ids::kHeaderText)->isEnabled());
        Control<QPlainTextEdit>(page, ids::kHeaderText)->setPlainText(QStringLiteral("Cruise\nMooring 3"));
        // End-of-file choice 1 adds an empty line and a # after the last record.
        Control<QComboBox>(page, ids::kEndOfFile)->setCurrentIndex(1);
        sheet->NextButton()->click();
        page = sheet->ActivePage();
        QCOMPARE(sheet->ActiveIndex(), 3);
        QVERIFY(!Control<QLineEdit>(page, ids::kOrderText)->isEnabled());
        // The order field is enabled only once standard order is switched off.
        Control<QCheckBox>(page, ids::kStandardOrder)->setChecked(false);
        QVERIFY(Control<QLineEdit>(page, ids::kOrderText)->isEnabled());
        // Order 3,1 writes channel 3 and then channel 1. Taking every third record keeps records
        // 0, 3 and 6, so record 0 becomes "0 | 0020 | 0000": the unpadded record number, then 20,
        // then 0.
        Control<QLineEdit>(page, ids::kOrderText)->setText(QStringLiteral("3,1"));
        Control<QLineEdit>(page, ids::kEveryNth)->setText(QStringLiteral("3"));
        sheet->NextButton()->click();
        QCOMPARE(sheet->ActiveIndex(), 4);
        QCOMPARE(sheet->WizardButtons(), int(CWizSheet::Back | CWizSheet::Finish));
        // The overview text is read before Finish closes the sheet.
        overview = sheet->m_page4->OverviewText();
        sheet->FinishButton()->click();
    });
    QVERIFY2(overview.contains(QStringLiteral("Channel Separation > \t\t | \n")), qPrintable(overview));
    QVERIFY(overview.contains(QStringLiteral("Special EOF > \t\t\tUse < # >")));
    QVERIFY(overview.contains(QStringLiteral("Records/Sample > \t\t3")));
    QVERIFY(overview.contains(QStringLiteral("Export from > \t\t\t") + m_dir.filePath(QStringLiteral("cruise.kvb"))));
    QCOMPARE(ReadFile(m_dir.filePath(QStringLiteral("cruise.Asc"))),
             QByteArray("Cruise\r\nMooring 3\r\n"
                        "0 | 0020 | 0000\r\n3 | 0023 | 0003\r\n6 | 0026 | 0006\r\n\r\n#\r\n"));
    QVERIFY(m_boxes->boxes().isEmpty());
}

void WizardPagesTest::exportExistingFileAskedAppendOverwriteOrCancel()
{
    WizardStores st;
    st.addRaw({ 1 });
    CDocument doc;
    doc.SetPathName(m_dir.filePath(QStringLiteral("exist.kvb")), false);
    const QString target = m_dir.filePath(QStringLiteral("exist.Asc"));
    const struct {
        // Append keeps the old line ahead of the new one, and Overwrite replaces it. Cancel and
        // Escape keep the sheet on its first page and leave the file alone.
        const char* button; // in the "Overwrite File ?" dialog, or "Esc"
        const char* result;
    } cases[] = {
        { "&Append", "old\r\n0001\r\n" },
        { "&Overwrite", "0001\r\n" },
        { "Cancel", "old\r\n" },
        { "Esc", "old\r\n" },
    };
    for (const auto& c : cases) {
        WriteText(target, "old\r\n");
        QString question;
        bool stayed = false;
        RunExport(st, &doc, [&](CExportWizSheet* sheet) {
            // The hook is set up inside drive, before Next opens the overwrite question.
            WhenModal([&](QWidget* w) {
                auto* ask = qobject_cast<COverwriteFileDlg*>(w);
                QVERIFY(ask);
                QCOMPARE(ask->windowTitle(), QStringLiteral("Overwrite File ?"));
                if (QByteArray(c.button) == "Esc")
                    QTest::keyClick(ask, Qt::Key_Escape);
                else
                    ButtonNamed(ask, QString::fromLatin1(c.button))->click();
            });
            sheet->NextButton()->click();
            // The sheet stays on its first page only when neither Append nor Overwrite was chosen.
            stayed = sheet->ActiveIndex() == 0;
            if (stayed)
                sheet->CancelButton()->click();
            else
                sheet->FinishButton()->click(); // 6237 preset
        });
        QCOMPARE(stayed, QByteArray(c.result) == "old\r\n");
        QCOMPARE(ReadFile(target), QByteArray(c.result));
    }
}

void WizardPagesTest::exportRefusesRecordStepOutOfRange()
{
    WizardStores st;
    st.addRaw({ 1 });
    CDocument doc;
    doc.SetPathName(m_dir.filePath(QStringLiteral("range.kvb")), false);
    RunExport(st, &doc, [&](CExportWizSheet* sheet) {
        sheet->NextButton()->click();
        Control<QRadioButton>(sheet->ActivePage(), ids::kTypeCustom)->click();
        sheet->NextButton()->click();
        sheet->NextButton()->click();
        QLineEdit* n = Control<QLineEdit>(sheet->ActivePage(), ids::kEveryNth);
        // The record step defaults to 1.
        QCOMPARE(n->text(), QStringLiteral("1"));
        // 0 and 10001 fall outside 1 to 10000, while x and -3 are not positive integers. Each is
        // refused and keeps the sheet on page 3.
        for (const char* bad : { "0", "10001", "x", "-3" }) {
            n->setText(QString::fromLatin1(bad));
            sheet->NextButton()->click();
            QCOMPARE(sheet->ActiveIndex(), 3);
        }
        // 10000 is accepted, so the upper bound is inclusive.
        n->setText(QStringLiteral("10000"));
        sheet->NextButton()->click();
        QCOMPARE(sheet->ActiveIndex(), 4);
        sheet->CancelButton()->click();
    });
    QCOMPARE(m_boxes->texts(),
             (QStringList { QStringLiteral("Please enter an integer between 1 and 10000."),
                            QStringLiteral("Please enter an integer between 1 and 10000."),
                            QStringLiteral("Please enter a positive integer."),
                            QStringLiteral("Please enter a positive integer.") }));
}

void WizardPagesTest::exportTimeFormatSetupAndMakeDefault()
{
    WizardStores st;
    st.addRaw({ 1 }, TimeTag::fromParts(2002, 3, 4, 5, 6, 7));
    CDocument doc;
    doc.SetPathName(m_dir.filePath(QStringLiteral("fmt.kvb")), false);
    auto run = [&](const QString& format, bool makeDefault) {
        RunExport(st, &doc, [&](CExportWizSheet* sheet) {
            sheet->NextButton()->click();
            WhenModal([&](QWidget* w) {
                auto* dlg = qobject_cast<CExportFormatDlg*>(w);
                QVERIFY(dlg);
                QCOMPARE(dlg->windowTitle(), QStringLiteral("Date Time Format"));
                // The dialog opens showing the stored default format.
                QCOMPARE(Control<QLineEdit>(dlg, ids::kFormatEdit)->text(), Registry());
                Control<QLineEdit>(dlg, ids::kFormatEdit)->setText(format);
                QCOMPARE(dlg->PreviewText(), TimeTag::now().format(format));
                if (makeDefault)
                    Control<QPushButton>(dlg, ids::kMakeDefault)->click();
                ButtonNamed(dlg, QStringLiteral("OK"))->click();
            });
            Control<QPushButton>(sheet->ActivePage(), ids::kSetupFormat)->click();
            Control<QRadioButton>(sheet->ActivePage(), ids::kTypeCustom)->click();
            sheet->NextButton()->click();
            // Separator choice 2 writes a comma, as the expected "05.06,0001" shows.
            Control<QComboBox>(sheet->ActivePage(), ids::kChannelSeparator)->setCurrentIndex(2);
            sheet->NextButton()->click();
            sheet->NextButton()->click();
            sheet->FinishButton()->click();
        });
    };
    QFile::remove(m_dir.filePath(QStringLiteral("fmt.Asc")));
    run(QStringLiteral("%Y-%m-%d %H.%M"), false);
    // The time tag comes first, then the word. The stored default stays as it was.
    QCOMPARE(ReadFile(m_dir.filePath(QStringLiteral("fmt.Asc"))), QByteArray("2002-03-04 05.06,0001\r\n"));
    QCOMPARE(Registry(), QStringLiteral("%m.%d.%Y %H:%M:%S"));
    QFile::remove(m_dir.filePath(QStringLiteral("fmt.Asc")));
    run(QStringLiteral("%d/%m/%y"), true);
    QCOMPARE(ReadFile(m_dir.filePath(QStringLiteral("fmt.Asc"))), QByteArray("04/03/02,0001\r\n"));
    // Only the run with Make Default changed the stored format.
    QCOMPARE(Registry(), QStringLiteral("%d/%m/%y"));
}

void WizardPagesTest::exportEngineeringAsksAboutTimeStamps()
{
    WizardStores st;
    st.addRaw({ 7, 2, 1, 1, 0, 0 });
    st.addEng({ 7.0 });
    st.addRaw({ 100 });
    st.addEng({ 12.5 });
    CDocument doc;
    doc.SetPathName(m_dir.filePath(QStringLiteral("eng.kvb")), false);
    // Every box in this run is answered Yes.
    m_boxes->answer(IDYES);
    RunExport(st, &doc, [&](CExportWizSheet* sheet) {
        Control<QCheckBox>(sheet->ActivePage(), ids::kEngineering)->setChecked(true);
        sheet->NextButton()->click();
        sheet->FinishButton()->click();
    });
    QCOMPARE(m_boxes->boxes().size(), 1);
    QCOMPARE(m_boxes->boxes().front().text, QStringLiteral("If your system uses channel 1 as reference\r\nthe time "
                                                           "stamps have not been removed from\r\nthe raw data "
                                                           "file.\r\nDo you wish to remove them from the export ?"));
    QCOMPARE(m_boxes->boxes().front().style & (MB_ICONMASK | MB_TYPEMASK), MB_ICONQUESTION | MB_YESNO);
    // Answering Yes drops the first record, so only 12.5 is written, in exponent form.
    QCOMPARE(ReadFile(m_dir.filePath(QStringLiteral("eng.Asc"))), QByteArray("+1.250000e+001\r\n"));
}

void WizardPagesTest::exportTitleStripShowsTheAboutBox()
{
    WizardStores st;
    CDocument doc;
    bool shown = false;
    RunExport(st, &doc, [&](CExportWizSheet* sheet) {
        WhenModal([&](QWidget* w) {
            auto* about = qobject_cast<CExportAboutDlg*>(w);
            QVERIFY(about);
            shown = true;
            QVERIFY(about->windowFlags() & Qt::FramelessWindowHint);
            auto* strip = Control<CPageTitleButton>(about, ids::kTitleStrip);
            QCOMPARE(strip->Title(), QStringLiteral("Tolvane Wizard"));
            QCOMPARE(strip->Subtitle(), QStringLiteral("ASCII Export"));
            bool found = false;
            for (CPageTitleButton* b : about->findChildren<CPageTitleButton*>())
                if (b->Title() == QLatin1String("OK")) {
                    // The flags value 9 must be exactly what the about box's OK button carries.
                    QCOMPARE(b->Flags(), 9);
                    b->click();
                    found = true;
                }
            QVERIFY(found);
        });
        // The hook is set up before the click, because clicking the page's title strip opens the
        // about box.
        Control<CPageTitleButton>(sheet->ActivePage(), ids::kTitleStrip)->click();
        sheet->CancelButton()->click();
    });
    QVERIFY(shown);
}

void WizardPagesTest::exportCancelWritesNothing()
{
    WizardStores st;
    st.addRaw({ 1 });
    CDocument doc;
    doc.SetPathName(m_dir.filePath(QStringLiteral("cancel.kvb")), false);
    const ExportRun run = RunExport(st, &doc, [&](CExportWizSheet* sheet) {
        sheet->NextButton()->click();
        sheet->CancelButton()->click();
    });
    // Cancelling before Finish creates no file and clears both flags.
    QVERIFY(!QFile::exists(m_dir.filePath(QStringLiteral("cancel.Asc"))));
    QCOMPARE(run.changedA, BYTE(FALSE));
    QCOMPARE(run.changedB, BYTE(FALSE));
}

// "Browse..." is an open dialog that also takes the name of a file that is
// not there yet: the export makes its target.
void WizardPagesTest::exportBrowseTakesANewFileName()
{
    WizardStores st;
    st.addRaw({ 1 });
    CDocument doc;
    doc.SetPathName(m_dir.filePath(QStringLiteral("browse.kvb")), false);
    const QString chosen = m_dir.filePath(QStringLiteral("sub/fresh.asc"));
    QDir().mkpath(m_dir.filePath(QStringLiteral("sub")));
    QString initial;
    bool anyFile = false;
    RunExport(st, &doc, [&](CExportWizSheet* sheet) {
        QWidget* page = sheet->ActivePage();
        WhenModal([&](QWidget* w) {
            auto* dlg = qobject_cast<QFileDialog*>(w);
            QVERIFY(dlg);
            // The dialog must accept a file that does not exist yet while still being an open
            // dialog.
            anyFile = dlg->fileMode() == QFileDialog::AnyFile && dlg->acceptMode() == QFileDialog::AcceptOpen;
            // The preselected name comes from the document: browse.Asc.
            initial = dlg->selectedFiles().value(0);
            dlg->selectFile(chosen);
            QMetaObject::invokeMethod(dlg, "accept");
        });
        Control<QPushButton>(page, ids::kBrowse)->click();
        QCOMPARE(Control<QLineEdit>(page, ids::kTargetName)->text(), QStringLiteral("fresh.asc"));
        // The chosen path is split into a name and a folder, the folder ending with a slash.
        QCOMPARE(Control<QLineEdit>(page, ids::kTargetFolder)->text(), m_dir.filePath(QStringLiteral("sub/")));
        sheet->NextButton()->click();
        sheet->FinishButton()->click(); // 6237 preset
    });
    QVERIFY(anyFile);
    QVERIFY2(initial.endsWith(QStringLiteral("browse.Asc")), qPrintable(initial));
    QCOMPARE(ReadFile(chosen), QByteArray("0001\r\n"));
}

// An export that finds nothing to write says so while its progress window
// is still up, and tells that the file it was to overwrite is unchanged.
void WizardPagesTest::exportFailureIsToldWhileTheProgressWindowStands()
{
    WizardStores st; // no records
    CDocument doc;
    doc.SetPathName(m_dir.filePath(QStringLiteral("empty.kvb")), false);
    const QString target = m_dir.filePath(QStringLiteral("empty.Asc"));
    WriteText(target, "old\r\n");
    bool progressShown = false;
    // The handler notes whether the export's progress window is visible at the moment the box
    // appears.
    m_boxes->setHandler([&](const MessageBoxRecord&) {
        for (QWidget* w : QApplication::topLevelWidgets())
            if (qobject_cast<CExportProgressDlg*>(w) && w->isVisible())
                progressShown = true;
        return IDOK;
    });
    RunExport(st, &doc, [&](CExportWizSheet* sheet) {
        // Overwrite is chosen for the existing target; the export then finds no records.
        WhenModal([&](QWidget* w) { ButtonNamed(w, QStringLiteral("&Overwrite"))->click(); });
        sheet->NextButton()->click();
        sheet->FinishButton()->click();
    });
    QCOMPARE(m_boxes->texts(), QStringList { QStringLiteral("No records available !\n\nThe file %1 has been left as "
                                                            "it was.").arg(target) });
    QVERIFY(progressShown);
    QCOMPARE(ReadFile(target), QByteArray("old\r\n"));
    // The progress window must be hidden once the run has ended.
    for (QWidget* w : QApplication::topLevelWidgets())
        QVERIFY(!(qobject_cast<CExportProgressDlg*>(w) && w->isVisible()));
}

// Engineering values that lag the records are recalculated under the wait
// cursor before the export reads them; when that fails the user is told,
// and the target keeps its old contents.
void WizardPagesTest::exportRecalculatesLaggingValuesUnderTheWaitCursor_data()
{
    QTest::addColumn<bool>("fails");
    QTest::newRow("recalculated") << false;
    QTest::newRow("recalculation fails") << true;
}

void WizardPagesTest::exportRecalculatesLaggingValuesUnderTheWaitCursor()
{
    QFETCH(bool, fails);
    WizardStores st;
    st.addRaw({ 10 });
    auto* eng = new LaggingEngdata;
    // The store now serves engineering values through the lagging fake.
    st.eng = ComPtr<fakes::FakeEngdata>(eng);
    // The stale value is 1.0. Recalculation yields 2.5, or fails with the failure code.
    eng->records = { { TimeTag(), { 1.0 } } };
    eng->fresh = { { TimeTag(), { 2.5 } } };
    eng->failure = fails ? E_FAIL : S_OK;
    int cursor = -1; // the override cursor's shape while the values are recalculated, -1 for none
    // Records the override cursor's shape at the moment the values are recalculated.
    eng->onRecalculate = [&] {
        cursor = QApplication::overrideCursor() ? QApplication::overrideCursor()->shape() : -1;
    };
    CDocument doc;
    doc.SetPathName(m_dir.filePath(QStringLiteral("lagging.kvb")), false);
    const QString target = m_dir.filePath(QStringLiteral("lagging.Asc"));
    WriteText(target, "old\r\n");
    RunExport(st, &doc, [&](CExportWizSheet* sheet) {
        Control<QCheckBox>(sheet->ActivePage(), ids::kEngineering)->setChecked(true);
        WhenModal([&](QWidget* w) { ButtonNamed(w, QStringLiteral("&Overwrite"))->click(); });
        sheet->NextButton()->click();
        sheet->FinishButton()->click();
    });
    // The values are recalculated once, under the wait cursor, which is removed afterwards.
    QCOMPARE(eng->recalculations, 1);
    QCOMPARE(cursor, int(Qt::WaitCursor));
    QVERIFY(!QApplication::overrideCursor());
    if (fails) {
        using marlog::columnwriter::ExportResult;
        // A failed recalculation is reported with the failure's message plus a note that the
        // target was left as it was.
        const QString told = marlog::columnwriter::ExportResultMessage(ExportResult::NotRecalculated);
        QCOMPARE(m_boxes->texts(),
                 QStringList { told + QStringLiteral("\n\nThe file %1 has been left as it was.").arg(target) });
        QCOMPARE(ReadFile(target), QByteArray("old\r\n"));
    } else {
        QCOMPARE(m_boxes->texts(), QStringList());
        // The written value is the recalculated 2.5, not the stale 1.0.
        QCOMPARE(ReadFile(target), QByteArray("+2.500000e+000\r\n"));
    }
}

QTEST_MAIN(WizardPagesTest)
#include "wizardpages_test.moc"
