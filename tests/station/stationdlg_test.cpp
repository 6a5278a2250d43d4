// The station configuration dialog with its sensor, virtual and general
// pages, on stations of the station component.
#include "station/sitemodel.h"
#include "station/stationclasses.h"
#include "station/stationmessageboxes.h"
#include "station/ui/animationlabel.h"
#include "station/ui/generalpages.h"
#include "station/ui/sensorpage.h"
#include "station/ui/stationconfigdialog.h"

#include "interfaces/ifunctioneditor.h"
#include "interfaces/itlvsensor.h"
#include "listkit/widgets/controlid.h"
#include "platform/comruntime.h"
#include "platform/ui/messagebox.h"
#include "platform/ui/pictures.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QToolTip>
#include <QLineEdit>
#include <QListWidget>
#include <QMenu>
#include <QTabWidget>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>

#include <algorithm>
#include <memory>

using namespace marlog::station;

namespace {

// Kind indexes the types table in Fixture. A TwentyBit channel gets the type "Counter" and the
// 20-bit flag.
enum Kind { Ref, Real, Empty, Virtual, TwentyBit };

struct Fixture {
    ComPtr<ISiteModel> station;
    SiteModel* model = nullptr;
    std::unique_ptr<CStationConfigDlg> dialog;
    marlog::ui::MessageBoxResponder responder;

    // Channels are numbered 1, 2 and so on in list order, one sensor per kind. Each sensor gets
    // calibration 5, 2, 0, 0 with units "u" and "unit" and the current date. Only Virtual ones are
    // marked virtual.
    explicit Fixture(std::initializer_list<Kind> kinds)
    {
        RegisterStationClasses();
        UseStationMessageBoxes();
        CreateComObject(QString::fromLatin1(SiteModelProgId), station);
        // The tests reach the model's info and channel map through this cast.
        model = static_cast<SiteModel*>(station.get());
        int ch = 0;
        for (Kind k : kinds) {
            ++ch;
            ITLVSensor* s = nullptr;
            station->AddSensor(ch, &s);
            const char* types[] = { "Reference", "PT100", "Empty", "Virtual", "Counter" };
            s->SetSensorInfo(QString::fromLatin1(types[k]), QStringLiteral("P%1").arg(ch), QStringLiteral("S%1").arg(ch),
                             QString(), k == Virtual ? TRUE : FALSE);
            s->SetCalibration(5.0, 2.0, 0.0, 0.0, QStringLiteral("u"), QStringLiteral("unit"), TimeTag::now());
            if (k == TwentyBit)
                s->Set20Bit(TRUE);
        }
    }
    // The dialog gets a copy path for the info, which comes back through stationInfo(), and a
    // pointer to the model's own channel map. Sensor edits and channel changes made in the dialog
    // therefore land on the station.
    void open()
    {
        dialog = std::make_unique<CStationConfigDlg>();
        dialog->setStationInfo(model->info());
        dialog->setChannelMap(&model->channels());
        dialog->show();
    }
    ITLVSensor* sensor(int ch)
    {
        ITLVSensor* s = nullptr;
        station->GetSensor(ch, &s);
        return s;
    }
    QString type(int ch)
    {
        QString t;
        sensor(ch)->GetSensorType(&t);
        return t;
    }
    // One tab image index per page, with General first.
    QList<int> images() const
    {
        QList<int> out;
        for (int i = 0; i < dialog->sheet()->count(); ++i)
            out << dialog->tabImage(i);
        return out;
    }
    // Selects the page before returning it, so a later tab change leaves it, which writes its
    // edits to the sensor. The cast gives null for a virtual page.
    CPPlSensorReal* sensorPage(int i)
    {
        dialog->sheet()->setCurrentIndex(i);
        return qobject_cast<CPPlSensorReal*>(dialog->page(i));
    }
    // Finds a child by its numeric control id.
    template <class W>
    W* control(QWidget* parent, int id)
    {
        return qobject_cast<W*>(FindControl(parent, id));
    }
};

// A formula editor that appends to the formula and records the channels
// it was offered.
class FakeEditor : public ComObject<IFunctionEditor> {
public:
    // Static, so the test can read what was offered after the editor object from the class factory
    // is gone.
    static inline QList<int> offered;
    // Appends " + 1", so a formula that came back through the editor can be told apart.
    HRESULT GetFunction(QString* f) override { *f = m_text + QStringLiteral(" + 1"); return S_OK; }
    HRESULT SetFunction(const QString& f) override { m_text = f; return S_OK; }
    HRESULT AddSupportedMathFunc(const QString&, std::int32_t, const QString&) override { return S_OK; }
    HRESULT AddSupportedOperator(const QString&, const QString&) override { return S_OK; }
    HRESULT SetFunctionDescription(const QString&) override { return S_OK; }
    HRESULT AddChannelDescription(std::int32_t channel, const QString&) override
    {
        offered << channel;
        return S_OK;
    }
    HRESULT RunEditor(std::int32_t) override { return S_OK; }

private:
    QString m_text;
};

// A station information file with these bytes in the folder.
QString WriteSti(const QTemporaryDir& dir, const QByteArray& bytes)
{
    // Returns an empty path when the file cannot be opened or fully written. The caller checks for
    // that.
    const QString path = dir.filePath("st.sti");
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate) || file.write(bytes) != bytes.size())
        return QString();
    return path;
}

