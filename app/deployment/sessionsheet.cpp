/*
 * Implements the deployment information sheet and its two pages. A page reads the document's work
 * session the first time it is shown, through EnsureInitialized, and shows a message instead when
 * there is no raw data or no work session. On OK, CSessionSheet::accept calls OnOK on every
 * initialised page in tab order, stops at the first refusal and shows that page. The time page
 * keeps both the interval it read and the text it first displayed. This lets RefreshInterval and
 * OnOK tell a user edit apart from an interval changed under the open sheet. AddSessionPages
 * builds the pages, passes the check flag in and out, and runs the sheet modally.
 */
#include "deployment/sessionsheet.h"
#include "help/helptopics.h"
#include "help/helpwindow.h"

#include "deployment/intervaltext.h"

#include "interfaces/ikvbrawdata.h"
#include "interfaces/itlvworksession.h"
#include "listkit/widgets/controlid.h"
#include "platform/ui/messagebox.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDateEdit>
#include <QDialogButtonBox>
#include <QFormLayout>
#include <QGridLayout>
#include <QGroupBox>
#include <QIntValidator>
#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QTabWidget>
#include <QTimeEdit>
#include <QVBoxLayout>

namespace {

ITLVWorkSession* SessionOf(IKVBRawdata* rawdata)
{
    ITLVWorkSession* session = nullptr;
    // The result of GetWorkSession is not checked: the session stays null when rawdata is null or
    // when nothing is returned.
    if (rawdata)
        rawdata->GetWorkSession(&session);
    return session;
}

TimeTag Combine(const QDate& date, const QTime& time)
{
    return TimeTag::fromParts(date.year(), date.month(), date.day(), time.hour(), time.minute(), time.second());
}

} // namespace

// ---------------------------------------------------------------- page base

CSessionPage::CSessionPage(IKVBRawdata* rawdata, QWidget* parent)
    : QWidget(parent)
    , m_pRawdata(rawdata)
{
}

void CSessionPage::showEvent(QShowEvent* event)
{
    QWidget::showEvent(event);
    // The base handling runs first; the page then reads the session on its first show only.
    EnsureInitialized();
}

void CSessionPage::EnsureInitialized()
{
    if (m_initialized || m_initializing)
        return;
    m_initializing = true;
    // Both flags are set before any message box appears. m_initializing blocks a reentrant call
    // while it is open, and m_initialized makes a failed page count as initialised. Its OnOK
    // therefore still runs from accept and must check the session itself.
    m_initialized = true;
    if (!m_pRawdata) {
        CDocument::MessageBox(QString::fromLatin1(sessiontext::NoRawdata), MB_OK);
    } else if (!SessionOf(m_pRawdata)) {
        CDocument::MessageBox(QString::fromLatin1(sessiontext::NoWorkSession), MB_OK);
    } else {
        OnInitPage();
    }
    m_initializing = false;
}

// ---------------------------------------------------------------- time page

