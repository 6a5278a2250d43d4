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
#include <QProgressDialog>

#include <memory>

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

// Shows how far the import of a large file has come. While the file is
// read the windows keep being drawn (the user's input waits until the
// import is done); while the records go to the store only the bar is, so
// no view draws a store that is being filled.
std::unique_ptr<QProgressDialog> ProgressFor(const QFile& file, ImportProgress* tell)
{
    if (file.size() < kImportProgressFileSize)
        return nullptr;
    // A title bar without buttons: the import cannot be stopped half-way.
    auto progress = std::make_unique<QProgressDialog>(
        nullptr, Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint);
    progress->setWindowTitle(QString::fromLatin1(kImportWizardCaption));
    progress->setMinimumWidth(340);
    progress->setLabelText(QStringLiteral("Finished :"));
    progress->setCancelButton(nullptr);
    progress->setMinimumDuration(0);
    progress->setRange(0, 1000);
    progress->setValue(0);
    QProgressDialog* shown = progress.get();
    *tell = [shown](int permille) {
        shown->setValue(permille);
        if (permille <= kReadPermille)
            QApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
        else
            shown->repaint();
    };
    return progress;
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
    ImportProgress tell;
    std::unique_ptr<QProgressDialog> progress = ProgressFor(file, &tell);
    const ImportOutcome outcome = ImportAsciiRecords(rawdata, &file, ImportOptions { startField, append }, tell);
    progress.reset();
    file.close();
    QApplication::restoreOverrideCursor();
    if (outcome.message.isEmpty())
        return;
    const unsigned icon = outcome.icon == ImportOutcome::Stop ? MB_ICONSTOP : MB_ICONINFORMATION;
    marlog::wizards::WizardMessageBox(QString::fromLatin1(kImportWizardCaption), outcome.message, MB_OK | icon);
}
