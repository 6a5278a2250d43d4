// The engineering-values graph of a document downloaded from the emulated
// KVB reader into the real record stores; its picture is kept as a test
// artifact.
#include "tools/unitsplot/ui/enggraphview.h"
#include "tools/unitsplot/ui/unitsplotctrl.h"
#include "tools/unitsplot/ui/unitsplotids.h"

#include "emulatordownload.h"
#include "fakestores.h"

#include "components/registerdatacomponents.h"
#include "interfaces/itlvworksession.h"
#include "platform/commodule.h"
#include "platform/comruntime.h"
#include "platform/registry.h"
#include "platform/ui/document.h"
#include "platform/ui/messagebox.h"
#include "serial/serialbridgectrl.h"
#include "tests/support/kvbreaderemulator.h"
#include "tests/support/pseudoterminal.h"

#include <QDir>
#include <QImageReader>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>
#include <QToolBar>

#include <cmath>

using Emu = KvbReaderEmulator;

namespace {

// Builds an emulator time-stamp record: the marker first, then the year as an offset from 2000,
// then month, day, hour and minute; e.g. Stamp(2024, 5, 1, 9, 0) gives { TimeStampMarker, 24, 5,
// 1, 9, 0 }.
Emu::Record Stamp(int y, int mo, int d, int h, int mi) { return { TimeStampMarker, y - 2000, mo, d, h, mi }; }

} // namespace

// Qt runs private slots in declaration order, so the registration check sees only what the
// module's own registration sets up, before the second test registers the classes directly.
class UnitsPlotDownloadTest : public QObject {
    Q_OBJECT
private slots:
    // Runs before the tool's classes are linked in, so that the module
    // itself answers.
    void moduleRegistersInTheToolsList()
    {
        QString error;
        // Registers the plug-in library by its file name; on failure the returned error text
        // becomes the failure message.
        QVERIFY2(marlog::com::RegisterModule(QStringLiteral("libUnitsPlot.so"), &error), qPrintable(error));
        RegistryKey tools;
        // Registration must leave the tool's prog id among the value names of the per-user Tools
        // key, read here under the default user.
        QVERIFY(tools.open(Hive::Users, QStringLiteral(".DEFAULT\\Software\\Tolvane Instruments\\KVB Reader 7413\\Tools")));
        QVERIFY(tools.valueNames().contains(QString::fromLatin1(UnitsPlotProgId)));
        ComPtr<IToolPlugin> plugin;
        QVERIFY(CreateComObject(QString::fromLatin1(UnitsPlotProgId), plugin));
        QString label;
        // GetInfo takes null for the outputs not wanted; only the label is asked for.
        QCOMPARE(plugin->GetInfo(nullptr, nullptr, &label, nullptr), S_OK);
        QCOMPARE(label, QStringLiteral("Engineering Graphs"));
        // The same object must also answer for the data-link interface, which the host later uses
        // to hand over the data server.
        QVERIFY(plugin.as<IToolDataLink>());
    }

