// All nine tools on one document downloaded from the emulated KVB reader
// into the real record stores, each with its toolbar, saved as pictures
// under the test artifacts for a look at what a user sees.
#include "current_fakes.h"
#include "emulatordownload.h"

#include "chartgestures.h"
#include "everytool.h"
#include "tools/countsplot/ui/rawgraphview.h"
#include "tools/common/ui/chartview.h"
#include "tools/common/ui/serieslines.h"
#include "tools/common/ui/toolcontrol.h"
#include "tools/common/ui/toolruntime.h"

#include "components/registerdatacomponents.h"
#include "interfaces/icontrolwindow.h"
#include "interfaces/itlvworksession.h"
#include "platform/comruntime.h"
#include "platform/ui/document.h"
#include "platform/ui/messagebox.h"
#include "serial/serialbridgectrl.h"
#include "tests/support/kvbreaderemulator.h"
#include "tests/support/pdftext.h"
#include "tests/support/previewpages.h"
#include "tests/support/pseudoterminal.h"

#include <QDialog>
#include <QDir>
#include <QHBoxLayout>
#include <QPrintPreviewWidget>
#include <QPrinter>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>
#include <QToolBar>

#include <cmath>

using Emu = KvbReaderEmulator;

namespace {

// The plottables of `control`'s chart that draw a line the kit would
// stroke in one piece; none when every line goes through the series lines.
QStringList WholeStrokeLines(QWidget* control)
{
    QStringList lines;
    auto* chart = control->findChild<CChartView*>();
    for (int i = 0; chart && i < chart->plottableCount(); ++i) {
        QCPAbstractPlottable* p = chart->plottable(i);
        const auto* graph = qobject_cast<QCPGraph*>(p);
        const auto* curve = qobject_cast<QCPCurve*>(p);
        if ((graph && graph->lineStyle() != QCPGraph::lsNone && !qobject_cast<CSeriesGraph*>(p))
            || (curve && curve->lineStyle() != QCPCurve::lsNone && !qobject_cast<CSeriesCurve*>(p)))
            lines << p->name();
    }
    return lines;
}

QString Describe(const QRectF& r)
{
    return QStringLiteral("(%1,%2 %3x%4)").arg(r.x(), 0, 'f', 3).arg(r.y(), 0, 'f', 3).arg(r.width(), 0, 'f', 3).arg(r.height(), 0, 'f', 3);
}

} // namespace

class ToolScreensTest : public QObject {
    Q_OBJECT

    ComPtr<IKVBRawdata> raw;
    ComPtr<ITLVEngdata> eng;
    ComPtr<ITLVWorkSession> session;
    ComPtr<IKVBDataInterface> registry;
    ComPtr<fakes::FakeSensorStation> station { new fakes::FakeSensorStation };
    CDocument document;

    // Attaches the tool the way the host does, next to its toolbar, and
    // saves the picture as <name>.png. Returns the control.
    QWidget* Shoot(const char* progId, const QString& name, const std::function<void(QWidget*)>& check = {})
    {
        fakes::AttachedTool tool;
        if (!tool.attach(progId, raw.get(), eng.get(), registry.get()))
            return nullptr;
        QCoreApplication::processEvents();
        if (check)
            check(tool.control);
        // Long noisy series must not freeze the program while they draw.
        const QStringList whole = WholeStrokeLines(tool.control);
        if (!whole.isEmpty()) {
            qWarning("%s draws in one stroke: %s", progId, qPrintable(whole.join(QStringLiteral(", "))));
            return nullptr;
        }
        const bool saved = tool.tab->grab().save(fakes::ScreensDir() + QLatin1Char('/') + name + QStringLiteral(".png"));
        return saved ? tool.control : nullptr;
    }

private slots:
    void initTestCase()
    {
        fakes::RegisterEveryTool();

        // Three days at a 10-minute interval, a time stamp each day; a
        // current meter's 10-bit words: speed, direction, battery.
        std::vector<Emu::Record> records;
        for (int day = 0; day < 3; ++day) {
            records.push_back({ TimeStampMarker, 24, 5, 1 + day, 9, 0 });
            for (int i = 0; i < 144; ++i) {
                const int n = day * 144 + i;
                const int speed = int(350 + 150 * std::sin(n / 23.0));
                const int direction = int(512 + 400 * std::sin(n / 40.0));
                records.push_back({ 4490, speed, direction, 900 - n / 10 });
            }
        }
        fakes::DownloadedStores stores;
        stores.download(records);
        if (QTest::currentTestFailed())
            return;
        raw = stores.raw;
        eng = stores.eng;
        session = stores.session;
        registry = stores.registry;

        station->addSensor(1, QStringLiteral("Reference"), QString());
        station->addSensor(2, QStringLiteral("Speed"), QStringLiteral("cm/s"));
        station->addSensor(3, QStringLiteral("Direction"), QStringLiteral("deg"));
        station->addSensor(4, QStringLiteral("Battery"), QStringLiteral("V"));
        station->names = { { 1, "Reference" }, { 2, "Speed" }, { 3, "Direction" }, { 4, "Battery" } };
        station->units = { { 2, "cm/s" }, { 3, "deg" }, { 4, "V" } };
        station->coefficients = { { 2, { 0.0, 0.1 } }, { 3, { 0.0, 0.35 } }, { 4, { 0.0, 0.015 } } };
        eng->SetRawdata(raw.get());
        eng->SetStation(station.get());
        eng->Recalculate();

        document.SetTitle(QStringLiteral("Mooring 4490.kvb"));
        registry->RegisterDocument(raw.get(), eng.get(), &document);

        fakes::ConfirmToolDialogs();
    }

