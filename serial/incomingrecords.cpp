/*
 * Implements the raw-record window and its list control. Records come in through AddRecord and go
 * to the top of a two-column list unless Pause is checked. Checking Pause also enables Print,
 * which renders the on-screen list as a single page. Copy and save read the values column back
 * through Lines and format it with RecordLinesText, passing the fifo flag. Every way of closing
 * only posts a message to the control and never closes the window itself.
 */
#include "incomingrecords.h"

#include "rawrecord.h"
#include "recordtext.h"
#include "serialbridgetexts.h"

#include "listkit/widgets/controlid.h"
#include "platform/filesave.h"
#include "platform/timetag.h"
#include "platform/ui/messagebox.h"
#include "platform/winmessages.h"

#include <QApplication>
#include <QCheckBox>
#include <QClipboard>
#include <QCloseEvent>
#include <QContextMenuEvent>
#include <QFileDialog>
#include <QHeaderView>
#include <QLocale>
#include <QMenu>
#include <QPainter>
#include <QPrintDialog>
#include <QPrinter>
#include <QPushButton>
#include <QScreen>
#include <QStatusBar>

using namespace serialbridge;

CRawDataListCtrl::CRawDataListCtrl(QWidget* parent)
    : QTreeWidget(parent)
{
    setRootIsDecorated(false);
    setUniformRowHeights(true);
    setSelectionMode(QAbstractItemView::ExtendedSelection);
}

// Fixed at one page, so OnPrint's page loop runs once and never asks for a new page.
void CRawDataListCtrl::PreparePrinting(int* fromPage, int* toPage) const
{
    *fromPage = 1;
    *toPage = 1;
}

void CRawDataListCtrl::PrintPage(QPainter* painter, int deviceDpiX, int deviceDpiY)
{
    // Without a screen the scale assumes 96 dpi. For example, a 600 dpi printer against a 96 dpi
    // screen scales by 6.25, so the list keeps its on-screen size in inches.
    const QScreen* screen = this->screen();
    const double screenX = screen ? screen->logicalDotsPerInchX() : 96.0;
    const double screenY = screen ? screen->logicalDotsPerInchY() : 96.0;
    // Saved and restored so the scale and pen do not carry over to the caller's later painting.
    painter->save();
    painter->scale(deviceDpiX / screenX, deviceDpiY / screenY);
    painter->setPen(QPen(Qt::black, 1, Qt::SolidLine));
    // What the list shows on screen: its header, then the rows below it.
    header()->render(painter, QPoint(0, 0));
    // The rows start below the header's height so the two do not overlap. Only what the viewport
    // currently shows is painted.
    viewport()->render(painter, QPoint(0, header()->height()));
    painter->restore();
}

