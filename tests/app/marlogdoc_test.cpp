// The record document: creation with its component objects, the ".kvb"
// file, wizards and the undo step around them, recalculation, closing
// order and the modified state.
#include "components/registerdatacomponents.h"
#include "components/stationdata.h"
#include "document/appglobals.h"
#include "document/marlogdoc.h"
#include "document/recordcompare.h"
#include "document/undocopy.h"
#include "interfaces/ikvbdatainterface.h"
#include "interfaces/iwizardplugin.h"
#include "platform/comruntime.h"
#include "platform/ui/mainwindow.h"
#include "platform/ui/messagebox.h"
#include "station/stationclasses.h"
#include "tests/components/fakestation.h"
#include "tests/support/savesweep.h"

#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <QtTest>

#include <functional>
#include <memory>

namespace {

// A wizard that records its run and reports the change flags it is told.
struct FakeWizard : ComObject<IWizardPlugin> {
    // Counts Run calls across every instance the registered factory makes, so a test can read it
    // without holding the wizard. init resets it to 0, and wizardsWaitForARunningDownload compares
    // against a saved start value rather than assuming zero.
    static inline int runs = 0;
    // Copied into the two flags Run reports back. In wizardsRunOnTheDocument a value of 1 in
    // either flag makes the document update its views once, while 0 or 2 leaves the views alone.
    static inline BYTE setA = 0;
    static inline BYTE setB = 0;
    // The last store and document Run received, kept as raw pointers without a reference. Tests
    // compare them with the document's own pointers to show that the wizard works on the live
    // stores and not on copies.
    static inline IKVBRawdata* gotRaw = nullptr;
    static inline CDocument* gotDoc = nullptr;
    // What the wizard does to the records, if anything.
    static inline std::function<void(IKVBRawdata*, CDocument*)> act;
    // These methods leave their out parameters untouched and only report success. Run is the one
    // method whose behaviour the tests depend on.
    HRESULT GetInfo(QIcon*, QIcon*, QString*, double*, BYTE*) override { return S_OK; }
    HRESULT GetReservedFlag1(BYTE*) override { return S_OK; }
    HRESULT GetReservedFlag2(BYTE*) override { return S_OK; }
    // Run first lets act change the records through the store it was handed, and then writes the
    // two flags. The document therefore sees both the changed records and the flags when Run
    // returns, as it would with a real import.
    HRESULT Run(IKVBRawdata* raw, ITLVEngdata*, QWidget*, CDocument* doc, BYTE* a, BYTE* b) override
    {
        ++runs;
        gotRaw = raw;
        gotDoc = doc;
        // act is empty unless a test sets it, because init clears it. An empty act leaves Run as a
        // wizard that only reads.
        if (act)
            act(raw, doc);
        *a = setA;
        *b = setB;
        // Run always reports success, so the document goes on to judge the flags and the records
        // instead of taking an error path.
        return S_OK;
    }
};
// What a wizard does to the records, and what Undo does after it.
enum WizardAct { Reads, Appends, Replaces, Retimes, ReplacesAndDetectsTheInterval, SetsTheIntervalOnly,
    AppendsBesideALogger };
// Greyed means CanUndo must be false after the wizard, and the test stops there. The other two
// values choose which snapshot Undo must bring back: the records before the earlier edit, or the
// records just before the wizard ran.
enum UndoAfter { Greyed, GivesTheEditBefore, GivesTheRecordsBeforeTheWizard };

// A copy of a store's records, to compare with later.
ComPtr<IKVBRawdata> CopyOf(IKVBRawdata* raw)
{
    // Builds a separate store and copies the records into it. SameRecords later compares the live
    // store against this snapshot, so the snapshot must be taken before the edit or wizard it is
    // meant to precede.
    ComPtr<IKVBRawdata> copy = MakeComObject<IKVBRawdata, marlog::components::CTLVStationData>();
    copy->CopyFrom(raw);
    return copy;
}

// The fixed class id under which the fake wizard is registered with the ProgID Test.Wizard.1.
// RunWizard is then called with that ProgID.
constexpr CLSID FakeWizardClsid = MakeGuid("{5D1B7C0E-2F6A-4E0B-9C55-0A1B2C3D4E5F}");

// Counts OnUpdate calls. The document reaches it only while it is attached with AddView, so it
// must be removed again before it goes out of scope on the stack.
struct CountingView : CView {
    int updates = 0;
    void OnUpdate(CView*, long, QObject*) override { ++updates; }
};

// Stands in for a document window with tools: it reads the stores it
// borrows when it is destroyed, as a tool releasing itself may.
struct ToolWindow : QWidget {
    // borrowed is the record store as it was at construction, held without a reference. Reading
    // through it in the destructor only works if the document still holds its stores at that
    // moment.
    CMarlogDoc* doc;
    IKVBRawdata* borrowed;
    // These two flags record what the window saw while it was being destroyed.
    // closingDestroysTheWindowsBeforeTheStores sets the first to false and expects true, and
    // expects the second to end false, meaning the document is unlisted before its windows go.
    static inline bool storesAliveAtDestruction = false;
    static inline bool registeredAtDestruction = true;
    // Made by the template's window factory whenever m_makeToolWindows is set when the document is
    // created.
    explicit ToolWindow(CMarlogDoc* d) : doc(d), borrowed(d->m_pRawdata.get()) { }
    ~ToolWindow() override
    {
        // This is true only if all three stores are still held by the document. If any was already
        // released, the flag stays false and the borrowed store is not touched.
        storesAliveAtDestruction = doc->m_pRawdata && doc->m_pEngdata && doc->m_pStation;
        // FindDocument returns S_OK only while the document is still listed in the global
        // registry.
        registeredAtDestruction = g_pDataInterfaces->FindDocument(doc) == S_OK;
        std::int32_t n = -1;
        // Uses the borrowed store the way a tool releasing itself would. The call is made only
        // after checking that the document still holds its stores.
        if (storesAliveAtDestruction)
            borrowed->GetRecordCount(&n);
    }
};

// Creation that fails from the n-th call on (n = 0: always).
int g_failFrom = 0;
// Counts creation calls through FailingRawStore. The test resets it to 0 before each NewDoc.
int g_calls = 0;
HRESULT FailingRawStore(REFIID riid, void** ppv)
{
    // The comparison uses the value from before the increment. With g_failFrom = 1, call 0
    // succeeds and call 1 fails, so the first record store is created and the second (the undo
    // copy) is not. With g_failFrom = 0, every call fails.
    if (g_calls++ < g_failFrom)
        return marlog::com::CreateInstanceOf<marlog::components::CTLVStationData>(riid, ppv);
    *ppv = nullptr;
    // The out pointer is nulled on failure, following the COM convention that callers rely on.
    return E_OUTOFMEMORY;
}
// Used for rows with succeedFirst = 0, so the very first creation of the replaced class fails.
HRESULT AlwaysFails(REFIID, void** ppv)
{
    *ppv = nullptr;
    return E_FAIL;
}

// Returns -1 if GetRecordCount leaves the value unset, which keeps a failed call apart from an
// empty store (0).
std::int32_t Count(IKVBRawdata* raw)
{
    std::int32_t n = -1;
    raw->GetRecordCount(&n);
    return n;
}

} // namespace

