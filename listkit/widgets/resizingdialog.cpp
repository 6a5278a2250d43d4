#include "resizingdialog.h"

#include "controlid.h"

#include <QResizeEvent>
#include <QShowEvent>

CResizingDialog::CResizingDialog(std::uint32_t templateId, QWidget* parent)
    : QDialog(parent), m_templateId(templateId)
{
    setSizeGripEnabled(true);
}

void CResizingDialog::AddAnchor(std::uint32_t controlId, std::uint32_t flags)
{
    if ((flags & 0xFFFFu) == 0)
        return;
    m_anchors.append(AnchorWord(controlId, flags));
}

void CResizingDialog::showEvent(QShowEvent* event)
{
    QDialog::showEvent(event);
    if (m_minTrack.isEmpty()) {
        m_minTrack = size();
        setMinimumSize(m_minTrack);
    }
}

void CResizingDialog::hideEvent(QHideEvent* event)
{
    // The anchors stay; the sizes are taken again at the next showing.
    m_reference = QSize();
    m_minTrack = QSize();
    QDialog::hideEvent(event);
}

void CResizingDialog::resizeEvent(QResizeEvent* event)
{
    QDialog::resizeEvent(event);
    const QSize now = event->size();
    // A collapsed (minimised) dialog moves nothing and keeps the reference,
    // so the controls are where they were when it comes back.
    if (now.isEmpty())
        return;
    if (m_reference.isValid() && m_reference.width() != 0) {
        const int dx = now.width() - m_reference.width();
        const int dy = now.height() - m_reference.height();
        for (const std::uint32_t word : m_anchors) {
            QWidget* control = FindControl(this, int(AnchorWordId(word)));
            if (!control)
                continue;
            control->setGeometry(ApplyAnchor(control->geometry(), AnchorWordFlags(word), dx, dy));
        }
    }
    m_reference = now;
    for (const std::uint32_t word : m_anchors)
        if (QWidget* control = FindControl(this, int(AnchorWordId(word))))
            control->update();
}