CIncomingRecordsDialog::CIncomingRecordsDialog(QObject* control)
    : CResizingDialog(IDD, nullptr)
    , m_control(control)
{
    setWindowTitle(QStringLiteral("Incoming Raw Data Records"));
    setWindowFlags(Qt::Window | Qt::WindowTitleHint | Qt::WindowSystemMenuHint | Qt::WindowMinMaxButtonsHint
        | Qt::WindowCloseButtonHint);
    setWindowIcon(QApplication::windowIcon());
    // The child geometry below is laid out for this starting size; the anchors registered
    // afterwards move the children when the window resizes.
    const int w = 1000, h = 380;
    resize(w, h);

    m_list = new CRawDataListCtrl(this);
    m_list->setGeometry(7, 7, w - 14, h - 72);
    m_list->setHeaderLabels({ QStringLiteral("Date & Time"), QStringLiteral("Raw Data Readings") });
    m_list->setColumnWidth(0, kDateColumnWidth);
    m_list->setColumnWidth(1, kValuesColumnWidth);
    m_pause = new QCheckBox(QStringLiteral("Pause"), this);
    m_pause->setGeometry(7, h - 56, 80, 24);
    m_print = new QPushButton(QStringLiteral("Print"), this);
    m_print->setGeometry(95, h - 58, 85, 27);
    // Print stays disabled until Pause is checked, as OnPause keeps it.
    m_print->setEnabled(false);
    m_clear = new QPushButton(QStringLiteral("Clear List"), this);
    m_clear->setGeometry(w - 190, h - 58, 85, 27);
    m_close = new QPushButton(QStringLiteral("Close"), this);
    m_close->setGeometry(w - 97, h - 58, 85, 27);
    m_close->setDefault(true);
    m_status = new QStatusBar(this);
    m_status->setSizeGripEnabled(true);
    m_status->setGeometry(0, h - 20, w, 20);

    // AddAnchor names controls by these ids, so each control gets its id before its anchor is
    // added.
    SetControlId(m_list, IDC_LIST);
    SetControlId(m_pause, IDC_PAUSE);
    SetControlId(m_print, IDC_PRINT);
    SetControlId(m_clear, IDC_CLEAR);
    SetControlId(m_close, IDC_CLOSE);
    SetControlId(m_status, IDC_STATUS);
    // The right-hand buttons follow the right and bottom edges, the left ones only the bottom. The
    // list stretches both ways and the status bar stretches across.
    AddAnchor(IDC_CLOSE, AnchorMoveRight | AnchorMoveDown);
    AddAnchor(IDC_CLEAR, AnchorMoveRight | AnchorMoveDown);
    AddAnchor(IDC_PAUSE, AnchorMoveDown);
    AddAnchor(IDC_PRINT, AnchorMoveDown);
    AddAnchor(IDC_LIST, AnchorStretchRight | AnchorStretchDown);
    AddAnchor(IDC_STATUS, AnchorStretchRight | AnchorMoveDown);

    // toggled fires on both checking and unchecking; OnPause reads the box's state rather than the
    // signal argument.
    connect(m_pause, &QCheckBox::toggled, this, [this] { OnPause(); });
    connect(m_print, &QPushButton::clicked, this, [this] { OnPrint(); });
    connect(m_clear, &QPushButton::clicked, this, [this] { OnClearList(); });
    // Close goes through accept, which only posts the closed message.
    connect(m_close, &QPushButton::clicked, this, [this] { accept(); });
}

void CIncomingRecordsDialog::AddRecord(const CRawRecord& record)
{
    // While paused, arriving records are dropped, not held back, so they never appear after
    // unpausing.
    if (m_paused)
        return;
    // The stored date and time, also when the record carries none.
    auto* item = new QTreeWidgetItem;
    item->setText(0, TimeTag::fromDate(record.GetTime()).localeText());
    item->setText(1, RecordValuesLine(record));
    // Index 0 keeps the newest record on top, so Lines reads the records newest first.
    m_list->insertTopLevelItem(0, item);
}

void CIncomingRecordsDialog::OnReadingState(bool active, int port)
{
    if (active)
        m_status->showMessage(QStringLiteral("COM%1 - Active").arg(port));
    else
        m_status->clearMessage();
}

QString CIncomingRecordsDialog::StatusText() const
{
    return m_status->currentMessage();
}

void CIncomingRecordsDialog::OnPause()
{
    m_paused = m_pause->isChecked();
    m_print->setEnabled(m_paused); // printing only with a frozen list
    m_print->update();
}

void CIncomingRecordsDialog::OnClearList()
{
    m_list->clear();
}

QStringList CIncomingRecordsDialog::Lines() const
{
    QStringList lines;
    for (int i = 0; i < m_list->topLevelItemCount(); ++i)
        lines << m_list->topLevelItem(i)->text(1);
    return lines;
}

void CIncomingRecordsDialog::copy(bool fifo)
{
    QClipboard* clipboard = QGuiApplication::clipboard();
    // Without a clipboard nothing is copied.
    if (!clipboard)
        return;
    // RecordLinesText gives bytes, which are read as Latin-1 for the clipboard text.
    clipboard->setText(QString::fromLatin1(RecordLinesText(Lines(), fifo)));
}

