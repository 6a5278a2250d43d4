/*
 * The set-up page for one port and the sheet that holds the pages. Each CPPComSetup fills its
 * boxes from the port's device on the control and applies every choice to that device at once; it
 * asks first, and puts the box back when the control refuses or the user answers No. After a
 * choice, the page emits PortSetUpChanged, which AddPage connects to the sheet's RefreshPortList,
 * so the port list under the tabs is rebuilt from the function given to SetPortListSource. Message
 * boxes run event loops during which the page may be deleted, so each step after one first checks
 * a QPointer to the page. The sheet sizes the port list to its wrapped rows and paints an engraved
 * name beside its Close button.
 */
#include "portsetupsheet.h"

#include "comdevice.h"
#include "serialbridgectrl.h"
#include "serialbridgetexts.h"

#include "listkit/widgets/controlid.h"
#include "platform/serialcomm.h"
#include "platform/ui/messagebox.h"
#include "platform/ui/pictures.h"
#include "platform/wait.h"

#include <QComboBox>
#include <QFormLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QPainter>
#include <QPointer>
#include <QPushButton>
#include <QStyle>
#include <QStyledItemDelegate>
#include <QHeaderView>
#include <QTabWidget>
#include <QTreeWidget>
#include <QVBoxLayout>

using namespace serialbridge;

namespace {

// The only entry of every setting box while the port has no device; with one entry, Fill leaves
// the box disabled.
const QString kNotApplicable = QStringLiteral("NA");

// Replaces the entries and selects `current`; when `current` is not among them, indexOf gives -1
// and the first entry is selected. A box with fewer than two entries offers no choice and is
// disabled, e.g. {"NA"}.
void Fill(QComboBox* box, const QStringList& values, const QString& current)
{
    box->clear();
    box->addItems(values);
    box->setCurrentIndex(std::max(0, int(values.indexOf(current))));
    box->setEnabled(values.size() >= 2);
}

// A column whose cells wrap their text at its present width; their rows
// are as high as the wrapped text.
class WrappingCells : public QStyledItemDelegate {
public:
    // The view is kept so that sizeHint can read the present width of the cell's column.
    explicit WrappingCells(QTreeView* view) : QStyledItemDelegate(view), m_view(view) { }

    // Measures the cell as though its rectangle were the column's present width (at least 1 pixel)
    // with wrapping on, so the height returned is that of the wrapped text, not of one long line.
    QSize sizeHint(const QStyleOptionViewItem& option, const QModelIndex& index) const override
    {
        QStyleOptionViewItem wrapped(option);
        wrapped.rect = QRect(0, 0, std::max(1, m_view->columnWidth(index.column())), 1);
        wrapped.features |= QStyleOptionViewItem::WrapText;
        return QStyledItemDelegate::sizeHint(wrapped, index);
    }

private:
    QTreeView* m_view;
};

} // namespace

QPixmap DevicePicture(int bitmapId)
{
    return marlog::ui::Picture(marlog::ui::kSerialScope, bitmapId);
}

// --- page ------------------------------------------------------------------------

