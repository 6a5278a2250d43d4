/*
 * Builds the export wizard's dialogs in code. The overwrite dialog turns the pressed button into a
 * Choice that Ask returns. The format dialog edits a time pattern, shows it on the current time
 * after every keystroke, and can store it at once as the "ExportDateFormat" value. The progress
 * window maps any record count onto a bar that runs from 0 to 1000 and lets pending events run
 * only when the shown value changes, and the About box is a frameless dialog closed by its OK
 * button. Controls that carry an exportids number are tagged with SetControlId.
 */
#include "exportdialogs.h"

#include "wizards/columnwriter/core/registrysetting.h"
#include "wizards/columnwriter/ui/exportids.h"

#include "wizards/common/wizardmessages.h"

#include "listkit/widgets/controlid.h"
#include "listkit/wizardhost/pagetitlebutton.h"
#include "platform/timetag.h"

#include <QApplication>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QStyle>
#include <QVBoxLayout>

int ExportWizardMessage(const QString& text, unsigned style)
{
    // Every message of the export wizard carries the same caption; the result is
    // WizardMessageBox's, which callers compare with button ids such as IDYES.
    return marlog::wizards::WizardMessageBox(QString::fromLatin1(kExportWizardCaption), text, style);
}

COverwriteFileDlg::COverwriteFileDlg(QWidget* parent)
    : QDialog(parent)
{
    setWindowTitle(QStringLiteral("Overwrite File ?"));
    auto* layout = new QVBoxLayout(this);
    auto* row = new QHBoxLayout;
    auto* icon = new QLabel(this);
    icon->setPixmap(style()->standardIcon(QStyle::SP_MessageBoxQuestion).pixmap(32, 32));
    row->addWidget(icon, 0, Qt::AlignTop);
    auto* text = new QLabel(QStringLiteral("The file you selected already  exists. Do you wish to overwrite the "
                                           "file, append the data to this file or do you wish to cancel the "
                                           "operation."),
                            this);
    text->setWordWrap(true);
    row->addWidget(text, 1);
    layout->addLayout(row);
    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    auto* append = new QPushButton(QStringLiteral("&Append"), this);
    auto* overwrite = new QPushButton(QStringLiteral("&Overwrite"), this);
    auto* cancel = new QPushButton(QStringLiteral("Cancel"), this);
    // Only Append is the default button, so Enter appends; the other two are not auto-default, so
    // focusing them does not take the default over.
    append->setDefault(true);
    overwrite->setAutoDefault(false);
    cancel->setAutoDefault(false);
    buttons->addWidget(append);
    buttons->addWidget(overwrite);
    buttons->addWidget(cancel);
    layout->addLayout(buttons);
    // The choice is set before accept() so that Ask can read it after exec returns; the Cancel
    // button only rejects, leaving the Cancel that Ask preset.
    connect(append, &QPushButton::clicked, this, [this] { m_choice = Append; accept(); });
    connect(overwrite, &QPushButton::clicked, this, [this] { m_choice = Overwrite; accept(); });
    connect(cancel, &QPushButton::clicked, this, &QDialog::reject);
}

COverwriteFileDlg::Choice COverwriteFileDlg::Ask()
{
    // Esc and closing the window leave Cancel.
    m_choice = Cancel;
    exec();
    return m_choice;
}