    void cleanupTestCase()
    {
        fakes::ReleaseEveryTool();
        registry->UnregisterDocument(&document);
        PseudoTerminal::clearMap();
    }

    // As downloaded, the document still holds its time stamps: the raw
    // graph says so, once.
    void rawGraphOfTheDownloadAsItCame()
    {
        marlog::ui::MessageBoxResponder responder;
        QVERIFY(Shoot(CountsPlotProgId, QStringLiteral("countsplot-with-time-stamps"), [](QWidget* w) {
            auto* ctrl = qobject_cast<CCountsPlotCtrl*>(w);
            QCOMPARE(ctrl->GraphView()->OverlayText(), QString::fromLatin1(kRawTimeStampText));
        }));
        QCOMPARE(responder.texts(), (QStringList { QString::fromLatin1(kRawTimeStampText) }));
    }

    void allNineToolsAfterTheTimeStampsAreRemoved()
    {
        std::int32_t count = 0;
        raw->GetRecordCount(&count);
        for (std::int32_t i = count - 1; i >= 0; --i) {
            BOOL stamp = FALSE;
            if (raw->IsTimeStampRecord(i, &stamp) == S_OK && stamp)
                raw->RemoveRecord(i);
        }
        eng->Recalculate();

        marlog::ui::MessageBoxResponder responder;
        const struct {
            const char* progId;
            const char* name;
        } tools[] = {
            { UnitsPlotProgId, "unitsplot" },
            { CountsPlotProgId, "countsplot" },
            { PairPlotProgId, "pairplot" },
            { UnitsTableProgId, "unitstable" },
            { FeatherPlotProgId, "featherplot" },
            { VelocityCloudProgId, "velocitycloud" },
            { QuiverChartProgId, "quiverchart" },
            { SpectrumPlotProgId, "spectrumplot" },
            { SummaryPlotProgId, "summaryplot" },
        };
        for (const auto& t : tools)
            QVERIFY2(Shoot(t.progId, QString::fromLatin1(t.name)), t.name);
        QVERIFY2(responder.texts().isEmpty(), qPrintable(responder.texts().join(QStringLiteral(" | "))));
    }

    // The tool's own Preview button shows the page as it prints: the
    // chart where the printout puts it, as wide as the page, not a
    // thumbnail in its corner. (After the slot above: the document holds
    // no time stamps.)
    void previewShowsThePageAsItPrints_data()
    {
        QTest::addColumn<QString>("progId");
        QTest::newRow("engineering graph") << UnitsPlotProgId;
        QTest::newRow("raw data graph") << CountsPlotProgId;
        QTest::newRow("interdependency graph") << PairPlotProgId;
        QTest::newRow("stick diagram") << FeatherPlotProgId;
        QTest::newRow("current scatter") << VelocityCloudProgId;
        QTest::newRow("progressive vector") << QuiverChartProgId;
        QTest::newRow("power spectrum") << SpectrumPlotProgId;
        QTest::newRow("statistics") << SummaryPlotProgId;
    }

    void previewShowsThePageAsItPrints()
    {
        QFETCH(QString, progId);
        marlog::ui::MessageBoxResponder responder;
        fakes::AttachedTool tool;
        QVERIFY(tool.attach(qPrintable(progId), raw.get(), eng.get(), registry.get()));
        auto* chart = tool.control->findChild<CChartView*>();
        QVERIFY(chart);
        const QString name = QString::fromLatin1(QTest::currentDataTag()).replace(QLatin1Char(' '), QLatin1Char('-'));
        // The printout is read back from a folder of this run's own; its
        // page is kept beside the pictures.
        QTemporaryDir scratch;
        QVERIFY(scratch.isValid());
        const QString pdf = scratch.filePath(QStringLiteral("print.pdf"));
        QPrinter* printer = ToolPrinter();
        printer->setOutputFormat(QPrinter::PdfFormat);
        printer->setOutputFileName(pdf);
        const int resolution = printer->resolution();

        QImage previewed;
        int pages = 0;
        SetToolDialogRunner([&](QDialog& d) {
            if (auto* preview = d.findChild<QPrintPreviewWidget*>()) {
                d.show();
                pages = preview->pageCount();
                previewed = previewpages::PreviewPage(preview, 0, 600);
                d.grab().save(fakes::ScreensDir() + QStringLiteral("/preview-") + name + QStringLiteral(".png"));
            }
            d.reject();
            return d.result();
        });
        const bool clicked = charttest::ClickToolButton(tool.bar, ID_FILE_PRINT_PREVIEW);
        fakes::ConfirmToolDialogs();
        QVERIFY(clicked);
        QCOMPARE(pages, 1);
        QVERIFY(!previewed.isNull());
        QCOMPARE(printer->resolution(), resolution); // the printer is left as it was

        QVERIFY(chart->PrintChart(printer));
        const QString printedPng = scratch.filePath(QStringLiteral("print.png"));
        QVERIFY(RenderPdfPage(pdf, 1, 72, printedPng));
        const QImage printedPage(printedPng);
        printedPage.save(fakes::ScreensDir() + QStringLiteral("/print-") + name + QStringLiteral(".png"));
        const QRectF printed = previewpages::InkBox(printedPage);
        const QRectF shown = previewpages::InkBox(previewed);
        const QString boxes = QStringLiteral("preview %1, printed %2").arg(Describe(shown), Describe(printed));
        QVERIFY2(printed.width() > 0.8, qPrintable(boxes));
        QVERIFY2(previewpages::EdgeDistance(shown, printed) < 0.02, qPrintable(boxes));
        QVERIFY2(responder.texts().isEmpty(), qPrintable(responder.texts().join(QStringLiteral(" | "))));
    }
};

QTEST_MAIN(ToolScreensTest)
#include "toolscreens_test.moc"
