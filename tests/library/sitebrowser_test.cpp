// The SiteBrowser control as its host uses it: the library files through
// LoadLibrary and StoreLibrary, the station hand-over by token, context
// menus, the password key and drags.
#include "library/ui/sitebrowserctrl.h"
#include "library/ui/stationlibrarytree.h"

#include "library/libraryfiles.h"

#include "listkit/wizardhost/pagetitlebutton.h"

#include "station/stationclasses.h"

#include "platform/comruntime.h"
#include "platform/stationtokens.h"
#include "platform/ui/messagebox.h"

#include <QAction>
#include <QApplication>
#include <QClipboard>
#include <QContextMenuEvent>
#include <QDialog>
#include <QFileInfo>
#include <QMenu>
#include <QMimeData>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTimer>
#include <QtTest>

using namespace marlog::library;

namespace {

// The creation result is not checked. Sensors are added in place through the out pointer and given
// type "T" and parameter Pk, so Station("77", 3) gives the caption "RCM9-77" with parameters P1 to
// P3.
ComPtr<ISiteModel> Station(const QString& serial, int channels)
{
    ComPtr<ISiteModel> station;
    CreateComObject(QString::fromLatin1(SiteModelProgId), station);
    station->SetStationInfo(QStringLiteral("RCM9"), serial, QStringLiteral("Current"), 3, QString(), QString());
    for (int k = 1; k <= channels; ++k) {
        ITLVSensor* sensor = nullptr;
        station->AddSensor(k, &sensor);
        sensor->SetSensorInfo(QStringLiteral("T"), QStringLiteral("P%1").arg(k), QString(), QString(), FALSE);
    }
    return station;
}

// Every dialog cancels or does nothing, except Password, which hands back the stored password and
// reports OK.
class TestDialogs : public LibraryDialogs {
public:
    QString password;
    bool FolderName(QString*) override { return false; }
    void DefineSensor(ITLVSensor*, DefineSensorSetup, bool*) override { }
    bool VirtualSetup(VirtualSetupFields*, bool) override { return false; }
    void QuickView(const QString&, const QString&) override { }
    QString SaveFileName(const QString&, const QString&, const QString&) override { return QString(); }
    QString OpenFileName(const QString&) override { return QString(); }
    bool Password(QString* typed) override
    {
        *typed = password;
        return true;
    }
};

// Catches the drag instead of running it.
class DragTree : public CStationLibraryTree {
public:
    using CStationLibraryTree::CStationLibraryTree;
    QStringList dragTexts;
    int drags = 0;
    // Exposes the protected startDrag so a test can start a drag without moving the mouse.
    void drag() { startDrag(Qt::CopyAction | Qt::MoveAction); }

protected:
    // The override takes ownership of the mime data, so it deletes it after recording its text,
    // and no real drag loop runs.
    void runDrag(QMimeData* mime) override
    {
        ++drags;
        dragTexts << mime->text();
        delete mime;
    }
};

} // namespace

class SiteBrowserTest : public QObject {
    Q_OBJECT

private slots:
    void initTestCase() { RegisterStationClasses(); }
    // Runs before each test and gives each one a new temporary folder. The user folder is not
    // created here, and the installation folder points at a subfolder that the missing-files test
    // fills.
    void init()
    {
        m_dir = std::make_unique<QTemporaryDir>();
        QVERIFY(m_dir->isValid());
        m_folder = m_dir->path() + QStringLiteral("/user/");
        SetSiteBrowserInstallationFolder(m_dir->path() + QStringLiteral("/install"));
    }

