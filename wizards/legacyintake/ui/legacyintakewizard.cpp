#include "legacyintakewizard.h"

#include "wizards/legacyintake/core/asciiimport.h"
#include "wizards/legacyintake/ui/importwizarddlg.h"
#include "wizards/common/wizardmessages.h"

#include "platform/ui/mainwindow.h"
#include "platform/ui/filedialogfolder.h"
#include "platform/ui/messagebox.h"

#include <QApplication>
#include <QFile>
#include <QFileDialog>

using namespace marlog::legacyintake;

namespace {

CCOMLegacyIntake::FileChooser& fileChooser()
{
    static CCOMLegacyIntake::FileChooser chooser;
    return chooser;
}

QString chooseFile()
{
    if (fileChooser())
        return fileChooser()();
    const QString path = QFileDialog::getOpenFileName(nullptr, QString(), marlog::ui::FileDialogFolder(), QString(),
                                                      nullptr, QFileDialog::ReadOnly);
    marlog::ui::RememberFileDialogFolder(path);
    return path;
}

} // namespace

void CCOMLegacyIntake::SetFileChooser(FileChooser chooser)
{
    fileChooser() = std::move(chooser);
}

HRESULT CCOMLegacyIntake::Run(IKVBRawdata* rawdata, ITLVEngdata*, QWidget*, CDocument*, BYTE* changedA, BYTE*)
{
    CImportWizardDlg dialog;
    const bool finished = dialog.exec() == QDialog::Accepted;
    if (finished && dialog.m_typePage.m_type == CImportTypePage::GeneralAscii)
        RunAsciiImport(rawdata, dialog.m_setupPage.m_startField, dialog.m_setupPage.m_appendMethod == 1);
    if (changedA)
        *changedA = TRUE;
    return S_OK;
}

void RunAsciiImport(IKVBRawdata* rawdata, int startField, bool append)
{
    if (!rawdata)
        return;
    const QString path = chooseFile();
    if (path.isEmpty())
        return;
    // Nothing of the file dialog stays on screen during the import.
    QWidget* window = marlog::ui::MainWindow();
    if (!window)
        window = QApplication::activeWindow();
    if (window)
        window->repaint();
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return;
    QApplication::setOverrideCursor(Qt::WaitCursor);
    const ImportOutcome outcome = ImportAsciiRecords(rawdata, &file, ImportOptions { startField, append });
    file.close();
    QApplication::restoreOverrideCursor();
    if (outcome.message.isEmpty())
        return;
    const unsigned icon = outcome.icon == ImportOutcome::Stop ? MB_ICONSTOP : MB_ICONINFORMATION;
    marlog::wizards::WizardMessageBox(QString::fromLatin1(kImportWizardCaption), outcome.message, MB_OK | icon);
}
