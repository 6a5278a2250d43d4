/*
 * Builds the Graph Setup dialog of the engineering-values graph: title, line width, averaging,
 * shadow and legend options, a manual Y scale, a fixed time window, and one tab per document with
 * a channel checklist and an annotation lead text. SetSettings hands in the settings; InitDialog
 * runs once, on first show or at accept, making the pages from the model's registry and copying
 * the settings into the controls. Each page fills its list only when first shown, from copies of
 * the model's maps. accept reads the controls into the settings, checks them, and writes the
 * pages' selections, labels and lead texts back into the model's maps before closing.
 */
#include "enggraphsetupdialog.h"

#include "platform/cnumbers.h"
#include "platform/ui/messagebox.h"
#include "tools/common/graphtext.h"
#include "tools/common/ui/channelchecklist.h"
#include "tools/common/ui/hoverbitmapbutton.h"
#include "tools/common/ui/timewindowgroup.h"
#include "tools/common/ui/toolruntime.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDateEdit>
#include <QDialogButtonBox>
#include <QFormLayout>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QTabWidget>
#include <QTimeEdit>
#include <QVBoxLayout>

namespace {

// Shown when there is no document page, and when no page has any channel selected.
const char* kSelectChannel = "Please select at least one channel or click CANCEL!";

QDateTime WindowTime(const TimeTag& tag)
{
    // An invalid time tag opens the editors at today's midnight.
    return tag.valid ? tag.toDateTime() : QDateTime(QDate::currentDate(), QTime(0, 0));
}

} // namespace

// ---------------------------------------------------------------- page

CDocumentPage::CDocumentPage(DocumentId document, QWidget* parent)
    : QWidget(parent)
    , m_document(document)
{
    setObjectName(QStringLiteral("Document"));
    auto* layout = new QVBoxLayout(this);
    auto* hint = new QLabel(QStringLiteral("Select the channels to be included in the graph by clicking the "
                                           "corresponding check mark in tke list."),
        this);
    hint->setWordWrap(true);
    layout->addWidget(hint);
    m_list = new QListWidget(this);
    layout->addWidget(m_list, 1);
    m_annotationGroup = new QGroupBox(QStringLiteral("Annotation lead text:"), this);
    m_annotationGroup->setCheckable(true);
    auto* groupLayout = new QVBoxLayout(m_annotationGroup);
    m_leadEdit = new QLineEdit(m_annotationGroup);
    groupLayout->addWidget(m_leadEdit);
    layout->addWidget(m_annotationGroup);
}

// SetUp runs on every show but acts only on the first, so a page never shown stays unfilled and
// accept skips it.
void CDocumentPage::showEvent(QShowEvent* event)
{
    QWidget::showEvent(event);
    SetUp();
}

void CDocumentPage::SetUp()
{
    // The guard is set before the size check, so a page whose selection and labels differ in size
    // stays empty for good.
    if (m_setUp)
        return;
    m_setUp = true;
    // The lead text is shown even on a page that stays empty.
    m_leadEdit->setText(leadText);
    if (selection.size() != labels.size())
        return; // the page stays empty
    // Only here is the page marked initialised; accept writes back to the model only for such
    // pages.
    m_initialised = true;
    // The annotation box starts checked exactly when a lead text exists.
    annotation = !leadText.isEmpty();
    m_annotationGroup->setChecked(annotation);
    // Items follow the labels' ascending channel order; a label without a selection entry gets no
    // item, and an item starts checked when its selection value is 1.
    for (auto it = labels.constBegin(); it != labels.constEnd(); ++it) {
        if (!selection.contains(it.key()))
            continue;
        AddChannelItem(m_list, it.key(), it.value(), selection.value(it.key()) == 1);
    }
}

void CDocumentPage::ClearSelection()
{
    // Acts only on a filled page whose list matches its selection; the model's maps change only on
    // accept.
    if (m_list->count() != selection.size())
        return;
    for (int i = 0; i < m_list->count(); ++i)
        m_list->item(i)->setCheckState(Qt::Unchecked);
    for (auto it = selection.begin(); it != selection.end(); ++it)
        it.value() = 0;
}