    void hostCallsTheControlByName()
    {
        CSiteBrowserCtrl ctrl;
        const QMetaObject* meta = ctrl.metaObject();
        // Looks methods and signals up by their normalized signatures, the way a host that only
        // knows the names would.
        QVERIFY(meta->indexOfMethod("LoadLibrary(QString)") >= 0);
        QVERIFY(meta->indexOfMethod("StoreLibrary(QString)") >= 0);
        QVERIFY(meta->indexOfSignal("StationOnClipboard(int)") >= 0);
        // The meta-object indexes must follow the declaration order ImageListActive, then
        // ImageListPassive, then StationOnClipboard.
        QVERIFY(meta->indexOfSignal("ImageListActive(QVariant)") < meta->indexOfSignal("ImageListPassive()"));
        QVERIFY(meta->indexOfSignal("ImageListPassive()") < meta->indexOfSignal("StationOnClipboard(int)"));

        QDir().mkpath(m_folder);
        QMetaObject::invokeMethod(&ctrl, "LoadLibrary", Q_ARG(QString, m_folder));
        // After loading from an empty user folder, with nothing in the installation folder, all
        // three library files report a size of 0.
        for (const char* name : {kTemplateFileName, kVirtualFileName, kCustomFileName})
            QCOMPARE(QFileInfo(m_folder + QLatin1String(name)).size(), 0);

        ComPtr<ISiteModel> station = Station(QStringLiteral("77"), 3);
        bool added = false;
        QVERIFY(QMetaObject::invokeMethod(&ctrl, "AddStationToLibrary", Q_RETURN_ARG(bool, added),
                                          Q_ARG(IUnknown*, station.get())));
        QVERIFY(added);
        LibraryItem* item = ctrl.tree()->tree().customLibrary()->child(0);
        QCOMPARE(item->text, QStringLiteral("RCM9-77"));
        // A station item has two more lines than it has sensors, so three channels give five
        // children.
        QCOMPARE(item->childCount(), 5);
        QVERIFY(ctrl.tree()->indexOf(item).isValid());
        // Adding a station writes the custom library file immediately, with no StoreLibrary call.
        QVERIFY(QFileInfo(m_folder + QLatin1String(kCustomFileName)).size() > 0);
    }

    void treeSitsJustOutsideTheTopLeftEdge()
    {
        CSiteBrowserCtrl ctrl;
        ctrl.resize(200, 300);
        ctrl.show();
        // The tree is shifted 2 px up and left and grown by 2 px, so its top and left borders fall
        // outside the control while its right and bottom edges stay flush with the control's.
        QCOMPARE(ctrl.tree()->geometry(), QRect(-2, -2, 202, 302));
    }

    void missingFilesAreSeededFromTheInstallation()
    {
        const QString install = m_dir->path() + QStringLiteral("/install/");
        QDir().mkpath(install);
        {
            CSiteBrowserCtrl maker;
            maker.StoreLibrary(install);
            ComPtr<ISiteModel> station = Station(QStringLiteral("5"), 1);
            maker.AddStationToLibrary(station.get());
            maker.StoreLibrary(install);
        }
        CSiteBrowserCtrl ctrl;
        // The user folder does not exist yet, so the custom library can only come from the
        // installation files.
        ctrl.LoadLibrary(m_folder);
        QCOMPARE(ctrl.tree()->tree().customLibrary()->childCount(), 1);
        // A second load adds the files' contents again.
        ctrl.LoadLibrary(m_folder);
        QCOMPARE(ctrl.tree()->tree().customLibrary()->childCount(), 2);
    }

    void transferHandsOverATokenAndLeavesTheClipboard()
    {
        CSiteBrowserCtrl ctrl;
        ComPtr<ISiteModel> given = Station(QStringLiteral("9"), 2);
        ctrl.AddStationToLibrary(given.get());
        // The clipboard is preset so the test can show that the transfer does not touch it.
        QGuiApplication::clipboard()->setText(QStringLiteral("before"));
        QSignalSpy spy(&ctrl, &CSiteBrowserCtrl::StationOnClipboard);
        LibraryItem* item = ctrl.tree()->tree().customLibrary()->child(0);
        ctrl.tree()->runCommand(CmdTransferStation, item);
        QCOMPARE(spy.size(), 1);
        // The signal carries only a token, and LookupStation must resolve it to the very station
        // the library item holds.
        const int token = spy[0][0].toInt();
        ComPtr<ISiteModel> found = marlog::LookupStation(token).as<ISiteModel>();
        QCOMPARE(found.get(), ctrl.tree()->tree().customLibrary()->child(0)->data->station.get());
        QCOMPARE(QGuiApplication::clipboard()->text(), QStringLiteral("before"));

        marlog::ui::MessageBoxResponder responder;
        // The custom library root holds no station, so an error box appears and no second signal
        // is emitted.
        ctrl.tree()->runCommand(CmdTransferStation, ctrl.tree()->tree().customLibrary());
        QCOMPARE(spy.size(), 1);
        QCOMPARE(responder.texts(), QStringList { QStringLiteral("Could not retrieve station from item !") });
        QCOMPARE(responder.boxes()[0].caption, QStringLiteral("KVB Station Tree Control"));
    }

