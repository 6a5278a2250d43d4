#include "exportrun.h"

#include "wizards/columnwriter/core/exportfile.h"
#include "wizards/columnwriter/core/registrysetting.h"
#include "wizards/columnwriter/ui/exportdialogs.h"
#include "wizards/columnwriter/ui/wizpages.h"
#include "wizards/common/wizardmessages.h"

#include "platform/ui/document.h"
#include "platform/ui/messagebox.h"

#include <QApplication>
#include <QFile>

#include <memory>

using namespace marlog::columnwriter;

namespace {

void writeFile(IKVBRawdata* rawdata, ITLVEngdata* engdata, const ExportSettings& settings)
{
    std::unique_ptr<CExportProgressDlg> progress;
    ExportHooks hooks;
    // Engineering values that lag the records are recalculated first, as
    // the tools do when they show them: under the wait cursor.
    hooks.recalculating = [](bool busy) {
        if (busy)
            QApplication::setOverrideCursor(Qt::WaitCursor);
        else
            QApplication::restoreOverrideCursor();
    };
    hooks.begin = [&](std::int64_t count) {
        progress = std::make_unique<CExportProgressDlg>();
        progress->SetRange(count);
        progress->show();
    };
    hooks.progress = [&](std::int64_t index) { progress->SetPosition(index); };
    hooks.removeTimeStamps = [] {
        return ExportWizardMessage(QString::fromLatin1(kTimeStampQuestion), MB_YESNO | MB_ICONQUESTION) == IDYES;
    };
    const QString path = JoinFolder(settings.targetFolder, settings.targetName);
    const ExportFileOutcome outcome = ExportToFile(path, settings.openMode, rawdata, engdata, settings, hooks);
    // A failure is told while the progress window still stands, so the
    // message belongs to the export that is running.
    QString text = outcome.opened ? ExportResultMessage(outcome.result) : QString::fromLatin1(kErrorOpeningFile);
    // An export that fails leaves the target as it was: say so, since the
    // user chose to overwrite or append to it.
    if (outcome.opened && !text.isEmpty() && !outcome.replaced && QFile::exists(path))
        text += QStringLiteral("\n\nThe file %1 has been left as it was.").arg(path);
    if (!text.isEmpty())
        ExportWizardMessage(text, MB_OK | MB_ICONSTOP);
    progress.reset();
}

} // namespace

void RunAsciiExport(IKVBRawdata* rawdata, ITLVEngdata* engdata, CDocument* document,
                    const std::function<void(CExportWizSheet&)>& prepared)
{
    CRegistrySetting setting(QString::fromLatin1(kExportDateFormatValue), QString::fromLatin1(kSettingsKey),
                             Hive::CurrentUser);
    CExportWizSheet sheet;
    ExportSheetData& data = sheet.m_data;
    QString format;
    setting.Read(&format);
    if (format.isEmpty()) {
        format = QString::fromLatin1(kDefaultExportDateFormat);
        setting.Write(format);
    }
    data.settings.timeFormat = format;
    data.registryFormat = format;
    if (document) {
        data.sourceName = document->GetTitle();
        data.settings.targetName = DefaultTargetName(document->GetTitle());
        data.sourceFolder = FolderOf(document->GetPathName());
        data.settings.targetFolder = data.sourceFolder;
    }
    if (prepared)
        prepared(sheet);
    if (sheet.exec() != QDialog::Accepted)
        return;
    writeFile(rawdata, engdata, data.settings);
}

HRESULT CCOMExportASCII::Run(IKVBRawdata* rawdata, ITLVEngdata* engdata, QWidget*, CDocument* document,
                             BYTE* changedA, BYTE* changedB)
{
    RunAsciiExport(rawdata, engdata, document);
    if (changedA)
        *changedA = FALSE;
    if (changedB)
        *changedB = FALSE;
    return S_OK;
}
