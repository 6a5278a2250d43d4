#pragma once
// The interface of a wizard plug-in, as the main program calls it.
//
// A wizard is a component object created by its ProgID (listed as a value
// name under the users' ".DEFAULT\Software\Tolvane Instruments\KVB Reader
// 7413\Wizzards" key). It lives for one call: the host creates it, calls
// GetInfo (Control Center discovery) or Run (a click), and releases it.
// The host ignores every returned status.
#include "interfaces/types.h"
#include "platform/unknown.h"

#include <QIcon>
#include <QString>

class CDocument;
class QWidget;
struct IKVBRawdata;
struct ITLVEngdata;

struct IWizardPlugin : IUnknown {
    static constexpr IID iid = MakeGuid("{9E075972-A3F3-11D2-B0E4-969D4B000000}");

    // 1. The wizard's icons (32x32 and 16x16), its label, version and a
    //    reserved flag. The host uses the icons and the label.
    virtual HRESULT GetInfo(QIcon* largeIcon, QIcon* smallIcon, QString* label, double* version,
                            BYTE* reserved) = 0;
    // 2. Not called by the host.
    virtual HRESULT GetReservedFlag1(BYTE* value) = 0;
    // 3. Not called by the host.
    virtual HRESULT GetReservedFlag2(BYTE* value) = 0;
    // 4. Runs the wizard modally on the document's stores (borrowed for the
    //    call). mainWindow is the host's main window or null. The host
    //    presets both flags to FALSE; a value of exactly 1 in either tells
    //    it that the document's data changed.
    virtual HRESULT Run(IKVBRawdata* rawdata, ITLVEngdata* engdata, QWidget* mainWindow, CDocument* document,
                        BYTE* changedA, BYTE* changedB) = 0;
};

// The request text that runs the built-in download wizard instead of a
// plug-in.
inline constexpr const char* ReadKvbRequest = "&&READKVB&&";
