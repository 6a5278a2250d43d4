// The ASCII export of a saved document's engineering values right after
// its records were edited in the raw data list, worked as a user works it
// in the started program: the edit dialogs opened by a double click and by
// Enter, then the Control Center's "Export To ASCII" with "Use engineering
// values", no tool opened in between. Every row holds the values of the
// records as they stand, a virtual channel's included, and their times;
// after "Recalculate time tags" with a new interval the times follow the
// new tags. The raw export writes the words as edited and leaves the
// engineering values as they were.
#include "documentsteps.h"
#include "printsteps.h"
#include "programfixture.h"

#include "dialogs/recorddialogs.h"
#include "dialogs/recordtextedit.h"
#include "marlogapp.h"

#include "interfaces/ikvbrawdata.h"
#include "interfaces/isitemodel.h"
#include "interfaces/itlvengdata.h"
#include "interfaces/itlvsensor.h"
#include "interfaces/itlvworksession.h"
#include "listkit/widgets/controlid.h"
#include "support/recordeditkeys.h"
#include "wizards/columnwriter/core/asciiexport.h"
#include "wizards/columnwriter/ui/exportids.h"

#include <QCheckBox>
#include <QDateTime>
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

// Record 0 is a time stamp of 1 May 2026, 09:00; kMeasurements records
// follow it.
constexpr int kMeasurements = 12;
const QDateTime kStampTime(QDate(2026, 5, 1), QTime(9, 0));

// A + B x + C x^2 + D x^3 of channels 1 to 3; channel 4 is virtual.
struct Calibration {
    double a, b, c, d;
};
const Calibration kCalibrations[] = { { -2.5, 0.01, 1e-6, 0.0 }, { 10.0, -0.5, 0.0, 0.0 }, { 0.0, 2.0, 0.0, 1e-9 } };
const QString kFormula = QStringLiteral(":a = CHANNEL(1,0);\r\n\r\ny = a * 2 + 1;");

WordArray SavedWords(int record)
{
    if (record == 0)
        return { 7, 26, 5, 1, 9, 0 };
    return { 1000 + 37 * record, 2000 - 11 * record, 300 + record * record, 0 };
}

// The engineering values of a measurement record: the three calibrated
// channels and the virtual one, twice the first plus one.
std::vector<double> ValuesOf(const WordArray& words)
{
    std::vector<double> values;
    for (int c = 0; c < 3; ++c) {
        const Calibration& k = kCalibrations[c];
        const double x = words[std::size_t(c)];
        values.push_back(k.a + k.b * x + k.c * x * x + k.d * x * x * x);
    }
    values.push_back(values[0] * 2 + 1);
    return values;
}

void SetUpChannel(Program& program, ITLVSensor* sensor, int channel)
{
    if (channel <= 3) {
        const Calibration& k = kCalibrations[channel - 1];
        sensor->SetSensorInfo(QStringLiteral("CTD"), QStringLiteral("Channel %1").arg(channel), QString(), QString(),
            FALSE);
        sensor->SetCalibration(k.a, k.b, k.c, k.d, QStringLiteral("u"), QStringLiteral("unit"),
            TimeTag::fromParts(2026, 4, 1));
        return;
    }
    ITLVSensor* input = nullptr;
    program.ActiveDocument()->m_pStation->GetSensor(1, &input);
    ChannelSensorMap inputs;
    inputs.setAt(1, input);
    sensor->SetSensorInfo(QStringLiteral("Virtual"), QStringLiteral("Doubled"), QString(), QString(), TRUE);
    sensor->SetFunction(&inputs, kFormula);
}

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

bool StoreIsDirty(CMarlogDoc* doc)
{
    BOOL dirty = FALSE;
    doc->m_pEngdata->IsDirty(&dirty);
    return dirty != FALSE;
}

} // namespace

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
        QVERIFY(SaveSurvey(program, path, kMeasurements + 1, TimeTag::fromParts(2026, 5, 1, 8, 0, 0), 4, &SavedWords,
            true, [&](ITLVSensor* sensor, int channel) { SetUpChannel(program, sensor, channel); }));
        QVERIFY(program.App().OpenDocumentFile(path));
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
};

QTEST_MAIN(EngineeringExportTest)
#include "engineeringexport_test.moc"
