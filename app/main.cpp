// Marlog, the main program: the application object does the work.
#include "clipboard/clipboardprinting.h"
#include "controlcenter/stationlibrary.h"
#include "devices/devicecommands.h"
#include "editing/recordediting.h"
#include "mainframe/framewiring.h"
#include "marlogapp.h"
#include "rawdataview/marlogview.h"
#include "station/ui/stationconfigdialog.h"
#include "startmenu/emptyview.h"

#include <QApplication>
#include <QTimer>

int main(int argc, char** argv)
{
    QApplication qapp(argc, argv);
    InstallFrameHooks();
    InstallRawDataView();
    InstallDeviceCommands();
    InstallRecordEditing();
    InstallStationLibrary();
    marlog::station::InstallStationConfigurationDialog();
    InstallClipboardAndPrinting();
    InstallStartMenu();
    CMarlogApp app;
    if (!app.InitInstance()) {
        app.ExitInstance();
        return 1;
    }
    if (QApplication::arguments().contains(QStringLiteral("--quit-after-start")))
        QTimer::singleShot(0, &qapp, &QApplication::quit);
    const int result = qapp.exec();
    app.ExitInstance();
    return result;
}