CPPComSetup::CPPComSetup(CSerialBridgeCtrl* control, int port, QWidget* parent)
    : QWidget(parent)
    , m_control(control)
    , m_port(port)
{
    m_picture = new QLabel(this);
    m_device = new QComboBox(this);
    m_baudRate = new QComboBox(this);
    m_dataBits = new QComboBox(this);
    m_parity = new QComboBox(this);
    m_stopBits = new QComboBox(this);
    m_flowControl = new QComboBox(this);
    // The ids let Box() find these boxes through FindControl.
    SetControlId(m_picture, IDC_PICTURE);
    SetControlId(m_device, IDC_DEVICE);
    SetControlId(m_baudRate, IDC_BAUD);
    SetControlId(m_dataBits, IDC_DATABITS);
    SetControlId(m_parity, IDC_PARITY);
    SetControlId(m_stopBits, IDC_STOPBITS);
    SetControlId(m_flowControl, IDC_FLOW);

    auto* deviceGroup = new QGroupBox(QStringLiteral("Tolvane Device"), this);
    auto* deviceLayout = new QVBoxLayout(deviceGroup);
    deviceLayout->addWidget(new QLabel(QStringLiteral("Select device:"), deviceGroup));
    deviceLayout->addWidget(m_device);
    auto* settingsGroup = new QGroupBox(QStringLiteral("Device Port Settings"), this);
    auto* form = new QFormLayout(settingsGroup);
    form->addRow(QStringLiteral("Baud rate:"), m_baudRate);
    form->addRow(QStringLiteral("Data bits:"), m_dataBits);
    form->addRow(QStringLiteral("Parity:"), m_parity);
    form->addRow(QStringLiteral("Stop bits:"), m_stopBits);
    form->addRow(QStringLiteral("Flow control:"), m_flowControl);
    auto* right = new QVBoxLayout;
    right->addWidget(deviceGroup);
    right->addWidget(settingsGroup);
    right->addStretch();
    auto* layout = new QHBoxLayout(this);
    layout->addWidget(m_picture, 0, Qt::AlignTop);
    layout->addLayout(right, 1);

    // activated is emitted only for a user's choice, not for setCurrentIndex, so RefreshFromDevice
    // and the undo steps below never re-enter these handlers.
    connect(m_device, &QComboBox::activated, this, [this] { OnSelEndOkDevice(); });
    connect(m_baudRate, &QComboBox::activated, this, [this] { OnSelEndOkBaudRate(); });
    connect(m_dataBits, &QComboBox::activated, this, [this] { OnSelEndOkDataBits(); });
    connect(m_flowControl, &QComboBox::activated, this, [this] { OnSelEndOkFlowControl(); });
    connect(m_parity, &QComboBox::activated, this, [this] { OnSelEndOkParity(); });
    connect(m_stopBits, &QComboBox::activated, this, [this] { OnSelEndOkStopBits(); });
    // The boxes show the port's present device before the page is first shown.
    RefreshFromDevice();
}

// Null when no child has that id or that child is not a combo box.
QComboBox* CPPComSetup::Box(Id id) const
{
    return qobject_cast<QComboBox*>(FindControl(this, id));
}

void CPPComSetup::showPicture(int bitmapId)
{
    // Kept so that PictureId reports the picture shown.
    m_pictureId = bitmapId;
    m_picture->setPixmap(DevicePicture(bitmapId));
}

void CPPComSetup::RefreshFromDevice()
{
    // "Not Used" is always entry 0, then the type names in the control's order; a device whose
    // type name is missing from that list shows as entry 0.
    QStringList names { kNotUsed };
    for (const auto& type : m_control->DeviceTypes())
        names << type->TypeName();
    m_device->clear();
    m_device->addItems(names);
    m_device->setEnabled(true);
    const CComDevice* device = m_control->Device(m_port);
    if (device) {
        m_previousDevice = device->TypeName();
        m_device->setCurrentIndex(std::max(0, int(names.indexOf(m_previousDevice))));
        using S = CComDevice::LineSetting;
        // Each box gets the values the device allows and is set to its present value.
        const std::pair<QComboBox*, S> boxes[] = { { m_baudRate, S::BaudRate }, { m_dataBits, S::DataBits },
            { m_flowControl, S::FlowControl }, { m_parity, S::Parity }, { m_stopBits, S::StopBits } };
        for (const auto& [box, setting] : boxes)
            Fill(box, device->AllowedValues(setting), device->LineValue(setting));
        showPicture(device->GetBitmapId());
        return;
    }
    // No device: "Not Used", every setting box "NA" and disabled, and the "Not Used" picture.
    m_previousDevice = kNotUsed;
    m_device->setCurrentIndex(0);
    for (QComboBox* box : { m_baudRate, m_dataBits, m_flowControl, m_parity, m_stopBits })
        Fill(box, { kNotApplicable }, kNotApplicable);
    showPicture(kNotUsedBitmap);
}

void CPPComSetup::OnSelEndOkDevice()
{
    // pickDevice may show message boxes while the page is deleted; the signal is emitted only if
    // the page still exists.
    const QPointer<CPPComSetup> self(this);
    pickDevice();
    if (self)
        emit PortSetUpChanged();
}