CSessionTimeInfoPg::CSessionTimeInfoPg(IKVBRawdata* rawdata, QWidget* parent)
    : CSessionPage(rawdata, parent)
{
    SetControlId(this, 127);
    auto* layout = new QVBoxLayout(this);
    auto* intervalRow = new QHBoxLayout;
    intervalRow->addWidget(new QLabel(QStringLiteral("Recording interval:"), this));
    m_interval = new QComboBox(this);
    m_interval->setEditable(true);
    // Typed text stays as edit text and is never added to the list.
    m_interval->setInsertPolicy(QComboBox::NoInsert);
    m_interval->addItems(deployment::IntervalChoices());
    m_interval->setCurrentIndex(-1);
    // Nothing is selected and the text is empty until OnInitPage fills the box.
    m_interval->setEditText(QString());
    SetControlId(m_interval, 1030);
    intervalRow->addWidget(m_interval);
    intervalRow->addWidget(new QLabel(QStringLiteral("[hh:mm:ss]"), this));
    layout->addLayout(intervalRow);
    m_check = new QCheckBox(QStringLiteral("Check number of records against manual entries"), this);
    SetControlId(m_check, 1032);
    layout->addWidget(m_check);
    m_gmt = new QCheckBox(QStringLiteral("GMT Time"), this);
    SetControlId(m_gmt, 1084);
    layout->addWidget(m_gmt);

    // Builds one titled date-and-time group and hands the new editors back through the reference
    // parameters.
    auto group = [this, layout](const QString& title, QDateEdit*& date, int dateId, QTimeEdit*& time, int timeId) {
        auto* box = new QGroupBox(title, this);
        auto* row = new QHBoxLayout(box);
        // Defaults to today's date at 00:00:00; these stay when the session's times are not both
        // valid.
        date = new QDateEdit(QDate::currentDate(), box);
        date->setDisplayFormat(QStringLiteral("dd.MM.yyyy"));
        date->setCalendarPopup(true);
        SetControlId(date, dateId);
        time = new QTimeEdit(QTime(0, 0), box);
        time->setDisplayFormat(QStringLiteral("HH:mm:ss"));
        SetControlId(time, timeId);
        row->addWidget(date);
        row->addWidget(time);
        layout->addWidget(box);
    };
    group(QStringLiteral("Deployment Time"), m_deployDate, 1022, m_deployTime, 1024);
    group(QStringLiteral("Recovery Time"), m_recoverDate, 1026, m_recoverTime, 1028);
    layout->addStretch();
}

void CSessionTimeInfoPg::OnInitPage()
{
    // Shows the flag AddSessionPages copied in from the caller.
    m_check->setChecked(m_bCheckRecordCount != FALSE);
    ITLVWorkSession* session = SessionOf(m_pRawdata);
    TimeTag deployment;
    TimeTag recovery;
    BOOL gmt = FALSE;
    session->GetDeploymentTimes(&deployment, &recovery, &gmt);
    m_gmt->setChecked(gmt != FALSE);
    ReadInterval(session);
    // When either tag is invalid, none of the four editors change.
    if (deployment.valid && recovery.valid) {
        const QDateTime d = deployment.toDateTime();
        const QDateTime r = recovery.toDateTime();
        m_deployDate->setDate(d.date());
        m_deployTime->setTime(d.time());
        m_recoverDate->setDate(r.date());
        m_recoverTime->setTime(r.time());
    }
    // Set only after a complete read; OnOK and RefreshInterval do nothing until it is true.
    m_read = true;
}

void CSessionTimeInfoPg::ReadInterval(ITLVWorkSession* session)
{
    DateSpan interval;
    session->GetRecordInterval(&interval);
    // Kept for comparison with the session's interval as it stands later.
    m_intervalRead = interval;
    if (!interval.valid) {
        // A not-valid interval selects "Not available", so that entry's text becomes the baseline.
        m_interval->setCurrentIndex(0);
        m_strInitialInterval = m_interval->itemText(0);
    } else {
        m_strInitialInterval = deployment::FormatIntervalText(interval);
        m_interval->setCurrentIndex(-1);
        // A valid interval shows as free text with no list index; for example, 90 seconds shows
        // "00:01:30" even though it is not a list entry.
        m_interval->setEditText(m_strInitialInterval);
    }
    m_interval->update();
}

void CSessionTimeInfoPg::RefreshInterval()
{
    ITLVWorkSession* session = SessionOf(m_pRawdata);
    if (!m_read || !session)
        return;
    DateSpan interval;
    session->GetRecordInterval(&interval);
    // An unchanged interval needs no update, and two not-valid spans count as unchanged.
    if (deployment::SameInterval(interval, m_intervalRead))
        return;
    // The field still holds what the page displayed, so the new interval replaces it on screen.
    if (m_interval->currentText().trimmed() == m_strInitialInterval) {
        ReadInterval(session);
        return;
    }
    // What the user typed stays; OK writes it, and asks about the time
    // tags when it differs from the interval as it stands now.
    m_intervalRead = interval;
    // Only the baseline moves. At OK the typed text then differs from it, so that text is written
    // and the recalculation question is asked.
    m_strInitialInterval = interval.valid ? deployment::FormatIntervalText(interval) : m_interval->itemText(0);
}

