// The ASCII export of a saved document's engineering values right after
// its records were edited in the raw data list, worked as a user works it
// in the started program: the edit dialogs opened by a double click and by
// Enter, then the Control Center's "Export To ASCII" with "Use engineering
// values", no tool opened in between. Every row holds the values of the
// records as they stand, a virtual channel's included, and their times;
// after "Recalculate time tags" with a new interval the times follow the
// new tags. The raw export writes the words as edited and leaves the
// engineering values as they were.
//
// The same export right after commands that change the records or their
// time tags outside the list's edits, into a document whose values were
// up to date: a replacing and an appended ASCII import (the Control
// Center's "Import ASCII File") and "Autodetect record interval" answered
// Yes. The file saved then holds values marked as lagging or those of its
// records, the export writes a row for every record as it stands, and the
// Engineering Data List, opened after it, shows the same.
#include "documentsteps.h"
#include "printsteps.h"
#include "programfixture.h"
#include "surveysteps.h"

#include "dialogs/recorddialogs.h"
#include "dialogs/recordtextedit.h"
#include "download/recordcounts.h"
#include "marlogapp.h"

#include "components/kvbfile.h"

#include "interfaces/ikvbrawdata.h"
#include "interfaces/isitemodel.h"
#include "interfaces/itlvengdata.h"
#include "interfaces/itlvsensor.h"
#include "interfaces/itlvworksession.h"
#include "listkit/reportlist/reportlistview.h"
#include "listkit/widgets/controlid.h"
#include "platform/archive.h"
#include "support/recordeditkeys.h"
#include "wizards/columnwriter/core/asciiexport.h"
#include "wizards/columnwriter/ui/exportids.h"

#include <QCheckBox>
#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTemporaryDir>
#include <QtTest>

#include <cmath>
#include <optional>

using namespace e2e;
namespace ids = exportids;

