/*
 * Implements the five pages of the ASCII export sheet and the sheet that holds them. Every page
 * works on one ExportSheetData owned by the sheet: UpdateData(false) copies it into a page's
 * controls, while UpdateData(true), OnWizardNext, OnWizardBack and the click handlers write the
 * user's choices back. CExportPage::OnInitDialog gives every page the same picture and title
 * strip, then lets the subclass fill its area in BuildControls, where the setup pages also seed
 * their default settings. The Filetype page can apply a preset and finish early; otherwise Setup
 * 1, Setup 2 and the Overview follow, and the Overview shows BuildOverviewText for the collected
 * settings.
 */
#include "wizpages.h"

#include "wizards/columnwriter/core/exportfile.h"
#include "wizards/columnwriter/core/overviewtext.h"
#include "wizards/columnwriter/core/registrysetting.h"
#include "wizards/columnwriter/ui/exportdialogs.h"
#include "wizards/columnwriter/ui/exportids.h"
#include "wizards/common/wizardmessages.h"

#include "listkit/widgets/controlid.h"
#include "listkit/wizardhost/pagetitlebutton.h"
#include "platform/ui/pictures.h"
#include "platform/timetag.h"
#include "platform/ui/filedialogfolder.h"
#include "platform/ui/messagebox.h"

#include <QButtonGroup>
#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QFileDialog>
#include <QFormLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>

using namespace marlog::columnwriter;

namespace {

// A fixed-pitch 9-point font for the header editor and the overview, where tab alignment needs
// characters of equal width.
QFont courier()
{
    QFont font(QStringLiteral("Courier New"));
    font.setStyleHint(QFont::Monospace);
    font.setPointSize(9);
    return font;
}

// Returns the widget it tagged, so creating the widget, setting its id and assigning the member
// fit in one expression.
template <class W>
W* withId(W* widget, int id)
{
    SetControlId(widget, id);
    return widget;
}

// Text edits show LF line breaks; the export file's header carries CR LF.
QString toCrLf(QString text)
{
    // Collapsing existing CR LF first keeps them from becoming CR CR LF: "a\r\nb\nc" becomes
    // "a\nb\nc" and then "a\r\nb\r\nc".
    text.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
    text.replace(QLatin1Char('\n'), QStringLiteral("\r\n"));
    return text;
}

QString fromCrLf(QString text)
{
    // A lone CR is left in place.
    return text.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
}

CWizPage1::FileChooser& fileChooser()
{
    // One chooser shared by every Files page for the whole program; while it is empty, browse
    // opens the real file dialog.
    static CWizPage1::FileChooser chooser;
    return chooser;
}

} // namespace

// The page keeps a reference to the shared data, which must outlive it.
CExportPage::CExportPage(int templateId, const QString& name, ExportSheetData& data)
    : CWizPropertyPage(templateId)
    , m_data(data)
    , m_name(name)
{
}

// Every page gets the picture on the left and, on the right, the title strip above the page's own
// controls.
void CExportPage::OnInitDialog()
{
    setWindowTitle(QStringLiteral("Tolvane Wizard"));
    auto* outer = new QHBoxLayout(this);
    auto* picture = new QLabel(this);
    picture->setPixmap(marlog::ui::Picture(marlog::ui::kWizardsScope, 206)); // bitmap 206
    picture->setAlignment(Qt::AlignTop);
    outer->addWidget(picture);
    auto* column = new QVBoxLayout;
    m_strip = withId(new CPageTitleButton(this), exportids::kTitleStrip);
    m_strip->SetTitle(QStringLiteral("Tolvane ASCII Export"), kWizardTitleRed);
    m_strip->SetSubtitle(m_name, Qt::white);
    m_strip->SetStyle(2, 2);
    m_strip->setMinimumHeight(28);
    // A click on the strip opens the About box modally over the page.
    connect(m_strip, &QPushButton::clicked, this, [this] {
        CExportAboutDlg about(this);
        about.exec();
    });
    column->addWidget(m_strip);
    auto* area = new QWidget(this);
    auto* layout = new QVBoxLayout(area);
    layout->setContentsMargins(0, 0, 0, 0);
    // The area has zero margins, so the subclass's controls line up with the strip.
    BuildControls(area, layout);
    column->addWidget(area, 1);
    outer->addLayout(column, 1);
}

