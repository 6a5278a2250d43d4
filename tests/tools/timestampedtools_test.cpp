// Every tool that reads engineering values, on a two-week download that
// still holds its time stamps (the first record and one a day), against the
// same download with the time stamps removed. A time stamp has no values
// of its own, although the station computes some from its words: each tool
// draws exactly what it draws without the time stamps, says once how many
// it left out, and the engineering list shows their rows as time stamps.
// The tools are created by ProgID and attached as the host attaches them,
// on the real record stores and a real station.
#include "everytool.h"
#include "tools/featherplot/ui/stickplottable.h"
#include "tools/unitstable/core/englist.h"
#include "tools/unitstable/ui/engdatalistview.h"
#include "tools/common/measurementrecords.h"
#include "tools/common/ui/toolruntime.h"

#include "chartgestures.h"
#include "emulatordownload.h"

#include "interfaces/icontrolwindow.h"
#include "interfaces/isitemodel.h"
#include "interfaces/itlvsensor.h"
#include "platform/ui/document.h"
#include "platform/ui/messagebox.h"
#include "station/stationclasses.h"

#include <QDialog>
#include <QTest>

#include <cmath>

using Emu = KvbReaderEmulator;

namespace {

constexpr int kDays = 14;
constexpr int kPerDay = 144; // a 10-minute interval
// "Refresh graph" ("Redraw graph") on every chart tool's toolbar.
constexpr int kRefreshCommand = 38008;

// One open document: its stores and its registry of open documents (each
// document alone in its own, so that the engineering graph reads only it).
struct Document {
    ComPtr<IKVBRawdata> raw;
    ComPtr<ITLVEngdata> eng;
    ComPtr<ITLVWorkSession> session;
    ComPtr<IKVBDataInterface> registry;
    CDocument document;
};

QString Number(double v)
{
    return QString::number(v, 'g', 15);
}

// What a chart shows, as lines that compare: every series with its name
// and its points (the sticks as they stand on screen), every text on the
// chart, the title and the axis ranges. The caption on the time stamps
// left out goes to `caption`, not into the lines (more than one caption
// would read as their texts joined by '|').
QStringList ChartFigures(QWidget* control, QString* caption)
{
    QStringList lines;
    auto* plot = control->findChild<QCustomPlot*>();
    if (!plot)
        return { QStringLiteral("no chart") };
    plot->replot();
    for (int p = 0; p < plot->plottableCount(); ++p) {
        QCPAbstractPlottable* plottable = plot->plottable(p);
        lines << QStringLiteral("series %1 '%2'").arg(QString::fromLatin1(plottable->metaObject()->className()),
                     plottable->name());
        if (QCPPlottableInterface1D* data = plottable->interface1D()) {
            // Curves key their points by order: the pixels give X and Y.
            for (int i = 0; i < data->dataCount(); ++i) {
                const QPointF pixel = data->dataPixelPosition(i);
                lines << QStringList { Number(data->dataMainKey(i)), Number(data->dataMainValue(i)), Number(pixel.x()),
                    Number(pixel.y()) }.join(QLatin1Char(' '));
            }
        } else if (auto* sticks = qobject_cast<CStickPlottable*>(plottable)) {
            for (int i = 0; i < sticks->StickCount(); ++i) {
                const QLineF line = sticks->StickPixels(i);
                lines << QStringLiteral("stick %1 %2 %3 %4")
                             .arg(Number(line.x1()), Number(line.y1()), Number(line.x2()), Number(line.y2()));
            }
        }
    }
    caption->clear();
    for (int i = 0; i < plot->itemCount(); ++i) {
        auto* text = qobject_cast<QCPItemText*>(plot->item(i));
        if (!text)
            continue;
        if (text->objectName() == QLatin1String(kTimeStampsCaptionName))
            *caption += (caption->isEmpty() ? QString() : QStringLiteral("|")) + text->text();
        else
            lines << QStringLiteral("text '%1'").arg(text->text());
    }
    for (QCPLayoutElement* element : plot->plotLayout()->elements(true))
        if (auto* title = qobject_cast<QCPTextElement*>(element))
            lines << QStringLiteral("title '%1'").arg(title->text());
    lines << QStringLiteral("x %1 .. %2").arg(Number(plot->xAxis->range().lower), Number(plot->xAxis->range().upper));
    lines << QStringLiteral("y %1 .. %2").arg(Number(plot->yAxis->range().lower), Number(plot->yAxis->range().upper));
    return lines;
}

} // namespace

