// Drag and drop in the library tree with the window system's own drag: the
// mouse goes down on an item's label, moves over the tree and is released
// on the target, all through the xcb platform on a virtual X server. The
// drop is carried out after the drag has ended, so its dialogs never open
// inside the drag. Screenshots go to the test artifacts.
#include "library/ui/sitebrowserctrl.h"
#include "library/ui/stationlibrarytree.h"

#include "station/stationclasses.h"

#include "platform/comruntime.h"
#include "platform/ui/messagebox.h"

#include <QDir>
#include <QGuiApplication>
#include <QTimer>
#include <QWindow>
#include <QtTest>

using namespace marlog::library;

namespace {

ComPtr<ISiteModel> Station(const QString& serial)
{
    ComPtr<ISiteModel> station;
    CreateComObject(QString::fromLatin1(SiteModelProgId), station);
    station->SetStationInfo(QStringLiteral("RCM9"), serial, QStringLiteral("Current"), 3, QString(), QString());
    ITLVSensor* sensor = nullptr;
    station->AddSensor(1, &sensor);
    sensor->SetSensorInfo(QStringLiteral("T"), QStringLiteral("Speed"), QString(), QString(), FALSE);
    return station;
}

// Notes, for each Define Sensor the drop asks for, whether a drag was
// still running at that moment.
class RecordingDialogs : public LibraryDialogs {
public:
    const bool* dragging = nullptr;
    QList<bool> defineSensorDuringDrag;
    bool FolderName(QString*) override { return false; }
    void DefineSensor(ITLVSensor*, DefineSensorSetup, bool*) override { defineSensorDuringDrag << *dragging; }
    bool VirtualSetup(VirtualSetupFields*, bool) override { return false; }
    void QuickView(const QString&, const QString&) override { }
    QString SaveFileName(const QString&, const QString&, const QString&) override { return QString(); }
    QString OpenFileName(const QString&) override { return QString(); }
};

void SaveShot(QWidget* widget, const char* name)
{
    QDir().mkpath(QStringLiteral(MARLOG_TEST_ARTIFACT_DIR));
    const QString path = QStringLiteral(MARLOG_TEST_ARTIFACT_DIR "/") + QLatin1String(name);
    QVERIFY2(widget->grab().save(path), qPrintable(path));
}

} // namespace

class LibraryDragTest : public QObject {
    Q_OBJECT

private slots:
    void initTestCase()
    {
        QCOMPARE(QGuiApplication::platformName(), QStringLiteral("xcb"));
        RegisterStationClasses();
    }