bool CSessionTimeInfoPg::OnOK()
{
    // A page that could not read the work session writes nothing, not even
    // the check flag it never showed.
    ITLVWorkSession* session = SessionOf(m_pRawdata);
    // True lets the sheet close.
    if (!m_read || !session)
        return true;
    m_bCheckRecordCount = m_check->isChecked() ? TRUE : FALSE;
    const TimeTag deployment = Combine(m_deployDate->date(), m_deployTime->time());
    const TimeTag recovery = Combine(m_recoverDate->date(), m_recoverTime->time());
    // The times and the GMT flag are written on every OK, whether or not they changed.
    session->SetDeploymentTimes(deployment, recovery, m_gmt->isChecked() ? TRUE : FALSE);
    // Choosing "Not available" gives text with no colon, so a not-valid span is written.
    const QString text = m_interval->currentText().trimmed();
    DateSpan now;
    session->GetRecordInterval(&now);
    // A field the user left as it was read does not take back an interval
    // set since (by the end of a download under the open sheet).
    if (text != m_strInitialInterval || deployment::SameInterval(now, m_intervalRead))
        session->SetRecordInterval(deployment::ParseIntervalText(text));
    // Short-circuiting means the question appears only for a changed field. Only a Yes answer sets
    // the flag the opener reads afterwards.
    m_recalculate = text != m_strInitialInterval
        && CDocument::MessageBox(QString::fromLatin1(sessiontext::RecalculateQuestion), MB_YESNO | MB_ICONQUESTION)
            == IDYES;
    return true;
}

// ---------------------------------------------------------------- location page

namespace {
// Pairs an edit field's control id with its form label.
struct LocationField {
    int id;
    const char* label;
};
// In the order of the page.
const LocationField kLocationFields[] = {
    { 1045, "Position longitude:" }, { 1046, "Position latitude:" }, { 1047, "Magnetic correction:" },
    { 1049, "Altitude:" }, { 1048, "Station name:" }, { 1043, "Station location:" }, { 1044, "Contact person:" },
};
} // namespace

CSessionLocationInfoPg::CSessionLocationInfoPg(IKVBRawdata* rawdata, QWidget* parent)
    : CSessionPage(rawdata, parent)
{
    SetControlId(this, 128);
    auto* form = new QFormLayout(this);
    // Fields are created in table order; Field later finds them by id.
    for (const LocationField& f : kLocationFields) {
        auto* edit = new QLineEdit(this);
        SetControlId(edit, f.id);
        form->addRow(QString::fromLatin1(f.label), edit);
        m_fields << edit;
    }
    // Altitude starts at "0", so the integer check passes even if the session leaves it unread.
    Field(1049)->setText(QStringLiteral("0"));
}

QLineEdit* CSessionLocationInfoPg::Field(int id) const
{
    // A linear search over the seven fields, returning null for any id not in the table.
    for (QLineEdit* e : m_fields)
        if (ControlId(e) == id)
            return e;
    return nullptr;
}

void CSessionLocationInfoPg::OnInitPage()
{
    ITLVWorkSession* session = SessionOf(m_pRawdata);
    QString contact, name, location, latitude, longitude, magnetic;
    std::int32_t altitude = 0;
    session->GetContactPerson(&contact);
    session->GetStationInfo(&name, &location, &latitude, &longitude, &magnetic, &altitude);
    Field(1044)->setText(contact);
    Field(1048)->setText(name);
    Field(1043)->setText(location);
    Field(1046)->setText(latitude);
    Field(1045)->setText(longitude);
    Field(1047)->setText(magnetic);
    Field(1049)->setText(QString::number(altitude));
}