// The enabled state of each action that is not a separator, in menu order.
QList<bool> MenuEnabled(QMenu* menu)
{
    QList<bool> out;
    for (QAction* a : menu->actions())
        if (!a->isSeparator())
            out << a->isEnabled();
    return out;
}

} // namespace

class StationDialogTest : public QObject {
    Q_OBJECT
private slots:
    void emptyStationGetsReferenceChannel()
    {
        Fixture f({});
        f.open();
        // Opening a station with no channel adds the reference channel 1. It is still there after
        // reject, so the dialog puts it on the station at once.
        QCOMPARE(f.images(), QList<int>({ 0, 1 }));
        QCOMPARE(f.dialog->sheet()->tabText(1), QStringLiteral("Ch. 1"));
        f.dialog->reject();
        std::int32_t n = 0;
        f.station->GetNumberOfChannels(&n);
        QCOMPARE(n, 1);
        QCOMPARE(f.type(1), QStringLiteral("Reference"));
    }

    void tabsShowTheChannelKinds()
    {
        Fixture f({ Ref, TwentyBit, Empty, Virtual });
        f.open();
        QCOMPARE(f.dialog->sheet()->tabText(0), QStringLiteral("General"));
        // Images by kind: 0 for General, 1 for the reference or a real channel, 3 for twenty-bit,
        // 4 for empty and 2 for virtual.
        QCOMPARE(f.images(), QList<int>({ 0, 1, 3, 4, 2 }));
        f.dialog->sheet()->setCurrentIndex(4);
        auto* page = qobject_cast<CPPVirtual*>(f.dialog->page(4));
        QVERIFY(page);
        // The virtual page on channel 4 lists the channels below it as "CHn - parameter", the
        // empty channel 3 included.
        QCOMPARE(page->basedOnLines(), QStringList({ "CH1 - P1", "CH2 - P2", "CH3 - P3" }));
    }

