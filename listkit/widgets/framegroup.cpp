/*
 * Collects the controls of a dialog whose rectangles lie inside a chosen frame control, comparing
 * both in dialog co-ordinates, and enables or disables them together.
 */
#include "framegroup.h"

#include "controlid.h"
#include "kitmessage.h"
#include "listkit/widgets/core/anchors.h"

namespace {
QRect rectInDialog(const QWidget* w, const QWidget* dialog)
{
    // Mapping each widget's origin into the dialog puts nested controls and the frame in one
    // co-ordinate system, so containment can be compared.
    return QRect(w->mapTo(dialog, QPoint(0, 0)), w->size());
}
} // namespace

int CFrameGroup::Attach(QWidget* dialog, int frameId)
{
    m_dialog = dialog;
    QWidget* frame = FindControl(dialog, frameId);
    if (!frame) {
        KitMessageBox(dialog, QStringLiteral("Unable to find frame control"));
        return 0;
    }
    m_frame = frame;
    m_frameRect = rectInDialog(frame, dialog);
    m_members.clear();
    const auto descendants = dialog->findChildren<QWidget*>();
    for (QWidget* w : descendants) {
        if (w == frame)
            continue;
        if (LiesInsideFrame(m_frameRect, rectInDialog(w, dialog)))
            m_members.append(w);
    }
    return int(m_members.size());
}

int CFrameGroup::EnableControls(bool enable)
{
    // QPointer entries become null when a member is deleted; those are skipped but still counted
    // in the result.
    for (const auto& w : m_members)
        if (w)
            w->setEnabled(enable);
    return int(m_members.size());
}
