// The current tools' setup dialogs: averaging choices, meter presets, the
// speed-pair dialog, the frames and the window pickers.
#include "tools/currentcommon/ui/currentids.h"
#include "tools/currentcommon/ui/currentsetupdialog.h"
#include "tools/currentcommon/ui/speedpairdialog.h"

#include "current_fakes.h"

#include "listkit/widgets/styledstatic.h"
#include "platform/ui/messagebox.h"
#include "tools/common/ui/toolruntime.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDateEdit>
#include <QLabel>
#include <QLineEdit>
#include <QRadioButton>
#include <QTest>
#include <QTimeEdit>

using namespace fakes;
using namespace current;
using marlog::ui::MessageBoxResponder;

namespace {

// Collects the text of every item in the box in order, so a whole list can be compared in one
// QCOMPARE; an empty box gives an empty list.
QStringList Items(const QComboBox* box)
{
    QStringList items;
    for (int i = 0; i < box->count(); ++i)
        items << box->itemText(i);
    return items;
}

} // namespace

// Qt Test runs each private slot as a test case, and calls cleanup after each one.
class CurrentDialogsTest : public QObject {
    Q_OBJECT

private slots:
    // Clears the dialog runner after every test, so a runner installed by one test cannot answer a
    // dialog opened in a later one.
    void cleanup() { SetToolDialogRunner({}); }

    // Each case gives the number of records in the store, the averaging held in the settings, the
    // number of choices expected in the box and the text expected to be selected. A stored
    // averaging that is not among the offered choices falls back to "1"; with 20 records only
    // three choices are offered, so 9 is not kept.
    void averagingChoicesAndSelection()
    {
        const struct {
            int records;
            int averaging;
            int count;
            QString selected;
        } cases[] = {
            { 10, 1, 1, QStringLiteral("1") },
            { 400, 1, 50, QStringLiteral("1") },
            { 400, 7, 50, QStringLiteral("7") },
            { 20, 9, 3, QStringLiteral("1") }, // 9 is not offered
            { -1, 5, 1, QStringLiteral("1") },  // no store
        };
        for (const auto& c : cases) {
            CurrentDocument doc;
            // Clamps the -1 case to zero records, since a negative int cast to size_t would ask
            // for a huge vector.
            doc.eng->records.resize(size_t(std::max(c.records, 0)));
            CCurrentSetupDialog dialog(ToolKind::Stick);
            // A negative record count stands for "no store": engdata stays null, and the box then
            // holds only the single choice "1", whatever averaging was stored.
            dialog.engdata = c.records < 0 ? nullptr : doc.eng.get();
            dialog.settings.series.averaging = c.averaging;
            dialog.InitDialog();
            QCOMPARE(dialog.AveragingBox()->count(), c.count);
            QCOMPARE(dialog.AveragingBox()->currentText(), c.selected);
            // Only the 400-record cases expect 50 choices, and the last is 99, so the list stops
            // at 99 even though more records are present.
            if (c.count == 50)
                QCOMPARE(Items(dialog.AveragingBox()).last(), QStringLiteral("99"));
        }
    }

    // For each tool kind, the expected heading, averaging label and option check text. Scatter has
    // no option check, so its expected text is an empty QString, and the comparison below maps a
    // missing check to an empty string too.
    void formsOfTheThreeTools()
    {
        const struct {
            ToolKind kind;
            QString heading, averaging, option;
        } cases[] = {
            { ToolKind::Stick, QStringLiteral("Stick Diagram"), QStringLiteral("Average number:"),
                QStringLiteral("Decimate avg.") },
            { ToolKind::Scatter, QStringLiteral("Current Scatter Diagram"), QStringLiteral("Moving Average:"), QString() },
            { ToolKind::Progressive, QStringLiteral("Progressive Vector Diagram"), QStringLiteral("Moving Average:"),
                QStringLiteral("km") },
        };
        for (const auto& c : cases) {
            CCurrentSetupDialog dialog(c.kind);
            dialog.InitDialog();
            QCOMPARE(dialog.windowTitle(), QStringLiteral("Graph Setup"));
            QCOMPARE(dialog.Heading()->text(), c.heading);
            // The heading is drawn in dark red, 128/0/0.
            QCOMPARE(dialog.Heading()->TextColor(), QColor(128, 0, 0));
            // The title edit starts out holding the heading text.
            QCOMPARE(dialog.TitleEdit()->text(), c.heading);
            QCOMPARE(dialog.AveragingLabel()->text(), c.averaging);
            QCOMPARE(dialog.OptionCheck() ? dialog.OptionCheck()->text() : QString(), c.option);
            // Scatter is the one kind without a line-width box and the only one with a
            // manual-scale check.
            QCOMPARE(dialog.LineWidthBox() != nullptr, c.kind != ToolKind::Scatter);
            QCOMPARE(dialog.ManualScaleCheck() != nullptr, c.kind == ToolKind::Scatter);
        }
    }