void CDocumentPage::Apply()
{
    annotation = m_annotationGroup->isChecked();
    // With the annotation box unchecked the resulting lead text is empty, whatever the edit holds.
    resultLeadText = annotation ? m_leadEdit->text() : QString();
    // Channel checks are taken only when the list matches the selection, that is when the page was
    // filled.
    if (m_list->count() != selection.size())
        return;
    TakeChannelChecks(m_list, selection);
}

// ---------------------------------------------------------------- dialog

CEngGraphSetupDialog::CEngGraphSetupDialog(QWidget* parent)
    : QDialog(parent)
{
    setWindowTitle(QStringLiteral("Graph Setup"));
    setObjectName(QStringLiteral("Graph Setup"));
    auto* layout = new QVBoxLayout(this);

    m_heading = new QLabel(QStringLiteral("Engineering Graph"), this);
    layout->addWidget(m_heading);

    auto* top = new QHBoxLayout;
    auto* left = new QVBoxLayout;
    auto* right = new QVBoxLayout;
    top->addLayout(left, 1);
    top->addLayout(right, 1);
    layout->addLayout(top);

    m_titleGroup = new QGroupBox(QStringLiteral("Show Title"), this);
    m_titleGroup->setCheckable(true);
    auto* titleLayout = new QVBoxLayout(m_titleGroup);
    m_titleEdit = new QLineEdit(m_titleGroup);
    titleLayout->addWidget(m_titleEdit);
    left->addWidget(m_titleGroup);

    auto* options = new QFormLayout;
    m_lineWidth = new QComboBox(this);
    for (int i = 1; i <= 9; ++i)
        m_lineWidth->addItem(QString::number(i));
    options->addRow(QStringLiteral("Line width:"), m_lineWidth);
    m_averaging = new QComboBox(this);
    options->addRow(QStringLiteral("Moving Average:"), m_averaging);
    left->addLayout(options);
    m_noShadows = new QCheckBox(QStringLiteral("No shadows"), this);
    m_legend = new QCheckBox(QStringLiteral("Show Legend"), this);
    left->addWidget(m_noShadows);
    left->addWidget(m_legend);

    m_scaleGroup = new QGroupBox(QStringLiteral("Manual Y-Scaling"), this);
    m_scaleGroup->setCheckable(true);
    auto* scaleLayout = new QFormLayout(m_scaleGroup);
    m_yMax = new QLineEdit(m_scaleGroup);
    m_yMin = new QLineEdit(m_scaleGroup);
    scaleLayout->addRow(QStringLiteral("Max:"), m_yMax);
    scaleLayout->addRow(QStringLiteral("Min:"), m_yMin);
    right->addWidget(m_scaleGroup);

    const TimeWindowEdits window = MakeTimeWindowGroup(this);
    m_timeGroup = window.group;
    m_startDate = window.startDate;
    m_startTime = window.startTime;
    m_endDate = window.endDate;
    m_endTime = window.endTime;
    m_timeGroup->setToolTip(QString::fromLatin1(kDecimationTip));
    right->addWidget(m_timeGroup);

    m_sheet = new QTabWidget(this);
    m_sheet->setUsesScrollButtons(true);
    m_sheet->setMinimumSize(380, 220);
    layout->addWidget(m_sheet, 1);

    auto* bottom = new QHBoxLayout;
    m_clear = new CHoverBitmapButton(this);
    m_clear->setText(QStringLiteral("Clear channel selection list"));
    bottom->addWidget(m_clear);
    bottom->addStretch();
    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, this);
    bottom->addWidget(buttons);
    layout->addLayout(bottom);

    connect(buttons, &QDialogButtonBox::accepted, this, &CEngGraphSetupDialog::accept);
    connect(buttons, &QDialogButtonBox::rejected, this, &CEngGraphSetupDialog::reject);
    // Clears only the tab now shown; a current widget that is not a document page is ignored.
    connect(m_clear, &QAbstractButton::clicked, this, [this] {
        if (auto* page = qobject_cast<CDocumentPage*>(m_sheet->currentWidget()))
            page->ClearSelection();
    });
}