CExportFormatDlg::CExportFormatDlg(const QString& format, QWidget* parent)
    : QDialog(parent)
{
    setWindowTitle(QStringLiteral("Date Time Format"));
    auto* layout = new QVBoxLayout(this);
    auto* formatBox = new QGroupBox(QStringLiteral("Format"), this);
    auto* formatLayout = new QHBoxLayout(formatBox);
    // The edit starts with the format passed in, and the caller reads the edited text back through
    // Format after OK.
    m_format = new QLineEdit(format, formatBox);
    SetControlId(m_format, exportids::kFormatEdit);
    formatLayout->addWidget(m_format);
    layout->addWidget(formatBox);

    auto* previewBox = new QGroupBox(QStringLiteral("Preview"), this);
    auto* previewLayout = new QHBoxLayout(previewBox);
    m_preview = new QLineEdit(previewBox);
    m_preview->setReadOnly(true);
    SetControlId(m_preview, exportids::kFormatPreview);
    previewLayout->addWidget(m_preview);
    layout->addWidget(previewBox);

    auto* specBox = new QGroupBox(QStringLiteral("Format Specifications"), this);
    auto* specLayout = new QGridLayout(specBox);
    const QStringList left { "%a   Abbreviated weekday name", "%A   Full weekday name", "%b   Abbreviated month name",
                             "%B   Full month name", "%d   Day of month (01-31)", "%H   Hour (00-23)",
                             "%I   Hour (01-12)", "%j   Day of year (001-366)", "%m   Month (01-12)" };
    const QStringList right { "%M   Minute (00-59)", "%p   A.M./P.M. indicator", "%S   Second (00-59)",
                              "%w   Weekday (0-6)", "%y   Year without century", "%Y   Year with century",
                              "%U   Week of year (00-53), \r\nSun. as firsd day of week",
                              "%W   Week of year (00-53),\r\nMon. as first day of week",
                              "%z   Time-zone name or abbreviation, %% = \"%\"" };
    for (int i = 0; i < left.size(); ++i)
        specLayout->addWidget(new QLabel(left.at(i), specBox), i, 0);
    for (int i = 0; i < right.size(); ++i) {
        QString text = right.at(i);
        // The specification texts contain CR LF breaks; removing the CR leaves the LF, which
        // QLabel shows as a line break.
        specLayout->addWidget(new QLabel(text.remove(QLatin1Char('\r')), specBox), i, 1);
    }
    layout->addWidget(specBox);

    auto* buttons = new QHBoxLayout;
    auto* makeDefault = new QPushButton(QStringLiteral("Make Default"), this);
    SetControlId(makeDefault, exportids::kMakeDefault);
    makeDefault->setAutoDefault(false);
    auto* ok = new QPushButton(QStringLiteral("OK"), this);
    auto* cancel = new QPushButton(QStringLiteral("Cancel"), this);
    ok->setDefault(true);
    cancel->setAutoDefault(false);
    buttons->addWidget(makeDefault);
    buttons->addStretch();
    buttons->addWidget(ok);
    buttons->addWidget(cancel);
    layout->addLayout(buttons);

    // Each change to the format text redraws the preview at once.
    connect(m_format, &QLineEdit::textChanged, this, &CExportFormatDlg::updatePreview);
    connect(makeDefault, &QPushButton::clicked, this, [this] {
        // Writes to the registry at once, whether the dialog later ends with OK or with Cancel; if
        // the key could not be opened, nothing is written.
        marlog::columnwriter::CRegistrySetting setting(QString::fromLatin1(marlog::columnwriter::kExportDateFormatValue),
                                                       QString::fromLatin1(marlog::columnwriter::kSettingsKey),
                                                       Hive::CurrentUser);
        setting.Write(Format());
    });
    connect(ok, &QPushButton::clicked, this, &QDialog::accept);
    connect(cancel, &QPushButton::clicked, this, &QDialog::reject);
    // Fills the preview for the starting format before the dialog is shown.
    updatePreview();
}

QString CExportFormatDlg::Format() const
{
    return m_format->text();
}

QString CExportFormatDlg::PreviewText() const
{
    return m_preview->text();
}

void CExportFormatDlg::updatePreview()
{
    // The preview is the moment it is drawn, shown through TimeTag::format, so it is refreshed
    // only when the format text changes.
    m_preview->setText(TimeTag::now().format(m_format->text()));
}

CExportProgressDlg::CExportProgressDlg(QWidget* parent)
    : QDialog(parent)
{
    setWindowTitle(QString::fromLatin1(kExportWizardCaption));
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(new QLabel(QStringLiteral("Finished :"), this));
    m_bar = new QProgressBar(this);
    SetControlId(m_bar, exportids::kProgressBar);
    m_bar->setMinimumWidth(300);
    layout->addWidget(m_bar);
}

void CExportProgressDlg::SetRange(qint64 count)
{
    // The whole count, scaled into the bar's range.
    m_count = std::max<qint64>(count, 0);
    // The bar always runs from 0 to 1000, so a 64-bit count never has to fit the bar's int range;
    // a negative count is taken as 0.
    m_bar->setRange(0, 1000);
    m_bar->setValue(0);
    // -1 matches no real value, so the next SetPosition always moves the bar.
    m_shownPermille = -1;
}

void CExportProgressDlg::SetPosition(qint64 index)
{
    // With 3 records, index 1 gives 333 and index 2 gives 666; an index past the count stops at
    // 1000, and a zero count keeps 0.
    const int permille = m_count > 0 ? int(std::min<qint64>(1000, index * 1000 / m_count)) : 0;
    // An unchanged permille skips the update, so at most 1001 repaints happen however many records
    // there are.
    if (permille == m_shownPermille)
        return;
    m_shownPermille = permille;
    m_bar->setValue(permille);
    // Lets the window repaint while the export keeps running, without delivering mouse or keyboard
    // input.
    QApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
}

CExportAboutDlg::CExportAboutDlg(QWidget* parent)
    : QDialog(parent, Qt::Dialog | Qt::FramelessWindowHint)
{
    auto* layout = new QVBoxLayout(this);
    auto* strip = new CPageTitleButton(this);
    SetControlId(strip, exportids::kTitleStrip);
    strip->SetTitle(QStringLiteral("Tolvane Wizard"), kWizardTitleRed);
    strip->SetSubtitle(QStringLiteral("ASCII Export"), Qt::white);
    strip->SetStyle(2, 2);
    strip->setMinimumHeight(28);
    layout->addWidget(strip);
    layout->addWidget(new QLabel(QStringLiteral("Build : 10  -  Version 2.0"), this));
    layout->addWidget(new QLabel(QStringLiteral("Tolvane Instruments"), this));
    auto* ok = new CPageTitleButton(this);
    ok->SetTitle(QStringLiteral("OK"), Qt::black);
    // The title-strip button class is used here as a push button with a pressed look.
    ok->SetStyle(2, CPageTitleButton::PushButton | CPageTitleButton::PressedLook);
    ok->setMinimumSize(80, 28);
    layout->addWidget(ok, 0, Qt::AlignRight);
    connect(ok, &QPushButton::clicked, this, &QDialog::accept);
}
