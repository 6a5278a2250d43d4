/*
 * Shows one tip at a time in a custom-painted area above a "Show tips at startup" check box and
 * the Next Tip and Close buttons. Tips come from LoadTipFile on the data folder, and the caller's
 * TipChooser picks the tip index and whether tips are on, both at construction and on each Next
 * Tip. m_show, the flag the caller reads back, is set by accept from the check box, or cleared at
 * construction when the chooser turns tips off; exec then returns Rejected without showing the
 * dialog.
 */
#include "tipdialog.h"

#include "controlid.h"
#include "kitresources.h"

#include <QCheckBox>
#include <QEvent>
#include <QHBoxLayout>
#include <QPainter>
#include <QPushButton>
#include <QVBoxLayout>

CTipDialog::CTipDialog(TipChooser chooser, const QString& dataFolder, QWidget* parent)
    : QDialog(parent), m_chooser(std::move(chooser)), m_folder(dataFolder)
{
    InitKitResources();
    setWindowTitle(QStringLiteral("Tip of the Day"));
    SetControlId(this, 158);
    m_tipArea = new QWidget(this);
    SetControlId(m_tipArea, 1082);
    m_tipArea->setMinimumSize(400, 180);
    // The tip area is a plain widget whose painting this dialog takes over through its event
    // filter.
    m_tipArea->installEventFilter(this);
    m_check = new QCheckBox(QStringLiteral("Show tips at startup"), this);
    SetControlId(m_check, 1080);
    m_check->setChecked(m_show);
    auto* next = new QPushButton(QStringLiteral("Next Tip"), this);
    SetControlId(next, 1081);
    auto* close = new QPushButton(QStringLiteral("Close"), this);
    SetControlId(close, 1);
    close->setDefault(true);
    connect(next, &QPushButton::clicked, this, &CTipDialog::NextTip);
    connect(close, &QPushButton::clicked, this, &CTipDialog::accept);

    auto* buttons = new QHBoxLayout;
    buttons->addWidget(m_check);
    buttons->addStretch(1);
    buttons->addWidget(next);
    buttons->addWidget(close);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(m_tipArea, 1);
    layout->addLayout(buttons);
    // A dialog of one size, as the window manager then draws it (no
    // resize handle).
    layout->setSizeConstraint(QLayout::SetFixedSize);

    loadTips();
    // Without a chooser, a value-initialised TipChoice decides both the index and whether tips are
    // shown.
    const TipChoice choice = m_chooser ? m_chooser(int(m_tips.size())) : TipChoice {};
    m_current = choice.index;
    // Tips turned off: the dialog closes at once and its flag says so, so
    // that writing the flag back keeps them off.
    if (!choice.show) {
        m_closedEarly = true;
        m_show = false;
        m_check->setChecked(false);
    }
}

int CTipDialog::exec()
{
    if (m_closedEarly) {
        // Closes at once, as Cancel: the flag stays as it was.
        setResult(QDialog::Rejected);
        return QDialog::Rejected;
    }
    return QDialog::exec();
}

QString CTipDialog::CurrentTipText() const
{
    return m_current >= 0 && m_current < m_tips.size() ? m_tips[m_current] : QString();
}

void CTipDialog::loadTips()
{
    // An empty result keeps the tips already held instead of clearing them.
    if (const auto tips = LoadTipFile(m_folder))
        m_tips = *tips;
}

void CTipDialog::NextTip()
{
    // The file is read again on every Next Tip, so the chooser always gets the current tip count.
    loadTips();
    const TipChoice choice = m_chooser ? m_chooser(int(m_tips.size())) : TipChoice {};
    m_current = choice.index;
    update();
    m_tipArea->update();
}

void CTipDialog::accept()
{
    m_show = m_check->isChecked();
    QDialog::accept();
}

bool CTipDialog::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == m_tipArea && event->type() == QEvent::Paint) {
        paintTip(m_tipArea);
        // Returning true stops the area's own paint handling once paintTip has drawn it.
        return true;
    }
    return QDialog::eventFilter(watched, event);
}

void CTipDialog::paintTip(QWidget* area)
{
    QPainter p(area);
    const QRect r = area->rect();
    const QColor grey(0x80, 0x80, 0x80);
    const QColor navy(0x00, 0x00, 0x80);
    // The left band (x 0 to 55) is grey with the icon at (11, 8); the white panel starts at x 56,
    // and the navy rule at y 36 separates the heading (up to y 35) from the body (from y 40).
    p.fillRect(QRect(QPoint(r.left(), r.top()), QPoint(55, r.bottom())), grey);
    p.drawPixmap(11, 8, QPixmap(QStringLiteral(":/icons/159.png")));
    p.fillRect(QRect(QPoint(56, r.top()), QPoint(r.right(), r.bottom())), Qt::white);
    p.setPen(QPen(navy, 2));
    p.drawLine(58, 36, r.right() - 2, 36);

    QFont heading(QStringLiteral("Liberation Serif"));
    heading.setPixelSize(20);
    heading.setBold(true);
    heading.setItalic(true);
    p.setFont(heading);
    p.drawText(QRect(QPoint(56, r.top()), QPoint(r.right(), 35)).adjusted(4, 4, -4, -4),
               Qt::AlignLeft | Qt::AlignBottom | Qt::TextSingleLine, QStringLiteral("Did you know..."));

    const QString tip = CurrentTipText();
    // The body is drawn only when tips were loaded; an index outside the list then draws an empty
    // string.
    if (!m_tips.isEmpty()) {
        QFont body(QStringLiteral("Liberation Sans"));
        body.setPointSize(9);
        p.setFont(body);
        p.setPen(Qt::black);
        p.drawText(QRect(QPoint(56, 40), QPoint(r.right(), r.bottom())).adjusted(4, 2, -4, -2),
                   Qt::AlignLeft | Qt::AlignTop | Qt::TextWordWrap, tip);
    }
}
