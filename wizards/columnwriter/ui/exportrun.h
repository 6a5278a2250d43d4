#pragma once
// The export wizard component "ColumnWriter.CLSID_CCOMExportASCII.1.0":
// Run shows the sheet and, after Finish, writes the file. It never reports
// a change of the document.
#include "wizards/common/wizardplugin.h"

class CExportWizSheet;

inline constexpr const char* ColumnWriterProgId = "ColumnWriter.CLSID_CCOMExportASCII.1.0";
inline constexpr CLSID ColumnWriterClsid = MakeGuid("{C6EA45A0-9585-11D2-94B7-00104BB77E06}");

class CCOMExportASCII : public marlog::wizards::WizardPluginBase {
public:
    HRESULT Run(IKVBRawdata* rawdata, ITLVEngdata* engdata, QWidget* mainWindow, CDocument* document,
                BYTE* changedA, BYTE* changedB) override;

protected:
    QString Label() const override { return QStringLiteral("Export To ASCII"); }
};

// The whole export: the "ExportDateFormat" setting, the sheet preset from
// the document, and the file after Finish. `prepared` (for tests) is called
// with the sheet before it is shown.
void RunAsciiExport(IKVBRawdata* rawdata, ITLVEngdata* engdata, CDocument* document,
                    const std::function<void(CExportWizSheet&)>& prepared = {});
