// The station configuration dialog.
#include "station/ui/stationconfigdialog.h"

#include "station/sitemodel.h"
#include "station/stationmessages.h"
#include "station/stifile.h"
#include "station/ui/animationlabel.h"
#include "station/ui/generalpages.h"
#include "station/ui/sensorpage.h"

#include "interfaces/itlvsensor.h"
#include "listkit/widgets/controlid.h"
#include "station/ui/formrows.h"
#include "platform/cnumbers.h"
#include "platform/ui/mainwindow.h"
#include "platform/ui/pictures.h"
#include "tools/common/ui/hoverbitmapbutton.h"

#include <QApplication>
#include <QContextMenuEvent>
#include <QCursor>
#include <QFileDialog>
#include <QFormLayout>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QMouseEvent>
#include <QPainter>
#include <QPushButton>
#include <QTabBar>
#include <QTabWidget>
#include <QTimer>
#include <QToolTip>
#include <QVBoxLayout>

namespace marlog::station {

namespace {

QIcon TabIcon(int image)
{
    const QList<QPixmap> images = marlog::ui::PictureFrames(marlog::ui::kStationScope, 208, 1);
    const QList<QPixmap> sharp = marlog::ui::PictureFrames(marlog::ui::kStationScope, 208, 2);
    QIcon icon;
    // An index outside the frame list, negative ones included, gives an empty icon, so a tab with
    // an unknown image shows text only; otherwise the icon carries the frame at that index from
    // both picture lists.
    if (image >= 0 && image < images.size()) {
        icon.addPixmap(images[image]);
        icon.addPixmap(sharp[image]);
    }
    return icon;
}

QPixmap SensorButtonBitmap(bool hot)
{
    // The constructor passes the non-hot picture for the first and third bitmap of the sensor
    // button and the hot one for the second.
    return marlog::ui::Picture(marlog::ui::kStationScope, hot ? 221 : 220);
}

ITLVSensor* SensorOf(const ChannelSensorMap* map, std::int32_t channel)
{
    // Starts at null so that a missing map and a channel the map does not hold both give null;
    // callers skip such channels or treat them as having no sensor.
    ITLVSensor* sensor = nullptr;
    if (map)
        map->lookup(channel, &sensor);
    return sensor;
}

} // namespace

CStationConfigDlg::CStationConfigDlg(QWidget* parent) : QDialog(parent)
{
    setWindowTitle(QStringLiteral("Station Configuration"));
    auto* layout = new QVBoxLayout(this);

    auto* keys = new QGroupBox(QStringLiteral("Key Station Information:"));
    auto* grid = new QHBoxLayout(keys);
    auto* groupIcon = new QLabel;
    groupIcon->setObjectName(QStringLiteral("groupIcon"));
    groupIcon->setPixmap(marlog::ui::Picture(marlog::ui::kStationScope, 127));
    grid->addWidget(groupIcon, 0, Qt::AlignTop);
    auto* left = new QFormLayout;
    auto* right = new QFormLayout;
    // Each edit gets its control id here; the left column holds three rows and the right column
    // two plus the sensor button, and both columns stretch equally.
    m_instrumentType = AddEdit(left, "Instrument type:", 1000);
    m_mainFunction = AddEdit(left, "Main function:", 1001);
    m_owner = AddEdit(left, "Owner:", 1004);
    m_serialNumber = AddEdit(right, "Serial number:", 1002);
    m_referenceReading = AddEdit(right, "Reference reading:", 1003);
    m_sensorButton = new CHoverBitmapButton;
    m_sensorButton->setText(QStringLiteral("Add new or remove sensor"));
    m_sensorButton->SetCaptionStyle(CHoverBitmapButton::CaptionStyle::LeftForModes0And1);
    m_sensorButton->LoadBitmaps(SensorButtonBitmap(false), SensorButtonBitmap(true), SensorButtonBitmap(false));
    m_sensorButton->SetTextAlignment(1);
    SetControlId(m_sensorButton, 1035);
    right->addRow(QString(), m_sensorButton);
    grid->addLayout(left, 1);
    grid->addLayout(right, 1);
    layout->addWidget(keys);

    m_sheet = new QTabWidget;
    m_sheet->setUsesScrollButtons(true);
    SetControlId(m_sheet, 1006);
    layout->addWidget(m_sheet, 1);
    // The General page is not put in the sheet until initialise, so until then it has no parent
    // and the destructor must delete it itself.
    m_general = new CPPOtherInfo;

    auto* bottom = new QHBoxLayout;
    m_animation = new CAnimationLabel(marlog::ui::PictureFrames(marlog::ui::kStationScope, 217));
    SetControlId(m_animation, 217);
    bottom->addWidget(m_animation);
    bottom->addWidget(new QLabel(QStringLiteral("Right click to add new sensor or sensor range")), 1);
    auto* import = new QPushButton(QStringLiteral("Import STI File"));
    SetControlId(import, 1038);
    import->setAutoDefault(false);
    auto* close = new QPushButton(QStringLiteral("Close"));
    SetControlId(close, 1);
    close->setDefault(true);
    bottom->addWidget(import);
    bottom->addWidget(close);
    layout->addLayout(bottom);

    connect(import, &QPushButton::clicked, this, &CStationConfigDlg::ImportStiFile);
    connect(close, &QPushButton::clicked, this, &CStationConfigDlg::accept);
    connect(m_sensorButton, &QAbstractButton::clicked, this, [this] {
        // The popup is built fresh for each click and the unique_ptr deletes it once exec returns,
        // after any chosen command has run.
        std::unique_ptr<QMenu> menu(createStationMenu());
        menu->exec(QCursor::pos());
    });
    // Every tab switch goes through onCurrentChanged, which may refuse it; m_switching turns that
    // check off while the code moves tabs itself.
    connect(m_sheet, &QTabWidget::currentChanged, this, &CStationConfigDlg::onCurrentChanged);

    // The tip belongs to the dialog's own surface (and the static texts and
    // frames on it), after the mouse has rested there for two seconds; edits
    // and pages have none of it.
    setMouseTracking(true);
    m_tipTimer = new QTimer(this);
    // Single-shot, so the tip shows once per rest of the mouse; trackSurfaceTip restarts it on
    // every move over the surface.
    m_tipTimer->setSingleShot(true);
    m_tipTimer->setInterval(kSurfaceTipDelay);
    connect(m_tipTimer, &QTimer::timeout, this, [this] {
        QToolTip::showText(QCursor::pos(), kSurfaceTip, this);
    });
}

CStationConfigDlg::~CStationConfigDlg()
{
    // Pages go with the sheet; sensors belong to the station.
    disconnect(m_sheet, nullptr, this, nullptr);
    m_current = nullptr;
    m_switching = true;
    // The General page has a parent only after initialise added it to the sheet, which then
    // deletes it; otherwise it is deleted here.
    if (!m_general->parent())
        delete m_general;
}

void CStationConfigDlg::showValues()
{
    m_instrumentType->setText(m_info.instrumentType);
    m_mainFunction->setText(m_info.mainFunction);
    m_owner->setText(m_info.owner);
    m_serialNumber->setText(m_info.serialNumber);
    m_referenceReading->setText(QString::number(m_info.referenceReading));
}

void CStationConfigDlg::initialise()
{
    // m_initialised is set before the map check, so a missing map shows its message once and the
    // sheet stays empty; later calls, from each showEvent, return at once.
    if (m_initialised)
        return;
    m_initialised = true;
    if (!m_map) {
        StationMessageBox(QStringLiteral("No sensor list"), kBoxIconError);
        return;
    }
    showValues();
    // The operations keep the map and this dialog as the host whose page callbacks they call, so
    // they exist only after this point and OnCommand and importStiFile do nothing before it.
    m_ops = std::make_unique<ChannelOperations>(*m_map, static_cast<ChannelPageHost&>(*this));
    if (m_map->isEmpty())
        CreatePresetChannel(*m_map, ChannelPreset::Reference, 1);
    // A station with gaps in its channel numbers gets empty channels in
    // them, so that page i shows channel i.
    FillChannelGaps(*m_map);

    m_channelPages.clear();
    m_general->setText(m_info.generalInfo);
    // While the tabs are added, currentChanged would call killActive and setActive on pages not
    // yet set up; the General page is made current by hand afterwards.
    m_switching = true;
    m_sheet->addTab(m_general, QString());
    setTab(0, QStringLiteral("General"), kTabGeneral);
    addChannelPages();
    m_sheet->setCurrentIndex(0);
    m_switching = false;
    m_current = m_general;
    m_general->setActive();
}

void CStationConfigDlg::addChannelPages()
{
    const std::int32_t next = NextChannelNumber(m_map);
    // General sits at tab 0, so with channels 1, 2 and 3 and no gaps channel ch lands at tab ch,
    // which RefreshTabImages and the host callbacks rely on.
    for (std::int32_t ch = 1; ch < next; ++ch) {
        ITLVSensor* sensor = SensorOf(m_map, ch);
        if (!sensor)
            continue;
        StationPage* page = createChannelPage(ch);
        const int index = m_sheet->addTab(page, QString());
        setTab(index, CFormat("Ch. %d", int(ch)), TabImageOf(sensor));
        m_channelPages.push_back(page);
    }
}

StationPage* CStationConfigDlg::createChannelPage(std::int32_t channel)
{
    ITLVSensor* sensor = SensorOf(m_map, channel);
    // Only virtual sensors get the virtual page, with the channels below this one as its
    // candidates; every other sensor, null included, gets a sensor page.
    if (SensorIsVirtual(sensor)) {
        auto* page = new CPPVirtual(sensor);
        page->setCandidates(ChannelsBelow(*m_map, channel));
        return page;
    }
    return new CPPlSensorReal(sensor, this);
}

void CStationConfigDlg::setTab(int index, const QString& text, int image)
{
    m_sheet->setTabText(index, text);
    m_sheet->setTabIcon(index, TabIcon(image));
    // The image number is kept as tab data so tabImage and pageImage can read back what was set;
    // the icon alone cannot be turned back into a number.
    m_sheet->tabBar()->setTabData(index, image);
}

// A tab whose data was never set, or an index out of range, reads as 0.
int CStationConfigDlg::tabImage(int index) const { return m_sheet->tabBar()->tabData(index).toInt(); }

StationPage* CStationConfigDlg::page(int index) const
{
    // Null for an index out of range or a widget that is not a StationPage.
    return qobject_cast<StationPage*>(m_sheet->widget(index));
}

void CStationConfigDlg::showEvent(QShowEvent* event)
{
    // The application-wide filter is what lets mouse moves over child widgets reach
    // trackSurfaceTip; hideEvent removes it again.
    qApp->installEventFilter(this);
    initialise();
    QDialog::showEvent(event);
}

void CStationConfigDlg::onCurrentChanged(int index)
{
    if (m_switching)
        return;
    StationPage* next = page(index);
    // Leaving a page asks it first; when killActive refuses, the sheet goes back to that page
    // under m_switching so the signal this raises is ignored and m_current stays.
    if (m_current && m_current != next && !m_current->killActive()) {
        m_switching = true;
        m_sheet->setCurrentWidget(m_current);
        m_switching = false;
        return;
    }
    m_current = next;
    if (next)
        next->setActive();
}

void CStationConfigDlg::RefreshTabImages()
{
    const std::int32_t next = NextChannelNumber(m_map);
    // Tab ch is taken as channel ch; the count bound keeps a map with more channels than tabs from
    // indexing past the sheet.
    for (std::int32_t ch = 1; ch < next && ch < m_sheet->count(); ++ch)
        if (ITLVSensor* sensor = SensorOf(m_map, ch))
            setTab(ch, CFormat("Ch. %d", int(ch)), TabImageOf(sensor));
}

bool CStationConfigDlg::ClaimFollowingChannel(StationPage* p)
{
    // The page's tab index is the channel handed on; a page not in the sheet gives -1, and before
    // initialise the answer is false.
    return m_ops && m_ops->claimFollowingChannel(m_sheet->indexOf(p));
}

// ChannelPageHost

int CStationConfigDlg::pageCount() const { return m_sheet->count(); }

int CStationConfigDlg::activePage() const { return m_sheet->currentIndex(); }

void CStationConfigDlg::setActivePage(int index) { m_sheet->setCurrentIndex(index); }

int CStationConfigDlg::pageImage(int index) const { return tabImage(index); }

void CStationConfigDlg::appendPage(std::int32_t channel, int image)
{
    StationPage* p = createChannelPage(channel);
    const int index = m_sheet->addTab(p, QString());
    setTab(index, CFormat("Ch. %d", int(channel)), image);
    m_channelPages.push_back(p);
    // The switch is not under m_switching, so the page left may refuse it through killActive and
    // keep the sheet where it was.
    m_sheet->setCurrentIndex(index);
}

void CStationConfigDlg::removePage(int index)
{
    StationPage* p = page(index);
    if (!p || p == m_general)
        return;
    // m_current is cleared first so that the currentChanged from removeTab does not ask a page
    // about to be deleted to give up; the next tab becomes current without that check.
    if (m_current == p)
        m_current = nullptr;
    m_sheet->removeTab(index);
    std::erase(m_channelPages, p);
    // removeTab only takes the widget out of the sheet, so the page is deleted here.
    delete p;
}

void CStationConfigDlg::commitPage(int index)
{
    // The result of apply is not looked at.
    if (StationPage* p = page(index))
        p->apply();
}

void CStationConfigDlg::makePageEmpty(int index)
{
    StationPage* p = page(index);
    if (!p)
        return;
    if (auto* sensorPage = qobject_cast<CPPlSensorReal*>(p)) {
        sensorPage->OnMakeChannelEmpty();
        return;
    }
    // A virtual page cannot show an empty channel, and applying it later
    // would make the sensor virtual again: it gives way to a sensor page.
    ITLVSensor* sensor = p->sensor();
    if (!sensor)
        return;
    // The sensor gets its empty values before the new page is built, so the sensor page loads it
    // as an empty channel.
    SetEmptyChannelValues(sensor, QStringLiteral("0"));
    const bool wasCurrent = m_current == p;
    auto* replacement = new CPPlSensorReal(sensor, this);
    // The removal and insert raise currentChanged; under m_switching neither killActive nor
    // setActive runs on the old or new page, and the replacement is activated only if it ended up
    // current.
    m_switching = true;
    if (wasCurrent)
        m_current = nullptr;
    m_sheet->removeTab(index);
    m_sheet->insertTab(index, replacement, QString());
    std::replace(m_channelPages.begin(), m_channelPages.end(), p, static_cast<StationPage*>(replacement));
    delete p;
    m_sheet->setCurrentIndex(index);
    m_switching = false;
    if (m_sheet->currentWidget() == replacement) {
        m_current = replacement;
        replacement->setActive();
    }
    // The inserted tab has no text or icon yet; RefreshTabImages sets both from the sensor, taking
    // the tab index as the channel number.
    RefreshTabImages();
}

// Commands

QMenu* CStationConfigDlg::createStationMenu()
{
    // The dialog is the parent only for placement; both callers own the menu through unique_ptr.
    auto* menu = new QMenu(QStringLiteral("Station popup"), this);
    QMenu* add = menu->addMenu(QStringLiteral("Add sensor"));
    QMenu* remove = menu->addMenu(QStringLiteral("Remove sensor"));
    auto item = [this](QMenu* m, const char* text, int command) {
        QAction* action = m->addAction(QString::fromLatin1(text));
        action->setData(command);
        // Each action keeps its command as data and goes through OnCommand, so a click and a
        // direct OnCommand call take the same path.
        connect(action, &QAction::triggered, this, [this, command] { OnCommand(command); });
    };
    item(add, "Add real sensor", kCmdAddRealSensor);
    item(add, "Add virtual sensor", kCmdAddVirtualSensor);
    add->addSeparator();
    item(add, "Add reference channel", kCmdAddReferenceChannel);
    item(add, "Add empty channel", kCmdAddEmptyChannel);
    add->addSeparator();
    item(add, "Add duplicate of active sensor", kCmdDuplicateSensor);
    item(remove, "Remove active sensor", kCmdRemoveActiveSensor);
    item(remove, "Remove active and succeeding sensors", kCmdRemoveSucceedingSensors);
    remove->addSeparator();
    item(remove, "Remove all sensors", kCmdRemoveAllSensors);
    return menu;
}

void CStationConfigDlg::OnCommand(int command)
{
    // Before initialise has built the operations, every command is ignored; so is any number not
    // listed.
    if (!m_ops)
        return;
    switch (command) {
    case kCmdAddRealSensor: m_ops->addRealSensor(); break;
    case kCmdAddVirtualSensor: m_ops->addVirtualSensor(); break;
    case kCmdAddReferenceChannel: m_ops->addReferenceChannel(); break;
    case kCmdAddEmptyChannel: m_ops->addEmptyChannel(); break;
    case kCmdDuplicateSensor: m_ops->duplicateActiveSensor(); break;
    case kCmdRemoveActiveSensor: m_ops->removeActiveSensor(); break;
    case kCmdRemoveSucceedingSensors: m_ops->removeActiveAndSucceedingSensors(); break;
    case kCmdRemoveAllSensors: m_ops->removeAllSensors(); break;
    default: break;
    }
}

void CStationConfigDlg::contextMenuEvent(QContextMenuEvent* event)
{
    std::unique_ptr<QMenu> menu(createStationMenu());
    menu->exec(event->globalPos());
}

void CStationConfigDlg::ImportStiFile()
{
    const QString path = QFileDialog::getOpenFileName(this, QString(), QString(),
                                                      QString::fromLatin1(kStiFileFilter));
    // Cancel in the file dialog gives an empty path and nothing happens.
    if (!path.isEmpty())
        importStiFile(path);
}

void CStationConfigDlg::importStiFile(const QString& path)
{
    if (!m_ops)
        return;
    StiStation sti;
    bool empty = false;
    QString error;
    if (!ReadStiFile(path, &sti, &empty, &error)) {
        StationMessageBox(error, kBoxIconError);
        return;
    }
    // A file that reads without error but is empty changes nothing and shows no message.
    if (empty)
        return;
    m_info.mainFunction = sti.mainFunction;
    m_info.instrumentType = sti.instrumentType;
    m_info.serialNumber = sti.serialNumber;
    // The file's key values replace the dialog's; reference reading and owner are reset rather
    // than kept.
    m_info.referenceReading = 0;
    m_info.owner.clear();
    // The value handed back empties, while the General page keeps what it
    // shows: "Close" takes the page's text over again, Esc leaves it empty.
    m_info.generalInfo.clear();

    m_switching = true;
    // Moving to General under m_switching skips killActive of the page left, so that page's
    // unapplied edits are not checked.
    m_sheet->setCurrentIndex(0);
    m_current = m_general;
    m_ops->importChannels(sti);
    showValues();
    m_channelPages.clear();
    addChannelPages();
    m_sheet->setCurrentIndex(0);
    m_switching = false;
}

bool CStationConfigDlg::IsSurface(const QPoint& pos) const
{
    if (!rect().contains(pos))
        return false;
    const QWidget* child = childAt(pos);
    // Static texts, pictures and group frames pass the mouse on, as the
    // dialog's surface does; everything else keeps it.
    return !child || qobject_cast<const QLabel*>(child) || qobject_cast<const QGroupBox*>(child);
}

void CStationConfigDlg::trackSurfaceTip(const QPoint& pos)
{
    if (IsSurface(pos)) {
        // Every move over the surface restarts the timer, so the tip shows 2000 ms after the last
        // move; while it is already up nothing restarts.
        if (!QToolTip::isVisible() || QToolTip::text() != kSurfaceTip)
            m_tipTimer->start();
    } else {
        m_tipTimer->stop();
        // Only this dialog's own tip is hidden; any other tooltip on show is left alone.
        if (QToolTip::isVisible() && QToolTip::text() == kSurfaceTip)
            QToolTip::hideText();
    }
}

bool CStationConfigDlg::eventFilter(QObject* watched, QEvent* event)
{
    // Moves over the dialog and everything in it, including the children
    // that keep their mouse moves to themselves.
    if (event->type() == QEvent::MouseMove && watched->isWidgetType()) {
        auto* widget = static_cast<QWidget*>(watched);
        // The filter sees the whole application, so moves in other windows are dropped here; mapTo
        // turns the child's coordinates into the dialog's for IsSurface.
        if (widget == this || isAncestorOf(widget))
            trackSurfaceTip(widget->mapTo(this, static_cast<QMouseEvent*>(event)->position().toPoint()));
    }
    // The move always goes on to its widget; the filter only watches.
    return QDialog::eventFilter(watched, event);
}

void CStationConfigDlg::hideEvent(QHideEvent* event)
{
    qApp->removeEventFilter(this);
    m_tipTimer->stop();
    QDialog::hideEvent(event);
}

void CStationConfigDlg::mousePressEvent(QMouseEvent* event)
{
    m_tipTimer->stop();
    // Any press that reaches the dialog hides whatever tooltip is up and stops a pending one.
    QToolTip::hideText();
    QDialog::mousePressEvent(event);
}

void CStationConfigDlg::leaveEvent(QEvent* event)
{
    m_tipTimer->stop();
    QDialog::leaveEvent(event);
}

bool CStationConfigDlg::event(QEvent* event)
{
    // Qt's own tip (with its own delay) is not used for the surface tip.
    if (event->type() == QEvent::ToolTip)
        return true;
    return QDialog::event(event);
}

void CStationConfigDlg::accept()
{
    if (m_map) {
        // Tab 0 is General, so the loop applies channel pages only, ignoring their results; this
        // happens before the reference check, so a Close refused below has already written them.
        for (int i = 1; i < m_sheet->count(); ++i)
            if (StationPage* p = page(i))
                p->apply();
        m_info.generalInfo = m_general->text();
    }
    const QString reference = m_referenceReading->text().trimmed();
    qsizetype used = 0;
    const int value = CStrtoi(reference, &used);
    // CStrtoi must use up the whole trimmed text: for "12a" used is 2 against a size of 3, so the
    // dialog stays open with the edit selected.
    if (reference.isEmpty() || used != reference.size()) {
        StationMessageBox(QStringLiteral("Please enter an integer."));
        m_referenceReading->setFocus();
        m_referenceReading->selectAll();
        return;
    }
    m_info.instrumentType = m_instrumentType->text();
    m_info.mainFunction = m_mainFunction->text();
    m_info.owner = m_owner->text();
    m_info.serialNumber = m_serialNumber->text();
    m_info.referenceReading = value;
    QDialog::accept();
}

bool RunStationConfigurationDialog(SiteModel& station, QWidget* owner)
{
    CStationConfigDlg dialog(owner);
    dialog.setStationInfo(station.info());
    dialog.setChannelMap(&station.channels());
    const bool ok = dialog.exec() == QDialog::Accepted;
    // The values go back even when the dialog was left with Esc, and channelsChanged runs either
    // way, since channel operations changed the map at once.
    station.info() = dialog.stationInfo();
    station.channelsChanged();
    return ok;
}

void InstallStationConfigurationDialog()
{
    // The main window is looked up at each run, not when this is installed.
    SiteModel::SetConfigurationDialogRunner(
        [](SiteModel& station) { return RunStationConfigurationDialog(station, marlog::ui::MainWindow()); });
}

} // namespace marlog::station