    void contextMenuOfAStationRunsItsCommands()
    {
        CSiteBrowserCtrl ctrl;
        ctrl.resize(300, 400);
        ctrl.show();
        QVERIFY(QTest::qWaitForWindowExposed(&ctrl));
        ComPtr<ISiteModel> given = Station(QStringLiteral("9"), 1);
        ctrl.AddStationToLibrary(given.get());
        CStationLibraryTree* tree = ctrl.tree();
        const QModelIndex w = tree->indexOf(tree->tree().customLibrary()->child(0));
        QVERIFY(w.isValid());
        tree->scrollTo(w);
        const QRect rect = tree->visualRect(w);
        // A point 30 px right of the row's left edge, at mid-height, lies on the item's label.
        const QPoint onLabel(rect.left() + 30, rect.center().y());

        QStringList shown;
        // sendEvent does not return until the menu closes, so this zero-delay timer fires while
        // the menu is open. It records the non-separator actions, triggers the transfer and closes
        // the menu.
        QTimer::singleShot(0, [&] {
            auto* menu = qobject_cast<QMenu*>(QApplication::activePopupWidget());
            if (!menu)
                return;
            for (QAction* a : menu->actions())
                if (!a->isSeparator())
                    shown << a->text();
            for (QAction* a : menu->actions())
                if (a->text() == QStringLiteral("Transfer Station to Document"))
                    a->trigger();
            menu->close();
        });
        QSignalSpy spy(&ctrl, &CSiteBrowserCtrl::StationOnClipboard);
        QContextMenuEvent event(QContextMenuEvent::Mouse, onLabel, tree->viewport()->mapToGlobal(onLabel));
        QApplication::sendEvent(tree->viewport(), &event);
        QCOMPARE(shown, (QStringList { QStringLiteral("Edit Station..."), QStringLiteral("Remove Station..."),
                                       QStringLiteral("Remove last sensor..."), QStringLiteral("Make 6237 STI File..."),
                                       QStringLiteral("Transfer Station to Document") }));
        QCOMPARE(spy.size(), 1);

        // Right of the label: no menu.
        bool opened = false;
        QTimer::singleShot(0, [&] {
            if (auto* menu = QApplication::activePopupWidget()) {
                opened = true;
                menu->close();
            }
        });
        // A point 2 px from the viewport's right edge, in the same row, lies outside the label.
        const QPoint beside(tree->viewport()->width() - 2, rect.center().y());
        QContextMenuEvent far(QContextMenuEvent::Mouse, beside, tree->viewport()->mapToGlobal(beside));
        QApplication::sendEvent(tree->viewport(), &far);
        QVERIFY(!opened);
    }

