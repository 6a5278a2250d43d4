#pragma once
// The program's help window: the user's guide shown in a text browser, so
// that it works without a network or a desktop help viewer. One window
// serves the whole program; asking for help again brings it forward at the
// new topic.
#include <QWidget>

class QTextBrowser;
class QToolButton;
struct HelpTopic;

class CHelpWindow : public QWidget {
    Q_OBJECT
public:
    explicit CHelpWindow(QWidget* parent = nullptr);

    QTextBrowser* Browser() const { return m_browser; }
    // Shows the topic; false (after a message) when its page is missing.
    bool ShowTopic(const HelpTopic& topic);

private:
    QTextBrowser* m_browser = nullptr;
    QToolButton* m_back = nullptr;
    QToolButton* m_forward = nullptr;
};

// Opens the guide at a help context (F1 and the help commands).
void ShowHelp(int context);
// Opens the guide at its contents page ("Help Contents....").
void ShowHelpContents();
// The help window while it is open; null otherwise.
CHelpWindow* HelpWindow();

// F1 on the widget, or on anything inside it that does not answer F1
// itself, opens the guide at `context`.
void SetHelpContext(QWidget* widget, int context);