    void graphOfADownloadedDocument()
    {
        RegisterDataComponentClasses();
        RegisterUnitsPlotClasses();

        // Two days at a 10-minute interval: a time stamp each day.
        std::vector<Emu::Record> records;
        // Each day adds one stamp and 144 records, 290 records in all; n counts on across both
        // days (0 to 287), so the curves run on without a break at the day boundary.
        for (int day = 0; day < 2; ++day) {
            records.push_back(Stamp(2024, 5, 1 + day, 9, 0));
            for (int i = 0; i < 144; ++i) {
                const int n = day * 144 + i;
                const int temperature = int(1200 + 300 * std::sin(n / 23.0));
                const int pressure = int(4000 + 800 * std::cos(n / 41.0));
                // The fourth value is missing wherever n % 97 == 50 (n = 50, 147, 244); otherwise
                // it falls by one every ten records, e.g. n = 287 gives 1240 - 28 = 1212.
                records.push_back({ 4490, temperature, pressure, n % 97 == 50 ? Emu::kMissing : 1240 - n / 10 });
            }
        }
        fakes::DownloadedStores stores;
        stores.download(records);
        // download reports through the QTest check macros, which only leave the helper; this stops
        // the test once that helper has failed.
        if (QTest::currentTestFailed())
            return;
        // The stores derive the interval from the stamped records; 600 s matches 144 records per
        // day.
        QCOMPARE(std::lround(stores.interval.totalSeconds()), 600L);
        IKVBRawdata* raw = stores.raw.get();
        ITLVEngdata* eng = stores.eng.get();
        IKVBDataInterface* registry = stores.registry.get();

        ComPtr<fakes::FakeStation> station(new fakes::FakeStation);
        station->names = { { 1, "Reference" }, { 2, "Temperature" }, { 3, "Pressure" }, { 4, "Battery" } };
        station->units = { { 2, "degC" }, { 3, "dbar" }, { 4, "V" } };
        station->coefficients = { { 2, { -2.0, 0.01 } }, { 3, { 0.0, 0.01 } }, { 4, { 0.0, 0.01 } } };
        eng->SetRawdata(raw);
        eng->SetStation(station.get());
        // Recalculate runs after both rawdata and station are set, so the engineering store holds
        // converted values before the tool reads them.
        eng->Recalculate();

        CDocument document;
        document.SetTitle(QStringLiteral("Mooring 4490.kvb"));
        // Registering the document in the stores' registry lets the tool find it through the data
        // server handed over below.
        registry->RegisterDocument(raw, eng, &document);

        // The host's attach sequence.
        marlog::ui::MessageBoxResponder responder;
        QWidget tab;
        tab.resize(900, 560);
        ComPtr<IToolPlugin> plugin;
        QVERIFY(CreateComObject(QString::fromLatin1(UnitsPlotProgId), plugin));
        QWidget* window = nullptr;
        plugin.as<IControlWindow>()->CreateControlWindow(&tab, ToolControlId, &window);
        auto* ctrl = qobject_cast<CUnitsPlotCtrl*>(window);
        QVERIFY(ctrl);
        // The steps follow the host's order: window, data, tool bar, data server, sizing and
        // showing, then Initialize last.
        plugin->SetData(raw, eng);
        QWidget* owner = nullptr;
        std::uint32_t id = 0;
        QToolBar* bar = nullptr;
        plugin->GetToolBar(&tab, &owner, &id, &bar);
        plugin.as<IToolDataLink>()->SetDataServer(registry);
        // The tab has no layout, so the control is sized to it by hand.
        ctrl->resize(tab.size());
        tab.show();
        QVERIFY(QTest::qWaitForWindowExposed(&tab));
        plugin->Initialize();

        CEngGraphView* view = ctrl->GraphView();
        QCOMPARE(view->plottableCount(), 3); // channels 2 to 4
        QCOMPARE(view->graph(0)->name(), QStringLiteral("2. Temperature [degC]"));
        // 288 points are the 2 × 144 data records; the two stamp records give no points.
        QCOMPARE(view->graph(0)->dataCount(), 288);
        // The first key is 09:00 of the first day, the time of the first stamp.
        QCOMPARE(view->graph(0)->data()->constBegin()->key, TimeTag::fromParts(2024, 5, 1, 9).date);
        QVERIFY(responder.boxes().isEmpty());

        const QString dir = QStringLiteral(MARLOG_TEST_ARTIFACTS);
        QDir().mkpath(dir);
        // The grabbed picture is only kept for viewing, not compared.
        QVERIFY(ctrl->grab().save(dir + "/unitsplot-download.png"));
        // The export read back from a folder of this run's own.
        QTemporaryDir scratch;
        QVERIFY(scratch.isValid());
        QVERIFY(view->ExportImage(scratch.filePath("unitsplot-download.jpg"), "JPG"));
        QImageReader reader(scratch.filePath("unitsplot-download.jpg"));
        QCOMPARE(reader.format(), QByteArray("jpeg"));
        QVERIFY(!reader.read().isNull());

        // Teardown releases the plug-in before deleting the tool bar it handed out, clears the
        // library-wide data server, unregisters the document and clears the shared pseudo-terminal
        // map, so no state reaches another test.
        plugin.reset();
        delete bar;
        CUnitsPlotCtrl::SetLibraryDataServer(nullptr);
        registry->UnregisterDocument(&document);
        PseudoTerminal::clearMap();
    }
};

QTEST_MAIN(UnitsPlotDownloadTest)
#include "unitsplot_download_test.moc"
