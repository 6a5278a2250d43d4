// The SiteBrowser plug-in module as an installation uses it: registered,
// the control created by its ProgID, its window called by name.
#include "interfaces/icontrolwindow.h"
#include "interfaces/isitemodel.h"
#include "platform/commodule.h"
#include "platform/comruntime.h"
#include "platform/stationtokens.h"

#include <QFileInfo>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTreeView>
#include <QtTest>

class SiteBrowserModuleTest : public QObject {
    Q_OBJECT

private slots:
    void controlComesFromTheModule()
    {
        ComPtr<IControlWindow> control;
        // Before the modules are registered the ProgID must not resolve, so the later successful
        // creation can only come from the module.
        QVERIFY(!CreateComObject(QStringLiteral("SITEBROWSER.SiteBrowserCtrl.1"), control));
        QString error;
        // On failure, error receives the reason, which QVERIFY2 prints.
        QVERIFY2(marlog::com::RegisterModule(QStringLiteral("libSiteModel.so"), &error), qPrintable(error));
        QVERIFY2(marlog::com::RegisterModule(QStringLiteral("libSiteBrowser.so"), &error), qPrintable(error));
        QVERIFY(CreateComObject(QStringLiteral("SITEBROWSER.SiteBrowserCtrl.1"), control));

        QWidget host;
        QWidget* window = nullptr;
        // The control id passed here must come back as the window's controlId property.
        QCOMPARE(control->CreateControlWindow(&host, 1054, &window), S_OK);
        QVERIFY(window);
        QCOMPARE(window->property("controlId").toInt(), 1054);

        QTemporaryDir dir;
        const QString folder = dir.path() + QLatin1Char('/');
        // The host reaches LoadLibrary only by name, through the meta-object; loading from an
        // empty folder must leave TreeCtrl.cdb behind.
        QVERIFY(QMetaObject::invokeMethod(window, "LoadLibrary", Q_ARG(QString, folder)));
        QVERIFY(QFileInfo::exists(folder + QStringLiteral("TreeCtrl.cdb")));

        ComPtr<ISiteModel> station;
        QVERIFY(CreateComObject(QString::fromLatin1(SiteModelProgId), station));
        station->SetStationInfo(QStringLiteral("RCM9"), QStringLiteral("12"), QString(), 0, QString(), QString());
        bool added = false;
        QVERIFY(QMetaObject::invokeMethod(window, "AddStationToLibrary", Q_RETURN_ARG(bool, added),
                                          Q_ARG(IUnknown*, station.get())));
        QVERIFY(added);
        auto* tree = window->findChild<QTreeView*>();
        QVERIFY(tree);
        // Searches every level below the first top-level row for the caption built from type and
        // serial, here "RCM9-12".
        QVERIFY(!tree->model()->match(tree->model()->index(0, 0), Qt::DisplayRole, QStringLiteral("RCM9-12"), 1,
                                      Qt::MatchRecursive).isEmpty());
        // Storing must write both the .cdb and the .dbf file with content.
        QVERIFY(QMetaObject::invokeMethod(window, "StoreLibrary", Q_ARG(QString, folder)));
        QVERIFY(QFileInfo(folder + QStringLiteral("TreeCtrl.cdb")).size() > 0);
        QVERIFY(QFileInfo(folder + QStringLiteral("TreeCtrl.dbf")).size() > 0);
        // Local objects are destroyed in reverse order, which would release control last; the
        // reset releases it first, while host, its window and the folder still exist.
        control.reset();
    }
};

QTEST_MAIN(SiteBrowserModuleTest)
#include "module_test.moc"
