// The two wizard plug-in modules as an installation uses them: registered
// by regsvr, listed under "Wizzards", created by ProgID, asked for their
// information and run.
#include "interfaces/iwizardplugin.h"
#include "platform/commodule.h"
#include "platform/registry.h"
#include "platform/ui/messagebox.h"

#include <QApplication>
#include <QDialog>
#include <QProcess>
#include <QTest>
#include <QTimer>

namespace {

// The key under which the registered modules list themselves; the value names are their ProgIDs.
const char* const kWizardsKey = ".DEFAULT\\Software\\Tolvane Instruments\\KVB Reader 7413\\Wizzards";

// Describes one module: what the registry and GetInfo must report, and the two flags a cancelled
// Run leaves.
struct Expected {
    const char* progId;
    const char* clsid;
    const char* label;
    BYTE changedA; // after a cancelled run; 7 = untouched
    BYTE changedB;
};

// After a cancelled run, the export clears both flags. The import sets the first flag and leaves
// the second at 7.
const Expected kWizards[] = {
    { "ColumnWriter.CLSID_CCOMExportASCII.1.0", "{C6EA45A0-9585-11D2-94B7-00104BB77E06}", "Export To ASCII", FALSE,
      FALSE },
    { "LegacyIntake.CLSID_CCOMLegacyIntake.1.0", "{0CAF56D0-9F28-11D2-BD74-50402A000000}", "Import ASCII File", TRUE,
      7 },
};

} // namespace

class WizardModulesTest : public QObject {
    Q_OBJECT
private slots:
    void registeredByRegsvrAndCreatedByProgId();
};

void WizardModulesTest::registeredByRegsvrAndCreatedByProgId()
{
    ComPtr<IWizardPlugin> none;
    // Creating the object by ProgID must fail before registration, which shows that registration
    // below is what makes it available.
    QVERIFY(!CreateComObject(QString::fromLatin1(kWizards[0].progId), none));

    QProcess regsvr;
    // regsvr is started from the test's own directory with both libraries, and must finish within
    // 30 seconds with exit code 0.
    regsvr.start(QCoreApplication::applicationDirPath() + QStringLiteral("/regsvr"),
                 { QStringLiteral("libColumnWriter.so"), QStringLiteral("libLegacyIntake.so") });
    QVERIFY(regsvr.waitForFinished(30000));
    QVERIFY2(regsvr.exitCode() == 0, regsvr.readAllStandardError().constData());

    RegistryKey list;
    QVERIFY(list.open(Hive::Users, QString::fromLatin1(kWizardsKey)));
    const QStringList names = list.valueNames();
    // The responder catches every message box shown during the runs; none are expected.
    marlog::ui::MessageBoxResponder boxes;
    for (const Expected& e : kWizards) {
        const QString progId = QString::fromLatin1(e.progId);
        QVERIFY2(names.contains(progId), qPrintable(progId));
        RegistryKey cls;
        QVERIFY(cls.open(Hive::ClassesRoot, progId + QStringLiteral("\\CLSID")));
        // The ProgID's CLSID key holds the class id as its default value.
        QCOMPARE(cls.string(QString()).value_or(QString()), QString::fromLatin1(e.clsid));

        ComPtr<IWizardPlugin> wizard;
        QVERIFY2(CreateComObject(progId, wizard), e.progId);
        QIcon large, small;
        QString label;
        double version = 0;
        BYTE reserved = 9, flag1 = 9, flag2 = 9;
        QCOMPARE(wizard->GetInfo(&large, &small, &label, &version, &reserved), S_OK);
        QCOMPARE(label, QString::fromLatin1(e.label));
        QCOMPARE(version, 1.0);
        QCOMPARE(reserved, BYTE(FALSE));
        QVERIFY(!large.isNull() && !small.isNull());
        // Each icon's first size must be 32 for the large icon and 16 for the small one.
        QCOMPARE(large.availableSizes().value(0), QSize(32, 32));
        QCOMPARE(small.availableSizes().value(0), QSize(16, 16));
        wizard->GetReservedFlag1(&flag1);
        wizard->GetReservedFlag2(&flag2);
        QCOMPARE(flag1, BYTE(TRUE));
        QCOMPARE(flag2, BYTE(FALSE));

        // A run the user cancels at once.
        QTimer::singleShot(0, qApp, [] {
            if (QWidget* w = QApplication::activeModalWidget())
                qobject_cast<QDialog*>(w)->reject();
        });
        // Both flags start at 7, so an untouched flag is still 7 afterwards.
        BYTE a = 7, b = 7;
        QCOMPARE(wizard->Run(nullptr, nullptr, nullptr, nullptr, &a, &b), S_OK);
        QCOMPARE(a, e.changedA);
        QCOMPARE(b, e.changedB);
    }
    QVERIFY(boxes.boxes().isEmpty());
}

QTEST_MAIN(WizardModulesTest)
#include "wizardmodules_test.moc"