// init and cleanup rebuild the class registry, the document registry, the message box responder
// and the template around each slot, so each slot starts with nothing open.
class MarlogDocTest : public QObject {
    Q_OBJECT

    std::unique_ptr<CDocTemplate> m_template;
    // Captures message boxes instead of showing them. Tests read their texts and styles, clear
    // them between steps, or set an answer in advance.
    std::unique_ptr<marlog::ui::MessageBoxResponder> m_boxes;
    std::unique_ptr<QWidget> m_main;
    // Holds the files the slots save. PathOf names files inside it, and it lives as long as the
    // test object.
    QTemporaryDir m_dir;
    // Read by the window factory only when a document is created, so it has to be set before
    // NewDoc to get ToolWindow frames.
    bool m_makeToolWindows = false;

    // An empty path asks the template for a new untitled document. Both helpers return null when
    // creation or loading fails.
    CMarlogDoc* NewDoc() { return static_cast<CMarlogDoc*>(m_template->OpenDocumentFile(QString())); }
    CMarlogDoc* Open(const QString& path) { return static_cast<CMarlogDoc*>(m_template->OpenDocumentFile(path)); }
    // After OnCloseDocument, the deferred deletions are flushed so that windows scheduled for
    // later deletion are really destroyed before the test checks what happened.
    void Close(CDocument* doc)
    {
        doc->OnCloseDocument();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }
    // Returns -1 if the registry leaves the count unset.
    std::int32_t Registered()
    {
        std::int32_t n = -1;
        g_pDataInterfaces->GetDocumentCount(&n);
        return n;
    }
    QString PathOf(const char* name) { return m_dir.filePath(QString::fromLatin1(name)); }
    // Registers the real classes. cleanup calls it again so that a factory replaced by a failing
    // or fake one in a slot does not carry over to the next slot.
    static void RegisterAll()
    {
        RegisterDataComponentClasses();
        RegisterStationClasses();
    }
    // A document with records, a work session and a station, saved.
    CMarlogDoc* Filled()
    {
        CMarlogDoc* doc = NewDoc();
        // The three records differ on purpose: one has a time built from parts, one has a time
        // from a date serial plus MissingWord, and one has no valid time. A save and reload
        // therefore covers all three kinds.
        const std::vector<std::pair<WordArray, TimeTag>> records = {
            { { 7, 3, 1, 5, 8, 0 }, TimeTag::fromParts(2003, 1, 5, 8, 0) },
            { { 1200, MissingWord, 17 }, TimeTag::fromDate(37626.3333) },
            { { 1201, 5 }, TimeTag {} },
        };
        // AddRecord goes through the document rather than the store directly.
        for (const auto& [w, t] : records)
            doc->AddRecord(w, t);
        // The comment holds a CRLF line break, so the reload shows that line breaks survive the
        // file.
        doc->m_pWorkSession->SetComment(QStringLiteral("moored at 40 m\r\nsecond line"));
        // 600 seconds is the interval the undo tests expect to find again after Undo.
        doc->m_pWorkSession->SetRecordInterval(DateSpan::fromSeconds(600));
        doc->m_pStation->SetStationInfo(QStringLiteral("RCM"), QStringLiteral("1234"), QStringLiteral("Current"), 1200,
                                        QStringLiteral("Owner"), QStringLiteral("General"));
        // Computes the engineering values so the reload test has values to compare and the wizard
        // test starts from values that are not dirty.
        doc->m_pEngdata->Recalculate();
        return doc;
    }

private slots:
    // Classes are registered first, because the registry itself is created by its ProgID. detach
    // moves the only reference into g_pDataInterfaces, and cleanup releases it.
    void init()
    {
        RegisterAll();
        ComPtr<IKVBDataInterface> registry;
        QVERIFY(CreateComObject(QString::fromLatin1(KVBDataInterfaceProgId), registry));
        g_pDataInterfaces = registry.detach();
        m_boxes = std::make_unique<marlog::ui::MessageBoxResponder>();
        m_main = std::make_unique<QWidget>();
        // Sets the main window the UI layer uses, for the length of the test.
        marlog::ui::SetMainWindow(m_main.get());
        m_makeToolWindows = false;
        // The template gets a resource id, the newline-separated document strings ending with the
        // .kvb extension, and two factories. The window factory chooses ToolWindow or a plain
        // widget from m_makeToolWindows.
        m_template = std::make_unique<CDocTemplate>(
            104, QStringLiteral("Date Reading Program 7413\nUntitled\nMarlog Document\nMarlog Document (*.kvb)\n.kvb"),
            [] { return new CMarlogDoc; },
            [this](CDocument* d) -> QWidget* {
                return m_makeToolWindows ? new ToolWindow(static_cast<CMarlogDoc*>(d)) : new QWidget;
            });
        // Clears the hooks so download or status callbacks from an earlier slot cannot fire.
        CMarlogDoc::hooks() = {};
        CDocument::SetMessageBoxFunction({});
        // act is cleared here, but setA and setB are not reset. The slots that register the wizard
        // set them themselves, except for the download-wait slot, which only checks the run count.
        FakeWizard::runs = 0;
        FakeWizard::act = {};
    }
    // Documents are closed and their windows really deleted while the template and registry still
    // exist. Only after that are the template released and the registry reference dropped.
    void cleanup()
    {
        m_template->CloseAllDocuments();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        m_template.reset();
        m_boxes.reset();
        g_pDataInterfaces->Release();
        g_pDataInterfaces = nullptr;
        // Restores the real class factories for the next slot.
        RegisterAll();
    }