void CPPComSetup::pickDevice()
{
    // Choosing the device already shown is not a change and asks nothing.
    const QString picked = m_device->currentText();
    if (picked == m_previousDevice) {
        // The device shown went away: picking it again opens it again once
        // it is back, and says why not while it is still gone.
        if (m_control->IsPortLost(m_port) && !m_control->ReopenLostPort(m_port))
            marlog::ui::ShowMessageBox(kDeviceStillGone.arg(ComPortName(m_port), m_control->PortProblem(ComPortName(m_port))),
                kCaption, MB_OK | MB_ICONEXCLAMATION, this, marlog::ui::WithoutOwner::ShownAlone);
        // Repaints the page even when nothing changed.
        update();
        return;
    }
    // The boxes run event loops: the sheet (a child of the control) may go
    // while one is up.
    // A port that may not change now is not asked about: the reason is
    // shown, and the device stays as it was, as after No.
    const QPointer<CPPComSetup> self(this);
    // refusedChange may itself show a box, so the page is checked again; a refusal or a deleted
    // page counts as No.
    const bool refused = refusedChange();
    const int answer = refused || !self
        ? IDNO
        : marlog::ui::ShowMessageBox(QStringLiteral("Change device connected to COM port?"), kCaption,
              MB_YESNO | MB_ICONQUESTION, this, marlog::ui::WithoutOwner::ShownAlone);
    // The question box may have deleted the page: nothing of it may be touched.
    if (!self)
        return;
    if (answer != IDYES) {
        // Back to the device shown before; findText gives -1 when that name is gone, so the box
        // falls back to "Not Used".
        m_device->setCurrentIndex(std::max(0, m_device->findText(m_previousDevice)));
        update();
        return;
    }
    // Stored before acting, so picking the same name again later counts as no change.
    m_previousDevice = picked;
    if (picked == kNotUsed) {
        m_control->RemovePortDevice(m_port);
        RefreshFromDevice();
        update();
        return;
    }
    if (!m_control->SetPortDevice(m_port, picked)) {
        // The port could not be opened: the message, then the system's
        // reason; the port stays "Not Used".
        showOpenFailure(m_control->LastPortError());
        // The failure box may have deleted the page.
        if (!self)
            return;
        m_control->RemovePortDevice(m_port);
    }
    // Refills the boxes from whatever device the port now has.
    RefreshFromDevice();
    update();
}

void CPPComSetup::changeSetting(Setting setting)
{
    // The same guard as in OnSelEndOkDevice: applySetting may show boxes during which the page
    // goes.
    const QPointer<CPPComSetup> self(this);
    applySetting(setting);
    if (self)
        emit PortSetUpChanged();
}

void CPPComSetup::applySetting(Setting setting)
{
    CComDevice* device = m_control->Device(m_port);
    CMSComm* comm = m_control->SerialControl(m_port);
    // With no device or no serial control on the port, the choice is left unapplied.
    if (!device || !comm)
        return;
    using S = CComDevice::LineSetting;
    // Each Setting selects its box and the matching line setting of the device.
    QComboBox* box = nullptr;
    S line = S::BaudRate;
    switch (setting) {
    case Setting::BaudRate: box = m_baudRate, line = S::BaudRate; break;
    case Setting::DataBits: box = m_dataBits, line = S::DataBits; break;
    case Setting::FlowControl: box = m_flowControl, line = S::FlowControl; break;
    case Setting::Parity: box = m_parity, line = S::Parity; break;
    case Setting::StopBits: box = m_stopBits, line = S::StopBits; break;
    }
    const QString text = box->currentText();
    // Choosing the value already set does nothing: no refusal check and no reopening of the port.
    if (device->LineValue(line) == text)
        return;
    // The box runs an event loop: the page may go, or its device change.
    const QPointer<CPPComSetup> self(this);
    if (refusedChange()) {
        // The box is reset to the device's value only while the page exists and the port still has
        // the same device, since the refusal box may have changed either.
        if (self && m_control->Device(m_port) == device)
            box->setCurrentIndex(std::max(0, box->findText(device->LineValue(line))));
        return;
    }
    // The new value is stored first, the port closed and left alone for kReconfigurePauseMs if it
    // was open, then reconfigured from the device's values.
    device->SetLineValue(line, text);
    if (comm->GetPortOpen()) {
        comm->SetPortOpen(false);
        WaitMilliseconds(kReconfigurePauseMs);
    }
    device->ConfigurePort(comm);
    if (!comm->GetPortOpen()) {
        // The port no longer opens (its device went, or its permission):
        // nothing stays installed on it, and the user is told why.
        const QString why = comm->LastError();
        // The reason is read before the device is removed, and the page is refilled before the
        // message, so it already shows "Not Used" while the box is up.
        m_control->RemovePortDevice(m_port);
        RefreshFromDevice();
        showOpenFailure(why);
        return;
    }
    device->EndReading(comm, false);
}