class TimeStampedToolsTest : public QObject {
    Q_OBJECT

    Document stamped; // as downloaded
    Document plain;   // the same records without the time stamps
    ComPtr<ISiteModel> station;
    int stamps = 0;

    void addSensor(int channel, const char* parameter, const char* unit, double a, double b)
    {
        ITLVSensor* sensor = nullptr;
        QCOMPARE(station->AddSensor(channel, &sensor), S_OK);
        sensor->SetSensorInfo(QStringLiteral("Sensor"), QString::fromLatin1(parameter), QStringLiteral("1"), QString(), FALSE);
        sensor->SetCalibration(a, b, 0.0, 0.0, QString::fromLatin1(unit), QString::fromLatin1(unit), TimeTag());
    }

    void registerDocument(Document& doc, const QString& title)
    {
        doc.document.SetTitle(title);
        QVERIFY(CreateComObject(QString::fromLatin1(KVBDataInterfaceProgId), doc.registry));
        doc.registry->RegisterDocument(doc.raw.get(), doc.eng.get(), &doc.document);
        doc.eng->SetRawdata(doc.raw.get());
        doc.eng->SetStation(station.get());
        QCOMPARE(doc.eng->Recalculate(), S_OK);
    }

private slots:
    void initTestCase()
    {
        fakes::RegisterEveryTool();
        RegisterStationClasses();

        // Two weeks of a current meter at a 10-minute interval: a time
        // stamp as the first record and one at every midnight; words
        // reference, speed, direction, temperature.
        std::vector<Emu::Record> records;
        for (int day = 0; day < kDays; ++day) {
            records.push_back({ TimeStampMarker, 24, 5, 1 + day, 0, 0 });
            for (int i = 0; i < kPerDay; ++i) {
                const int n = day * kPerDay + i;
                const int speed = 1005 + int(std::lround(9 * std::sin(n / 5.0))) + (n * 37) % 7 - 3;
                const int direction = int(std::lround(512 + 400 * std::sin(n / 60.0)));
                records.push_back({ 4490, speed, direction, 1500 + n % 50 });
            }
        }
        stamps = kDays;
        fakes::DownloadedStores stores;
        stores.download(records);
        if (QTest::currentTestFailed())
            return;
        stamped.raw = stores.raw;
        stamped.eng = stores.eng;
        stamped.session = stores.session;

        QVERIFY(CreateComObject(QString::fromLatin1(SiteModelProgId), station));
        addSensor(1, "Reference", "", 0.0, 1.0);
        addSensor(2, "Speed", "cm/s", 0.0, 0.1);
        addSensor(3, "Direction", "deg", 0.0, 0.35);
        addSensor(4, "Temperature", "degC", -2.0, 0.01);
        registerDocument(stamped, QStringLiteral("Mooring 4490.kvb"));

        // The same records with the time stamps removed; the measurements
        // keep their time tags.
        QVERIFY(CreateComObject(QString::fromLatin1(TLVStationDataProgId), plain.raw));
        QVERIFY(CreateComObject(QString::fromLatin1(TLVEngdataProgId), plain.eng));
        QVERIFY(CreateComObject(QString::fromLatin1(TLVWorkSessionProgId), plain.session));
        plain.raw->SetWorkSession(plain.session.get());
        plain.session->SetRecordInterval(stores.interval);
        QCOMPARE(plain.raw->CopyFrom(stamped.raw.get()), S_OK);
        std::int32_t count = 0;
        plain.raw->GetRecordCount(&count);
        for (std::int32_t i = count - 1; i >= 0; --i) {
            BOOL stamp = FALSE;
            if (plain.raw->IsTimeStampRecord(i, &stamp) == S_OK && stamp)
                plain.raw->RemoveRecord(i);
        }
        plain.raw->GetRecordCount(&count);
        QCOMPARE(count, kDays * kPerDay);
        registerDocument(plain, QStringLiteral("Mooring 4490.kvb"));

        // The station does give the time stamps values: a tool that read
        // them would draw them.
        std::vector<double> first;
        stamped.eng->GetRecordValues(0, &first, nullptr);
        QCOMPARE(first.size(), size_t(4));
        QCOMPARE(first[1], 2.4);

        fakes::ConfirmToolDialogs();
    }