    void virtualPageFollowsRenamesAndAppliesIdentity()
    {
        Fixture f({ Ref, Real, Real, Real, Virtual, Real });
        // Channel 3's parameter is emptied, and the virtual page shows it as "(Parameter)".
        f.sensor(3)->SetSensorInfo("T", "", "", "", FALSE);
        f.open();
        f.dialog->sheet()->setCurrentIndex(5);
        auto* page = qobject_cast<CPPVirtual*>(f.dialog->page(5));
        QCOMPARE(page->basedOnLines(), QStringList({ "CH1 - P1", "CH2 - P2", "CH3 - (Parameter)", "CH4 - P4" }));
        // 1021 holds the formula and cannot be typed into.
        QVERIFY(f.control<QLineEdit>(page, 1021)->isReadOnly());

        // Leaving page 2 writes its parameter, so returning to the virtual page shows the new
        // name.
        f.sensorPage(2);
        f.control<QLineEdit>(f.dialog->page(2), 1009)->setText("Temperature");
        f.dialog->sheet()->setCurrentIndex(5);
        QCOMPARE(page->basedOnLines().at(1), QStringLiteral("CH2 - Temperature"));

        // 1017 is the virtual page's short unit. On accept the virtual sensor gets calibration 0,
        // 1 with that unit and the current date.
        f.control<QLineEdit>(page, 1017)->setText("psu");
        f.dialog->accept();
        QCOMPARE(f.dialog->result(), int(QDialog::Accepted));
        double a, b, c, d;
        QString ul, us;
        TimeTag date;
        f.sensor(5)->GetCalibration(&a, &b, &c, &d, &ul, &us, &date);
        QCOMPARE(a, 0.0);
        QCOMPARE(b, 1.0);
        QCOMPARE(us, QStringLiteral("psu"));
        QVERIFY(qAbs(date.date - TimeTag::now().date) < 1.0);
    }

    void editorWritesCandidatesAndShowsTheSensorsFormula()
    {
        // Registers FakeEditor under the function editor's ProgID, so OnEditor uses it. It is
        // unregistered at the end of the test.
        marlog::com::RegisterComClass({ QString::fromLatin1(FunctionEditorProgId), FunctionEditorClsid,
                                        &marlog::com::CreateInstanceOf<FakeEditor> });
        Fixture f({ Ref, Real, Virtual });
        f.sensor(3)->SetFunction(nullptr, QStringLiteral("y = 2"));
        f.open();
        f.dialog->sheet()->setCurrentIndex(3);
        auto* page = qobject_cast<CPPVirtual*>(f.dialog->page(3));
        QCOMPARE(f.control<QLineEdit>(page, 1021)->text(), QStringLiteral("y = 2"));
        FakeEditor::offered.clear();
        // The editor is offered only channels 1 and 2, those below the virtual channel 3. They are
        // sorted because the order is not checked. The returned formula goes to both the field and
        // the sensor.
        page->OnEditor();
        std::sort(FakeEditor::offered.begin(), FakeEditor::offered.end());
        QCOMPARE(FakeEditor::offered, QList<int>({ 1, 2 }));
        QCOMPARE(f.control<QLineEdit>(page, 1021)->text(), QStringLiteral("y = 2 + 1"));
        QString formula;
        f.sensor(3)->GetFunction(&formula);
        QCOMPARE(formula, QStringLiteral("y = 2 + 1"));
        marlog::com::UnregisterComClass(FunctionEditorClsid);
    }

    void withoutChannelMapNothingIsBuilt()
    {
        marlog::ui::MessageBoxResponder responder;
        // The dialog never gets a channel map, so showing it raises one box and builds no page.
        CStationConfigDlg dialog;
        dialog.show();
        QCOMPARE(responder.texts(), QStringList({ "No sensor list" }));
        QCOMPARE(dialog.sheet()->count(), 0);
        dialog.reject();
    }