CEngGraphSetupDialog::~CEngGraphSetupDialog()
{
    // Each page's channel list is emptied before the dialog's widgets are destroyed.
    for (CDocumentPage* page : m_pages)
        page->ChannelList()->clear();
}

void CEngGraphSetupDialog::SetSettings(const EngGraphSettings& settings)
{
    // Only stored: the controls receive these values in InitDialog, which runs once, so settings
    // set after the first show do not reach the controls.
    m_settings = settings;
}

void CEngGraphSetupDialog::showEvent(QShowEvent* event)
{
    QDialog::showEvent(event);
    InitDialog();
}

int CEngGraphSetupDialog::SmallestRecordCount() const
{
    // Without a model the limit is 0.
    return m_model ? m_model->SmallestRecordCount() : 0;
}

void CEngGraphSetupDialog::addPage(const DocumentEntry& entry, const QString& title)
{
    // The page is created without a parent; addTab hands it to the tab widget, which owns it from
    // then on.
    auto* page = new CDocumentPage(entry.id);
    const DocumentMaps& maps = m_model->maps;
    // Each map is copied only when it holds this id; otherwise the page keeps its own default, and
    // SetUp fills the list only if selection and labels end up the same size.
    if (maps.leadTexts.contains(entry.id))
        page->leadText = maps.leadTexts.value(entry.id);
    if (maps.selections.contains(entry.id))
        page->selection = maps.selections.value(entry.id);
    if (maps.labels.contains(entry.id))
        page->labels = maps.labels.value(entry.id);
    m_pages.append(page);
    m_sheet->addTab(page, QIcon(ToolBitmap(212)), graphtext::TitleStem(title));
}

void CEngGraphSetupDialog::InitDialog()
{
    // Runs once; accept also calls it, so accepting a dialog never shown still builds the pages
    // and reads filled controls.
    if (m_initialised)
        return;
    m_initialised = true;

    QFont heading(QStringLiteral("Arial"));
    heading.setPixelSize(16);
    heading.setBold(true);
    heading.setItalic(true);
    m_heading->setFont(heading);
    QPalette pal = m_heading->palette();
    pal.setColor(QPalette::WindowText, QColor(0x80, 0, 0));
    m_heading->setPalette(pal);
    m_clear->LoadBitmaps(200, 201, 200);
    m_clear->SetTextAlignment(1);
    m_clear->setMinimumSize(m_clear->sizeHint());

    if (m_model) {
        // The graph's own document first, then the others in registry order.
        const int count = m_model->DocumentCount();
        // Two passes over the registry put the own document's tab first. Example: registry order
        // A, B (own), C gives tabs B, A, C. Documents without engineering values or without an id
        // get no tab.
        for (int pass = 0; pass < 2; ++pass) {
            for (int i = 0; i < count; ++i) {
                DocumentEntry entry;
                if (!m_model->Document(i, &entry) || !entry.engdata || entry.id == 0)
                    continue;
                const bool own = entry.id == m_model->ownDocument;
                if ((pass == 0) != own)
                    continue;
                addPage(entry, m_model->titleOf(entry.document));
            }
        }
    }

    m_averaging->clear();
    if (m_model && m_model->registry) {
        // The averaging choices are bounded by the smallest non-zero record count of the open
        // documents.
        const int limit = SmallestRecordCount();
        for (int value : graphtext::AveragingChoices(limit))
            m_averaging->addItem(QString::number(value));
        // The first choice is selected, then replaced by the current averaging when that value is
        // offered.
        m_averaging->setCurrentIndex(0);
        const int current = m_averaging->findText(QString::number(m_settings.averaging));
        if (current >= 0)
            m_averaging->setCurrentIndex(current);
    } else {
        // Without model or registry only 1 is offered.
        m_averaging->addItem(QStringLiteral("1"));
        m_averaging->setCurrentIndex(0);
    }

    // Members to controls.
    m_titleGroup->setChecked(m_settings.showTitle);
    m_titleEdit->setText(m_settings.title);
    // Only widths 1 to 9 are listed; findText gives the index of the stored width.
    m_lineWidth->setCurrentIndex(m_lineWidth->findText(QString::number(m_settings.lineWidth)));
    m_noShadows->setChecked(m_settings.noShadows);
    m_legend->setChecked(m_settings.showLegend);
    m_scaleGroup->setChecked(m_settings.manualScale);
    // %g keeps six significant digits, so accepting re-reads the limits rounded to that.
    m_yMax->setText(marlog::CFormat("%g", m_settings.yMax));
    m_yMin->setText(marlog::CFormat("%g", m_settings.yMin));
    m_timeGroup->setChecked(m_settings.fixedTime);
    const QDateTime start = WindowTime(m_settings.timeStart), end = WindowTime(m_settings.timeEnd);
    m_startDate->setDate(start.date());
    m_startTime->setTime(start.time());
    m_endDate->setDate(end.date());
    m_endTime->setTime(end.time());
    adjustSize();
}

