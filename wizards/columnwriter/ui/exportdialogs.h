#pragma once
// The export wizard's dialogs: "Overwrite File ?", "Date Time Format", the
// progress window and the About box.
#include <QColor>
#include <QDialog>

// The dark red of the wizard's title strips.
inline const QColor kWizardTitleRed(128, 0, 0);

class QLineEdit;
class QProgressBar;

inline constexpr const char* kExportWizardCaption = "ASCII Export Wizard COM";

// A message box of the export wizard, with its caption.
int ExportWizardMessage(const QString& text, unsigned style);

// Asks what to do with an existing target file.
class COverwriteFileDlg : public QDialog {
    Q_OBJECT
public:
    enum Choice { Append = 0, Overwrite = 1, Cancel = 2 };
    explicit COverwriteFileDlg(QWidget* parent = nullptr);
    // Shows the dialog; Enter appends, Esc cancels.
    Choice Ask();

private:
    Choice m_choice = Cancel;
};

// Edits a time format with a live preview of the current time; "Make
// Default" stores the format as "ExportDateFormat".
class CExportFormatDlg : public QDialog {
    Q_OBJECT
public:
    explicit CExportFormatDlg(const QString& format, QWidget* parent = nullptr);
    QString Format() const;
    QString PreviewText() const;

private:
    void updatePreview();
    QLineEdit* m_format;
    QLineEdit* m_preview;
};

// The modeless "Finished :" window with its bar.
class CExportProgressDlg : public QDialog {
    Q_OBJECT
public:
    explicit CExportProgressDlg(QWidget* parent = nullptr);
    void SetRange(qint64 count);
    // Moves the bar; the window is repainted when the bar moved visibly.
    void SetPosition(qint64 index);
    QProgressBar* Bar() const { return m_bar; }

private:
    QProgressBar* m_bar;
    qint64 m_count = 0;
    int m_shownPermille = -1;
};

// The About box shown by a click on a page's title strip.
class CExportAboutDlg : public QDialog {
    Q_OBJECT
public:
    explicit CExportAboutDlg(QWidget* parent = nullptr);
};