void CIncomingRecordsDialog::CopyToClipboard()
{
    copy(false);
}

void CIncomingRecordsDialog::CopyToClipboardFifo()
{
    copy(true);
}

void CIncomingRecordsDialog::SaveToFileFifo()
{
    const QString path = QFileDialog::getSaveFileName(this);
    // A cancelled dialog gives an empty path, and nothing is written.
    if (!path.isEmpty())
        SaveFifoTo(path);
}

bool CIncomingRecordsDialog::SaveFifoTo(const QString& path)
{
    // A zero byte is appended. The write counts as done only when every byte, the zero included,
    // was written.
    const QByteArray text = RecordLinesText(Lines(), true) + '\0';
    const bool saved = WriteFileWhole(path, [&text](QIODevice& file) { return file.write(text) == text.size(); },
        nullptr);
    // The same message is shown for any failure of WriteFileWhole, whether at opening or at
    // writing.
    if (!saved)
        marlog::ui::ShowMessageBox(QStringLiteral("Cannot open file:\n") + path, kCaption,
            MB_OK | MB_ICONEXCLAMATION, this, marlog::ui::WithoutOwner::ShownAlone);
    return saved;
}

void CIncomingRecordsDialog::OnPrint()
{
    QPrinter printer;
    QPrintDialog dialog(&printer, this);
    // Printing to file, a selection and page ranges are switched off, since the one page of the
    // on-screen list is all there is to print.
    dialog.setOption(QAbstractPrintDialog::PrintToFile, false);
    dialog.setOption(QAbstractPrintDialog::PrintSelection, false);
    dialog.setOption(QAbstractPrintDialog::PrintPageRange, false);
    if (dialog.exec() != QDialog::Accepted)
        return;
    int from = 1, to = 1;
    m_list->PreparePrinting(&from, &to);
    printer.setDocName(QString());
    QPainter painter;
    // When the painter cannot start on the printer, nothing is printed.
    if (!painter.begin(&printer))
        return;
    for (int page = from; page <= to; ++page) {
        // A new page is only requested between pages; if it fails, the job is aborted. With the
        // single page from PreparePrinting, this is never reached.
        if (page > from && !printer.newPage()) {
            printer.abort();
            return;
        }
        m_list->PrintPage(&painter, printer.logicalDpiX(), printer.logicalDpiY());
    }
    // Ending the painter finishes the job and sends it to the printer.
    painter.end();
}

void CIncomingRecordsDialog::contextMenuEvent(QContextMenuEvent* e)
{
    QMenu menu(this);
    menu.addAction(QStringLiteral("Copy raw data to clipboard"), this, [this] { CopyToClipboard(); });
    menu.addAction(QStringLiteral("Copy raw data to clipboard (FIFO)"), this, [this] { CopyToClipboardFifo(); });
    menu.addAction(QStringLiteral("Save raw data to file (FIFO)"), this, [this] { SaveToFileFifo(); });
    // Blocks until an action is chosen or the menu is dismissed; the chosen action runs its
    // lambda.
    menu.exec(e->globalPos());
}

void CIncomingRecordsDialog::postClosed()
{
    // Without a control nothing is posted, and the window stays up, since none of the closing
    // paths hides it.
    if (m_control)
        PostWindowMessage(m_control, WM_RECORDS_DIALOG_CLOSED, 0, qintptr(this));
}

void CIncomingRecordsDialog::accept()
{
    // The base accept is not called, so the dialog neither hides nor ends here.
    postClosed(); // the control takes the window down
}

void CIncomingRecordsDialog::reject()
{
    postClosed();
}

void CIncomingRecordsDialog::closeEvent(QCloseEvent* e)
{
    // Ignoring the event keeps the window up until the control removes it.
    e->ignore();
    postClosed();
}