    void rightClickBelowTheItemsOpensTheSelectedItemsMenu()
    {
        CSiteBrowserCtrl ctrl;
        ctrl.resize(300, 600);
        ctrl.show();
        QVERIFY(QTest::qWaitForWindowExposed(&ctrl));
        CStationLibraryTree* tree = ctrl.tree();
        // Makes the custom library root the current item, so a click on empty space refers to it.
        tree->setCurrentLibraryItem(tree->tree().customLibrary());
        QStringList shown;
        QTimer::singleShot(0, [&] {
            if (auto* menu = qobject_cast<QMenu*>(QApplication::activePopupWidget())) {
                for (QAction* a : menu->actions())
                    if (!a->isSeparator())
                        shown << a->text();
                menu->close();
            }
        });
        // The viewport is 600 px tall with only a few rows, so this point hits no item, which the
        // next line confirms.
        const QPoint below(20, tree->viewport()->height() - 5);
        QVERIFY(!tree->indexAt(below).isValid());
        QContextMenuEvent event(QContextMenuEvent::Mouse, below, tree->viewport()->mapToGlobal(below));
        QApplication::sendEvent(tree->viewport(), &event);
        QCOMPARE(shown, (QStringList { QStringLiteral("Add Folder"), QStringLiteral("Add Empty Station..."),
                                       QStringLiteral("Import"), QStringLiteral("Export") }));
        // A right click with no item under it still records the current item as the context item.
        QCOMPARE(tree->contextItem(), tree->tree().customLibrary());
    }

    void passwordKeyOpensTheLockAndToldEveryWrongPassword()
    {
        CStationLibraryTree tree;
        TestDialogs dialogs;
        tree.setDialogs(&dialogs);
        marlog::ui::MessageBoxResponder responder;
        dialogs.password = QStringLiteral("nope");
        // F9 opens the Password dialog; a wrong password shows a box and leaves the lock closed.
        QTest::keyClick(&tree, Qt::Key_F9);
        QVERIFY(!tree.tree().editLockOpen());
        QCOMPARE(responder.texts(), QStringList { QStringLiteral("Invalid Password !") });
        dialogs.password = QStringLiteral("Qv47TM93");
        QTest::keyClick(&tree, Qt::Key_F9);
        QVERIFY(tree.tree().editLockOpen());
        // The correct password opens the lock without adding a box.
        QCOMPARE(responder.boxes().size(), 1);
        // Once open, a wrong password is still refused aloud, and the lock
        // stays open.
        dialogs.password = QStringLiteral("qv47tm9");
        QTest::keyClick(&tree, Qt::Key_F9);
        QVERIFY(tree.tree().editLockOpen());
        QCOMPARE(responder.texts(),
                 (QStringList { QStringLiteral("Invalid Password !"), QStringLiteral("Invalid Password !") }));
    }

    void dragsStartOnlyFromTheLabelOfADraggableItem()
    {
        DragTree tree;
        tree.resize(400, 500);
        tree.show();
        QVERIFY(QTest::qWaitForWindowExposed(&tree));
        // Each drag that starts emits one ImageListActive and one ImageListPassive signal, so the
        // counts show how many drags began.
        QSignalSpy active(&tree, &CStationLibraryTree::ImageListActive);
        QSignalSpy passive(&tree, &CStationLibraryTree::ImageListPassive);
        ComPtr<ISiteModel> given = Station(QStringLiteral("9"), 1);
        tree.addStationToLibrary(given.get());
        LibraryItem* station = tree.tree().customLibrary()->child(0);
        auto pressAndDrag = [&tree](const LibraryItem* item, int x) {
            const QModelIndex index = tree.indexOf(item);
            tree.scrollTo(index);
            const QRect label = tree.labelRect(index);
            // A negative x means a point 20 px into the label; otherwise x is used as given.
            const QPoint at(x < 0 ? label.left() + 20 : x, label.center().y());
            QTest::mousePress(tree.viewport(), Qt::LeftButton, {}, at);
            // The drag is started between press and release, and runDrag catches it, so the call
            // returns at once.
            tree.drag();
            QTest::mouseRelease(tree.viewport(), Qt::LeftButton, {}, at);
        };
        pressAndDrag(station, -1);
        QCOMPARE(tree.drags, 1);
        const QString text = tree.dragTexts.value(0);
        // The drag text must decode to a station, and the same text must also be put on the
        // clipboard, unlike the transfer command.
        QVERIFY(marlog::StationFromTransferText(text));
        QCOMPARE(QGuiApplication::clipboard()->text(), text);
        QCOMPARE(active.size(), 1);
        QCOMPARE(passive.size(), 1);

        // Beside the label (in the indent, or right of the text) the same
        // row starts nothing.
        const QRect label = tree.labelRect(tree.indexOf(station));
        pressAndDrag(station, label.left() - 4);
        pressAndDrag(station, label.right() + 30);
        // Fixed items and detail lines start no drag from their labels either.
        for (LibraryItem* item : {tree.tree().sensorTemplates(), tree.tree().systemsDatabase(), station->child(0)})
            pressAndDrag(item, -1);
        QCOMPARE(tree.drags, 1);
        QCOMPARE(active.size(), 1);
    }