    void cleanupTestCase()
    {
        fakes::ReleaseEveryTool();
        for (Document* doc : { &stamped, &plain })
            if (doc->registry)
                doc->registry->UnregisterDocument(&doc->document);
        PseudoTerminal::clearMap();
    }

    void toolsDrawTheSameWithAndWithoutTimeStamps_data()
    {
        QTest::addColumn<QString>("progId");
        QTest::addColumn<QString>("picture");
        QTest::newRow("engineering graph") << QString::fromLatin1(UnitsPlotProgId) << "unitsplot";
        QTest::newRow("inter-dependency graph") << QString::fromLatin1(PairPlotProgId) << "pairplot";
        QTest::newRow("stick graph") << QString::fromLatin1(FeatherPlotProgId) << "featherplot";
        QTest::newRow("current scatter") << QString::fromLatin1(VelocityCloudProgId) << "velocitycloud";
        QTest::newRow("progressive vector") << QString::fromLatin1(QuiverChartProgId) << "quiverchart";
        QTest::newRow("power spectrum") << QString::fromLatin1(SpectrumPlotProgId) << "spectrumplot";
        QTest::newRow("statistics") << QString::fromLatin1(SummaryPlotProgId) << "summaryplot";
    }

    void toolsDrawTheSameWithAndWithoutTimeStamps()
    {
        QFETCH(QString, progId);
        QFETCH(QString, picture);
        QStringList figures[2];
        QString captions[2];
        QStringList boxes[2];
        Document* docs[2] = { &stamped, &plain };
        for (int d = 0; d < 2; ++d) {
            marlog::ui::MessageBoxResponder responder;
            fakes::AttachedTool tool;
            QVERIFY(tool.attach(progId.toLatin1().constData(), docs[d]->raw.get(), docs[d]->eng.get(), docs[d]->registry.get()));
            QCoreApplication::processEvents();
            figures[d] = ChartFigures(tool.control, &captions[d]);
            boxes[d] = responder.texts();
            if (d == 0) {
                tool.tab->grab().save(fakes::ScreensDir() + QLatin1Char('/') + picture + QStringLiteral("-time-stamps.png"));
                // A rebuild from the toolbar's refresh button draws the
                // same and still says it once; it draws the chart once.
                auto* plot = tool.control->findChild<QCustomPlot*>();
                QVERIFY(plot);
                int drawings = 0;
                const QMetaObject::Connection counting
                    = connect(plot, &QCustomPlot::afterReplot, this, [&drawings] { ++drawings; });
                QVERIFY(charttest::ClickToolButton(tool.bar, kRefreshCommand));
                QCoreApplication::processEvents();
                disconnect(counting);
                QCOMPARE(drawings, 1);
                QString again;
                QCOMPARE(ChartFigures(tool.control, &again), figures[0]);
                QCOMPARE(again, captions[0]);
            }
        }
        QVERIFY2(figures[1].size() > 20, qPrintable(figures[1].join(QLatin1Char('\n'))));
        QCOMPARE(figures[0].size(), figures[1].size());
        for (int i = 0; i < figures[0].size(); ++i)
            QCOMPARE(figures[0][i], figures[1][i]);
        QCOMPARE(boxes[0], boxes[1]);
        QCOMPARE(captions[0], QStringLiteral("%1 time stamps left out").arg(stamps));
        QCOMPARE(captions[1], QString());
    }