namespace {

// Record 0 is a time stamp of 1 May 2026, 09:00 (kStampTime); kMeasurements
// records follow it.
constexpr int kMeasurements = 12;

QString TimeText(const QDateTime& time)
{
    return time.toString(QStringLiteral("MM.dd.yyyy HH:mm:ss"));
}

// What a row of the export must read for one record: its time (none for a
// record without a valid time tag) and its words or values.
struct ExpectedRow {
    int record;
    std::optional<QDateTime> time;
    WordArray words;
};

QString Describe(const ExpectedRow& row, bool engineering)
{
    QStringList fields;
    if (row.time)
        fields << TimeText(*row.time);
    if (engineering) {
        for (double v : ValuesOf(row.words))
            fields << QString::number(v, 'g', 10);
    } else {
        for (std::int32_t w : row.words)
            fields << QString::number(w);
    }
    return fields.join(QLatin1Char('\t'));
}

// Empty when the file's rows are the expected ones, one for one: the time
// as text, engineering values within the six decimals written, raw words
// exactly; otherwise the first row that differs, as read and as expected.
QString CompareRows(const QByteArray& text, const std::vector<ExpectedRow>& expected, bool engineering)
{
    QList<QByteArray> lines = text.split('\n');
    if (!lines.isEmpty() && lines.back().isEmpty())
        lines.removeLast();
    if (lines.size() != qsizetype(expected.size()))
        return QStringLiteral("%1 rows, %2 expected:\n%3")
            .arg(lines.size())
            .arg(expected.size())
            .arg(QString::fromLatin1(text));
    for (std::size_t i = 0; i < expected.size(); ++i) {
        const ExpectedRow& row = expected[i];
        QList<QByteArray> fields = lines[qsizetype(i)].chopped(lines[qsizetype(i)].endsWith('\r') ? 1 : 0).split('\t');
        bool same = true;
        if (row.time)
            same = !fields.isEmpty() && QString::fromLatin1(fields.takeFirst()) == TimeText(*row.time);
        if (engineering) {
            const std::vector<double> values = ValuesOf(row.words);
            same = same && fields.size() == qsizetype(values.size());
            for (std::size_t k = 0; same && k < values.size(); ++k) {
                bool ok = false;
                const double read = fields[qsizetype(k)].toDouble(&ok);
                same = ok && std::abs(read - values[k]) <= 1e-6 * std::max(1.0, std::abs(values[k]));
            }
        } else {
            same = same && fields.size() == qsizetype(row.words.size());
            for (std::size_t k = 0; same && k < row.words.size(); ++k)
                same = fields[qsizetype(k)].toInt() == row.words[k];
        }
        if (!same)
            return QStringLiteral("row %1 (record %2) reads\n%3\nexpected\n%4")
                .arg(i)
                .arg(row.record)
                .arg(QString::fromLatin1(lines[qsizetype(i)].trimmed()), Describe(row, engineering));
    }
    return QString();
}

// The shown control of the export sheet with this id (ids repeat from page
// to page; only the active page is shown).
template <class T>
T* Shown(QWidget* sheet, int id)
{
    for (QWidget* w : sheet->findChildren<QWidget*>())
        if (ControlId(w) == id && w->isVisible())
            return qobject_cast<T*>(w);
    return nullptr;
}

QWidget* ShownExportSheet()
{
    for (QWidget* w : QApplication::topLevelWidgets())
        if (w->isVisible() && w->windowTitle() == QLatin1String("Export to ASCII, Rawdata"))
            return w;
    return nullptr;
}

QPushButton* SheetButton(QWidget* sheet, const QString& text)
{
    for (QPushButton* b : sheet->findChildren<QPushButton*>())
        if (b->text() == text && b->isVisible() && b->isEnabled())
            return b;
    return nullptr;
}

void TypeOver(QLineEdit* edit, const QString& text)
{
    QTest::mouseClick(edit, Qt::LeftButton);
    QTest::keyClick(edit, Qt::Key_A, Qt::ControlModifier);
    QTest::keyClicks(edit, text);
}

void Tick(QAbstractButton* box)
{
    QTest::mouseClick(box, Qt::LeftButton, {}, QPoint(6, box->height() / 2));
}

// Works the export sheet as a user does: "Use engineering values" as
// `engineering`, the target typed in, the custom file type, time tags on,
// Next to the last page, Finish. Empty when it got to Finish; otherwise
// what was amiss.
QString WorkExportSheet(QWidget* sheet, bool engineering, const QString& folder, const QString& name)
{
    const auto press = [sheet](const QString& text) {
        QPushButton* button = SheetButton(sheet, text);
        if (button)
            QTest::mouseClick(button, Qt::LeftButton);
        return button != nullptr;
    };
    const QString next = QStringLiteral("&Next >");
    auto* useEngineering = Shown<QCheckBox>(sheet, ids::kEngineering);
    auto* targetFolder = Shown<QLineEdit>(sheet, ids::kTargetFolder);
    auto* targetName = Shown<QLineEdit>(sheet, ids::kTargetName);
    if (!useEngineering || !targetFolder || !targetName)
        return QStringLiteral("the first page shows no engineering box or target");
    if (useEngineering->isChecked() != engineering)
        Tick(useEngineering);
    if (useEngineering->isChecked() != engineering)
        return QStringLiteral("\"Use engineering values\" does not take the click");
    TypeOver(targetFolder, folder);
    TypeOver(targetName, name);
    auto* custom = press(next) ? Shown<QRadioButton>(sheet, ids::kTypeCustom) : nullptr;
    if (!custom)
        return QStringLiteral("no file type page after the first");
    Tick(custom);
    auto* timeTags = press(next) ? Shown<QCheckBox>(sheet, ids::kTimeTags) : nullptr;
    if (!timeTags)
        return QStringLiteral("no \"ASCII Setup 1\" page after the custom type");
    if (!timeTags->isChecked())
        Tick(timeTags);
    if (!timeTags->isChecked())
        return QStringLiteral("time tags do not take the click");
    // "ASCII Setup 2" and the overview as they come.
    if (!press(next) || !press(next))
        return QStringLiteral("no Next up to the overview");
    if (!press(QStringLiteral("&Finish")))
        return QStringLiteral("no Finish on the overview");
    return QString();
}

// "Export To ASCII" from the Control Center into folder/name (a file not
// there yet), worked as WorkExportSheet does; the file's text once it is
// written, or empty with the cause told.
QByteArray ExportAscii(Program& program, bool engineering, const QString& folder, const QString& name)
{
    const QString path = folder + QLatin1Char('/') + name;
    std::optional<QString> worked;
    WhenShownImpl(ShownExportSheet, [&](QWidget* sheet) {
        worked = WorkExportSheet(sheet, engineering, folder, name);
        if (!worked->isEmpty() && sheet->isVisible())
            static_cast<QDialog*>(sheet)->reject();
    }, 30000, "the export sheet");
    if (!ClickAddIn(program, AddInGroup::Wizards, QStringLiteral("Export To ASCII"))) {
        qWarning("the Control Center offers no \"Export To ASCII\"");
        return {};
    }
    const bool done = QTest::qWaitFor([&] {
        return worked && !ShownExportSheet() && !QApplication::activeModalWidget()
            && (!worked->isEmpty() || QFileInfo::exists(path));
    }, 30000);
    if (!done || !worked->isEmpty() || !QFileInfo::exists(path)) {
        const QString cause = !worked ? QStringLiteral("the sheet did not come")
            : worked->isEmpty()       ? QStringLiteral("no file written")
                                      : *worked;
        qWarning("export to %s: %s; boxes: %s", qPrintable(path), qPrintable(cause),
            qPrintable(program.Boxes().texts().join(QStringLiteral(" | "))));
        return {};
    }
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// ------------------------------------------- commands that change the records

// The commands after which the export must follow the records.
enum class RecordChange { ReplacingImport, AppendedImport, Autodetect };

// The rows the engineering export writes of `records` once the time stamps
// are taken out.
std::vector<ExpectedRow> ExportedRows(const std::vector<ExpectedRecord>& records)
{
    std::vector<ExpectedRow> rows;
    for (std::size_t i = 0; i < records.size(); ++i)
        if (!IsStamp(records[i].words))
            rows.push_back({ int(i), records[i].time, records[i].words });
    return rows;
}

// Empty when the document file at `path` holds `expected` as its records
// and engineering values that are marked as lagging (they are recalculated
// before use) or are those of its records: one entry per record with the
// record's time, and a measurement's values. Read as the file's layout has
// it, the values' record parsed field by field.
QString CheckSavedFile(const QString& path, const std::vector<ExpectedRecord>& expected)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return QStringLiteral("%1 cannot be read").arg(path);
    Archive ar(&file, Archive::Load);
    ar.readInt32(); // the file's version
    marlog::components::KvbContent content;
    if (!content.create() || FAILED(content.session->Serialize(&ar)) || FAILED(content.rawdata->Serialize(&ar))
        || FAILED(content.station->Serialize(&ar)) || !ar.ok())
        return QStringLiteral("%1: the records and the station cannot be read").arg(path);
    const QString records = CompareRecords(content.rawdata.get(), expected);
    if (!records.isEmpty())
        return QStringLiteral("the file's records: ") + records;
    const std::int32_t version = ar.readInt32();
    const std::uint8_t dirty = ar.readUInt8();
    const std::int32_t entries = ar.readInt32();
    const std::int64_t total = ar.readInt64();
    if (!ar.ok() || version != 1 || dirty > 1 || entries < 0 || entries > 100000 || total < 0 || total > 1000000)
        return QStringLiteral("the file's engineering values cannot be read (version %1, dirty %2, %3 entries, %4 "
                              "values)")
            .arg(version)
            .arg(dirty)
            .arg(entries)
            .arg(total);
    if (dirty == 1)
        return QString(); // marked as lagging: recalculated before they are used
    std::vector<std::int32_t> lengths(static_cast<std::size_t>(entries), 0);
    std::vector<TimeTag> times(static_cast<std::size_t>(entries));
    for (std::int32_t& length : lengths)
        length = ar.readInt32();
    for (TimeTag& time : times)
        time.date = ar.readDouble();
    for (TimeTag& time : times)
        time.valid = ar.readUInt8() != 0;
    if (!ar.ok())
        return QStringLiteral("the file's engineering values are cut short");
    if (entries != std::int32_t(expected.size()))
        return QStringLiteral("the file's engineering values are marked current with %1 entries for %2 records")
            .arg(entries)
            .arg(expected.size());
    for (std::size_t i = 0; i < expected.size(); ++i) {
        std::vector<double> values;
        for (std::int32_t k = 0; k < lengths[i] && ar.ok(); ++k)
            values.push_back(ar.readDouble());
        const std::vector<double> wanted = ValuesOf(expected[i].words);
        bool same = TagText(times[i]) == TagText(expected[i].time);
        if (!IsStamp(expected[i].words)) {
            same = same && values.size() == wanted.size();
            for (std::size_t k = 0; same && k < wanted.size(); ++k)
                same = SameValue(values[k], wanted[k]);
        }
        if (!same || !ar.ok()) {
            QStringList read;
            for (double v : values)
                read << QString::number(v, 'g', 10);
            return QStringLiteral("the file's engineering values are marked current, but entry %1 holds %2 at %3 "
                                  "for the record %4 at %5")
                .arg(i)
                .arg(read.join(QLatin1Char(' ')), TagText(times[i]), RecordWordsText(expected[i].words),
                    TagText(expected[i].time));
        }
    }
    return QString();
}

} // namespace