    // Checks the wiring: both record stores are distinct but share one work session, the
    // engineering values point at the records and the station, and registry entry 0 lists this
    // document with the same stores.
    void newDocumentHasItsObjectsBoundAndRegistered()
    {
        CMarlogDoc* doc = NewDoc();
        QVERIFY(doc);
        QVERIFY(doc->m_pWorkSession && doc->m_pRawdata && doc->m_pUndoRawdata && doc->m_pStation && doc->m_pEngdata);
        QVERIFY(doc->m_pRawdata != doc->m_pUndoRawdata);
        ITLVWorkSession* s = nullptr;
        doc->m_pRawdata->GetWorkSession(&s);
        QCOMPARE(s, doc->m_pWorkSession.get());
        doc->m_pUndoRawdata->GetWorkSession(&s);
        QCOMPARE(s, doc->m_pWorkSession.get());
        IKVBRawdata* r = nullptr;
        ISiteModel* st = nullptr;
        doc->m_pEngdata->GetRawdata(&r);
        doc->m_pEngdata->GetStation(&st);
        QCOMPARE(r, doc->m_pRawdata.get());
        QCOMPARE(st, doc->m_pStation.get());
        IKVBRawdata* listedRaw = nullptr;
        ITLVEngdata* listedEng = nullptr;
        CDocument* listed = nullptr;
        QCOMPARE(g_pDataInterfaces->GetDocument(0, &listedRaw, &listedEng, &listed), S_OK);
        QCOMPARE(listed, static_cast<CDocument*>(doc));
        QCOMPARE(listedRaw, doc->m_pRawdata.get());
        QCOMPARE(listedEng, doc->m_pEngdata.get());
        QVERIFY(doc->IsEmpty());
        QVERIFY(!doc->IsModified());
        QVERIFY(m_boxes->boxes().isEmpty());
    }

    // Each row replaces one class's factory. In the undo-copy row the first record store is
    // created and the second fails, yet the message is the same as when the first one fails.
    void creationFailureShowsItsMessageAndRegistersNothing_data()
    {
        QTest::addColumn<QString>("progId");
        QTest::addColumn<int>("succeedFirst");
        QTest::addColumn<QString>("message");
        QTest::newRow("work session") << "TLVWorkSession.CLSID_CCOMTLVWorkSession.1.0" << 0
                                      << "Cannot create TLVWorkSession COM\nCOM possibly not registered";
        QTest::newRow("records") << "TLVStationData.CLSID_CTLVStationData.1.0" << 0
                                 << "Cannot create TLVStationData COM\nCOM possibly not registered";
        QTest::newRow("undo copy") << "TLVStationData.CLSID_CTLVStationData.1.0" << 1
                                   << "Cannot create TLVStationData COM\nCOM possibly not registered";
        QTest::newRow("station") << "SiteModel.CLSID_CCOMSiteModel.1.0" << 0
                                 << "Cannot create SiteModel COM\nCOM possibly not registered";
        QTest::newRow("engineering values") << "TLVEngdata.CLSID_CCOMTLVEngdata.1.0" << 0
                                            << "Cannot create TLVEngdata COM\nCOM possibly not registered";
    }
    void creationFailureShowsItsMessageAndRegistersNothing()
    {
        QFETCH(QString, progId);
        QFETCH(int, succeedFirst);
        QFETCH(QString, message);
        CLSID clsid;
        QCOMPARE(marlog::com::CLSIDFromProgID(progId, &clsid), S_OK);
        g_calls = 0;
        g_failFrom = succeedFirst;
        // This registration replaces the real factory for that ProgID until cleanup registers the
        // real classes again.
        marlog::com::RegisterComClass({ progId, clsid, succeedFirst ? &FailingRawStore : &AlwaysFails });

        // A failed creation returns null, shows exactly one error box with that class's text, and
        // leaves no document in the registry or in the template.
        QVERIFY(NewDoc() == nullptr);
        QCOMPARE(m_boxes->texts(), QStringList { message });
        QCOMPARE(m_boxes->boxes().first().style & MB_ICONMASK, MB_ICONERROR);
        QCOMPARE(Registered(), 0);
        QVERIFY(m_template->GetDocuments().isEmpty());
    }

    // A version of 1 is written as the first four bytes, little-endian. Port, modes, check flag
    // and an undo copy are set first to show that none of them is stored in the file.
    void savedFileBeginsWithVersionOneAndReopensIdentically()
    {
        CMarlogDoc* doc = Filled();
        doc->m_strPort = QStringLiteral("COM2");
        doc->m_bDataloggerMode = TRUE;
        doc->m_bDataLogging = TRUE;
        doc->m_bCheckRecordCount = TRUE;
        doc->m_bUndoAvailable = TRUE;
        doc->m_pUndoRawdata->CopyFrom(doc->m_pRawdata.get());
        const QString path = PathOf("a.kvb");
        QVERIFY(doc->DoSave(path));
        QVERIFY(!doc->IsModified());
        QFile f(path);
        QVERIFY(f.open(QIODevice::ReadOnly));
        QCOMPARE(f.read(4), QByteArray("\x01\x00\x00\x00", 4));
        f.close();

        // Keep what the first document held, then close it.
        std::vector<std::pair<WordArray, TimeTag>> records;
        // The records and values are read before Close, because closing releases the document and
        // its stores.
        for (std::int32_t i = 0; i < Count(doc->m_pRawdata.get()); ++i) {
            WordArray w;
            TimeTag t;
            doc->m_pRawdata->GetRecord(i, &w, &t);
            records.emplace_back(w, t);
        }
        // Filled makes three records, so there are three engineering records to compare.
        std::vector<EngdataRecord> eng(3);
        for (int i = 0; i < 3; ++i)
            doc->m_pEngdata->GetRecord(i, &eng[std::size_t(i)]);
        Close(doc);
        QCOMPARE(Registered(), 0);

        CMarlogDoc* again = Open(path);
        QVERIFY(again);
        QCOMPARE(Count(again->m_pRawdata.get()), std::int32_t(records.size()));
        for (std::int32_t i = 0; i < std::int32_t(records.size()); ++i) {
            WordArray w;
            TimeTag t;
            again->m_pRawdata->GetRecord(i, &w, &t);
            QCOMPARE(w, records[std::size_t(i)].first);
            // A record's date is compared only when its time is valid. For an invalid tag, only
            // the matching validity flag is checked.
            QCOMPARE(t.valid, records[std::size_t(i)].second.valid);
            if (t.valid)
                QCOMPARE(t.date, records[std::size_t(i)].second.date);
            EngdataRecord e;
            again->m_pEngdata->GetRecord(i, &e);
            QCOMPARE(e.values, eng[std::size_t(i)].values);
            QCOMPARE(e.time, eng[std::size_t(i)].time);
        }
        QString comment;
        again->m_pWorkSession->GetComment(&comment);
        QCOMPARE(comment, QStringLiteral("moored at 40 m\r\nsecond line"));
        QString type, serial, function, owner, general;
        std::int32_t reference = 0;
        again->m_pStation->GetStationInfo(&type, &serial, &function, &reference, &owner, &general);
        QCOMPARE(type, QStringLiteral("RCM"));
        QCOMPARE(reference, 1200);
        // The stores are bound to the loaded work session and station.
        ITLVWorkSession* s = nullptr;
        again->m_pRawdata->GetWorkSession(&s);
        QCOMPARE(s, again->m_pWorkSession.get());
        again->m_pUndoRawdata->GetWorkSession(&s);
        QCOMPARE(s, again->m_pWorkSession.get());
        ISiteModel* st = nullptr;
        again->m_pEngdata->GetStation(&st);
        QCOMPARE(st, again->m_pStation.get());
        IKVBRawdata* listedRaw = nullptr;
        g_pDataInterfaces->GetDocument(0, &listedRaw, nullptr, nullptr);
        QCOMPARE(listedRaw, again->m_pRawdata.get());
        // Port, modes, check flag and undo copy start afresh.
        QVERIFY(again->m_strPort.isEmpty());
        QCOMPARE(again->m_bDataloggerMode, FALSE);
        QCOMPARE(again->m_bDataLogging, FALSE);
        QCOMPARE(again->m_bCheckRecordCount, FALSE);
        QCOMPARE(again->m_bUndoAvailable, FALSE);
        QCOMPARE(Count(again->m_pUndoRawdata.get()), 0);
        QVERIFY(!again->IsModified());
        QVERIFY(m_boxes->boxes().isEmpty());
    }