    // The statistics the program computes come from the measurements
    // alone: the time stamps' 2.4 cm/s is not the minimum, and the daily
    // jumps do not make the noise.
    void statisticsKeyFiguresAreThoseOfTheMeasurements()
    {
        marlog::ui::MessageBoxResponder responder;
        fakes::AttachedTool tool;
        QVERIFY(tool.attach(SummaryPlotProgId, stamped.raw.get(), stamped.eng.get(), stamped.registry.get()));
        auto* plot = tool.control->findChild<QCustomPlot*>();
        QVERIFY(plot);
        QString keyFigures;
        for (int i = 0; i < plot->itemCount(); ++i)
            if (auto* text = qobject_cast<QCPItemText*>(plot->item(i)); text && text->objectName() == QLatin1String("keyFigures"))
                keyFigures = text->text();
        const QStringList lines = keyFigures.split(QStringLiteral("\r\n"), Qt::SkipEmptyParts);
        QCOMPARE(lines.size(), 6);
        const double min = lines[1].section(QLatin1Char('='), 1).trimmed().toDouble();
        const double noise = lines[5].section(QLatin1Char('='), 1).trimmed().toDouble();
        QVERIFY2(min > 99.0, qPrintable(keyFigures));
        QVERIFY2(noise < 2.0, qPrintable(keyFigures));
    }

    // The engineering list keeps one row per record: a time stamp's row
    // shows its time and "Time stamp", every measurement's row the values
    // the list of the document without time stamps shows.
    void engineeringListShowsTimeStampRowsAsTimeStamps()
    {
        fakes::AttachedTool withStamps, without;
        QVERIFY(withStamps.attach(UnitsTableProgId, stamped.raw.get(), stamped.eng.get(), stamped.registry.get()));
        QVERIFY(without.attach(UnitsTableProgId, plain.raw.get(), plain.eng.get(), plain.registry.get()));
        CEngdataListView* a = qobject_cast<CUnitsTableCtrl*>(withStamps.control)->ListView();
        CEngdataListView* b = qobject_cast<CUnitsTableCtrl*>(without.control)->ListView();
        QCOMPARE(a->GetItemCount(), kDays * (kPerDay + 1));
        QCOMPARE(b->GetItemCount(), kDays * kPerDay);
        QCOMPARE(a->GetColumnCount(), b->GetColumnCount());
        int measurement = 0;
        for (int row = 0; row < a->GetItemCount(); ++row) {
            QCOMPARE(a->GetCellText(row, 0), QString::number(row));
            if (row % (kPerDay + 1) == 0) {
                QCOMPARE(a->GetCellText(row, 1), b->GetCellText(measurement, 1)); // the time of the next measurement
                QCOMPARE(a->GetCellText(row, 2), QString::fromLatin1(kTimeStampRowText));
                for (int c = 3; c < a->GetColumnCount(); ++c)
                    QCOMPARE(a->GetCellText(row, c), QString());
                continue;
            }
            for (int c = 1; c < a->GetColumnCount(); ++c)
                QCOMPARE(a->GetCellText(row, c), b->GetCellText(measurement, c));
            ++measurement;
        }
        QCOMPARE(measurement, kDays * kPerDay);
        withStamps.tab->grab().save(fakes::ScreensDir() + QStringLiteral("/unitstable-time-stamps.png"));
    }
};

QTEST_MAIN(TimeStampedToolsTest)
#include "timestampedtools_test.moc"
