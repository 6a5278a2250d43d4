#pragma once
// A dialog with a sizing border whose controls follow its right and bottom
// edges. A derived dialog names once which controls move or stretch
// (AddAnchor); the dialog keeps them in place on every size change and is
// never made smaller than the size it had when first shown.
#include "listkit/widgets/core/anchors.h"

#include <QDialog>
#include <QList>
#include <QSize>

#include <cstdint>

class CResizingDialog : public QDialog {
    Q_OBJECT
public:
    explicit CResizingDialog(std::uint32_t templateId, QWidget* parent = nullptr);

    // Registers the control with that id (see controlid.h) with the anchor
    // flags; flags 0 add nothing. No check for duplicates: a control
    // registered twice moves twice.
    void AddAnchor(std::uint32_t controlId, std::uint32_t flags);

    std::uint32_t TemplateId() const { return m_templateId; }
    const QList<std::uint32_t>& Anchors() const { return m_anchors; }
    // The size at creation; empty until the dialog was first shown.
    QSize MinimumTrackSize() const { return m_minTrack; }

protected:
    void showEvent(QShowEvent* event) override;
    void hideEvent(QHideEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    QList<std::uint32_t> m_anchors;
    QSize m_minTrack;
    QSize m_reference;
    std::uint32_t m_templateId;
};
