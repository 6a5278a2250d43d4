/*
 * Builds the serial-port server's small windows with Qt layouts and drives the two timed ones from
 * a one-second precise timer started on their first show. The erase status counts elapsed seconds
 * up to its total and accepts itself when they meet. The self-check counts up to its limit and
 * then enables Close; it also answers two window-message events: one shows the readings text set
 * beforehand, the other stops the count, shows the passed picture and enables Close. Set the total
 * or the limit before the first show, because showEvent reads it only once. The about box and the
 * property page only lay out fixed content.
 */
#include "serialdialogs.h"

#include "platform/ui/pictures.h"
#include "platform/winmessages.h"

#include <QDialogButtonBox>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QProgressBar>
#include <QPushButton>
#include <QShowEvent>
#include <QTimerEvent>
#include <QVBoxLayout>

namespace {

using marlog::ui::kSerialScope;
using marlog::ui::Picture;
using marlog::ui::PictureIcon;

// The windows' pictures by their ids.
constexpr int kEraseIcon = 103;
constexpr int kSelfCheckIcon = 104;
constexpr int kControlIcon = 4;
constexpr int kAboutPicture = 109;
constexpr int kPassedPicture = 111;

// For example, 30 gives "30 seconds"; both timed windows use it for their time line.
QString SecondsText(int seconds)
{
    return QStringLiteral("%1 seconds").arg(seconds);
}

} // namespace

// --- erase status --------------------------------------------------------------

CEraseStatusDlg::CEraseStatusDlg(QWidget* parent)
    : QDialog(parent)
    , m_progress(new QProgressBar(this))
    , m_timeText(new QLabel(this))
{
    setWindowTitle(QStringLiteral("Erase Status"));
    setWindowFlag(Qt::WindowContextHelpButtonHint, false);
    setWindowIcon(PictureIcon(kSerialScope, kEraseIcon));
    auto* icon = new QLabel(this);
    icon->setPixmap(Picture(kSerialScope, kEraseIcon));
    m_progress->setTextVisible(false);
    auto* grid = new QGridLayout(this);
    grid->addWidget(icon, 0, 0, 2, 1);
    grid->addWidget(m_progress, 0, 1, 1, 2);
    grid->addWidget(new QLabel(QStringLiteral("Total erase time: "), this), 1, 1);
    grid->addWidget(m_timeText, 1, 2);
}

int CEraseStatusDlg::ProgressValue() const
{
    return m_progress->value();
}

int CEraseStatusDlg::ProgressMaximum() const
{
    return m_progress->maximum();
}

QString CEraseStatusDlg::TimeText() const
{
    return m_timeText->text();
}

void CEraseStatusDlg::showEvent(QShowEvent* e)
{
    QDialog::showEvent(e);
    // The flag makes a later show (after a hide) keep the running count; without it a second timer
    // would start and the first timer's id would be lost.
    if (m_initialised)
        return;
    m_initialised = true;
    m_timeText->setText(SecondsText(m_totalSeconds));
    // The bar runs from 0 to the total set before the show, and elapsed starts at 0.
    m_progress->setRange(0, m_totalSeconds);
    m_progress->setValue(m_elapsedSeconds);
    m_timerId = startTimer(kTickMs, Qt::PreciseTimer);
}

void CEraseStatusDlg::timerEvent(QTimerEvent* e)
{
    // Only the window's own countdown timer is handled here; any other timer goes to QDialog.
    if (e->timerId() != m_timerId) {
        QDialog::timerEvent(e);
        return;
    }
    // With a total of 3: ticks 1 and 2 move the bar, and tick 3 equals the total, so the timer
    // stops and the dialog is accepted. The bar never shows its maximum.
    ++m_elapsedSeconds;
    if (m_elapsedSeconds != m_totalSeconds) {
        m_progress->setValue(m_elapsedSeconds);
        return;
    }
    killTimer(m_timerId);
    // The id is reset so that TimerRunning reports false once the count has ended.
    m_timerId = -1;
    accept();
}

// --- self-check ------------------------------------------------------------------

CSelfCheckDlg::CSelfCheckDlg(QWidget* parent)
    : QDialog(parent)
    , m_picture(new QLabel(this))
    , m_progress(new QProgressBar(this))
    , m_timeText(new QLabel(this))
    , m_readingsLine(new QLabel(this))
    , m_close(new QPushButton(QStringLiteral("Close"), this))
{
    setWindowTitle(QStringLiteral("KVB Self-check"));
    setWindowFlag(Qt::WindowContextHelpButtonHint, false);
    setWindowIcon(PictureIcon(kSerialScope, kSelfCheckIcon));
    auto* icon = new QLabel(this);
    icon->setPixmap(Picture(kSerialScope, kSelfCheckIcon));
    // A fixed size keeps the grid from shifting when the passed picture appears or is cleared.
    m_picture->setFixedSize(32, 32);
    m_progress->setTextVisible(false);
    // Plain text, so the readings from the unit are never read as rich text.
    m_readingsLine->setTextFormat(Qt::PlainText);
    m_readingsLine->setMinimumWidth(300);
    auto* grid = new QGridLayout(this);
    grid->addWidget(icon, 0, 0);
    grid->addWidget(m_progress, 0, 1, 1, 2);
    grid->addWidget(m_picture, 0, 3);
    grid->addWidget(m_readingsLine, 1, 0, 1, 4);
    grid->addWidget(new QLabel(QStringLiteral("Max check time: "), this), 2, 0, 1, 2);
    grid->addWidget(m_timeText, 2, 2);
    grid->addWidget(m_close, 2, 3);
    // Close is the default button, but it stays disabled until the limit is reached or a pass
    // arrives.
    m_close->setDefault(true);
    connect(m_close, &QPushButton::clicked, this, &QDialog::accept);
}