// --- Files -------------------------------------------------------------

CWizPage1::CWizPage1(ExportSheetData& data)
    : CExportPage(exportids::kPageFiles, QStringLiteral("Files"), data)
{
}

void CWizPage1::SetFileChooser(FileChooser chooser)
{
    // Replaces the chooser for every later Browse, in any sheet, until it is set again.
    fileChooser() = std::move(chooser);
}

void CWizPage1::BuildControls(QWidget* area, QVBoxLayout* layout)
{
    auto* source = new QGroupBox(QStringLiteral("Source"), area);
    auto* sourceForm = new QFormLayout(source);
    m_sourceFolder = withId(new QLineEdit(source), exportids::kSourceFolder);
    m_sourceName = withId(new QLineEdit(source), exportids::kSourceName);
    m_sourceFolder->setReadOnly(true);
    m_sourceName->setReadOnly(true);
    sourceForm->addRow(QStringLiteral("Folder:"), m_sourceFolder);
    sourceForm->addRow(QStringLiteral("File:"), m_sourceName);
    layout->addWidget(source);

    auto* target = new QGroupBox(QStringLiteral("Target"), area);
    auto* targetForm = new QFormLayout(target);
    m_targetFolder = withId(new QLineEdit(target), exportids::kTargetFolder);
    m_targetName = withId(new QLineEdit(target), exportids::kTargetName);
    // Limits the typed target name to 255 characters.
    m_targetName->setMaxLength(255);
    targetForm->addRow(QStringLiteral("Folder:"), m_targetFolder);
    targetForm->addRow(QStringLiteral("File:"), m_targetName);
    auto* browse = withId(new CPageTitleButton(target), exportids::kBrowse);
    browse->SetTitle(QStringLiteral("Browse..."), Qt::black);
    browse->SetStyle(2, CPageTitleButton::PushButton | CPageTitleButton::PressedLook);
    browse->setFixedSize(90, 28);
    connect(browse, &QPushButton::clicked, this, [this] { this->browse(); });
    targetForm->addRow(QString(), browse);
    layout->addWidget(target);

    m_engineering = withId(new QCheckBox(QStringLiteral("Use engineering values"), area), exportids::kEngineering);
    layout->addWidget(m_engineering);
    layout->addStretch();
}

void CWizPage1::OnSetActive()
{
    // The first page offers only Next.
    Sheet()->SetWizardButtons(CWizSheet::Next);
}

bool CWizPage1::UpdateData(bool save)
{
    ExportSettings& s = m_data.settings;
    // Saving takes only the target and the engineering choice; the source fields are read-only and
    // always come from the data.
    if (save) {
        s.targetFolder = m_targetFolder->text();
        s.targetName = m_targetName->text();
        s.engineering = m_engineering->isChecked();
    } else {
        m_sourceFolder->setText(m_data.sourceFolder);
        m_sourceName->setText(m_data.sourceName);
        m_targetFolder->setText(s.targetFolder);
        m_targetName->setText(s.targetName);
        m_engineering->setChecked(s.engineering);
    }
    // Both directions always succeed.
    return true;
}

void CWizPage1::browse()
{
    // The chosen folder, else the folder last used in the program.
    const QString folder = m_targetFolder->text().isEmpty() ? marlog::ui::FileDialogFolder() : m_targetFolder->text();
    // The initial selection is the folder joined with the name typed so far, which may be empty.
    const QString initial = QDir(folder).filePath(m_targetName->text());
    QString path;
    // A set chooser gets the initial path and returns the chosen path, or an empty string to
    // cancel.
    if (fileChooser()) {
        path = fileChooser()(initial);
    } else {
        // An open dialog that also takes the name of a file still to be
        // made: the export creates its target.
        QFileDialog dlg(this, QString(), initial, QStringLiteral("ASCII Files (*.Asc *.asc);;All Files (*)"));
        dlg.setObjectName(QStringLiteral("BrowseTarget"));
        dlg.setAcceptMode(QFileDialog::AcceptOpen);
        dlg.setFileMode(QFileDialog::AnyFile);
        // The dialog's file model is read-only.
        dlg.setOption(QFileDialog::ReadOnly);
        if (dlg.exec() == QDialog::Accepted && !dlg.selectedFiles().isEmpty())
            path = dlg.selectedFiles().first();
    }
    // Cancelling leaves both target fields unchanged.
    if (path.isEmpty())
        return;
    // The folder is remembered for the program's next file dialog.
    marlog::ui::RememberFileDialogFolder(path);
    m_targetName->setText(FileNameOf(path));
    m_targetFolder->setText(FolderOf(path));
}