    void dropMovesTheSelectedStationIntoAFolder()
    {
        CStationLibraryTree tree;
        ComPtr<ISiteModel> given = Station(QStringLiteral("4"), 1);
        tree.addStationToLibrary(given.get());
        LibraryItem* folder = tree.builder().AddFolder(tree.tree(), tree.tree().customLibrary(), QStringLiteral("F"));
        tree.setCurrentLibraryItem(tree.tree().customLibrary()->child(0));
        // Moves the current item, here the station, into the folder; the custom library is left
        // holding only the folder.
        tree.dropOn(folder, true);
        QCOMPARE(tree.tree().customLibrary()->childCount(), 1);
        QCOMPARE(folder->childCount(), 1);
        const QModelIndex shown = tree.indexOf(folder->child(0));
        QVERIFY(shown.isValid());
        QCOMPARE(shown.data().toString(), QStringLiteral("RCM9-4"));
        // The moved row's parent in the view is the folder's index, so the view follows the move,
        // not just the data.
        QCOMPARE(shown.parent(), tree.indexOf(folder));
    }

    // The view shows the library itself: every change reaches it as it
    // happens, without the view being reset, and what it shows always
    // matches the library, row for row.
    void viewFollowsEveryChangeOfTheLibrary()
    {
        CStationLibraryTree tree;
        TestDialogs dialogs;
        tree.setDialogs(&dialogs);
        marlog::ui::MessageBoxResponder responder;
        responder.setHandler([](const marlog::ui::MessageBoxRecord&) { return 6; }); // yes to every question
        // Counts model resets; the count must stay at 0 through every change below.
        QSignalSpy resets(&tree.model(), &QAbstractItemModel::modelReset);
        // A persistent index on the station templates must stay valid, which only holds if changes
        // are reported row by row instead of by a reset.
        const QPersistentModelIndex templates = tree.indexOf(tree.tree().stationTemplates());

        // Compares a view index with a library item recursively: the item, caption, row count and
        // expanded state must all match.
        std::function<void(const QModelIndex&, const LibraryItem*)> same = [&](const QModelIndex& at,
                                                                               const LibraryItem* item) {
            QCOMPARE(tree.libraryItem(at), item);
            QCOMPARE(at.data().toString(), item->text);
            QCOMPARE(tree.model().rowCount(at), item->childCount());
            QCOMPARE(tree.isExpanded(at), item->expanded);
            for (int i = 0; i < item->childCount(); ++i)
                same(tree.model().index(i, 0, at), item->child(i));
        };
        // The rows the view lays out, top to bottom, against the items of
        // the library under open parents.
        std::function<void(const LibraryItem*, QStringList*)> open = [&](const LibraryItem* item, QStringList* out) {
            *out << item->text;
            if (item->expanded)
                for (const auto& child : item->children())
                    open(child.get(), out);
        };
        // Checks the top-level row count, the systems database subtree, and the visible rows
        // walked with indexBelow against the captions of items under expanded parents.
        auto check = [&] {
            QCOMPARE(tree.model().rowCount(), int(tree.tree().topLevel().size()));
            same(tree.indexOf(tree.tree().systemsDatabase()), tree.tree().systemsDatabase());
            QStringList shown, expected;
            for (QModelIndex i = tree.model().index(0, 0); i.isValid(); i = tree.indexBelow(i))
                shown << i.data().toString();
            for (const auto& top : tree.tree().topLevel())
                open(top.get(), &expected);
            QCOMPARE(shown, expected);
        };
        check();

        ComPtr<ISiteModel> a = Station(QStringLiteral("1"), 2);
        ComPtr<ISiteModel> b = Station(QStringLiteral("2"), 3);
        tree.addStationToLibrary(a.get());
        tree.addStationToLibrary(b.get());
        // Expanding the second station makes its detail lines visible rows, so check covers rows
        // below a station as well.
        tree.tree().expand(tree.tree().customLibrary()->child(1));
        check();
        LibraryItem* folder = tree.builder().AddFolder(tree.tree(), tree.tree().customLibrary(), QStringLiteral("F"));
        tree.setCurrentLibraryItem(tree.tree().customLibrary()->child(0));
        tree.dropOn(folder, true); // moves station 1 into F
        check();
        QCOMPARE(folder->child(0)->text, QStringLiteral("RCM9-1"));

        // Removing a sensor retitles and rebuilds the station's lines.
        LibraryItem* second = tree.tree().customLibrary()->child(0);
        tree.runCommand(CmdRemoveLastSensor, second);
        QCOMPARE(second->childCount(), 4);
        check();
        tree.runCommand(CmdRemoveStation, second);
        check();
        // Deleting the folder also removes station 1 inside it, leaving the custom library empty.
        tree.runCommand(CmdDeleteFolder, folder);
        check();
        QCOMPARE(tree.tree().customLibrary()->childCount(), 0);

        // Collapsing through the library must also collapse the view's row.
        tree.tree().collapse(tree.tree().systemsDatabase());
        QVERIFY(!tree.isExpanded(tree.indexOf(tree.tree().systemsDatabase())));
        QCOMPARE(resets.size(), 0);
        QVERIFY(templates.isValid());
    }
    // Virtual Setup and Sampling Interval open under the library's inert
    // title strip, like Define Sensor.
    void dialogsCarryTheInertTitleStrip()
    {
        WidgetLibraryDialogs dialogs(nullptr);
        struct Case {
            QString title;
            int id;
            std::function<void()> open;
        };
        // Each case pairs the expected strip title and control id with a call that opens the
        // dialog; a rejected dialog makes the call return false.
        const std::vector<Case> cases = {
            {QStringLiteral("Virtual Setup"), 237, [&dialogs] {
                 VirtualSetupFields fields;
                 QVERIFY(!dialogs.VirtualSetup(&fields, false));
             }},
            {QStringLiteral("Sampling Interval"), 221, [&dialogs] {
                 int minutes = 0;
                 QVERIFY(!dialogs.SamplingInterval(&minutes));
             }},
        };
        for (const Case& c : cases) {
            CPageTitleButton* strip = nullptr;
            // Starting at -1 makes the compare fail if the timer never ran or no strip was found.
            int clicks = -1;
            // Fires inside the dialog's modal loop. It checks the strip's title, colour, style,
            // Inert flag and id, clicks it expecting no clicked signal, then rejects the dialog so
            // the open call returns.
            QTimer::singleShot(0, [&] {
                auto* dlg = qobject_cast<QDialog*>(QApplication::activeModalWidget());
                QVERIFY(dlg);
                strip = dlg->findChild<CPageTitleButton*>();
                if (strip) {
                    QCOMPARE(strip->Title(), c.title);
                    QCOMPARE(strip->TitleColour(), QColor(128, 0, 0));
                    QCOMPARE(strip->Style(), 2);
                    QCOMPARE(strip->Flags(), int(CPageTitleButton::Inert));
                    QCOMPARE(strip->property("controlId").toInt(), c.id);
                    QSignalSpy spy(strip, &QAbstractButton::clicked);
                    QTest::mouseClick(strip, Qt::LeftButton);
                    clicks = int(spy.size());
                }
                dlg->reject();
            });
            c.open();
            QVERIFY2(strip, qPrintable(c.title));
            QCOMPARE(clicks, 0);
        }
    }

private:
    std::unique_ptr<QTemporaryDir> m_dir;
    QString m_folder;
};

QTEST_MAIN(SiteBrowserTest)
#include "sitebrowser_test.moc"