Q_DECLARE_METATYPE(RecordChange)

class EngineeringExportTest : public QObject {
    Q_OBJECT

private slots:
    void init() { SetOpenNewDocumentAtStartup(false); }

    void exportFollowsTheRecordsAsEdited()
    {
        QTemporaryDir documents;
        QTemporaryDir exports;
        QVERIFY(documents.isValid() && exports.isValid());
        const QString path = documents.filePath(QStringLiteral("edited.kvb"));

        Program program;
        QVERIFY(program.StartWithNewDocument());
        QVERIFY(SaveAndOpenSurvey(program, path, kMeasurements + 1, &SavedWords));
        CMarlogDoc* doc = program.ActiveDocument();
        CMarlogView* view = program.ActiveView();
        QVERIFY(doc && view);
        QTRY_COMPARE_WITH_TIMEOUT(view->GetItemCount(), kMeasurements + 1, 20000);
        QVERIFY2(!StoreIsDirty(doc), "the saved document's engineering values do not hold once it is open");
        AnswerYes(program); // removes the time stamp from the engineering export
        QWidget* list = view->viewport();

        // The records as they will stand, and their times in the export:
        // measurements one minute apart from the stamp's time, as saved.
        std::vector<WordArray> words;
        std::vector<std::optional<QDateTime>> times;
        for (int record = 0; record <= kMeasurements; ++record) {
            words.push_back(SavedWords(record));
            times.push_back(kStampTime.addSecs(60 * record));
        }

        // One record typed over in the dialog a double click opens.
        words[3] = { 4321, 1234, 5555, 0 };
        bool edited = false;
        WhenShown<CEditRecordDlg>([&](CEditRecordDlg* dlg) {
            TypeOverAndConfirm(dlg, dlg->Field(), { QStringLiteral("4321 1234 5555 0000") });
            edited = true;
        }, 20000);
        QTest::mouseClick(list, Qt::LeftButton, {}, view->GetRowRect(3).center());
        QTest::mouseDClick(list, Qt::LeftButton, {}, view->GetRowRect(3).center());
        QTRY_VERIFY_WITH_TIMEOUT(edited, 20000);
        QTRY_VERIFY_WITH_TIMEOUT(!QApplication::activeModalWidget(), 20000);

        // Three records typed over in the dialog Enter opens: they lose
        // their time tags until the time tags are recalculated.
        const QStringList lines { QStringLiteral("0100 0200 0300 0000"), QStringLiteral("9000 0007 1999 0000"),
            QStringLiteral("0001 4000 0042 0000") };
        for (int k = 0; k < 3; ++k) {
            WordArray typed;
            for (const QString& word : lines[k].split(QLatin1Char(' ')))
                typed.push_back(word.toInt());
            words[std::size_t(6 + k)] = typed;
            times[std::size_t(6 + k)].reset();
        }
        edited = false;
        WhenShown<CEditRecordsDlg>([&](CEditRecordsDlg* dlg) {
            TypeOverAndConfirm(dlg, dlg->Field(), lines);
            edited = true;
        }, 20000);
        QTest::mouseClick(list, Qt::LeftButton, {}, view->GetRowRect(6).center());
        QTest::mouseClick(list, Qt::LeftButton, Qt::ShiftModifier, view->GetRowRect(8).center());
        QTest::keyClick(view, Qt::Key_Return);
        QTRY_VERIFY_WITH_TIMEOUT(edited, 20000);
        QTRY_VERIFY_WITH_TIMEOUT(!QApplication::activeModalWidget(), 20000);

        for (int record : { 3, 6, 7, 8 })
            QVERIFY2(RowWords(view, record).endsWith(record == 3 ? QStringLiteral("4321 1234 5555 0000")
                                                                 : lines[record - 6]),
                qPrintable(QStringLiteral("row %1 shows %2").arg(record).arg(RowWords(view, record))));
        QVERIFY2(StoreIsDirty(doc), "the edits do not mark the engineering values stale");

        const auto rows = [&](bool engineering) {
            std::vector<ExpectedRow> expected;
            for (int record = engineering ? 1 : 0; record <= kMeasurements; ++record)
                expected.push_back({ record, times[std::size_t(record)], words[std::size_t(record)] });
            return expected;
        };

        // The raw export: the words as edited, the engineering values left
        // as they were.
        program.Boxes().clear();
        QByteArray text = ExportAscii(program, false, exports.path(), QStringLiteral("raw.Asc"));
        QVERIFY(!text.isEmpty());
        QString wrong = CompareRows(text, rows(false), false);
        QVERIFY2(wrong.isEmpty(), qPrintable(wrong));
        QVERIFY2(program.Boxes().texts().isEmpty(), qPrintable(program.Boxes().texts().join(QLatin1Char('|'))));
        QVERIFY2(StoreIsDirty(doc), "the raw export recalculated the engineering values");

        // The engineering export, no tool opened since the edits.
        text = ExportAscii(program, true, exports.path(), QStringLiteral("edited.Asc"));
        QVERIFY(!text.isEmpty());
        wrong = CompareRows(text, rows(true), true);
        QVERIFY2(wrong.isEmpty(), qPrintable(wrong));
        QCOMPARE(program.Boxes().texts(),
            QStringList { QString::fromLatin1(marlog::columnwriter::kTimeStampQuestion) });

        // Time tags recalculated with five minutes between records: the
        // stamp's time is the first measurement's.
        QCOMPARE(doc->m_pWorkSession->SetRecordInterval(DateSpan::fromSeconds(300)), S_OK);
        QVERIFY(ChooseInListMenu(view, view->GetRowRect(2).center(), QStringLiteral("Recalculate time tags")));
        for (int record = 1; record <= kMeasurements; ++record)
            times[std::size_t(record)] = kStampTime.addSecs(300 * (record - 1));
        QVERIFY2(StoreIsDirty(doc), "recalculated time tags do not mark the engineering values stale");
        program.Boxes().clear();
        text = ExportAscii(program, true, exports.path(), QStringLiteral("retimed.Asc"));
        QVERIFY(!text.isEmpty());
        wrong = CompareRows(text, rows(true), true);
        QVERIFY2(wrong.isEmpty(), qPrintable(wrong));
        program.Close();
    }