    void escapeKeepsValuesButNotChannelEdits()
    {
        Fixture f({ Ref, Real, Real });
        f.model->info().instrumentType = "RCM9";
        f.open();
        // 1000 is the instrument type field.
        f.control<QLineEdit>(f.dialog.get(), 1000)->setText("Changed");
        f.sensorPage(2);
        f.control<QLineEdit>(f.dialog->page(2), 1013)->setText("0.5");
        // Moving to page 3 writes 0.5 to channel 2's sensor, so reject cannot undo that edit,
        // while the station info keeps "RCM9".
        f.dialog->sheet()->setCurrentIndex(3); // leaving the page writes it
        f.dialog->reject();
        QCOMPARE(f.dialog->stationInfo().instrumentType, QStringLiteral("RCM9"));
        double a, b, c, d;
        QString ul, us;
        TimeTag date;
        f.sensor(2)->GetCalibration(&a, &b, &c, &d, &ul, &us, &date);
        QCOMPARE(b, 0.5);
    }

    void invalidNumbersKeepTheDialogOpen()
    {
        Fixture f({ Ref, Real, Real });
        f.open();
        f.sensorPage(2);
        // A non-number in 1012 keeps the sheet on page 2 and shows a message.
        f.control<QLineEdit>(f.dialog->page(2), 1012)->setText("abc");
        f.dialog->sheet()->setCurrentIndex(3);
        QCOMPARE(f.dialog->sheet()->currentIndex(), 2);
        QCOMPARE(f.responder.texts().last(), QStringLiteral("Please enter a number."));
        f.control<QLineEdit>(f.dialog->page(2), 1012)->setText("1.5");
        f.control<QLineEdit>(f.dialog->page(2), 1009)->setText("Applied");
        // A non-integer reference reading in 1003 stops accept and keeps the dialog open. The
        // sensor page is still written, as the parameter check shows.
        f.control<QLineEdit>(f.dialog.get(), 1003)->setText("12x");
        f.dialog->accept();
        QVERIFY(f.dialog->isVisible());
        QCOMPARE(f.responder.texts().last(), QStringLiteral("Please enter an integer."));
        QString p;
        f.sensor(2)->GetParameter(&p);
        QCOMPARE(p, QStringLiteral("Applied"));
        f.control<QLineEdit>(f.dialog.get(), 1003)->setText("-42");
        f.control<QLineEdit>(f.dialog.get(), 1004)->setText("Owner");
        f.dialog->accept();
        // A negative reference reading is accepted.
        QCOMPARE(f.dialog->stationInfo().referenceReading, -42);
        QCOMPARE(f.dialog->stationInfo().owner, QStringLiteral("Owner"));
    }

    void sensorMenuFollowsTheChannelKind()
    {
        Fixture f({ Ref, Real, Empty, TwentyBit, Real });
        f.open();
        struct Row {
            int page;
            QList<bool> enabled;
        };
        // Enabled items per page: none for the reference channel, the first three for a real
        // channel, only the fourth (making the channel non-empty) for an empty one, and the first
        // two for a twenty-bit one.
        const Row rows[] = {
            { 1, { false, false, false, false } },
            { 2, { true, true, true, false } },
            { 3, { false, false, false, true } },
            { 4, { true, true, false, false } },
        };
        for (const Row& r : rows) {
            std::unique_ptr<QMenu> menu(f.sensorPage(r.page)->createSensorMenu());
            QCOMPARE(MenuEnabled(menu.get()), r.enabled);
        }
        // The reference page's controls are disabled, a real one's enabled.
        QVERIFY(!f.control<QLineEdit>(f.dialog->page(1), 1012)->isEnabled());
        QVERIFY(f.control<QLineEdit>(f.dialog->page(2), 1012)->isEnabled());

        // Making the empty channel 3 non-empty gives it a new sensor with parameter "Not defined",
        // enabled controls and the real image 1.
        f.sensorPage(3)->OnCommand(kCmdMakeChannelNonEmpty);
        QCOMPARE(f.type(3), QStringLiteral("New Sesnor"));
        QCOMPARE(f.control<QLineEdit>(f.dialog->page(3), 1009)->text(), QStringLiteral("Not defined"));
        QVERIFY(f.control<QLineEdit>(f.dialog->page(3), 1012)->isEnabled());
        QCOMPARE(f.dialog->tabImage(3), 1);
    }

