/*
 * Helpers for the end-to-end interval tests that read the recording interval back as whole seconds
 * and format record time tags. They compare two stores' contents, work the deployment information
 * sheet by mouse and keys, and answer message boxes by their text. They also drive a download on
 * the reader emulator to its end or to a hold. HeldReader's calls go in order: Start, then
 * DownloadToTheHold, which builds the HeldTimers on the driver, then GoOn, which releases the
 * stream and only then resets those timers.
 */
#include "intervalsteps.h"

#include "deployment/sessionsheet.h"
#include "download/downloaddriver.h"
#include "download/recordcounts.h"
#include "rawdataview/viewcommands.h"

#include "components/kvbfile.h"

#include <QComboBox>
#include <QDialogButtonBox>
#include <QLineEdit>
#include <QPushButton>
#include <QtTest>

namespace e2e {

namespace {
// The span is rounded to whole seconds, so 899.6 s gives 900; an invalid span gives -1.
int Seconds(const DateSpan& interval)
{
    return interval.valid ? qRound(interval.totalSeconds()) : -1;
}
} // namespace

int IntervalSeconds(CMarlogDoc* doc)
{
    DateSpan interval;
    doc->m_pWorkSession->GetRecordInterval(&interval);
    return Seconds(interval);
}

int FileIntervalSeconds(const QString& path)
{
    marlog::components::KvbContent content;
    // -2 keeps an unreadable file or one without a session apart from the -1 of an invalid
    // interval.
    if (!ReadDocumentFile(path, &content) || !content.session)
        return -2;
    DateSpan interval;
    content.session->GetRecordInterval(&interval);
    return Seconds(interval);
}

QString TimeOf(IKVBRawdata* store, int index)
{
    TimeTag tag;
    // Only the time tag is asked for here, not the record's words.
    store->GetRecord(index, nullptr, &tag);
    return tag.valid ? tag.format(QStringLiteral("%H:%M")) : QStringLiteral("no time");
}

QString FirstDifference(const StoreContent& got, const StoreContent& expected)
{
    // Sizes are compared first so that indexing by i below stays within both word lists.
    if (got.words.size() != expected.words.size())
        return QStringLiteral("%1 records, not %2").arg(got.words.size()).arg(expected.words.size());
    // Each record is checked for words, then tag, then mark, and the first mismatch found is the
    // one reported.
    for (size_t i = 0; i < got.words.size(); ++i) {
        const auto text = [](const TimeTag& t) {
            return t.valid ? t.format(QStringLiteral("%Y-%m-%d %H:%M:%S")) : QStringLiteral("no time");
        };
        if (got.words[i] != expected.words[i])
            return QStringLiteral("record %1 has other words").arg(i);
        if (!(got.tags[i] == expected.tags[i]))
            return QStringLiteral("record %1 has %2, not %3").arg(i).arg(text(got.tags[i]), text(expected.tags[i]));
        if (got.marks[i] != expected.marks[i])
            return QStringLiteral("record %1 is marked otherwise").arg(i);
    }
    return {};
}

namespace {
QLineEdit* IntervalField(CSessionSheet* sheet)
{
    // The interval field is the line edit of the interval combo box on the sheet's first page.
    return qobject_cast<CSessionTimeInfoPg*>(sheet->Page(0))->IntervalBox()->lineEdit();
}

void ClickSheetButton(CSessionSheet* sheet, QDialogButtonBox::StandardButton button)
{
    QTest::mouseClick(sheet->findChild<QDialogButtonBox*>()->button(button), Qt::LeftButton);
}
} // namespace

std::shared_ptr<bool> WorkSheetWhenShown(const QString& interval)
{
    // The flag is shared with the callback, which can run after this function has returned.
    auto worked = std::make_shared<bool>(false);
    WhenShown<CSessionSheet>(
        [interval, worked](CSessionSheet* sheet) {
            *worked = true;
            // An empty interval means the sheet is cancelled, not confirmed.
            if (interval.isEmpty())
                ClickSheetButton(sheet, QDialogButtonBox::Cancel);
            else
                TypeIntervalAndConfirm(sheet, interval);
        },
        30000);
    return worked;
}

void TypeIntervalAndConfirm(CSessionSheet* sheet, const QString& interval)
{
    QLineEdit* field = IntervalField(sheet);
    QTest::mouseClick(field, Qt::LeftButton);
    // Ctrl+A selects what the field shows, so the typed text replaces it, for example "00:15:00"
    // over "00:01:00".
    QTest::keyClick(field, Qt::Key_A, Qt::ControlModifier);
    QTest::keyClicks(field, interval);
    ConfirmSheet(sheet);
}

void ConfirmSheet(CSessionSheet* sheet)
{
    ClickSheetButton(sheet, QDialogButtonBox::Ok);
}

QString ShownInterval(CSessionSheet* sheet)
{
    return IntervalField(sheet)->text();
}

void AnswerIntervalQuestions(Program& program, bool recalculate, bool takeDetected)
{
    program.Boxes().setHandler([recalculate, takeDetected](const marlog::ui::MessageBoxRecord& box) {
        // Boxes are matched by their exact text, and only the detected interval of 60 s is
        // recognised.
        if (box.text == QLatin1String(sessiontext::RecalculateQuestion))
            return recalculate ? IDYES : IDNO;
        if (box.text == qualitytext::DetectedInterval(DateSpan::fromSeconds(60)))
            return takeDetected ? IDYES : IDNO;
        // Any other Yes/No box gets Yes, and every other box gets OK.
        return (box.style & MB_TYPEMASK) == MB_YESNO ? IDYES : IDOK;
    });
}

bool ReadToTheEnd(Program& program, KvbReaderEmulator& emu, int resets, int count)
{
    CDownloadDriver* driver = Driver(program);
    // A download counts as started once the emulator's resets pass the count the caller took
    // before asking for it.
    const bool started = QTest::qWaitFor([&] { return emu.resets() > resets; }, 10000);
    const bool read = started && QTest::qWaitFor([&] {
        // The stream is released on every poll, so a hold anywhere cannot stall the wait.
        if (emu.holding())
            emu.release();
        return driver->RecordsRead() == count;
    }, 30000);
    if (!read)
        qWarning("ReadToTheEnd: %s; %d records read", started ? "the records did not all come" : "no download started",
            driver->RecordsRead());
    return read && WaitForTheEnd(program);
}

bool FillAtFifteenMinutes(Program& program, KvbReaderEmulator& emu, int count)
{
    CMarlogDoc* doc = program.ActiveDocument();
    IKVBRawdata* store = doc->m_pRawdata.get();
    AnswerIntervalQuestions(program, true, true);
    // The reset count is taken before the click so that ReadToTheEnd sees the new download's
    // reset.
    const int resets = emu.resets();
    if (!ClickViewTool(program, RawViewCmd::DownloadFromStart) || !ReadToTheEnd(program, emu, resets, count)
        || !QTest::qWaitFor([] { return !QApplication::activeModalWidget(); }, 30000)) {
        qWarning("FillAtFifteenMinutes: the download did not end with %d records", count);
        return false;
    }
    const std::shared_ptr<bool> worked = WorkSheetWhenShown(QStringLiteral("00:15:00"));
    const bool filled = ClickViewTool(program, RawViewCmd::DeploymentInformation)
        && QTest::qWaitFor([&] { return *worked && TimeOf(store, 2) == QLatin1String("09:15"); }, 30000)
        && IntervalSeconds(doc) == 900;
    if (!filled)
        qWarning("FillAtFifteenMinutes: %s; the interval is %d s, the third record at %s",
            *worked ? "the sheet was worked" : "no sheet showed", IntervalSeconds(doc), qPrintable(TimeOf(store, 2)));
    return filled;
}

bool HeldReader::Start()
{
    KvbReaderEmulator::StreamFaults faults;
    // The hold sits at record kHeldAfter + 1 = 61, so 60 records arrive before the stream stops.
    faults.holdsAt = { { kHeldAfter + 1, 0 } };
    // The emulator starts only if the records sent number 2 × 149 + 2 = 300.
    return int(sent.size()) == kRecords && reader.Start(3, sent, 20000, faults);
}

bool HeldReader::DownloadToTheHold(Program& program, std::optional<HeldTimers>& heldUp)
{
    CDownloadDriver* driver = Driver(program);
    // The timers are held on the driver before the download starts and stay held until GoOn resets
    // them.
    heldUp.emplace(std::initializer_list<QObject*> { driver });
    const bool held = ClickViewTool(program, RawViewCmd::DownloadFromStart)
        && QTest::qWaitFor([&] { return driver->RecordsRead() == kHeldAfter && Emulator().holding(); }, 10000);
    if (!held)
        qWarning("DownloadToTheHold: %d records read, the reader %s", driver->RecordsRead(),
            Emulator().holding() ? "holding" : "not holding");
    return held;
}

bool HeldReader::GoOn(CDownloadDriver* driver, std::optional<HeldTimers>& heldUp)
{
    Emulator().release();
    // Any count above 60 shows the stream went on past the hold.
    const bool on = QTest::qWaitFor([&] { return driver->RecordsRead() > kHeldAfter; }, 10000);
    if (!on)
        qWarning("GoOn: %d records read", driver->RecordsRead());
    // The watchdog's hold ends only after records flow again, whether or not they came in time.
    heldUp.reset();
    return on;
}

} // namespace e2e