    // Channel labels follow the preset buttons, and the Custom button opens the speed-pair dialog
    // through the tool dialog runner.
    void presetsAndChannelLabels()
    {
        CurrentDocument doc;
        CCurrentSetupDialog dialog(ToolKind::Stick);
        dialog.engdata = doc.eng.get();
        dialog.settings.series.speedChannel = 6;
        dialog.settings.series.directionChannel = 5;
        dialog.InitDialog();
        // Speed 6 with direction 5 is the Vkm7 pair, so that button opens checked.
        QVERIFY(dialog.PresetButton(MeterPreset::Vkm7)->isChecked());

        dialog.PresetButton(MeterPreset::Vkm9)->click();
        // The labels show the channel number with two digits: channel 2 reads "Ch.02".
        QCOMPARE(dialog.SpeedLabel()->text(), QStringLiteral("Speed based on - Ch.02"));
        QCOMPARE(dialog.DirectionLabel()->text(), QStringLiteral("Direction based on - Ch.03"));
        dialog.PresetButton(MeterPreset::Vkm7)->click();
        QCOMPARE(dialog.SpeedLabel()->text(), QStringLiteral("Speed based on - Ch.06"));
        QCOMPARE(dialog.DirectionLabel()->text(), QStringLiteral("Direction based on - Ch.05"));
        // The channel labels are drawn in navy, 0/0/128.
        QCOMPARE(dialog.SpeedLabel()->TextColor(), QColor(0, 0, 128));

        // a cancelled speed-pair dialog keeps the pair
        SetToolDialogRunner([](QDialog&) { return int(QDialog::Rejected); });
        // Custom runs the speed-pair dialog through the runner set just above; its rejection
        // leaves speed channel 6 and the label unchanged.
        dialog.PresetButton(MeterPreset::Custom)->click();
        QCOMPARE(dialog.settings.series.speedChannel, 6);
        QCOMPARE(dialog.SpeedLabel()->text(), QStringLiteral("Speed based on - Ch.06"));

        // a confirmed one takes its pair
        SetToolDialogRunner([](QDialog& d) {
            // The runner gets the dialog as a plain QDialog; the cast works because the speed-pair
            // dialog is the only one opened here. Index 0 is channel 1 and index 2 is channel 3,
            // since the lists start at Ch.01.
            auto* pair = qobject_cast<CSpeedPairDialog*>(&d);
            pair->SpeedBox()->setCurrentIndex(0);
            pair->DirectionBox()->setCurrentIndex(2);
            pair->accept();
            // Returning the result that accept set makes the setup dialog see Accepted and take
            // the new pair.
            return pair->result();
        });
        dialog.PresetButton(MeterPreset::Custom)->click();
        // Box indices 0 and 2 come back as channels 1 and 3: one more than the index.
        QCOMPARE(dialog.settings.series.speedChannel, 1);
        QCOMPARE(dialog.settings.series.directionChannel, 3);
        QCOMPARE(dialog.SpeedLabel()->text(), QStringLiteral("Speed based on - Ch.01"));

        // a pair other than the presets opens as the custom selection
        CCurrentSetupDialog again(ToolKind::Scatter);
        // Speed channel 1 is in neither preset pair, so the dialog opens with Custom checked.
        again.settings.series.speedChannel = 1;
        again.InitDialog();
        QVERIFY(again.PresetButton(MeterPreset::Custom)->isChecked());
    }