bool CPPComSetup::refusedChange()
{
    // An empty refusal means the change may go ahead.
    const QString refusal = m_control->PortChangeRefusal(m_port);
    if (refusal.isEmpty())
        return false;
    marlog::ui::ShowMessageBox(refusal, kCaption, MB_OK | MB_ICONEXCLAMATION, this, marlog::ui::WithoutOwner::ShownAlone);
    return true;
}

void CPPComSetup::showOpenFailure(const QString& why)
{
    // The blank line and the reason are added only when the reason is not empty; an empty reason
    // gives the fixed message alone.
    marlog::ui::ShowMessageBox(kCannotCreateControl + (why.isEmpty() ? QString() : QStringLiteral("\n\n") + why),
        kCaption, MB_OK | MB_ICONSTOP, this, marlog::ui::WithoutOwner::ShownAlone);
}

void CPPComSetup::OnSelEndOkBaudRate()
{
    // Each setting handler goes through changeSetting with its own Setting.
    changeSetting(Setting::BaudRate);
}

void CPPComSetup::OnSelEndOkDataBits()
{
    changeSetting(Setting::DataBits);
}

void CPPComSetup::OnSelEndOkFlowControl()
{
    changeSetting(Setting::FlowControl);
}

void CPPComSetup::OnSelEndOkParity()
{
    changeSetting(Setting::Parity);
}

void CPPComSetup::OnSelEndOkStopBits()
{
    changeSetting(Setting::StopBits);
}

// --- sheet -----------------------------------------------------------------------

CPropertySheetEx2::CPropertySheetEx2(const QString& caption, QWidget* parent)
    : QDialog(parent)
{
    setWindowTitle(caption);
    // Used only for the engraved name that paintEvent draws.
    m_captionFont.setFamily(QStringLiteral("MS Sans Serif"));
    m_captionFont.setPixelSize(18);
    m_captionFont.setItalic(true);
    m_tabs = new QTabWidget(this);
    m_portList = new QTreeWidget(this);
    m_portList->setObjectName(QStringLiteral("PortList"));
    // The three columns are PortRow's name, path and state.
    m_portList->setHeaderLabels({ QStringLiteral("Port"), QStringLiteral("Device"), QStringLiteral("Can be opened now") });
    m_portList->setRootIsDecorated(false);
    // A long state ("its device went away; <reason>") wraps in its cell
    // instead of running off the sheet's edge; the rows grow with it.
    m_portList->setWordWrap(true);
    m_portList->setTextElideMode(Qt::ElideNone);
    // With no horizontal scroll bar, a long state must wrap in the last column; its delegate
    // reports the wrapped height.
    m_portList->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    m_portList->setItemDelegateForColumn(2, new WrappingCells(m_portList));
    connect(m_portList->header(), &QHeaderView::sectionResized, this, [this] {
        // Queued, so that the rows are measured after the header has finished resizing rather than
        // inside its signal.
        QMetaObject::invokeMethod(this, [this] { FitPortList(); }, Qt::QueuedConnection);
    });
    m_portList->setSelectionMode(QAbstractItemView::NoSelection);
    m_portList->header()->setStretchLastSection(true);
    m_mapNote = new QLabel(this);
    m_mapNote->setWordWrap(true);
    // Hidden until SetPortList has a note to show.
    m_mapNote->hide();
    m_close = new QPushButton(QStringLiteral("Close"), this);
    m_close->setDefault(true);
    // Close only accepts: every choice on the pages is already applied.
    connect(m_close, &QPushButton::clicked, this, &QDialog::accept);
    auto* buttons = new QHBoxLayout;
    buttons->addStretch(1);
    buttons->addWidget(m_close);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(m_tabs, 1);
    layout->addWidget(m_portList);
    layout->addWidget(m_mapNote);
    layout->addLayout(buttons);
}

void CPropertySheetEx2::AddPage(CPPComSetup* page, const QString& tabCaption)
{
    m_tabs->addTab(page, tabCaption);
    // The first page stays in front whatever number of pages is added.
    m_tabs->setCurrentIndex(0);
    connect(page, &CPPComSetup::PortSetUpChanged, this, &CPropertySheetEx2::RefreshPortList);
}

