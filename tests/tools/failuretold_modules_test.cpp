// A failed recalculation of a document's engineering values is told once,
// whichever tools show them: the Engineering Data List and the engineering
// graph, each from its own plug-in module (each with its own copy of the
// tools' common code), on one store of the program's own kind. A store
// made anew where a failed one was is told of its own failure, and a
// store whose recalculation worked again is told of its next failure.
#include "components/engdata.h"
#include "components/stationdata.h"
#include "interfaces/icontrolwindow.h"
#include "interfaces/itoolplugin.h"
#include "platform/comruntime.h"
#include "platform/ui/messagebox.h"
#include "tests/components/fakestation.h"
#include "toolregistration.h"

#include <QAbstractScrollArea>
#include <QCoreApplication>
#include <QTest>
#include <QWidget>

#include <memory>

using marlog::components::CTLVEngdata;
using marlog::components::CTLVStationData;

namespace {

const char* const kTable = "UNITSTABLE.UnitsTableCtrl.1";
const char* const kGraph = "UNITSPLOT.UnitsPlotCtrl.1";

// A tool attached to the stores the way the host attaches it, in a tab
// window of its own.
struct Tool {
    QWidget tab;
    ComPtr<IToolPlugin> plugin;
    QWidget* window = nullptr;

    Tool(const char* progId, IKVBRawdata* raw, ITLVEngdata* eng)
    {
        tab.resize(640, 480);
        if (!CreateComObject(QString::fromLatin1(progId), plugin))
            return;
        plugin.as<IControlWindow>()->CreateControlWindow(&tab, ToolControlId, &window);
        if (window)
            window->resize(tab.size());
        plugin->SetData(raw, eng);
    }
    ~Tool()
    {
        plugin.reset();
    }
    bool ok() const { return plugin && window; }
    // Shown as the host shows a tab: its tool recalculates lagging values
    // (the list when it paints, the graph when it is shown).
    bool show()
    {
        tab.show();
        plugin->Initialize();
        return QTest::qWaitForWindowExposed(&tab);
    }
    // The list's rows painted again.
    void repaintList()
    {
        if (auto* list = window->findChild<QAbstractScrollArea*>(QStringLiteral("Engineering Data View")))
            list->viewport()->repaint();
    }
};

// Records and a station whose values fit; the store has computed them.
struct Stores {
    ComPtr<IKVBRawdata> raw = MakeComObject<IKVBRawdata, CTLVStationData>();
    ComPtr<FakeStation> station { new FakeStation };
    ComPtr<OverfullStation> overfull { new OverfullStation };

    Stores()
    {
        const TimeTag t = TimeTag::fromDate(45000.5);
        for (std::int32_t i = 0; i < 5; ++i) {
            const WordArray words { 100 + i, 200 + i, 300 + i };
            raw->AddRecord(&words, &t);
        }
    }
    ComPtr<ITLVEngdata> computedStore()
    {
        ComPtr<ITLVEngdata> eng = MakeComObject<ITLVEngdata, CTLVEngdata>();
        eng->SetRawdata(raw.get());
        eng->SetStation(station.get());
        eng->Recalculate();
        return eng;
    }
    // The station is changed so that the values pass the store's limit:
    // every recalculation fails until it is changed back.
    void overfill(ITLVEngdata* eng) { eng->SetStation(overfull.get()); }
};

int NotRecalculatedBoxes(const marlog::ui::MessageBoxResponder& boxes)
{
    int n = 0;
    for (const QString& text : boxes.texts())
        n += text.startsWith(QLatin1String(EngdataNotRecalculatedText)) ? 1 : 0;
    return n;
}

BOOL Dirty(ITLVEngdata* eng)
{
    BOOL dirty = FALSE;
    eng->IsDirty(&dirty);
    return dirty;
}

} // namespace

class FailureToldModulesTest : public QObject {
    Q_OBJECT
private slots:
    void initTestCase()
    {
        const fakes::RegsvrResult regsvr
            = fakes::RunRegsvr({ QStringLiteral("libUnitsTable.so"), QStringLiteral("libUnitsPlot.so") });
        QVERIFY(regsvr.finished);
        QVERIFY2(regsvr.exitCode == 0, regsvr.errors.constData());
    }

    void twoToolsTellOneFailureOnce()
    {
        marlog::ui::MessageBoxResponder boxes;
        Stores stores;
        ComPtr<ITLVEngdata> eng = stores.computedStore();
        stores.overfill(eng.get());
        {
            Tool list(kTable, stores.raw.get(), eng.get());
            Tool graph(kGraph, stores.raw.get(), eng.get());
            QVERIFY(list.ok() && graph.ok());
            QVERIFY(list.show());
            QTRY_COMPARE(NotRecalculatedBoxes(boxes), 1);
            const int tried = stores.overfull->valueCountsAsked;
            QVERIFY(graph.show());
            QTRY_VERIFY(stores.overfull->valueCountsAsked > tried);
            list.repaintList();
            QCoreApplication::processEvents();
            QCOMPARE(NotRecalculatedBoxes(boxes), 1);
            QVERIFY(Dirty(eng.get()));
        }

        // A store made anew at the address of the failed one, freed: its
        // own failure is told.
        const ITLVEngdata* const freed = eng.get();
        eng.reset();
        std::vector<ComPtr<ITLVEngdata>> elsewhere;
        eng = stores.computedStore();
        while (eng.get() != freed && elsewhere.size() < 64) {
            elsewhere.push_back(eng);
            eng = stores.computedStore();
        }
        QVERIFY2(eng.get() == freed, "no new store was made at the freed address");
        stores.overfill(eng.get());
        Tool list(kTable, stores.raw.get(), eng.get());
        QVERIFY(list.ok());
        QVERIFY(list.show());
        QTRY_COMPARE(NotRecalculatedBoxes(boxes), 2);

        // Recalculated again, then failing again: told again.
        eng->SetStation(stores.station.get());
        list.repaintList();
        QVERIFY(!Dirty(eng.get()));
        stores.overfill(eng.get());
        list.repaintList();
        QTRY_COMPARE(NotRecalculatedBoxes(boxes), 3);
        QCOMPARE(boxes.texts().size(), 3);
    }
};

QTEST_MAIN(FailureToldModulesTest)
#include "failuretold_modules_test.moc"