    void dragsWithTheMouseMoveStationsAndDropTemplates()
    {
        CSiteBrowserCtrl ctrl;
        ctrl.setWindowTitle(QStringLiteral("Station library"));
        ctrl.resize(360, 420);
        ctrl.move(40, 40);
        ctrl.show();
        QVERIFY(QTest::qWaitForWindowExposed(&ctrl));
        CStationLibraryTree* tree = ctrl.tree();
        bool dragging = false;
        connect(tree, &CStationLibraryTree::ImageListActive, this, [&dragging] { dragging = true; });
        connect(tree, &CStationLibraryTree::ImageListPassive, this, [&dragging] { dragging = false; });
        RecordingDialogs dialogs;
        dialogs.dragging = &dragging;
        tree->setDialogs(&dialogs);
        marlog::ui::MessageBoxResponder responder;

        ComPtr<ISiteModel> given = Station(QStringLiteral("1207"));
        QVERIFY(ctrl.AddStationToLibrary(given.get()));
        LibraryTree& lib = tree->tree();
        LibraryItem* folder = tree->builder().AddFolder(lib, lib.customLibrary(), QStringLiteral("Survey 2026"));
        LibraryItem* station = lib.customLibrary()->child(0);
        // A real sensor template to drop on the station.
        ComPtr<ITLVSensor> sensor;
        QVERIFY(CreateComObject(QString::fromLatin1(TLVSensorProgId), sensor));
        sensor->SetSensorInfo(QStringLiteral("Thermistor"), QStringLiteral("Temperature"), QStringLiteral("7"),
                              QString(), FALSE);
        LibraryItem* temperature = lib.insertItem(lib.sensorTemplates(), QStringLiteral("Temperature"),
                                                  ImageSensorTemplate);
        temperature->data = std::make_unique<LibraryItemData>();
        temperature->data->kind = KindSensorTemplate;
        temperature->data->sensor = sensor;
        lib.expand(lib.templateLibrary());
        lib.expand(lib.sensorTemplates());
        QTest::qWait(50);

        QWindow* window = ctrl.windowHandle();
        QVERIFY(window);
        auto labelPoint = [&](const LibraryItem* item) {
            const QModelIndex index = tree->indexOf(item);
            tree->scrollTo(index);
            const QRect label = tree->labelRect(index);
            return tree->viewport()->mapTo(&ctrl, QPoint(label.left() + 24, label.center().y()));
        };
        // Presses on the source's label and moves off it: the tree starts the
        // drag and runs it until the release, which the timer below gives
        // on the target after a few steps of movement.
        auto dragWithTheMouse = [&](const LibraryItem* source, const LibraryItem* target, const char* shot) {
            const QPoint from = labelPoint(source);
            const QPoint to = labelPoint(target);
            bool released = false;
            QTimer::singleShot(150, this, [&, from, to] {
                for (int step = 1; step <= 6; ++step) {
                    QTest::mouseMove(window, from + (to - from) * step / 6);
                    QTest::qWait(40);
                }
                QTest::mouseMove(window, to);
                QTest::qWait(80);
                if (shot)
                    SaveShot(&ctrl, shot);
                QTest::mouseRelease(window, Qt::LeftButton, {}, to);
                released = true;
            });
            QTest::mousePress(window, Qt::LeftButton, {}, from);
            QTest::mouseMove(window, from + QPoint(4, 0));
            QTest::mouseMove(window, from + QPoint(24, 4));
            QTRY_VERIFY_WITH_TIMEOUT(released, 5000);
            QTRY_VERIFY(!dragging);
        };

        QSignalSpy active(tree, &CStationLibraryTree::ImageListActive);
        QSignalSpy passive(tree, &CStationLibraryTree::ImageListPassive);

        // 1. The station into the folder.
        dragWithTheMouse(station, folder, "library-drag-over-folder.png");
        QCOMPARE(active.size(), 1);
        QCOMPARE(passive.size(), 1);
        QTRY_COMPARE(folder->childCount(), 1);
        QCOMPARE(lib.customLibrary()->childCount(), 1); // only the folder
        LibraryItem* moved = folder->child(0);
        QCOMPARE(moved->text, QStringLiteral("RCM9-1207"));
        QCOMPARE(tree->indexOf(moved).parent(), tree->indexOf(folder));

        // 2. The sensor template onto the moved station: the drop asks for
        // the new channel's sensor only once the drag is over.
        lib.expand(folder);
        QTest::qWait(50);
        dragWithTheMouse(temperature, moved, nullptr);
        QTRY_COMPARE(dialogs.defineSensorDuringDrag.size(), 1);
        QCOMPARE(dialogs.defineSensorDuringDrag, QList<bool> { false });
        QCOMPARE(active.size(), 2);
        QCOMPARE(passive.size(), 2);
        std::int32_t channels = 0;
        moved->data->station->GetNumberOfChannels(&channels);
        QCOMPARE(channels, 2);
        QCOMPARE(tree->model().rowCount(tree->indexOf(moved)), moved->childCount());
        QCOMPARE(responder.boxes().size(), 0);

        lib.expand(moved);
        tree->setCurrentLibraryItem(moved);
        QTest::qWait(50);
        SaveShot(&ctrl, "library-drag-drop.png");

        // 3. A press beside the label starts no drag, whatever the mouse does.
        const QModelIndex index = tree->indexOf(lib.customLibrary());
        const QRect label = tree->labelRect(index);
        const QPoint beside = tree->viewport()->mapTo(&ctrl, QPoint(label.right() + 40, label.center().y()));
        QTest::mousePress(window, Qt::LeftButton, {}, beside);
        QTest::mouseMove(window, beside + QPoint(0, 40));
        QTest::mouseRelease(window, Qt::LeftButton, {}, beside + QPoint(0, 40));
        QTest::qWait(50);
        QCOMPARE(active.size(), 2);
    }
};

QTEST_MAIN(LibraryDragTest)
#include "librarydrag_test.moc"
