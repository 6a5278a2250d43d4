#pragma once
// The controls lying inside a group-box frame of a dialog, so that they can
// be enabled and disabled together.
#include <QList>
#include <QPointer>
#include <QRect>
#include <QWidget>

class CFrameGroup {
public:
    virtual ~CFrameGroup() = default;

    // Finds the frame (control id, see controlid.h) among the dialog's
    // descendants and collects every other descendant whose rectangle lies
    // inside it; returns the number collected. A missing frame shows
    // "Unable to find frame control", collects nothing (the members of an
    // earlier Attach stay in place) and gives 0.
    int Attach(QWidget* dialog, int frameId);
    // Enables or disables every member; returns the number of members.
    virtual int EnableControls(bool enable);

    const QList<QPointer<QWidget>>& Members() const { return m_members; }
    QWidget* Frame() const { return m_frame; }

private:
    QPointer<QWidget> m_frame;
    QPointer<QWidget> m_dialog;
    QRect m_frameRect;
    QList<QPointer<QWidget>> m_members;
};
