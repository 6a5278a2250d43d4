#pragma once
// The caption strip of the wizard host: its window text in white on a
// horizontal colour gradient; the text before a tab in a bold font at the
// left, the text after it in the plain font at the right. An empty text
// shows the button face.
#include <QPushButton>

class CWizardCaptionButton : public QPushButton {
    Q_OBJECT
public:
    explicit CWizardCaptionButton(QWidget* parent = nullptr);

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    QFont m_boldFont;
    QFont m_plainFont;
};