void CEngGraphSetupDialog::message(const QString& text)
{
    // Messages are parented to the dialog's parent when there is one.
    ToolRuntimeMessage(parentWidget() ? parentWidget() : this, text, MB_OK | MB_ICONERROR);
}

void CEngGraphSetupDialog::accept()
{
    // Makes sure pages and controls exist even if the dialog was never shown; pages never shown
    // are not applied.
    InitDialog();
    for (CDocumentPage* page : m_pages)
        if (page->IsSetUp())
            page->Apply();

    EngGraphSettings s = m_settings;
    s.showTitle = m_titleGroup->isChecked();
    s.title = m_titleEdit->text();
    s.lineWidth = marlog::CAtoi(m_lineWidth->currentText());
    s.noShadows = m_noShadows->isChecked();
    s.showLegend = m_legend->isChecked();
    s.manualScale = m_scaleGroup->isChecked();
    s.yMax = marlog::CAtof(m_yMax->text());
    s.yMin = marlog::CAtof(m_yMin->text());
    s.fixedTime = m_timeGroup->isChecked();
    s.timeStart = PickedTime(m_startDate, m_startTime);
    s.timeEnd = PickedTime(m_endDate, m_endTime);
    // Stored before the checks, so a refused accept keeps what was typed while the dialog stays
    // open.
    m_settings = s;

    // Equal limits are refused too: min 5 with max 5 fails. Automatic scaling skips this check.
    if (s.manualScale && s.yMin >= s.yMax) {
        message(QStringLiteral("Y-Axis maximum less than Y-Axis minimum"));
        return;
    }
    if (m_pages.isEmpty()) {
        message(QString::fromLatin1(kSelectChannel));
        return;
    }
    bool anySelected = false;
    for (CDocumentPage* page : m_pages) {
        // Only initialised pages, and only with a model, write their lead text, selection and
        // labels back; the selections of other pages still count for the check below.
        if (page->IsInitialised() && m_model) {
            m_model->maps.leadTexts[page->Document()] = page->resultLeadText;
            m_model->maps.selections[page->Document()] = page->selection;
            m_model->maps.labels[page->Document()] = page->labels;
        }
        for (int selected : std::as_const(page->selection))
            anySelected = anySelected || selected == 1;
    }
    if (!anySelected) {
        message(QString::fromLatin1(kSelectChannel));
        return;
    }
    // Averaging is taken only after every check passed, so a refused accept leaves the previous
    // averaging in the settings.
    m_settings.averaging = graphtext::ParseAveraging(m_averaging->currentText());
    QDialog::accept();
}