    // The first four bytes of a complete file are overwritten with another version word, and the
    // load still gives all three records. damagedFilesOpenNothingAndSayWhy shows the version being
    // named in the message only when the rest of the file fails to load.
    void anyVersionNumberLoadsTheSameWay()
    {
        CMarlogDoc* doc = Filled();
        const QString path = PathOf("v.kvb");
        QVERIFY(doc->DoSave(path));
        Close(doc);
        QFile f(path);
        QVERIFY(f.open(QIODevice::ReadWrite));
        f.write(QByteArray("\x2A\x00\x00\x80", 4));
        f.close();
        CMarlogDoc* again = Open(path);
        QVERIFY(again);
        QCOMPARE(Count(again->m_pRawdata.get()), 3);
    }

    // A file that cannot be opened opens nothing and registers nothing; the
    // message names the file and says why.
    void damagedFilesOpenNothingAndSayWhy()
    {
        CMarlogDoc* doc = Filled();
        const QString path = PathOf("d.kvb");
        QVERIFY(doc->DoSave(path));
        Close(doc);
        QFile f(path);
        QVERIFY(f.open(QIODevice::ReadOnly));
        const QByteArray good = f.readAll();
        f.close();
        // Copies the good file and overwrites four bytes at the given offset. From the messages
        // these produce, offset 0 holds the document version and offset 4 the work session
        // version.
        auto withWordAt = [&good](int offset, const char* word) {
            return QByteArray(good).replace(offset, 4, QByteArray(word, 4));
        };
        const QString notADocument = QStringLiteral("The file is not a record document.");
        const QString cutShort = QStringLiteral("The file is cut short: it ends inside its records.");
        const struct {
            const char* what;
            QByteArray bytes;
            QString why;
        } cases[] = {
            { "empty", QByteArray(), QStringLiteral("The file is empty.") },
            { "three bytes", good.left(3), notADocument },
            { "version only", good.left(4), cutShort },
            { "cut in the session", good.left(20), cutShort },
            { "cut in half", good.left(good.size() / 2), cutShort },
            { "last byte missing", good.left(good.size() - 1), cutShort },
            { "random bytes", QByteArray("\x93\x5A\xC1\x07\xE2\x11\x6F\xB0\x0D\x44\x9C\x27").repeated(40),
              notADocument },
            { "newer document version, cut", withWordAt(0, "\x02\x00\x00\x00").left(good.size() - 1),
              QStringLiteral("The file has the unknown version 2.") },
            { "newer work session", withWordAt(4, "\x09\x00\x00\x00"),
              QStringLiteral("The file has an unknown version (Unknown work session version 9).") },
            { "text of a list", QByteArray("Record\tDate & Time\t1. Ch. 1\r\n0\t01.02.2024\t0007\r\n"),
              notADocument },
        };
        // Every case is written to the same file, which is truncated each time, and the message
        // list is cleared so exactly one message is expected. With 3 bytes the file is not a
        // document; with the 4-byte version alone it is cut short.
        const QString bad = PathOf("bad.kvb");
        for (const auto& c : cases) {
            QFile out(bad);
            QVERIFY(out.open(QIODevice::WriteOnly | QIODevice::Truncate));
            out.write(c.bytes);
            out.close();
            m_boxes->clear();
            QVERIFY2(Open(bad) == nullptr, c.what);
            QCOMPARE(m_boxes->texts(),
                QStringList { QStringLiteral("Failed to open document.\n%1\n%2").arg(QFileInfo(bad).absoluteFilePath(), c.why) });
            QCOMPARE(Registered(), 0);
            QVERIFY(m_template->GetDocuments().isEmpty());
        }
        // A file that cannot be opened at all says so.
        m_boxes->clear();
        // For a file that does not exist, only the heading and path are compared. The reason text
        // after them is not fixed here.
        QVERIFY(Open(PathOf("missing.kvb")) == nullptr);
        QCOMPARE(m_boxes->texts().size(), 1);
        QVERIFY2(m_boxes->texts().first().startsWith(
                     QStringLiteral("Failed to open document.\n%1\n").arg(QFileInfo(PathOf("missing.kvb")).absoluteFilePath())),
            qPrintable(m_boxes->texts().first()));

        // A load into an open document that fails leaves its content alone.
        CMarlogDoc* open = Filled();
        IKVBRawdata* before = open->m_pRawdata.get();
        QFile in(bad);
        QVERIFY(in.open(QIODevice::ReadOnly));
        Archive ar(&in, Archive::Load);
        open->Serialize(ar);
        QVERIFY(!ar.ok());
        QCOMPARE(open->m_pRawdata.get(), before);
        QCOMPARE(Count(open->m_pRawdata.get()), 3);
    }