    void twentyBitsClaimsTheFollowingChannel()
    {
        Fixture f({ Ref, Real, Real, Real, Virtual });
        f.open();
        CPPlSensorReal* page = f.sensorPage(3);
        // Checking 20 bit on channel 3 turns channel 4 into an empty channel with serial "0" and
        // raises no box. The images then read 3 for channel 3 and 4 for channel 4.
        f.control<QCheckBox>(page, 1029)->click();
        QCOMPARE(f.type(4), QStringLiteral("Empty"));
        QString t, p, s, d;
        BOOL v;
        f.sensor(4)->GetSensorInfo(&t, &p, &s, &d, &v);
        QCOMPARE(s, QStringLiteral("0"));
        QCOMPARE(f.images(), QList<int>({ 0, 1, 1, 3, 4, 2 }));
        QVERIFY(f.responder.boxes().isEmpty());

        // Channel 4 is followed by the virtual channel 5.
        page = f.sensorPage(4);
        // Channel 4 is made non-empty, but 20 bit is refused because the virtual channel 5 follows
        // it: a box is shown, the flag stays FALSE and the box is unchecked.
        page->OnCommand(kCmdMakeChannelNonEmpty);
        f.control<QCheckBox>(page, 1029)->click();
        QCOMPARE(f.responder.texts(), QStringList({ "Cannot make this channel 20 bit type" }));
        BOOL is20 = TRUE;
        f.sensor(4)->Is20Bit(&is20);
        QCOMPARE(is20, FALSE);
        QVERIFY(!f.control<QCheckBox>(page, 1029)->isChecked());
    }

    void twentyBitsOnTheLastChannelAppendsAnEmptyChannel()
    {
        Fixture f({ Ref, Real });
        f.open();
        // Channel 2 is the last one, so 20 bit appends an empty channel 3 and the sheet stays on
        // channel 2's page.
        f.control<QCheckBox>(f.sensorPage(2), 1029)->click();
        std::int32_t n = 0;
        f.station->GetNumberOfChannels(&n);
        QCOMPARE(n, 3);
        QCOMPARE(f.images(), QList<int>({ 0, 1, 3, 4 }));
        QCOMPARE(f.dialog->sheet()->currentIndex(), 2);
    }

    void addingARangeKeepsTheShownValues()
    {
        Fixture f({ Ref, Real });
        std::int32_t index = 0;
        // With the initial range and two added ones, channel 2 has three, and range 1 is made
        // active.
        f.sensor(2)->AddRange(&index);
        f.sensor(2)->AddRange(&index);
        f.sensor(2)->SelectRange(1);
        f.open();
        CPPlSensorReal* page = f.sensorPage(2);
        QCOMPARE(page->activeRangeIndex(), 1);
        f.control<QLineEdit>(page, 1012)->setText("7.25");
        // Adding a range first writes the shown 7.25 to range 1, then makes the new range 3, named
        // "Range", active with its fields at 0.
        page->OnCommand(kCmdAddRange);
        QString name;
        f.sensor(2)->GetActiveRange(&index, &name);
        QCOMPARE(index, 3);
        QCOMPARE(name, QStringLiteral("Range"));
        auto* box = f.control<QComboBox>(page, 1025);
        QCOMPARE(box->count(), 4);
        QCOMPARE(box->currentIndex(), 3);
        QCOMPARE(f.control<QLineEdit>(page, 1012)->text(), QStringLiteral("0"));
        f.sensor(2)->SelectRange(1);
        double a, b, c, d;
        QString ul, us;
        TimeTag date;
        f.sensor(2)->GetCalibration(&a, &b, &c, &d, &ul, &us, &date);
        QCOMPARE(a, 7.25);

        // Typing renames the active range letter by letter.
        f.sensor(2)->SelectRange(3);
        QTest::keyClicks(box->lineEdit(), "ab");
        f.sensor(2)->GetActiveRange(&index, &name);
        QCOMPARE(name, QStringLiteral("Rangeab"));
    }

