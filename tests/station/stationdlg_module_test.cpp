// The SiteModel module shows the station configuration dialog for a
// station made through the module.
#include "interfaces/isitemodel.h"
#include "interfaces/itlvsensor.h"
#include "platform/commodule.h"
#include "platform/ui/messagebox.h"

#include <QApplication>
#include <QDialog>
#include <QLineEdit>
#include <QTabWidget>
#include <QTest>
#include <QTimer>

class StationDialogModuleTest : public QObject {
    Q_OBJECT
private slots:
    void moduleShowsTheDialog()
    {
        QString error;
        // The module is registered first, so the ProgID below resolves to the class it provides.
        // On failure, error carries the reason into the test message.
        QVERIFY2(marlog::com::RegisterModule(QStringLiteral("libSiteModel.so"), &error), qPrintable(error));
        ComPtr<ISiteModel> station;
        QVERIFY(CreateComObject(QString::fromLatin1(SiteModelProgId), station));
        // Records any message box, so the end of the test can show that none was raised.
        marlog::ui::MessageBoxResponder responder;

        int tabs = -1;
        // ShowConfigurationDialog blocks in the modal loop, so the dialog is inspected and
        // rejected from a timer queued to run inside that loop.
        QTimer::singleShot(0, [&tabs] {
            auto* dialog = qobject_cast<QDialog*>(QApplication::activeModalWidget());
            QVERIFY(dialog);
            QCOMPARE(dialog->windowTitle(), QStringLiteral("Station Configuration"));
            tabs = dialog->findChild<QTabWidget*>()->count();
            dialog->reject();
        });
        BOOL ok = TRUE;
        QCOMPARE(station->ShowConfigurationDialog(&ok), S_OK);
        QCOMPARE(ok, FALSE);
        QCOMPARE(tabs, 2); // "General" and the reference channel it creates
        std::int32_t n = 0;
        station->GetNumberOfChannels(&n);
        // The reference channel the dialog adds stays on the station even though the dialog was
        // rejected.
        QCOMPARE(n, 1);
        QVERIFY(responder.boxes().isEmpty());
    }
};

QTEST_MAIN(StationDialogModuleTest)
#include "stationdlg_module_test.moc"