void CPropertySheetEx2::SetPortListSource(std::function<QList<PortRow>()> rows, bool mapFromEnvironment)
{
    // Kept and called again on each refresh; RefreshPortList does nothing until this is set.
    m_rows = std::move(rows);
    m_mapFromEnvironment = mapFromEnvironment;
    RefreshPortList();
}

void CPropertySheetEx2::RefreshPortList()
{
    if (m_rows)
        SetPortList(m_rows(), m_mapFromEnvironment);
}

void CPropertySheetEx2::SetPortList(const QList<PortRow>& rows, bool mapFromEnvironment)
{
    // The list is rebuilt from scratch; the tooltip shows the whole state when its cell is narrow.
    m_portList->clear();
    for (const PortRow& row : rows) {
        auto* item = new QTreeWidgetItem(m_portList, { row.name, row.path, row.state });
        item->setToolTip(2, row.state);
    }
    m_portList->resizeColumnToContents(0);
    m_portList->resizeColumnToContents(1);
    // Room for the state beside the port names and their device paths (a
    // /dev/serial/by-id name is long): the sheet grows rather than cutting
    // the state off at its edge.
    const int stateWidth
        = std::max(m_portList->header()->sectionSizeHint(2), m_portList->fontMetrics().averageCharWidth() * 32);
    // Both name columns, the state width, both frames and room for a vertical scroll bar; e.g. an
    // average character of 7 pixels gives a state width of at least 224.
    m_portList->setMinimumWidth(m_portList->columnWidth(0) + m_portList->columnWidth(1) + stateWidth
        + 2 * m_portList->frameWidth() + style()->pixelMetric(QStyle::PM_ScrollBarExtent));
    // Heights are fitted after the widths are set, since wrapping depends on them.
    FitPortList();
    QStringList notes;
    // One note per row that has advice, such as "COM3: <advice>", and a note when the port map
    // comes from the environment.
    for (const PortRow& row : rows)
        if (!row.advice.isEmpty())
            notes << row.name + QStringLiteral(": ") + row.advice;
    if (mapFromEnvironment)
        notes << QStringLiteral("The ports come from MARLOG_COMPORT_MAP, which replaces the computer's own port map.");
    m_mapNote->setText(notes.join(QLatin1Char('\n')));
    m_mapNote->setVisible(!notes.isEmpty());
}

void CPropertySheetEx2::FitPortList()
{
    // The rows as high as their wrapped texts at the present column widths;
    // room for every row (a few ports, at least two lines, at most six),
    // without growing without end.
    m_portList->doItemsLayout();
    const int line = fontMetrics().height() + 4;
    const int count = m_portList->topLevelItemCount();
    int rowsHeight = 0;
    for (int i = 0; i < std::min(count, 6); ++i)
        rowsHeight += std::max(line, m_portList->sizeHintForRow(i));
    rowsHeight = std::max(rowsHeight, line * 2);
    // The header, the rows and 6 pixels of margin.
    m_portList->setFixedHeight(m_portList->header()->sizeHint().height() + rowsHeight + 6);
}

int CPropertySheetEx2::PageCount() const
{
    return m_tabs->count();
}

CPPComSetup* CPropertySheetEx2::Page(int index) const
{
    // Null when the index is out of range or that tab is not a page.
    return qobject_cast<CPPComSetup*>(m_tabs->widget(index));
}

void CPropertySheetEx2::paintEvent(QPaintEvent* e)
{
    // The dialog is painted first, and the name is drawn over it.
    QDialog::paintEvent(e);
    // "SerialBridge" engraved between the tabs' left edge and the button.
    const QRect button = m_close->geometry();
    // From the tabs' left edge to the button's left edge, in the button's vertical band.
    const QRect area(m_tabs->geometry().left(), button.top(), button.left() - m_tabs->geometry().left(),
        button.height());
    QPainter p(this);
    p.setFont(m_captionFont);
    p.setPen(palette().color(QPalette::Light));
    // A light copy one pixel down and right, then a dark copy at the original place, giving the
    // engraved look.
    p.drawText(area.translated(1, 1), Qt::AlignLeft | Qt::AlignVCenter, QStringLiteral("SerialBridge"));
    p.setPen(palette().color(QPalette::Dark));
    p.drawText(area, Qt::AlignLeft | Qt::AlignVCenter, QStringLiteral("SerialBridge"));
}