    // After one good save, a record is added and the station is removed. The second save must fail
    // before touching the file, so the bytes on disk stay those of the first save.
    void saveWithAMissingObjectFailsAndKeepsTheOldFile()
    {
        CMarlogDoc* doc = Filled();
        const QString path = PathOf("keep.kvb");
        QVERIFY(doc->DoSave(path));
        QFile f(path);
        QVERIFY(f.open(QIODevice::ReadOnly));
        const QByteArray before = f.readAll();
        f.close();

        doc->AddRecord({ 9, 9 }, TimeTag {});
        doc->SetModifiedFlag(true);
        ComPtr<ISiteModel> station = doc->m_pStation;
        doc->m_pStation = nullptr;
        QVERIFY(!doc->DoSave(path));
        QCOMPARE(m_boxes->texts(), QStringList { QStringLiteral("One or more COM pointers are NULL\nCannot continue") });
        QCOMPARE(m_boxes->boxes().first().style & MB_ICONMASK, MB_ICONERROR);
        // A failed save leaves the document marked modified, so closing it would still ask.
        QVERIFY(doc->IsModified());
        QVERIFY(f.open(QIODevice::ReadOnly));
        QCOMPARE(f.readAll(), before);
        // The station is put back so cleanup closes a complete document.
        doc->m_pStation = station;
    }

    // A disk that fills up at any point of a save (a file-size limit moved
    // across the whole new file, each save in a child process): the save
    // fails with its message and the old document stays byte for byte.
    void saveCutShortAtAnySizeKeepsTheOldFile()
    {
        // The small document's saved bytes are the old file that every cut-short save of the big
        // one must leave behind.
        CMarlogDoc* small = Filled();
        const QString oldPath = PathOf("small.kvb");
        QVERIFY(small->DoSave(oldPath));
        const QByteArray old = savesweep::ReadFile(oldPath);
        Close(small);

        CMarlogDoc* doc = Filled();
        // 3000 records of four words at 10-minute steps. i % 1024 keeps the second word within
        // 0..1023; at i = 1025 it is 1023 - 1 = 1022. The file exceeds 32 KiB, giving many points
        // to cut the save.
        for (int i = 0; i < 3000; ++i)
            doc->AddRecord({ i, 1023 - i % 1024, 512, 7 }, TimeTag::fromParts(2003, 1, 6) + DateSpan::fromSeconds(600.0 * i));
        QTemporaryDir folder;
        const QString path = folder.filePath(QStringLiteral("big.kvb"));
        QByteArray saved;
        // Sweep gets the path, the bytes expected to remain, the save to run, and the one accepted
        // failure message. It hands back the bytes of the complete save, and any problems it lists
        // fail the test.
        const QStringList problems = savesweep::Sweep(path, old, [&] {
            m_boxes->clear();
            const bool ok = doc->DoSave(path);
            return savesweep::Outcome { ok, m_boxes->texts() };
        }, { QStringLiteral("Failed to save document.") }, &saved);
        QVERIFY2(problems.isEmpty(), qPrintable(problems.join(u'\n')));
        QVERIFY(saved.size() > 32 * 1024);

        // The whole file reopens to the same document.
        CMarlogDoc* back = Open(path);
        QVERIFY(back);
        QCOMPARE(Count(back->m_pRawdata.get()), Count(doc->m_pRawdata.get()));
        const QString again = PathOf("again.kvb");
        // Saving the reopened document gives byte-identical output, so load followed by save loses
        // nothing in this file.
        QVERIFY(back->DoSave(again));
        QCOMPARE(savesweep::ReadFile(again), saved);
    }

    // Only the value 1 counts as a change in either flag. The row with 2 expects no view update.
    void wizardsRunOnTheDocument_data()
    {
        QTest::addColumn<int>("a");
        QTest::addColumn<int>("b");
        QTest::addColumn<int>("updates");
        QTest::newRow("no change") << 0 << 0 << 0;
        QTest::newRow("first flag") << 1 << 0 << 1;
        QTest::newRow("second flag") << 0 << 1 << 1;
        QTest::newRow("two is not a change") << 2 << 0 << 0;
    }
    void wizardsRunOnTheDocument()
    {
        QFETCH(int, a);
        QFETCH(int, b);
        QFETCH(int, updates);
        marlog::com::RegisterComClass(
            { QStringLiteral("Test.Wizard.1"), FakeWizardClsid, &marlog::com::CreateInstanceOf<FakeWizard> });
        FakeWizard::setA = BYTE(a);
        FakeWizard::setB = BYTE(b);
        CMarlogDoc* doc = NewDoc();
        // The view lives on the stack, so it is removed from the document before the slot returns.
        CountingView view;
        doc->AddView(&view);
        doc->RunWizard(QStringLiteral("Test.Wizard.1"));
        QCOMPARE(FakeWizard::runs, 1);
        QCOMPARE(FakeWizard::gotRaw, doc->m_pRawdata.get());
        QCOMPARE(FakeWizard::gotDoc, static_cast<CDocument*>(doc));
        QCOMPARE(view.updates, updates);
        doc->RemoveView(&view);
    }

