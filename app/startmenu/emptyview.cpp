#include "startmenu/emptyview.h"

#include "help/helptopics.h"
#include "help/helpwindow.h"
#include "listkit/widgets/controlid.h"
#include "mainframe/commandids.h"
#include "mainframe/frameaccess.h"
#include "mainframe/mainframe.h"
#include "marlogapp.h"
#include "platform/ui/messagebox.h"
#include "startmenu/startupschemedlg.h"

#include <QAction>
#include <QCursor>
#include <QEvent>
#include <QKeyEvent>
#include <QLabel>
#include <QListWidget>
#include <QMdiArea>
#include <QMetaObject>
#include <QPainter>
#include <QVBoxLayout>

namespace {
constexpr QRgb kMask = qRgb(0, 128, 128);

// The start menu's picture: a sea horizon with a buoy.
QPixmap StartPicture()
{
    QPixmap pixmap(250, 200);
    pixmap.fill(QColor(255, 255, 255));
    QPainter painter(&pixmap);
    painter.fillRect(0, 120, 250, 80, QColor(0, 64, 128));
    painter.setBrush(QColor(255, 128, 0));
    painter.setPen(Qt::NoPen);
    painter.drawEllipse(QPoint(125, 118), 18, 14);
    painter.fillRect(123, 70, 4, 40, QColor(64, 64, 64));
    return pixmap;
}

// The entries' 16-pixel images, the mask colour showing as transparent.
QIcon EntryImage(int index)
{
    QImage image(16, 16, QImage::Format_ARGB32);
    image.fill(kMask);
    QPainter painter(&image);
    const QColor colours[] = { QColor(0, 128, 0), QColor(0, 0, 160), QColor(160, 0, 0) };
    painter.setBrush(colours[index % 3]);
    painter.setPen(Qt::NoPen);
    painter.drawEllipse(2, 2, 12, 12);
    painter.end();
    QImage masked = image.convertToFormat(QImage::Format_ARGB32);
    for (int y = 0; y < masked.height(); ++y)
        for (int x = 0; x < masked.width(); ++x)
            if ((masked.pixel(x, y) & 0xFFFFFF) == (kMask & 0xFFFFFF))
                masked.setPixel(x, y, qRgba(0, 0, 0, 0));
    return QIcon(QPixmap::fromImage(masked));
}

// Opens the guide at a context (tests listen through the hook).
void ShowStartMenuHelp(int context)
{
    if (startMenuHooks().showHelp)
        startMenuHooks().showHelp(context);
    else
        ShowHelp(context);
}

void DefaultPostCommand(int commandId)
{
    if (CMainFrame* frame = GetMainFrame())
        if (QAction* action = frame->CommandAction(commandId))
            QMetaObject::invokeMethod(action, &QAction::trigger, Qt::QueuedConnection);
}
} // namespace

StartMenuHooks& startMenuHooks()
{
    static StartMenuHooks hooks;
    return hooks;
}

CEmptyView::CEmptyView(QWidget* parent)
    : QWidget(parent)
{
    m_picture = new QLabel(this);
    m_picture->setGeometry(0, 0, 250, 200);
    m_picture->setPixmap(StartPicture());

    m_list = new QListWidget(this);
    SetControlId(m_list, StartMenuListId);
    m_list->setGeometry(260, 140, 340, 260);
    m_list->setViewMode(QListView::ListMode);
    m_list->setSelectionMode(QAbstractItemView::SingleSelection);
    m_list->setWordWrap(false);
    m_list->setIconSize(QSize(16, 16));
    const char* const texts[] = { "How to start", "Data Reading Program 7413", "Getting support" };
    for (int i = 0; i < 3; ++i)
        m_list->addItem(new QListWidgetItem(EntryImage(i), QString::fromLatin1(texts[i])));
    m_list->viewport()->installEventFilter(this);
    setAutoFillBackground(false);
}

void CEmptyView::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.fillRect(rect(), Qt::white);
}

bool CEmptyView::event(QEvent* event)
{
    // F1 asks for the view's help.
    if (event->type() == QEvent::KeyPress && static_cast<QKeyEvent*>(event)->key() == Qt::Key_F1) {
        ShowStartMenuHelp(HelpStartMenu);
        return true;
    }
    return QWidget::event(event);
}

bool CEmptyView::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == m_list->viewport() && event->type() == QEvent::MouseButtonDblClick)
        OnEntryDoubleClick();
    return QWidget::eventFilter(watched, event);
}

void CEmptyView::OnEntryDoubleClick()
{
    QPoint cursor;
    bool havePosition = true;
    if (startMenuHooks().cursorPosition)
        havePosition = startMenuHooks().cursorPosition(cursor);
    else
        cursor = QCursor::pos();
    if (!havePosition) {
        marlog::ui::ShowMessageBox(QStringLiteral("Mouse position problem"), QStringLiteral("Data Reading Program 7413"),
            MB_OK, this);
        return;
    }
    const QPoint local = m_list->viewport()->mapFromGlobal(cursor);
    QListWidgetItem* item = m_list->itemAt(local);
    if (!item || !m_list->visualItemRect(item).contains(local))
        return;
    switch (m_list->row(item)) {
    case 0:
        if (startMenuHooks().postCommand)
            startMenuHooks().postCommand(ID_HOW_TO_START);
        else
            DefaultPostCommand(ID_HOW_TO_START);
        break;
    case 1:
        ShowStartMenuHelp(HelpProgram);
        break;
    case 2:
        ShowStartMenuHelp(HelpGettingSupport);
        break;
    default:
        break;
    }
}

CEmptyChildFrame::CEmptyChildFrame(QWidget* parent)
    : QWidget(parent)
{
    setWindowTitle(QStringLiteral("Startup Menu"));
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    m_view = new CEmptyView(this);
    layout->addWidget(m_view);
}

void InstallStartMenu()
{
    CMarlogApp::hooks().createStartupFrame = []() -> QWidget* {
        CMainFrame* frame = GetMainFrame();
        if (!frame)
            return nullptr;
        auto* child = new CEmptyChildFrame;
        frame->Workbook()->addSubWindow(child);
        return child;
    };
    CMainFrame::hooks().startupSettings = [](QWidget* parent) { RunStartupSettings(parent); };
}