bool CWizPage1::OnWizardNext()
{
    // Stores the fields first, so the checks below see what the user typed.
    UpdateData(true);
    ExportSettings& s = m_data.settings;
    if (s.targetFolder.isEmpty()) {
        ExportWizardMessage(QStringLiteral("Please choose a path first"), MB_OK | MB_ICONSTOP);
        return false;
    }
    if (s.targetName.isEmpty()) {
        ExportWizardMessage(QStringLiteral("Please choose a filename first"), MB_OK | MB_ICONSTOP);
        return false;
    }
    // For an existing target the overwrite dialog sets the open mode; Cancel keeps the user on
    // this page.
    if (QFile::exists(JoinFolder(s.targetFolder, s.targetName))) {
        COverwriteFileDlg ask(this);
        switch (ask.Ask()) {
        case COverwriteFileDlg::Append:
            s.openMode = OpenMode::Append;
            break;
        case COverwriteFileDlg::Overwrite:
            s.openMode = OpenMode::Overwrite;
            break;
        case COverwriteFileDlg::Cancel:
            return false;
        }
    }
    return true;
}

// --- Select Filetype ------------------------------------------------------

CWizPage1_2::CWizPage1_2(ExportSheetData& data)
    : CExportPage(exportids::kPageFiletype, QStringLiteral("Select Filetype"), data)
{
}

void CWizPage1_2::BuildControls(QWidget* area, QVBoxLayout* layout)
{
    auto* box = new QGroupBox(QStringLiteral("File type"), area);
    auto* boxLayout = new QVBoxLayout(box);
    m_types = new QButtonGroup(this);
    // Each radio's text, control id and file type; the type is also the button's id in the group.
    const struct {
        const char* text;
        int id;
        int type;
    } radios[] = {
        { "Use 6237 Format", exportids::kType6237, ExportSheetData::Type6237 },
        { "Use Standard ASCII format", exportids::kTypeStandard, ExportSheetData::TypeStandard },
        { "Custom", exportids::kTypeCustom, ExportSheetData::TypeCustom },
    };
    for (const auto& r : radios) {
        auto* radio = withId(new QRadioButton(QString::fromLatin1(r.text), box), r.id);
        m_types->addButton(radio, r.type);
        boxLayout->addWidget(radio);
    }
    layout->addWidget(box);
    // idClicked delivers the type, which is stored and applied at once.
    connect(m_types, &QButtonGroup::idClicked, this, [this](int type) {
        m_data.fileType = type;
        applyType();
    });

    auto* timeBox = new QGroupBox(QStringLiteral("Date and time"), area);
    auto* timeLayout = new QHBoxLayout(timeBox);
    m_preview = withId(new QLabel(timeBox), exportids::kPreview);
    timeLayout->addWidget(m_preview, 1);
    auto* setupButton = withId(new QPushButton(QStringLiteral("Setup..."), timeBox), exportids::kSetupFormat);
    setupButton->setAutoDefault(false);
    connect(setupButton, &QPushButton::clicked, this, [this] { setup(); });
    timeLayout->addWidget(setupButton);
    layout->addWidget(timeBox);
    layout->addStretch();
    // First display: the current time in the stored format.
    m_preview->setText(TimeTag::now().format(m_data.registryFormat));
}

QString CWizPage1_2::PreviewText() const
{
    // Empty until the controls are built.
    return m_preview ? m_preview->text() : QString();
}