    // A wizard that changes the records (an import) or the recording
    // interval (an import detects it) is a step Undo takes back alone, the
    // interval with the records; one that only reads them (an export)
    // leaves Undo as it was. Records a logger adds during the wizard keep
    // no step, and Undo would take them back with the wizard's: it is
    // greyed.
    void wizardsThatChangeRecordsAreAnUndoStep_data()
    {
        // act is a WizardAct, editBefore adds an undoable edit before the wizard, and undo is an
        // UndoAfter.
        QTest::addColumn<int>("act");
        QTest::addColumn<bool>("editBefore");
        QTest::addColumn<int>("undo");
        QTest::newRow("reads, after an edit") << int(Reads) << true << int(GivesTheEditBefore);
        QTest::newRow("reads, nothing to undo") << int(Reads) << false << int(Greyed);
        QTest::newRow("appends, after an edit") << int(Appends) << true << int(GivesTheRecordsBeforeTheWizard);
        QTest::newRow("appends, nothing to undo") << int(Appends) << false << int(GivesTheRecordsBeforeTheWizard);
        QTest::newRow("replaces") << int(Replaces) << true << int(GivesTheRecordsBeforeTheWizard);
        QTest::newRow("time tags only") << int(Retimes) << true << int(GivesTheRecordsBeforeTheWizard);
        QTest::newRow("replaces, detecting the interval")
            << int(ReplacesAndDetectsTheInterval) << true << int(GivesTheRecordsBeforeTheWizard);
        QTest::newRow("sets the interval only") << int(SetsTheIntervalOnly) << true << int(GivesTheRecordsBeforeTheWizard);
        QTest::newRow("appends beside a logger") << int(AppendsBesideALogger) << true << int(Greyed);
    }
    void wizardsThatChangeRecordsAreAnUndoStep()
    {
        QFETCH(int, act);
        QFETCH(bool, editBefore);
        QFETCH(int, undo);
        marlog::com::RegisterComClass(
            { QStringLiteral("Test.Wizard.1"), FakeWizardClsid, &marlog::com::CreateInstanceOf<FakeWizard> });
        // Flag a = 1 reports a change, so the rows differ only in what act does to the records.
        FakeWizard::setA = 1;
        CMarlogDoc* doc = Filled();
        // Snapshot of the records before the optional edit, which is what Undo must restore when
        // the wizard kept no step.
        const ComPtr<IKVBRawdata> beforeTheEdit = CopyOf(doc->m_pRawdata.get());
        if (editBefore) {
            // SaveUndo before the edit makes the edit its own undo step.
            SaveUndo(doc);
            doc->AddRecord({ 1202, 6 }, TimeTag {});
        }
        const ComPtr<IKVBRawdata> beforeTheWizard = CopyOf(doc->m_pRawdata.get());
        // act is captured by value and runs inside Run on the document's own store. Reads has no
        // case in the switch, so that wizard changes nothing.
        FakeWizard::act = [act](IKVBRawdata* raw, CDocument* d) {
            const WordArray words { 4490, 1 };
            const TimeTag none;
            switch (act) {
            case Appends:
                raw->AddRecord(&words, &none);
                break;
            case Replaces:
                raw->RemoveAllRecords();
                raw->AddRecord(&words, &none);
                break;
            case Retimes:
                raw->SetRecordTime(1, TimeTag {});
                break;
            case ReplacesAndDetectsTheInterval:
                // Records without two time stamps: no interval is found.
                raw->RemoveAllRecords();
                raw->AddRecord(&words, &none);
                // With a single record that has no time, no interval is found, yet Undo must still
                // restore the 600-second interval.
                raw->DetectRecordInterval();
                break;
            case SetsTheIntervalOnly: {
                ITLVWorkSession* session = nullptr;
                raw->GetWorkSession(&session);
                session->SetRecordInterval(DateSpan::fromSeconds(30));
                break;
            }
            case AppendsBesideALogger:
                raw->AddRecord(&words, &none);
                // Adds a record through the document, as a logger would, and forgets the undo
                // step. The row expects Undo to be greyed.
                static_cast<CMarlogDoc*>(d)->AddRecord({ 4490, 2 }, TimeTag::fromParts(2024, 5, 1, 9, 0));
                ForgetUndo(static_cast<CMarlogDoc*>(d));
                break;
            }
        };
        // Recalculating first leaves the values clean, so the dirty flag read after the wizard
        // shows only what the wizard did.
        QCOMPARE(doc->m_pEngdata->Recalculate(), S_OK);
        doc->RunWizard(QStringLiteral("Test.Wizard.1"));
        QCOMPARE(FakeWizard::runs, 1);
        // Values made from the records before lag records the wizard changed.
        BOOL lagging = FALSE;
        doc->m_pEngdata->IsDirty(&lagging);
        // Every act except Reads and SetsTheIntervalOnly marks the values lagging, so an interval
        // change alone does not.
        QCOMPARE(lagging != FALSE, act != Reads && act != SetsTheIntervalOnly);
        QCOMPARE(CanUndo(doc), undo != Greyed);
        if (undo == Greyed)
            return;
        Undo(doc);
        // For Reads after an edit, Undo gives back the records from before that edit. For every
        // other undoable row, it gives back the records from just before the wizard.
        IKVBRawdata* expected = undo == GivesTheEditBefore ? beforeTheEdit.get() : beforeTheWizard.get();
        QVERIFY(SameRecords(doc->m_pRawdata.get(), expected));
        DateSpan interval;
        doc->m_pWorkSession->GetRecordInterval(&interval);
        QVERIFY(interval.valid);
        // In every undoable row the interval returns to Filled's 600 seconds, including the rows
        // that set it to 30 or detected none.
        QCOMPARE(qRound(interval.totalSeconds()), 600);
        // The wizard's step is the only one, so after one Undo nothing is left to undo.
        QVERIFY(!CanUndo(doc));
        // The undo copy is the document's, bound to its work session.
        ITLVWorkSession* session = nullptr;
        doc->m_pUndoRawdata->GetWorkSession(&session);
        QCOMPARE(session, doc->m_pWorkSession.get());
    }

