/*
 * Keeps a single help window for the whole program in a function-local guarded pointer; the window
 * is made on first use and destroyed when closed. Requests come from ShowHelp and
 * ShowHelpContents, and from F1. SetHelpContext stores a context number as a dynamic property and
 * installs one shared event filter that turns F1 into ShowHelp. Each request checks that the page
 * file exists, then creates or reuses the window, loads the page and brings the window to the
 * front.
 */
#include "help/helpwindow.h"

#include "document/appglobals.h"
#include "help/helptopics.h"

#include "platform/ui/mainwindow.h"
#include "platform/ui/messagebox.h"
#include "platform/ui/windowplacement.h"

#include <QEvent>
#include <QFileInfo>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QPointer>
#include <QTextBrowser>
#include <QToolButton>
#include <QVBoxLayout>

namespace {
const char* const kContextProperty = "marlogHelpContext";

// The QPointer resets to null when the window is deleted on close, so the next request builds a
// new one.
QPointer<CHelpWindow>& helpWindowSlot()
{
    static QPointer<CHelpWindow> window;
    return window;
}

void showTopic(const HelpTopic& topic)
{
    // The page is checked before a window opens, so that a missing guide
    // gives its message and no empty window.
    const QString page = HelpTopicUrl(topic).toLocalFile();
    if (!QFileInfo(page).isFile()) {
        marlog::ui::ShowMessageBox(QStringLiteral("Cannot open the help file:\n%1").arg(page),
            QString::fromLatin1(MarlogCaption), MB_OK | MB_ICONERROR, marlog::ui::MainWindow(),
            marlog::ui::WithoutOwner::ShownAlone);
        return;
    }
    QPointer<CHelpWindow>& window = helpWindowSlot();
    if (!window) {
        // The window is a child of the main window but a top-level window. WA_DeleteOnClose makes
        // closing destroy it rather than hide it.
        window = new CHelpWindow(marlog::ui::MainWindow());
        window->setAttribute(Qt::WA_DeleteOnClose);
        // A new window opens over the program; later it stays where the
        // user put it.
        marlog::ui::CenterOnOwner(window, window->parentWidget());
    }
    // ShowTopic checks the page again, but the file was just found above.
    window->ShowTopic(topic);
    window->show();
    window->raise();
    window->activateWindow();
}

// Answers F1 on the widgets that carry a help context. Key presses that a
// child leaves unanswered travel up to its parents, so the innermost
// widget with a context wins.
class HelpKeyFilter : public QObject {
public:
    using QObject::QObject;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        // Only F1 is consumed, and only on an object that carries the context property. Every
        // other key, and F1 on an object without a context, goes on unchanged to its parents.
        if (event->type() == QEvent::KeyPress && static_cast<QKeyEvent*>(event)->key() == Qt::Key_F1) {
            const QVariant context = watched->property(kContextProperty);
            if (context.isValid()) {
                ShowHelp(context.toInt());
                return true;
            }
        }
        return QObject::eventFilter(watched, event);
    }
};

HelpKeyFilter* helpKeyFilter()
{
    // One filter serves every widget. It has no parent and is never deleted, so it outlives all
    // the widgets it watches.
    static auto* filter = new HelpKeyFilter;
    return filter;
}
} // namespace

CHelpWindow::CHelpWindow(QWidget* parent) : QWidget(parent, Qt::Window)
{
    setWindowTitle(QStringLiteral("Marlog Help"));
    setObjectName(QStringLiteral("HelpWindow"));
    auto* layout = new QVBoxLayout(this);
    auto* buttons = new QHBoxLayout;
    auto* contents = new QToolButton(this);
    contents->setText(QStringLiteral("Contents"));
    m_back = new QToolButton(this);
    m_back->setText(QStringLiteral("Back"));
    m_back->setEnabled(false);
    m_forward = new QToolButton(this);
    m_forward->setText(QStringLiteral("Forward"));
    m_forward->setEnabled(false);
    buttons->addWidget(contents);
    buttons->addWidget(m_back);
    buttons->addWidget(m_forward);
    buttons->addStretch();
    layout->addLayout(buttons);
    m_browser = new QTextBrowser(this);
    // Links with a scheme open outside the window. Relative links and resources are looked up in
    // the help folder.
    m_browser->setOpenExternalLinks(true);
    m_browser->setSearchPaths({ HelpFolder() });
    layout->addWidget(m_browser);
    // Contents goes through ShowTopic, so a missing contents page leaves the current page shown
    // without any message.
    connect(contents, &QToolButton::clicked, this, [this] { ShowTopic(HelpContentsTopic()); });
    connect(m_back, &QToolButton::clicked, m_browser, &QTextBrowser::backward);
    connect(m_forward, &QToolButton::clicked, m_browser, &QTextBrowser::forward);
    // Back and Forward follow the browser's own history; both start disabled until there is a page
    // to go back or forward to.
    connect(m_browser, &QTextBrowser::backwardAvailable, m_back, &QToolButton::setEnabled);
    connect(m_browser, &QTextBrowser::forwardAvailable, m_forward, &QToolButton::setEnabled);
    resize(680, 620);
}

bool CHelpWindow::ShowTopic(const HelpTopic& topic)
{
    const QUrl url = HelpTopicUrl(topic);
    // A missing page keeps the current page and returns false; no message is shown here.
    if (!QFileInfo(url.toLocalFile()).isFile())
        return false;
    m_browser->setSource(url);
    return true;
}

void ShowHelp(int context)
{
    showTopic(HelpTopicFor(context));
}

void ShowHelpContents()
{
    showTopic(HelpContentsTopic());
}

CHelpWindow* HelpWindow()
{
    return helpWindowSlot().data();
}

void SetHelpContext(QWidget* widget, int context)
{
    if (!widget)
        return;
    // The filter is installed only when the widget gets its first context. A later call just
    // replaces the number, so the filter is never installed twice on one widget.
    const bool first = !widget->property(kContextProperty).isValid();
    widget->setProperty(kContextProperty, context);
    if (first)
        widget->installEventFilter(helpKeyFilter());
}