bool CWizPage1_2::UpdateData(bool save)
{
    // Only loading does anything: the radio of the stored type is checked, and a type without a
    // radio checks none; choices are stored by the click handler.
    if (!save)
        if (QAbstractButton* b = m_types->button(m_data.fileType))
            b->setChecked(true);
    return true;
}

void CWizPage1_2::OnSetActive()
{
    // Applied again on each visit, so the preset and the sheet's buttons match the current type.
    applyType();
}

// The 6237 and Standard presets overwrite the shared settings and allow Finish from here, skipping
// the setup pages; Custom, or any other value, needs Next.
void CWizPage1_2::applyType()
{
    switch (m_data.fileType) {
    case ExportSheetData::Type6237:
        Apply6237Preset(m_data.settings);
        Sheet()->SetWizardButtons(CWizSheet::Back | CWizSheet::Finish);
        break;
    case ExportSheetData::TypeStandard:
        ApplyStandardAsciiPreset(m_data.settings);
        Sheet()->SetWizardButtons(CWizSheet::Back | CWizSheet::Finish);
        break;
    default:
        Sheet()->SetWizardButtons(CWizSheet::Back | CWizSheet::Next);
        break;
    }
}

void CWizPage1_2::setup()
{
    // The dialog starts from the stored format, which "Make Default" may
    // have changed since the run began.
    QString stored = m_data.registryFormat;
    // Read replaces the copy only when the value can be read and is short enough; otherwise the
    // format from the start of the run stays.
    CRegistrySetting(QString::fromLatin1(kExportDateFormatValue), QString::fromLatin1(kSettingsKey), Hive::CurrentUser)
        .Read(&stored);
    CExportFormatDlg dialog(stored, this);
    // Cancel leaves the time format as it was.
    if (dialog.exec() != QDialog::Accepted)
        return;
    // The chosen format is used for this export; it reaches the registry only through Make
    // Default.
    m_data.settings.timeFormat = dialog.Format();
    m_preview->setText(TimeTag::now().format(m_data.settings.timeFormat));
}

// --- ASCII Setup 1 --------------------------------------------------------

CWizPage2::CWizPage2(ExportSheetData& data)
    : CExportPage(exportids::kPageSetup1, QStringLiteral("ASCII Setup 1"), data)
{
}

void CWizPage2::BuildControls(QWidget* area, QVBoxLayout* layout)
{
    auto* form = new QFormLayout;
    m_channel = withId(new QComboBox(area), exportids::kChannelSeparator);
    // The channel box accepts a typed separator; NoInsert keeps typed text out of the list, so the
    // item indices stay those of ChannelSeparatorItems.
    m_channel->setEditable(true);
    m_channel->setInsertPolicy(QComboBox::NoInsert);
    m_channel->addItems(ChannelSeparatorItems());
    m_record = withId(new QComboBox(area), exportids::kRecordSeparator);
    m_record->addItems(RecordSeparatorItems());
    m_eof = withId(new QComboBox(area), exportids::kEndOfFile);
    m_eof->addItems(EndOfFileItems());
    form->addRow(QStringLiteral("Channel separation:"), m_channel);
    form->addRow(QStringLiteral("Record separation:"), m_record);
    form->addRow(QStringLiteral("Special EOF:"), m_eof);
    layout->addLayout(form);
    m_timeTags = withId(new QCheckBox(QStringLiteral("Include &Timetags"), area), exportids::kTimeTags);
    m_numbers = withId(new QCheckBox(QStringLiteral("Include Record &Numbers"), area), exportids::kRecordNumbers);
    m_header = withId(new QCheckBox(QStringLiteral("Include &Header"), area), exportids::kHeader);
    layout->addWidget(m_timeTags);
    layout->addWidget(m_numbers);
    layout->addWidget(m_header);
    m_headerText = withId(new QPlainTextEdit(area), exportids::kHeaderText);
    m_headerText->setFont(courier());
    layout->addWidget(m_headerText, 1);
    // The header editor is usable only while Include Header is checked.
    connect(m_header, &QCheckBox::toggled, m_headerText, &QWidget::setEnabled);

    // First display: the custom layout starts from these.
    ExportSettings& s = m_data.settings;
    s.channelSeparator = SepTab;
    s.recordSeparator = RecCrLf;
    s.endOfFileMark = EofNone;
    s.timeTags = true;
    s.recordNumbers = false;
    s.header = false;
}