    // The speed-pair lists are built from the station's sensors as "Ch.NN - parameter", and the
    // current selections come from the channel numbers.
    void speedPairListsTheStationsChannels()
    {
        CurrentDocument doc;
        CSpeedPairDialog dialog;
        dialog.engdata = doc.eng.get();
        // Channels 3 and 2 select indices 2 and 1, one less than the channel.
        dialog.speedChannel = 3;
        dialog.directionChannel = 2;
        QVERIFY(dialog.InitDialog());
        QCOMPARE(Items(dialog.SpeedBox()), (QStringList { QStringLiteral("Ch.01 - Temperature"),
                                                QStringLiteral("Ch.02 - Speed"), QStringLiteral("Ch.03 - Direction") }));
        // The direction box offers the same channels as the speed box.
        QCOMPARE(Items(dialog.DirectionBox()), Items(dialog.SpeedBox()));
        QCOMPARE(dialog.SpeedBox()->currentIndex(), 2);
        QCOMPARE(dialog.DirectionBox()->currentIndex(), 1);
        QCOMPARE(dialog.Heading()->text(), QStringLiteral("Select Current Speed Pair"));

        // a channel beyond the station selects nothing; OK keeps it
        CSpeedPairDialog beyond;
        beyond.engdata = doc.eng.get();
        // Channel 6 lies beyond the three sensors of the fake station, so nothing is selected, and
        // accepting keeps 6 rather than reading the empty selection. The direction, not set here,
        // ends up as 3.
        beyond.speedChannel = 6;
        QVERIFY(beyond.InitDialog());
        QCOMPARE(beyond.SpeedBox()->currentIndex(), -1);
        beyond.accept();
        QCOMPARE(beyond.speedChannel, 6);
        QCOMPARE(beyond.directionChannel, 3);
    }

    // MessageBoxResponder collects the message boxes shown while it lives. Both dialogs return
    // Rejected from Run: the first has no engineering values and the second has no station, and
    // each reports this in its own warning.
    void speedPairWithoutValuesOrStation()
    {
        MessageBoxResponder boxes;
        CSpeedPairDialog none;
        QCOMPARE(none.Run(), int(QDialog::Rejected));
        CurrentDocument doc;
        doc.eng->station = nullptr;
        CSpeedPairDialog noStation;
        noStation.engdata = doc.eng.get();
        QCOMPARE(noStation.Run(), int(QDialog::Rejected));
        QCOMPARE(boxes.texts(), (QStringList { QStringLiteral("No engineering values present!"),
                                    QStringLiteral("No station data present!") }));
        // Masking the style with MB_ICONMASK isolates the icon bits, which must name the warning
        // icon.
        QCOMPARE(boxes.boxes().first().style & MB_ICONMASK, MB_ICONWARNING);
    }

    // Each check enables or disables the pickers it controls, both when clicked on and when
    // clicked off.
    void framesFollowTheirChecks()
    {
        CCurrentSetupDialog dialog(ToolKind::Progressive);
        dialog.InitDialog();
        // Before any check is clicked, the title edit and the date pickers start out disabled.
        QVERIFY(!dialog.TitleEdit()->isEnabled());
        QVERIFY(!dialog.StartDate()->isEnabled());
        dialog.ShowTitleCheck()->click();
        QVERIFY(dialog.TitleEdit()->isEnabled());
        // One click on the fixed-time check enables all four date and time pickers; the second
        // click below turns it off and disables them again.
        dialog.FixedTimeCheck()->click();
        for (QWidget* w : std::initializer_list<QWidget*> { dialog.StartDate(), dialog.StartTime(), dialog.EndDate(),
                 dialog.EndTime() })
            QVERIFY(w->isEnabled());
        dialog.FixedTimeCheck()->click();
        QVERIFY(!dialog.EndTime()->isEnabled());
    }

    void windowFromDateAndTimePickers()
    {
        CCurrentSetupDialog dialog(ToolKind::Stick);
        // The date and time fields get the same TimeTag; the date picker shows only its date part
        // and the time picker only its time of day.
        dialog.startDate = dialog.startTime = TimeTag::fromParts(2024, 1, 1, 1, 1, 1);
        dialog.endDate = dialog.endTime = TimeTag::fromParts(2024, 1, 2, 2, 2, 2);
        dialog.InitDialog();
        QCOMPARE(dialog.StartDate()->date(), QDate(2024, 1, 1));
        QCOMPARE(dialog.EndTime()->time(), QTime(2, 2, 2));
        dialog.StartDate()->setDate(QDate(2024, 5, 3));
        dialog.StartTime()->setTime(QTime(14, 30, 0));
        // Line-width index 2 is stored as width 3, one more than the index.
        dialog.LineWidthBox()->setCurrentIndex(2);
        // Accepting writes the pickers back. The window start joins the new picked date with the
        // new picked time, and the untouched end keeps its original value.
        dialog.accept();
        QCOMPARE(dialog.result(), int(QDialog::Accepted));
        QCOMPARE(dialog.WindowStart(), TimeTag::fromParts(2024, 5, 3, 14, 30, 0));
        QCOMPARE(dialog.WindowEnd(), TimeTag::fromParts(2024, 1, 2, 2, 2, 2));
        QCOMPARE(dialog.settings.lineWidth, 3);
    }
};

// Generates main, which creates the Qt application and runs every slot of CurrentDialogsTest.
QTEST_MAIN(CurrentDialogsTest)
#include "current_dialogs_test.moc"