    void exportFollowsCommandsThatChangeTheRecords_data()
    {
        QTest::addColumn<RecordChange>("change");
        QTest::newRow("replacing import") << RecordChange::ReplacingImport;
        QTest::newRow("appended import") << RecordChange::AppendedImport;
        QTest::newRow("autodetect record interval") << RecordChange::Autodetect;
    }

    // A document whose engineering values are up to date, then one command
    // that changes its records or their time tags, then the engineering
    // export with no tool opened: every row is a record as it stands.
    void exportFollowsCommandsThatChangeTheRecords()
    {
        QFETCH(RecordChange, change);
        QTemporaryDir documents;
        QTemporaryDir exports;
        QVERIFY(documents.isValid() && exports.isValid());
        const QString path = documents.filePath(QStringLiteral("survey.kvb"));

        Program program;
        QVERIFY(program.StartWithNewDocument());
        QVERIFY(SaveAndOpenSurvey(program, path, kSurveyRecords, &SurveyWords));
        CMarlogDoc* doc = program.ActiveDocument();
        CMarlogView* view = program.ActiveView();
        QVERIFY(doc && view);
        QTRY_COMPARE_WITH_TIMEOUT(view->GetItemCount(), kSurveyRecords, 20000);
        std::vector<ExpectedRecord> records = SurveyAsSaved();
        QString wrong = CompareRecords(doc->m_pRawdata.get(), records);
        QVERIFY2(wrong.isEmpty(), qPrintable(QStringLiteral("the survey as opened: ") + wrong));
        QVERIFY2(!StoreIsDirty(doc), "the saved document's engineering values do not hold once it is open");
        AnswerYes(program); // also takes the time stamps out of the engineering export
        program.Boxes().clear();

        switch (change) {
        case RecordChange::ReplacingImport:
        case RecordChange::AppendedImport: {
            const bool append = change == RecordChange::AppendedImport;
            const std::vector<ExpectedRecord> brought = append ? AppendedRecords() : ReplacingRecords();
            const QString text = exports.filePath(QStringLiteral("records.txt"));
            QFile file(text);
            QVERIFY(file.open(QIODevice::WriteOnly) && file.write(ImportText(brought)) > 0);
            file.close();
            QVERIFY2(ImportAsciiFile(program, text, append),
                qPrintable(QStringLiteral("the import wizard did not finish; boxes: ")
                    + program.Boxes().texts().join(QLatin1Char('|'))));
            if (append) {
                records.insert(records.end(), brought.begin(), brought.end());
            } else {
                records = brought;
                QVERIFY2(program.Boxes().texts().join(QLatin1Char('|')).contains(
                             QLatin1String("00 hours 10 minutes and 00 seconds")),
                    qPrintable(QStringLiteral("the import did not find ten minutes; boxes: ")
                        + program.Boxes().texts().join(QLatin1Char('|'))));
            }
            break;
        }
        case RecordChange::Autodetect:
            QVERIFY(ChooseInListMenu(view, view->GetRowRect(2).center(), QStringLiteral("Autodetect record interval")));
            QTRY_VERIFY_WITH_TIMEOUT(program.Boxes().texts().contains(
                                         qualitytext::DetectedInterval(DateSpan::fromSeconds(300))),
                20000);
            RetimeFromStamps(records, 300);
            break;
        }
        QTRY_COMPARE_WITH_TIMEOUT(view->GetItemCount(), int(records.size()), 20000);
        QTRY_VERIFY_WITH_TIMEOUT(!QApplication::activeModalWidget(), 20000);
        wrong = CompareRecords(doc->m_pRawdata.get(), records);
        QVERIFY2(wrong.isEmpty(), qPrintable(QStringLiteral("the records after the command: ") + wrong));

        // Saved as it stands and read back: the file's values never pass
        // for those of records they were not computed from.
        QVERIFY(QDir(documents.path()).mkpath(QStringLiteral("saved")));
        const QString saved = documents.filePath(QStringLiteral("saved/survey.kvb"));
        QVERIFY(SaveAs(program, saved));
        wrong = CheckSavedFile(saved, records);
        QVERIFY2(wrong.isEmpty(), qPrintable(wrong));

        // The engineering export, no tool opened since the command.
        program.Boxes().clear();
        const QByteArray text = ExportAscii(program, true, exports.path(), QStringLiteral("survey.Asc"));
        QVERIFY(!text.isEmpty());
        wrong = CompareRows(text, ExportedRows(records), true);
        QVERIFY2(wrong.isEmpty(), qPrintable(wrong));
        QCOMPARE(program.Boxes().texts(),
            QStringList { QString::fromLatin1(marlog::columnwriter::kTimeStampQuestion) });

        // The Engineering Data List opened then shows the same.
        CReportListView* list = ShowEngineeringList(program, int(records.size()));
        QVERIFY2(list, "the Engineering Data List does not list a row for every record");
        wrong = CompareList(list, records);
        QVERIFY2(wrong.isEmpty(), qPrintable(QStringLiteral("the Engineering Data List: ") + wrong));
        program.Close();
    }
};

QTEST_MAIN(EngineeringExportTest)
#include "engineeringexport_test.moc"
