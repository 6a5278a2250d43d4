/*
 * Builds a status bar from a pane list: the first pane is a stretching message label, the rest are
 * centred permanent labels kept at least as wide as their text. Panes are addressed by list index,
 * and the index-based accessors give empty values, -1 or null for indices outside the list. Every
 * resize emits resized(), so widgets laid over a pane can follow its geometry.
 */
#include "panestatusbar.h"

#include <QLabel>

CPaneStatusBar::CPaneStatusBar(const QList<Pane>& panes, QWidget* parent) : QStatusBar(parent)
{
    setSizeGripEnabled(false);
    bool first = true;
    for (const Pane& pane : panes) {
        auto* label = new QLabel(pane.initialText, this);
        label->setFrameShape(QFrame::Panel);
        label->setFrameShadow(QFrame::Sunken);
        label->setTextFormat(Qt::PlainText);
        if (first) {
            // The message pane takes the room the others leave.
            addWidget(label, 1);
            first = false;
        } else {
            label->setAlignment(Qt::AlignCenter);
            // The minimum width follows the initial text; SetPaneText renews it for these panes
            // whenever their text changes.
            label->setMinimumWidth(label->sizeHint().width());
            addPermanentWidget(label);
        }
        m_labels.append(label);
        m_ids.append(pane.indicatorId);
    }
}

QString CPaneStatusBar::PaneText(int index) const
{
    return index >= 0 && index < m_labels.size() ? m_labels[index]->text() : QString();
}

void CPaneStatusBar::SetPaneText(int index, const QString& text)
{
    if (index < 0 || index >= m_labels.size())
        return;
    QLabel* label = m_labels[index];
    label->setText(text);
    if (index > 0)
        label->setMinimumWidth(label->sizeHint().width());
    // repaint() paints at once instead of scheduling an update, so the new text shows even while
    // the event loop is busy.
    label->repaint();
}

int CPaneStatusBar::IndicatorId(int index) const
{
    return index >= 0 && index < m_ids.size() ? m_ids[index] : -1;
}

QRect CPaneStatusBar::PaneRect(int index) const
{
    if (index < 0 || index >= m_labels.size())
        return {};
    return m_labels[index]->geometry();
}

QLabel* CPaneStatusBar::PaneLabel(int index) const
{
    return index >= 0 && index < m_labels.size() ? m_labels[index] : nullptr;
}

void CPaneStatusBar::resizeEvent(QResizeEvent* event)
{
    QStatusBar::resizeEvent(event);
    emit resized();
}