bool CWizPage2::UpdateData(bool save)
{
    ExportSettings& s = m_data.settings;
    // Saving takes only the three check boxes; the combo boxes and the header text are taken by
    // takeBoxes on Next and Back.
    if (save) {
        s.timeTags = m_timeTags->isChecked();
        s.recordNumbers = m_numbers->isChecked();
        s.header = m_header->isChecked();
        return true;
    }
    // An index outside the list, as a typed separator has, shows separatorText in the edit field
    // instead.
    if (s.channelSeparator >= 0 && s.channelSeparator < m_channel->count())
        m_channel->setCurrentIndex(s.channelSeparator);
    else
        m_channel->setEditText(s.separatorText);
    m_record->setCurrentIndex(s.recordSeparator);
    m_eof->setCurrentIndex(s.endOfFileMark);
    m_timeTags->setChecked(s.timeTags);
    m_numbers->setChecked(s.recordNumbers);
    m_header->setChecked(s.header);
    m_headerText->setEnabled(s.header);
    // Stored with CR LF, shown with LF.
    m_headerText->setPlainText(fromCrLf(s.headerText));
    return true;
}

void CWizPage2::OnSetActive()
{
    Sheet()->SetWizardButtons(CWizSheet::Back | CWizSheet::Next);
}

void CWizPage2::takeBoxes(bool withEndMark)
{
    ExportSettings& s = m_data.settings;
    s.headerText = toCrLf(m_headerText->toPlainText());
    s.recordSeparator = m_record->currentIndex();
    const int index = m_channel->currentIndex();
    // Text that no longer equals the selected item counts as typed: picking "Use <TAB>" and then
    // editing it to "|" gives SepFree with separatorText "|".
    const bool typed = index < 0 || m_channel->currentText() != m_channel->itemText(index);
    s.channelSeparator = typed ? SepFree : index;
    // The text is kept even for a list item, where it is that item's label.
    s.separatorText = m_channel->currentText();
    // Back leaves the stored end mark as it was.
    if (withEndMark)
        s.endOfFileMark = m_eof->currentIndex();
}

bool CWizPage2::OnWizardNext()
{
    // Taking the boxes on both Next and Back keeps the user's choices whichever way the page is
    // left.
    takeBoxes(true);
    return true;
}

bool CWizPage2::OnWizardBack()
{
    takeBoxes(false);
    return true;
}

// --- ASCII Setup 2 --------------------------------------------------------

CWizPage3::CWizPage3(ExportSheetData& data)
    : CExportPage(exportids::kPageSetup2, QStringLiteral("ASCII Setup 2"), data)
{
}

void CWizPage3::BuildControls(QWidget* area, QVBoxLayout* layout)
{
    m_labelLine = withId(new QCheckBox(QStringLiteral("Include channel order in heading"), area), exportids::kLabelLine);
    layout->addWidget(m_labelLine);
    m_standard = withId(new QCheckBox(QStringLiteral("Use &Standard. Channel 1 first and channel N last."), area),
                        exportids::kStandardOrder);
    layout->addWidget(m_standard);
    auto* help = new QLabel(QStringLiteral("Use the channel numbers, separated by comma, to indicate in which order the "
                                           "channels will appear in the ASCII file (1,3,2,4....)"),
                            area);
    help->setWordWrap(true);
    layout->addWidget(help);
    m_order = withId(new QLineEdit(area), exportids::kOrderText);
    layout->addWidget(m_order);
    auto* form = new QFormLayout;
    m_everyNth = withId(new QLineEdit(area), exportids::kEveryNth);
    form->addRow(QStringLiteral("Records/Sample:"), m_everyNth);
    layout->addLayout(form);
    layout->addStretch();
    // The order list can be edited only while standard order is off.
    connect(m_standard, &QCheckBox::toggled, m_order, [this](bool on) { m_order->setEnabled(!on); });

    // First display.
    m_data.settings.everyNth = 1;
    // Every record in standard channel order until the user changes it.
    m_data.settings.standardOrder = true;
}