bool CSessionLocationInfoPg::OnOK()
{
    ITLVWorkSession* session = SessionOf(m_pRawdata);
    if (!session)
        return true;
    bool ok = false;
    // The text is trimmed first, so " 120 " gives 120. An empty entry or "12.5" fails and keeps
    // the sheet open on this field.
    const int altitude = Field(1049)->text().trimmed().toInt(&ok);
    if (!ok) {
        CDocument::MessageBox(QString::fromLatin1(sessiontext::NotAnInteger), MB_OK | MB_ICONEXCLAMATION);
        Field(1049)->setFocus();
        Field(1049)->selectAll();
        return false;
    }
    // Altitude is checked before any write, so a refusal writes nothing from this page.
    session->SetContactPerson(Field(1044)->text());
    session->SetStationInfo(Field(1048)->text(), Field(1043)->text(), Field(1046)->text(), Field(1045)->text(),
        Field(1047)->text(), altitude);
    return true;
}

// ---------------------------------------------------------------- sheet

CSessionSheet::CSessionSheet(const QString& caption, QWidget* parent)
    : QDialog(parent)
{
    setObjectName(QStringLiteral("SessionSheet"));
    setWindowTitle(caption);
    // Both pages answer F1 with the deployment topic.
    SetHelpContext(this, HelpSessionSheet);
    auto* layout = new QVBoxLayout(this);
    m_tabs = new QTabWidget(this);
    layout->addWidget(m_tabs);
    m_buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, this);
    layout->addWidget(m_buttons);
    connect(m_buttons, &QDialogButtonBox::accepted, this, &CSessionSheet::accept);
    connect(m_buttons, &QDialogButtonBox::rejected, this, &CSessionSheet::reject);
}

void CSessionSheet::AddPage(CSessionPage* page, const QString& title)
{
    m_tabs->addTab(page, title);
}

CSessionPage* CSessionSheet::Page(int index) const
{
    // Returns null for a tab that is not a CSessionPage, and accept skips such tabs.
    return qobject_cast<CSessionPage*>(m_tabs->widget(index));
}

CSessionTimeInfoPg* CSessionSheet::TimePage() const
{
    for (int i = 0; i < m_tabs->count(); ++i)
        if (auto* page = qobject_cast<CSessionTimeInfoPg*>(m_tabs->widget(i)))
            return page;
    return nullptr;
}

bool CSessionSheet::RecalculationAsked() const
{
    const CSessionTimeInfoPg* time = TimePage();
    return time && time->RecalculationAsked();
}

void CSessionSheet::accept()
{
    // Blocks a second accept while pages are writing, for example while a page's message box is
    // open.
    if (m_closing)
        return;
    m_closing = true;
    // Only the pages that were shown write back.
    for (int i = 0; i < m_tabs->count(); ++i) {
        CSessionPage* page = Page(i);
        if (page && page->IsInitialized() && !page->OnOK()) {
            // Cleared again so a later OK can retry. Pages before the refusing one have already
            // written and write again on the next OK.
            m_closing = false;
            // Brings the refusing page to the front so its message and focused field can be seen.
            m_tabs->setCurrentIndex(i);
            return;
        }
    }
    QDialog::accept();
}

int AddSessionPages(CSessionSheet* sheet, IKVBRawdata* rawdata, BOOL* checkFlag)
{
    auto* time = new CSessionTimeInfoPg(rawdata, sheet);
    auto* location = new CSessionLocationInfoPg(rawdata, sheet);
    // A null flag pointer starts the check box unchecked.
    time->m_bCheckRecordCount = checkFlag ? *checkFlag : FALSE;
    sheet->AddPage(time, QStringLiteral("Date && Time"));
    sheet->AddPage(location, QStringLiteral("Location"));
    if (sheet->exec() != QDialog::Accepted)
        return IDCANCEL;
    if (checkFlag)
        *checkFlag = time->m_bCheckRecordCount;
    return IDOK;
}