    // The interval set on the deployment sheet after a step (which keeps no
    // step of its own): after a step that kept the records it is newer than
    // the copy and stays after Undo; after one that brought records (a
    // download, an import) it was set for the records Undo takes away, and
    // Undo gives back the interval from before the step.
    void anIntervalSetAfterAStepStaysOrGoesWithItsRecords_data()
    {
        // step selects one of four kinds of step. intervalAfterUndo is the interval expected once
        // the 1200-second sheet value has been set and Undo has run.
        QTest::addColumn<int>("step");
        QTest::addColumn<int>("intervalAfterUndo");
        QTest::newRow("an edit") << 0 << 1200;
        QTest::newRow("a download") << 1 << 600;
        QTest::newRow("a wizard that replaced the records") << 2 << 600;
        QTest::newRow("a wizard that set the interval only") << 3 << 1200;
    }
    void anIntervalSetAfterAStepStaysOrGoesWithItsRecords()
    {
        QFETCH(int, step);
        QFETCH(int, intervalAfterUndo);
        CMarlogDoc* doc = Filled();
        const ComPtr<IKVBRawdata> before = CopyOf(doc->m_pRawdata.get());
        const WordArray words { 4490, 1 };
        const TimeTag none;
        switch (step) {
        case 0:
            SaveUndo(doc);
            doc->m_pRawdata->SetRecord(&words, none, 1);
            break;
        case 1:
            // As a download: the records kept aside, then new ones whose
            // interval its end detects.
            SaveUndoOf(doc, before.get(), RecordIntervalOf(doc), UndoStepKind::BringsRecords);
            doc->m_pRawdata->RemoveAllRecords();
            doc->m_pRawdata->AddRecord(&words, &none);
            doc->m_pWorkSession->SetRecordInterval(DateSpan::fromSeconds(60));
            break;
        case 2:
        case 3: {
            // Used as RunWizard would use it: the step starts here and Finish keeps it only if
            // something changed. In row 3 only the interval changes, and that is enough for
            // CanUndo.
            UndoStepIfChanged wizard(doc);
            if (step == 2) {
                doc->m_pRawdata->RemoveAllRecords();
                doc->m_pRawdata->AddRecord(&words, &none);
            }
            doc->m_pWorkSession->SetRecordInterval(DateSpan::fromSeconds(60));
            wizard.Finish();
            break;
        }
        }
        QVERIFY(CanUndo(doc));
        // The interval just before the sheet is read first and passed to IntervalSetWithoutUndo,
        // so the open step knows which interval the 1200 replaced.
        const DateSpan beforeTheSheet = RecordIntervalOf(doc);
        doc->m_pWorkSession->SetRecordInterval(DateSpan::fromSeconds(1200));
        IntervalSetWithoutUndo(doc, beforeTheSheet);
        Undo(doc);
        QVERIFY(SameRecords(doc->m_pRawdata.get(), before.get()));
        // After an edit or an interval-only wizard, 1200 stays. After a download or a wizard that
        // replaced the records, 600 comes back with the old records.
        QCOMPARE(qRound(RecordIntervalOf(doc).totalSeconds()), intervalAfterUndo);
    }

    // A command of several parts (the download wizard: its sheet, the
    // recalculation the sheet asks for, the download) keeps one step, opened
    // before its first part: meanwhile the parts keep none and Undo is
    // greyed; closed, the step holds the document as it stood when it was
    // opened, or, when nothing changed, Undo stays as it was. A part that
    // takes the step over (the download) finishes it itself.
    void aCommandOfSeveralPartsKeepsOneStep_data()
    {
        QTest::addColumn<bool>("changes");
        QTest::addColumn<bool>("takenOver");
        QTest::newRow("parts that change the records") << true << false;
        QTest::newRow("parts that change nothing") << false << false;
        QTest::newRow("taken over by the last part") << true << true;
    }
    void aCommandOfSeveralPartsKeepsOneStep()
    {
        QFETCH(bool, changes);
        QFETCH(bool, takenOver);
        CMarlogDoc* doc = Filled();
        const ComPtr<IKVBRawdata> beforeTheEdit = CopyOf(doc->m_pRawdata.get());
        // An ordinary edit step comes first, so a command that changes nothing can be seen to
        // leave that step in place: Undo then restores beforeTheEdit.
        SaveUndo(doc);
        const WordArray words { 4490, 1 };
        doc->m_pRawdata->SetRecord(&words, TimeTag {}, 2);
        const ComPtr<IKVBRawdata> beforeTheCommand = CopyOf(doc->m_pRawdata.get());

        // While the step is open, CanUndo is false even though the edit step exists.
        OpenUndoStep(doc);
        QVERIFY(UndoStepOpen(doc));
        QVERIFY(!CanUndo(doc));
        if (changes) {
            doc->m_pWorkSession->SetRecordInterval(DateSpan::fromSeconds(60));
            // Inside the open step, SaveUndo keeps no step of its own.
            SaveUndo(doc); // a part's own step: none
            doc->m_pRawdata->RecalculateTimeTags(DateSpan::fromSeconds(60));
            doc->m_pRawdata->RemoveRecord(0);
        }
        QVERIFY(!CanUndo(doc));
        // TakeOpenUndoStep gives the open step to the part, so CloseUndoStep leaves the copy
        // untouched and the part's Finish records the step later.
        std::unique_ptr<UndoStepIfChanged> part = takenOver ? TakeOpenUndoStep(doc) : nullptr;
        CloseUndoStep(doc);
        QVERIFY(!UndoStepOpen(doc));
        if (part) {
            // Closing left it to the part: the copy is still the edit's.
            QVERIFY(SameRecords(doc->m_pUndoRawdata.get(), beforeTheEdit.get()));
            part->Finish();
        }
        QVERIFY(CanUndo(doc));
        Undo(doc);
        // With changes, Undo returns the records as they were when the step was opened. Without
        // changes, the earlier edit's step is still there and Undo returns the records from before
        // that edit.
        QVERIFY(SameRecords(doc->m_pRawdata.get(), changes ? beforeTheCommand.get() : beforeTheEdit.get()));
        // The 60-second interval set inside the command goes too, and 600 returns in every row.
        QCOMPARE(qRound(RecordIntervalOf(doc).totalSeconds()), 600);
    }

    // While a download fills the document, a wizard would work on records
    // that go on arriving, and the download wizard would start the reader
    // again under it: both are refused with a message, and run once the
    // download has ended.
    void wizardsWaitForARunningDownload()
    {
        marlog::com::RegisterComClass(
            { QStringLiteral("Test.Wizard.1"), FakeWizardClsid, &marlog::com::CreateInstanceOf<FakeWizard> });
        CMarlogDoc* doc = NewDoc();
        int downloads = 0;
        CMarlogDoc::hooks().runDownloadWizard = [&](CMarlogDoc*) { ++downloads; };
        const int runs = FakeWizard::runs;
        const QString refused = QStringLiteral("A download into this document is running.\n"
                                               "Run the wizard once the download has ended.");
        // The download flag is set directly. Both the plugin wizard and the download request must
        // then be refused.
        doc->m_downloadRunning = true;
        doc->RunWizard(QStringLiteral("Test.Wizard.1"));
        QCOMPARE(FakeWizard::runs, runs);
        // "&&READKVB&&" is the download request: RunWizard sends it to hooks().runDownloadWizard
        // instead of loading a plugin.
        doc->RunWizard(QStringLiteral("&&READKVB&&"));
        QCOMPARE(downloads, 0);
        // One identical refusal per request, two in all.
        QCOMPARE(m_boxes->texts(), QStringList(2, refused));
        doc->m_downloadRunning = false;
        doc->RunWizard(QStringLiteral("Test.Wizard.1"));
        QCOMPARE(FakeWizard::runs, runs + 1);
        doc->RunWizard(QStringLiteral("&&READKVB&&"));
        QCOMPARE(downloads, 1);
        // Once the download has ended, both requests run and no new message appears.
        QCOMPARE(m_boxes->texts().size(), 2);
    }