QString CSelfCheckDlg::ShownReadings() const
{
    return m_readingsLine->text();
}

bool CSelfCheckDlg::CloseEnabled() const
{
    return m_close->isEnabled();
}

bool CSelfCheckDlg::PictureShown() const
{
    return !m_picture->pixmap().isNull();
}

int CSelfCheckDlg::ProgressValue() const
{
    return m_progress->value();
}

QString CSelfCheckDlg::TimeText() const
{
    return m_timeText->text();
}

void CSelfCheckDlg::stopTimer()
{
    // Only a live id is killed, and the id is reset, so a second call does nothing.
    if (m_timerId != -1)
        killTimer(m_timerId);
    m_timerId = -1;
}

void CSelfCheckDlg::showEvent(QShowEvent* e)
{
    QDialog::showEvent(e);
    if (m_initialised)
        return;
    m_initialised = true;
    // Every show after the first is blocked by the flag, so this reset happens once. The readings
    // line is cleared, but the text held in m_readings is kept.
    m_elapsedSeconds = 0;
    m_readingsLine->clear();
    m_timeText->setText(SecondsText(m_maxSeconds));
    m_progress->setRange(0, m_maxSeconds);
    m_progress->setValue(0);
    m_passed = false;
    m_picture->clear();
    m_close->setEnabled(false);
    m_timerId = startTimer(kTickMs, Qt::PreciseTimer);
}

void CSelfCheckDlg::timerEvent(QTimerEvent* e)
{
    if (e->timerId() != m_timerId) {
        QDialog::timerEvent(e);
        return;
    }
    ++m_elapsedSeconds;
    // The test is "below", unlike the erase window's equality. With a limit of 3, ticks 1 and 2
    // move the bar and tick 3 stops the timer and enables Close; the window stays open.
    if (m_elapsedSeconds < m_maxSeconds) {
        m_progress->setValue(m_elapsedSeconds);
        return;
    }
    stopTimer();
    m_close->setEnabled(true);
}

bool CSelfCheckDlg::event(QEvent* e)
{
    // The event carries no text; it shows whatever was last given to SetReadingsText.
    if (WindowMessageEvent::is(e, WM_SELFCHECK_LINE)) {
        m_readingsLine->setText(m_readings);
        return true;
    }
    if (WindowMessageEvent::is(e, WM_SELFCHECK_DONE)) {
        stopTimer();
        // The members are read back from the window first, so the line
        // keeps what it showed last.
        m_readings = m_readingsLine->text();
        // The passed picture goes into the fixed 32×32 label; the window does not close itself.
        m_picture->setPixmap(Picture(kSerialScope, kPassedPicture));
        m_passed = true;
        m_readingsLine->setText(m_readings);
        m_close->setEnabled(true);
        return true;
    }
    // All other events, including other window messages, go to QDialog.
    return QDialog::event(e);
}

// --- about -----------------------------------------------------------------------

CAboutDlg::CAboutDlg(QWidget* parent)
    : QDialog(parent)
    , m_build(new QLabel(QStringLiteral("Build 17"), this))
{
    // The layout puts the icon, then the name and build texts (which take the spare width), then
    // the picture in the top row, with OK below.
    setWindowTitle(QStringLiteral("About SerialBridge Control"));
    setWindowFlag(Qt::WindowContextHelpButtonHint, false);
    auto* icon = new QLabel(this);
    icon->setPixmap(Picture(kSerialScope, kControlIcon));
    auto* picture = new QLabel(this);
    picture->setPixmap(Picture(kSerialScope, kAboutPicture));
    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok, this);
    connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
    auto* top = new QHBoxLayout;
    top->addWidget(icon);
    auto* texts = new QVBoxLayout;
    texts->addWidget(new QLabel(QStringLiteral("SerialBridge Control"), this));
    texts->addWidget(m_build);
    top->addLayout(texts, 1);
    top->addWidget(picture);
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(top);
    layout->addWidget(buttons);
}

void CAboutDlg::SetBuildText(const QString& text)
{
    // Replaces the text the label was built with.
    m_build->setText(text);
}

QString CAboutDlg::BuildText() const
{
    return m_build->text();
}

// --- property page ---------------------------------------------------------------

CSerialBridgePropPage::CSerialBridgePropPage(QWidget* parent)
    : QWidget(parent)
{
    // The page holds one wrapping label and a stretch, and nothing else.
    setWindowTitle(QStringLiteral("General"));
    auto* layout = new QVBoxLayout(this);
    auto* text = new QLabel(
        QStringLiteral("TODO: Place controls to manipulate properties of SerialBridge Control on this dialog."), this);
    text->setWordWrap(true);
    layout->addWidget(text);
    layout->addStretch();
}