bool CWizPage3::UpdateData(bool save)
{
    ExportSettings& s = m_data.settings;
    if (!save) {
        m_labelLine->setChecked(s.labelLine);
        m_standard->setChecked(s.standardOrder);
        m_order->setEnabled(!s.standardOrder);
        m_order->setText(s.orderText);
        m_everyNth->setText(QString::number(s.everyNth));
        return true;
    }
    // Validation comes before any field is stored, so a rejected page keeps none of its values and
    // the focus goes back to the box.
    bool ok = false;
    const QString text = m_everyNth->text().trimmed();
    // Empty text or letters such as "abc" fail the conversion and get the first message; "0"
    // converts but gets the range message.
    const qulonglong n = text.toULongLong(&ok);
    if (!ok) {
        ExportWizardMessage(QStringLiteral("Please enter a positive integer."), MB_OK | MB_ICONEXCLAMATION);
        m_everyNth->setFocus();
        return false;
    }
    if (n < 1 || n > qulonglong(kMaxEveryNth)) {
        ExportWizardMessage(QStringLiteral("Please enter an integer between 1 and 10000."), MB_OK | MB_ICONEXCLAMATION);
        m_everyNth->setFocus();
        return false;
    }
    s.everyNth = int(n);
    s.labelLine = m_labelLine->isChecked();
    s.standardOrder = m_standard->isChecked();
    s.orderText = m_order->text();
    return true;
}

// --- Overview ------------------------------------------------------------

CWizPage4::CWizPage4(ExportSheetData& data)
    : CExportPage(exportids::kPageOverview, QStringLiteral("Overview"), data)
{
}

void CWizPage4::BuildControls(QWidget* area, QVBoxLayout* layout)
{
    auto* text = new QLabel(QStringLiteral("Your ASCII file setup will have the following settings. If any of the "
                                           "settings are wrong, you can go back and change them."),
                            area);
    text->setWordWrap(true);
    layout->addWidget(text);
    m_overview = withId(new QPlainTextEdit(area), exportids::kOverview);
    m_overview->setReadOnly(true);
    m_overview->setFont(courier());
    // A tab stop of eight space widths matches the column-32 alignment of the overview text in
    // this fixed-pitch font.
    m_overview->setTabStopDistance(QFontMetricsF(m_overview->font()).horizontalAdvance(QLatin1Char(' ')) * 8);
    layout->addWidget(m_overview, 1);
}

void CWizPage4::OnSetActive()
{
    // Rebuilt on every visit, so it reflects changes made on earlier pages; the CR LF text is
    // shown with LF breaks.
    Sheet()->SetWizardButtons(CWizSheet::Back | CWizSheet::Finish);
    const ExportSettings& s = m_data.settings;
    m_overview->setPlainText(fromCrLf(BuildOverviewText(JoinFolder(m_data.sourceFolder, m_data.sourceName),
                                                        JoinFolder(s.targetFolder, s.targetName), s)));
}

QString CWizPage4::OverviewText() const
{
    // Empty until the controls are built.
    return m_overview ? m_overview->toPlainText() : QString();
}

// --- Sheet ---------------------------------------------------------------

CExportWizSheet::CExportWizSheet(QWidget* parent)
    : CWizSheet(QStringLiteral("Export to ASCII, Rawdata"), parent)
{
    // Each page gets the sheet's own m_data, so the data lives as long as the sheet; the pages are
    // added in wizard order.
    m_page1 = new CWizPage1(m_data);
    m_page1_2 = new CWizPage1_2(m_data);
    m_page2 = new CWizPage2(m_data);
    m_page3 = new CWizPage3(m_data);
    m_page4 = new CWizPage4(m_data);
    for (CWizPropertyPage* page : std::initializer_list<CWizPropertyPage*> { m_page1, m_page1_2, m_page2, m_page3, m_page4 })
        AddPage(page);
}