    void downloadRequestsAndUnknownWizards()
    {
        CMarlogDoc* doc = NewDoc();
        int downloads = 0;
        CMarlogDoc::hooks().runDownloadWizard = [&](CMarlogDoc*) { ++downloads; };
        // An unknown ProgID shows no message and does not start the download.
        doc->RunWizard(QStringLiteral("No.Such.Wizard.1"));
        QVERIFY(m_boxes->boxes().isEmpty());
        QCOMPARE(downloads, 0);

        doc->RunWizard(QStringLiteral("&&READKVB&&"));
        QCOMPARE(downloads, 1);

        // In datalogger mode the download request is refused with an information box and the hook
        // is not called.
        doc->m_bDataloggerMode = TRUE;
        doc->RunWizard(QStringLiteral("&&READKVB&&"));
        QCOMPARE(downloads, 1);
        QCOMPARE(m_boxes->texts(), QStringList { QStringLiteral("Cannot download a KVB when the program in datalogger mode.") });
        QCOMPARE(m_boxes->boxes().first().style & MB_ICONMASK, MB_ICONINFORMATION);
    }

    void recalculationAndPortStatus()
    {
        QStringList texts;
        // Collects each status text as "pane:text". Recalculation writes to pane 0 and the port
        // status to pane 1.
        CMarlogDoc::hooks().showStatusText = [&](int pane, const QString& text, bool) {
            texts << QStringLiteral("%1:%2").arg(pane).arg(text);
        };
        CMarlogDoc* doc = Filled();
        texts.clear();
        // Marking the values dirty first shows that RecalculateEngineeringValues clears the flag
        // and brackets the work with two status texts.
        doc->m_pEngdata->SetDirty(TRUE);
        doc->RecalculateEngineeringValues();
        BOOL dirty = TRUE;
        doc->m_pEngdata->IsDirty(&dirty);
        QCOMPARE(dirty, FALSE);
        QCOMPARE(texts, (QStringList { QStringLiteral("0:Recalculating engineering values ..."), QStringLiteral("0:Ready") }));

        // A station changed in place whose values do not fit the store: the
        // values of before stay, marked lagging, and the user is told.
        ComPtr<OverfullStation> overfull { new OverfullStation };
        // The fake station's values do not fit the store. With dirty cleared first, the failed
        // recalculation sets it again, returns false and shows a warning box made of two joined
        // texts.
        doc->m_pEngdata->SetStation(overfull.get());
        doc->m_pEngdata->SetDirty(FALSE);
        m_boxes->clear();
        QVERIFY(!doc->RecalculateEngineeringValues());
        doc->m_pEngdata->IsDirty(&dirty);
        QCOMPARE(dirty, TRUE);
        QCOMPARE(m_boxes->texts(),
            QStringList { QString::fromLatin1(EngdataNotRecalculatedText) + QLatin1Char('\n')
                + QString::fromLatin1(documenttext::ValuesLag) });
        QCOMPARE(m_boxes->boxes().first().style & MB_ICONMASK, MB_ICONEXCLAMATION);
        // With the document's station back, recalculation succeeds again.
        doc->m_pEngdata->SetStation(doc->m_pStation.get());
        QVERIFY(doc->RecalculateEngineeringValues());

        texts.clear();
        ComPtr<ITLVEngdata> eng = doc->m_pEngdata;
        // Without the engineering store, recalculation writes no status text.
        doc->m_pEngdata = nullptr;
        doc->RecalculateEngineeringValues();
        QVERIFY(texts.isEmpty());
        doc->m_pEngdata = eng;

        // An empty port shows "No KVB Connected"; after a port is set, the text names it.
        doc->ShowPortStatus();
        doc->m_strPort = QStringLiteral("COM3");
        doc->ShowPortStatus();
        QCOMPARE(texts, (QStringList { QStringLiteral("1:No KVB Connected"), QStringLiteral("1:KVB connected to: COM3") }));
    }

    void closingDestroysTheWindowsBeforeTheStores()
    {
        // ToolWindow frames are needed here, and the flag is reset so a stale true from another
        // slot cannot pass the check.
        m_makeToolWindows = true;
        ToolWindow::storesAliveAtDestruction = false;
        CMarlogDoc* doc = NewDoc();
        QCOMPARE(Registered(), 1);
        Close(doc);
        QVERIFY(ToolWindow::storesAliveAtDestruction);
        QVERIFY(!ToolWindow::registeredAtDestruction);
        QCOMPARE(Registered(), 0);
    }

    // Each row changes the comment, the interval or the station information on a new, unmodified
    // document.
    void stationAndWorkSessionChangesMarkTheDocumentModified_data()
    {
        QTest::addColumn<int>("change");
        QTest::newRow("comment") << 0;
        QTest::newRow("interval") << 1;
        QTest::newRow("station info") << 2;
    }
    void stationAndWorkSessionChangesMarkTheDocumentModified()
    {
        QFETCH(int, change);
        CMarlogDoc* doc = NewDoc();
        QVERIFY(!doc->IsModified());
        switch (change) {
        case 0:
            doc->m_pWorkSession->SetComment(QStringLiteral("changed"));
            break;
        case 1:
            doc->m_pWorkSession->SetRecordInterval(DateSpan::fromSeconds(30));
            break;
        case 2:
            doc->m_pStation->SetStationInfo(QStringLiteral("X"), {}, {}, 0, {}, {});
            break;
        }
        QVERIFY(doc->IsModified());
        // Closing now asks before losing it; Cancel keeps the document.
        m_boxes->answer(IDCANCEL);
        QVERIFY(!doc->SaveModified());
        QVERIFY(m_boxes->texts().first().startsWith(QStringLiteral("Save changes to ")));
        // A save makes it unmodified again.
        QVERIFY(doc->DoSave(PathOf("m.kvb")));
        QVERIFY(!doc->IsModified());
    }
};

// Generates main for the test class. The .moc include after it is needed because the Q_OBJECT
// class is defined in this source file.
QTEST_MAIN(MarlogDocTest)
#include "marlogdoc_test.moc"
