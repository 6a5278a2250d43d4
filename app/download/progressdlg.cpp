/*
 * Builds the modeless window shown while a download runs: a busy bar, the record and word
 * counters, the words again on a six-digit display, and a Stop button whose click is passed on as
 * stopRequested. CenterAndShow sizes the window and centres it over its owner before showing it.
 * ShowCounts then refreshes all three number texts together.
 */
#include "download/progressdlg.h"

#include "listkit/digitdisplay/digitdisplay.h"
#include "listkit/widgets/controlid.h"
#include "platform/cnumbers.h"
#include "platform/ui/windowplacement.h"

#include <QGridLayout>
#include <QLabel>
#include <QProgressBar>
#include <QPushButton>

namespace {
constexpr int kAnimationId = 1036;
constexpr int kRecordsId = 1041;
constexpr int kWordsId = 1042;
constexpr int kDigitsId = 1090;
constexpr int kStopId = 32786;
} // namespace

CDownloadProgressDlg::CDownloadProgressDlg(QWidget* owner)
    : QDialog(owner)
{
    setObjectName(QStringLiteral("DownloadProgressDlg"));
    setWindowTitle(QStringLiteral("Downloading KVB . . ."));
    setModal(false);
    auto* grid = new QGridLayout(this);

    // The animation runs from the first to the last frame without end.
    auto* animation = new QProgressBar(this);
    // A range of 0 to 0 puts the bar in Qt's busy mode, so it shows no fraction.
    animation->setRange(0, 0);
    animation->setTextVisible(false);
    SetControlId(animation, kAnimationId);
    grid->addWidget(animation, 0, 0, 1, 2);

    grid->addWidget(new QLabel(QStringLiteral("Records read: "), this), 1, 0);
    m_records = new QLabel(QStringLiteral("0"), this);
    SetControlId(m_records, kRecordsId);
    grid->addWidget(m_records, 1, 1);
    grid->addWidget(new QLabel(QStringLiteral("Words read:"), this), 2, 0);
    m_words = new QLabel(QStringLiteral("0"), this);
    SetControlId(m_words, kWordsId);
    grid->addWidget(m_words, 2, 1);

    m_digits = new CDigitDisplay(this);
    // Starts with six zeros, the same width ShowCounts gives the words.
    m_digits->SetText(QStringLiteral("000000"));
    m_digits->setMinimumSize(200, 50);
    SetControlId(m_digits, kDigitsId);
    grid->addWidget(m_digits, 3, 0, 1, 2);

    m_stop = new QPushButton(QStringLiteral("Stop"), this);
    // Without auto-default, pressing Enter in the window does not press Stop and pause the
    // download.
    m_stop->setAutoDefault(false);
    SetControlId(m_stop, kStopId);
    grid->addWidget(m_stop, 4, 1, Qt::AlignRight);
    connect(m_stop, &QPushButton::clicked, this, &CDownloadProgressDlg::stopRequested);
    // A window of one size, as the window manager then draws it (no
    // resize handle).
    grid->setSizeConstraint(QLayout::SetFixedSize);
}

void CDownloadProgressDlg::CenterAndShow()
{
    // Sizing comes first, so the centring works from the window's fixed final size.
    adjustSize();
    // Over its owner (the screen without one), also once the window
    // manager has framed it.
    marlog::ui::CenterOnOwner(this, parentWidget());
    show();
}

void CDownloadProgressDlg::ShowCounts(int records, int words)
{
    m_records->setText(marlog::CFormat("%d", records));
    m_words->setText(marlog::CFormat("%d", words));
    // Pads to six digits with zeros: 1234 words show as 001234.
    m_digits->SetText(marlog::CFormat("%06d", words));
}