    void popupCommandsChangeTheStationAtOnce()
    {
        Fixture f({ Ref, Real, Real, Real, Real });
        f.open();
        f.sensorPage(2);
        f.control<QLineEdit>(f.dialog->page(2), 1009)->setText("Not yet applied");
        // Duplicating first writes page 2's pending parameter, then puts the copy on a new channel
        // 6. That channel's page becomes current, giving seven tabs.
        f.dialog->OnCommand(kCmdDuplicateSensor);
        QCOMPARE(f.dialog->sheet()->count(), 7);
        QCOMPARE(f.dialog->sheet()->currentIndex(), 6);
        QString p;
        f.sensor(6)->GetParameter(&p);
        QCOMPARE(p, QStringLiteral("Not yet applied"));

        f.dialog->sheet()->setCurrentIndex(1);
        // Removing channel 1's sensor leaves it Empty with image 4.
        f.dialog->OnCommand(kCmdRemoveActiveSensor);
        QCOMPARE(f.type(1), QStringLiteral("Empty"));
        QCOMPARE(f.dialog->tabImage(1), 4);

        // Answers yes to the confirmation, so removing all sensors leaves only General. Adding a
        // real sensor is then refused until the reference channel is added.
        f.responder.answer(IDYES);
        f.dialog->OnCommand(kCmdRemoveAllSensors);
        QCOMPARE(f.dialog->sheet()->count(), 1);
        f.dialog->OnCommand(kCmdAddRealSensor);
        QCOMPARE(f.responder.texts().last(), QStringLiteral("Please insert the reference channel (1) first"));
        f.dialog->OnCommand(kCmdAddReferenceChannel);
        QCOMPARE(f.type(1), QStringLiteral("Reference"));
        QCOMPARE(f.images(), QList<int>({ 0, 1 }));
    }

    void emptyingAVirtualChannelGivesItASensorPage()
    {
        Fixture f({ Ref, Real, Virtual, Real });
        f.open();
        f.dialog->sheet()->setCurrentIndex(3);
        // Once emptied, the virtual channel's page becomes a sensor page with the empty image.
        // After accept its sensor is Empty and not virtual.
        f.dialog->OnCommand(kCmdRemoveActiveSensor);
        QVERIFY(qobject_cast<CPPlSensorReal*>(f.dialog->page(3)));
        QCOMPARE(f.dialog->tabImage(3), 4);
        f.dialog->accept();
        QCOMPARE(f.type(3), QStringLiteral("Empty"));
        BOOL v = TRUE;
        f.sensor(3)->IsVirtual(&v);
        QCOMPARE(v, FALSE);
    }

    void gapsAreFilledWithEmptyChannels()
    {
        Fixture f({ Ref, Real });
        ITLVSensor* s = nullptr;
        // A sensor on channel 5 leaves channels 3 and 4 missing. Opening fills them with Empty
        // channels, giving six tabs with General.
        f.station->AddSensor(5, &s);
        f.open();
        QCOMPARE(f.dialog->sheet()->count(), 6);
        QCOMPARE(f.type(3), QStringLiteral("Empty"));
        QCOMPARE(f.dialog->sheet()->tabText(5), QStringLiteral("Ch. 5"));
    }

