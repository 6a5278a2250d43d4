#pragma once
// The import wizard component "LegacyIntake.CLSID_CCOMLegacyIntake.1.0":
// Run shows the two-page wizard, asks for the file and reads its records
// into the document's raw-record store; it always reports a change so that
// the host redraws the document.
#include "wizards/common/wizardplugin.h"

#include <functional>

inline constexpr const char* LegacyIntakeProgId = "LegacyIntake.CLSID_CCOMLegacyIntake.1.0";
inline constexpr CLSID LegacyIntakeClsid = MakeGuid("{0CAF56D0-9F28-11D2-BD74-50402A000000}");

class CCOMLegacyIntake : public marlog::wizards::WizardPluginBase {
public:
    HRESULT Run(IKVBRawdata* rawdata, ITLVEngdata* engdata, QWidget* mainWindow, CDocument* document,
                BYTE* changedA, BYTE* changedB) override;

    // The file-open dialog (no filter, read-only box hidden); tests replace
    // it. An empty name is a cancel.
    using FileChooser = std::function<QString()>;
    static void SetFileChooser(FileChooser chooser);

protected:
    QString Label() const override { return QStringLiteral("Import ASCII File"); }
};

// From this size on the import shows a progress window ("Finished :").
inline constexpr qint64 kImportProgressFileSize = qint64(8) << 20;

// The import after a finished wizard: asks for the file, reads it into the
// store and shows the outcome's message.
void RunAsciiImport(IKVBRawdata* rawdata, int startField, bool append);
