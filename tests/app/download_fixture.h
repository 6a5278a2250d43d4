#pragma once
// Shared set-up of the download and device tests: a main frame with a
// record document whose raw data view has its own serial-port server
// control, every message box answered by the responder, and helpers that
// act on modal windows while they run.
#include "mainframe_fixture.h"

#include "devices/devicecommands.h"
#include "mainframe/framewiring.h"
#include "devices/serialbridge.h"
#include "devices/viewdevices.h"
#include "download/downloaddriver.h"
#include "rawdataview/marlogview.h"
#include "rawdataview/viewcommands.h"
#include "tests/support/kvbreaderemulator.h"
#include "tests/support/pseudoterminal.h"
#include "tests/support/windowwait/windowwait.h"

#include <QApplication>
#include <QDialog>
#include <QElapsedTimer>
#include <QTimer>

#include <functional>

namespace download_test {

// Runs fn on the first visible top-level window of type T once it shows
// (a modal dialog started after this call); fails the test when none
// comes within timeoutMs.
using windowwait::WhenShown;
// For a window that must not come: fn runs should it come within
// timeoutMs.
using windowwait::IfShown;

// Closes the next modal dialog (whatever its class) once it shows; fails
// the test when none comes within timeoutMs.
inline void RejectNextModal(int timeoutMs = 10000)
{
    windowwait::WhenShownImpl([]() -> QWidget* { return qobject_cast<QDialog*>(QApplication::activeModalWidget()); },
        [](QWidget* dialog) { static_cast<QDialog*>(dialog)->reject(); }, timeoutMs, "modal dialog");
}

// A main frame with the device commands wired and one record document.
struct DeviceProgram : mainframe_test::Program {
    std::unique_ptr<CMarlogDoc> doc;
    CChildFrame* child = nullptr;

    bool StartWithDocument()
    {
        static const bool installed = [] {
            InstallFrameHooks();
            InstallRawDataView();
            InstallDeviceCommands();
            return true;
        }();
        Q_UNUSED(installed);
        if (!Start())
            return false;
        WireFrameDeviceCommands(frame.get());
        child = NewDocument(doc);
        if (!child)
            return false;
        View()->OnInitialUpdate();
        return true;
    }
    // Another document window of the same frame.
    CChildFrame* AddDocument(std::unique_ptr<CMarlogDoc>& other, const QString& title)
    {
        CChildFrame* c = NewDocument(other);
        if (!c)
            return nullptr;
        other->SetTitle(title);
        View(c)->OnInitialUpdate();
        return c;
    }
    CMarlogView* View(CChildFrame* c = nullptr) const { return qobject_cast<CMarlogView*>((c ? c : child)->View()); }
    CViewDevices* Devices(CChildFrame* c = nullptr) const { return CViewDevices::Of(View(c)); }

    void Close()
    {
        if (doc)
            doc->OnCloseDocument();
        doc.release();
        frame.reset();
    }
};

// Sets COM3 up with a KVB reader in the program's document through its
// view's own control (from the plug-in module, so by name) and attaches
// the document to it.
inline void InstallReaderOnCom3(DeviceProgram& program)
{
    CViewDevices* devices = program.Devices();
    QVERIFY(devices->SerialBridge());
    QWidget* ctrl = devices->SerialBridge()->Control();
    QVERIFY(ctrl);
    bool set = false;
    QVERIFY(QMetaObject::invokeMethod(ctrl, "SetPortDevice", Qt::DirectConnection, Q_RETURN_ARG(bool, set),
        Q_ARG(int, 3), Q_ARG(QString, QStringLiteral("KVB 4490 -> KVB Reader 4495"))));
    QVERIFY(set);
    devices->ReloadPorts();
    QCOMPARE(program.doc->m_strPort, QStringLiteral("COM3"));
}

// An emulated KVB reader on COM3 (set up by setUp before it starts) and
// the program's document attached to it through its view's own control.
struct EmulatedReader {
    std::unique_ptr<PseudoTerminal> pty;
    std::unique_ptr<KvbReaderEmulator> emu;

    void Attach(DeviceProgram& program, const std::function<void(KvbReaderEmulator&)>& setUp)
    {
        PseudoTerminal::clearMap();
        pty = std::make_unique<PseudoTerminal>();
        QVERIFY(pty->isOpen());
        pty->mapTo(3);
        emu = std::make_unique<KvbReaderEmulator>(pty->takeMaster());
        setUp(*emu);
        emu->start();
        InstallReaderOnCom3(program);
    }
    void Reset()
    {
        emu.reset();
        pty.reset();
        PseudoTerminal::clearMap();
    }
};

} // namespace download_test