    void importReplacesValuesAndChannels()
    {
        Fixture f({ Ref, Real, Real, Virtual, Real });
        f.model->info().owner = "Old owner";
        f.model->info().referenceReading = 9;
        f.model->info().generalInfo = "Old text";
        f.open();
        QTemporaryDir dir;
        const QString path = dir.filePath("st.sti");
        QFile file(path);
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.write("[STATION]\r\nstation = Main\r\ntype = RCM7\r\nserial_no = 99\r\ninterval = 5\r\nnoofch = 2\r\n\r\n"
                   "[CHANNAL 1]\r\nch_nb = 1\r\nname = Reference\r\ntype = Reference\r\nserial_no = xxxx\r\n"
                   "remark = \r\nA = 0\r\nB = 1\r\nC = 0\r\nD = 0\r\nunit = \r\nformat = 2\r\n\r\n"
                   "[CHANNAL 2]\r\nch_nb = 2\r\nname = Temp\r\ntype = PT100\r\nserial_no = 8\r\n"
                   "remark = \r\nA = 2.500000e-001\r\nB = 1\r\nC = 0\r\nD = 0\r\nunit = C\r\nformat = 2\r\n\r\n");
        file.close();
        // The file's two channels replace the station's five. The [STATION] values replace the
        // info, while owner, reference reading and general text are cleared.
        f.dialog->importStiFile(path);
        QCOMPARE(f.images(), QList<int>({ 0, 1, 1 }));
        QCOMPARE(f.control<QLineEdit>(f.dialog.get(), 1000)->text(), QStringLiteral("RCM7"));
        // The General page shows what it showed before the import.
        QCOMPARE(f.dialog->generalPage()->text(), QStringLiteral("Old text"));
        f.dialog->reject();
        const StationInfo& info = f.dialog->stationInfo();
        QCOMPARE(info.mainFunction, QStringLiteral("Main"));
        QCOMPARE(info.serialNumber, QStringLiteral("99"));
        QCOMPARE(info.referenceReading, 0);
        QVERIFY(info.owner.isEmpty());
        QVERIFY(info.generalInfo.isEmpty());
        std::int32_t n = 0;
        f.station->GetNumberOfChannels(&n);
        QCOMPARE(n, 2);
        QCOMPARE(f.type(2), QStringLiteral("PT100"));

        // A file that announces more channels than it holds changes nothing.
        QVERIFY(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
        file.write("station = A\r\ntype = B\r\nserial_no = C\r\ninterval = 1\r\nnoofch = 3\r\n");
        file.close();
        f.dialog->importStiFile(path);
        QCOMPARE(f.responder.texts().size(), 1);
        f.station->GetNumberOfChannels(&n);
        QCOMPARE(n, 2);
    }

    void importThenCloseKeepsTheGeneralText()
    {
        Fixture f({ Ref, Real });
        f.model->info().generalInfo = "Kept text";
        f.open();
        QTemporaryDir dir;
        const QString path = WriteSti(dir, "station = M\r\ntype = T\r\nserial_no = 1\r\ninterval = 5\r\nnoofch = 0\r\n");
        QVERIFY(!path.isEmpty());
        f.dialog->importStiFile(path);
        QCOMPARE(f.dialog->generalPage()->text(), QStringLiteral("Kept text"));
        // The text the General page shows is what accept stores, while mainFunction comes from the
        // file.
        f.dialog->accept();
        QCOMPARE(f.dialog->stationInfo().generalInfo, QStringLiteral("Kept text"));
        QCOMPARE(f.dialog->stationInfo().mainFunction, QStringLiteral("M"));
    }

    void surfaceTipAnimationAndGroupIcon()
    {
        Fixture f({ Ref, Real });
        f.open();
        QVERIFY(QTest::qWaitForWindowExposed(f.dialog.get()));
        // The animation plays, drawn frames, endlessly.
        CAnimationLabel* animation = f.dialog->Animation();
        // Control id 217 is the animation label.
        QCOMPARE(FindControl(f.dialog.get(), 217), animation);
        QVERIFY(animation->FrameCount() > 1);
        QVERIFY(animation->IsPlaying());
        const int first = animation->CurrentFrame();
        // Waits until a later frame is drawn, which shows that the animation advances.
        QTRY_VERIFY(animation->CurrentFrame() != first);
        QVERIFY(marlog::ui::IsTablePicture(animation->pixmap().toImage()));
        auto* groupIcon = f.dialog->findChild<QLabel*>("groupIcon");
        QVERIFY(groupIcon);
        QVERIFY(marlog::ui::IsTablePicture(groupIcon->pixmap().toImage()));

        // No tip over edits and pages; the dialog's own surface gets it after
        // two seconds.
        QVERIFY(f.dialog->toolTip().isEmpty());
        QTimer* tip = f.dialog->SurfaceTipTimer();
        QCOMPARE(tip->interval(), 2000);
        QLineEdit* edit = f.control<QLineEdit>(f.dialog.get(), 1000);
        QVERIFY(edit->toolTip().isEmpty());
        QTest::mouseMove(edit, edit->rect().center());
        QVERIFY(!tip->isActive());
        QWidget* sheet = f.dialog->sheet();
        QTest::mouseMove(sheet, sheet->rect().center());
        QVERIFY(!tip->isActive());
        // A point near the bottom-left corner with no child widget under it.
        const QPoint bare = QPoint(2, f.dialog->height() - 2);
        QVERIFY(!f.dialog->childAt(bare));
        QTest::mouseMove(f.dialog.get(), bare);
        QVERIFY(tip->isActive());
        // Waits up to 4000 ms for the two-second timer to fire and the tip to appear.
        QTRY_COMPARE_WITH_TIMEOUT(QToolTip::text(), CStationConfigDlg::kSurfaceTip, 4000);
        // Moving onto an edit takes it away.
        QTest::mouseMove(edit, edit->rect().center());
        QVERIFY(!tip->isActive());
        QTRY_VERIFY(!QToolTip::isVisible());
    }

    void rangePopupOpensAtTheCursor()
    {
        Fixture f({ Ref, Real });
        f.open();
        QVERIFY(QTest::qWaitForWindowExposed(f.dialog.get()));
        CPPlSensorReal* page = f.sensorPage(2);
        QVERIFY(page);
        auto* button = f.control<QAbstractButton>(page, 1033);
        QVERIFY(button);
        // The cursor is set 3 and 2 pixels off the button's centre, so a popup placed at the
        // centre or the corner would fail the checks.
        const QPoint cursor = button->mapToGlobal(QPoint(button->width() / 2 + 3, button->height() / 2 + 2));
        QCursor::setPos(cursor);
        QPoint shownAt;
        // The popup's event loop blocks click(), so its position is read and the popup closed from
        // a queued timer.
        QTimer::singleShot(0, [&] {
            if (QWidget* popup = QApplication::activePopupWidget()) {
                shownAt = popup->pos();
                popup->close();
            }
        });
        button->click();
        QCOMPARE(shownAt, cursor);
        QVERIFY(shownAt != button->mapToGlobal(QPoint(0, 0)));
    }

    void showConfigurationDialogThroughTheStation()
    {
        Fixture f({ Ref, Real });
        // Installs the dialog as the station's configuration runner. It is process-wide, so it is
        // cleared at the end.
        InstallStationConfigurationDialog();
        f.model->info().instrumentType = "Before";
        QTimer::singleShot(0, [] {
            auto* dlg = qobject_cast<CStationConfigDlg*>(QApplication::activeModalWidget());
            QVERIFY(dlg);
            // 1000 is the instrument type, which GetInstrumentType reads back after accept.
            qobject_cast<QLineEdit*>(FindControl(dlg, 1000))->setText("After");
            dlg->accept();
        });
        BOOL ok = FALSE;
        QCOMPARE(f.station->ShowConfigurationDialog(&ok), S_OK);
        QCOMPARE(ok, TRUE);
        QString type;
        f.station->GetInstrumentType(&type);
        QCOMPARE(type, QStringLiteral("After"));
        SiteModel::SetConfigurationDialogRunner({});
    }
};

QTEST_MAIN(StationDialogTest)
#include "stationdlg_test.moc"
