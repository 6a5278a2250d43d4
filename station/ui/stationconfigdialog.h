#pragma once
// The modal dialog "Station Configuration": the station's key values, its
// general text and one page per channel in a sheet. Channel operations
// change the station's channel map at once; "Close" also applies every
// page that has been shown and takes the key values.
#include "station/channelops.h"

#include "interfaces/isitemodel.h"

#include <QDialog>
#include <QPointer>

#include <memory>
#include <vector>

class CHoverBitmapButton;
namespace marlog::station {
class CAnimationLabel;
}
class QLineEdit;
class QMenu;
class QTabWidget;
class QTimer;

namespace marlog::station {

class CPPOtherInfo;
class SiteModel;
class StationPage;

// Commands of the station popup.
enum StationCommand : int {
    kCmdAddRealSensor = 39771,
    kCmdAddVirtualSensor = 39772,
    kCmdAddReferenceChannel = 39774,
    kCmdAddEmptyChannel = 39776,
    kCmdRemoveActiveSensor = 39778,
    kCmdRemoveAllSensors = 39779,
    kCmdDuplicateSensor = 39784,
    kCmdRemoveSucceedingSensors = 39785,
};

class CStationConfigDlg : public QDialog, private ChannelPageHost {
    Q_OBJECT
public:
    explicit CStationConfigDlg(QWidget* parent = nullptr);
    ~CStationConfigDlg() override;

    void setStationInfo(const StationInfo& info) { m_info = info; }
    // The values as handed in, or as read by "Close" or set by an import.
    const StationInfo& stationInfo() const { return m_info; }
    // The station's own channel map; not owned.
    void setChannelMap(ChannelSensorMap* map) { m_map = map; }

    // Builds the sheet and the pages; runs once, at the latest when the
    // dialog is first shown.
    void initialise();

    QTabWidget* sheet() const { return m_sheet; }
    int tabImage(int index) const;
    StationPage* page(int index) const;
    CPPOtherInfo* generalPage() const { return m_general; }

    // The station popup; the caller owns it.
    QMenu* createStationMenu();
    void OnCommand(int command);
    // Imports a station information file into the dialog and the station.
    void importStiFile(const QString& path);

    void RefreshTabImages();
    // For a sensor page's "20 Bits" box; see ChannelOperations.
    bool ClaimFollowingChannel(StationPage* page);

    // The tip of the dialog's surface and its delay in milliseconds.
    static inline const QString kSurfaceTip = QStringLiteral("Right click to add or remove sensor");
    static constexpr int kSurfaceTipDelay = 2000;
    QTimer* SurfaceTipTimer() const { return m_tipTimer; }
    CAnimationLabel* Animation() const { return m_animation; }

public slots:
    void ImportStiFile();
    void accept() override;

protected:
    bool event(QEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;
    void hideEvent(QHideEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void leaveEvent(QEvent* event) override;
    void showEvent(QShowEvent* event) override;
    void contextMenuEvent(QContextMenuEvent* event) override;

private:
    // ChannelPageHost
    int pageCount() const override;
    int activePage() const override;
    void setActivePage(int index) override;
    int pageImage(int index) const override;
    void appendPage(std::int32_t channel, int image) override;
    void removePage(int index) override;
    void commitPage(int index) override;
    void makePageEmpty(int index) override;

    StationPage* createChannelPage(std::int32_t channel);
    void addChannelPages();
    void setTab(int index, const QString& text, int image);
    void onCurrentChanged(int index);
    void showValues();
    bool IsSurface(const QPoint& pos) const;
    void trackSurfaceTip(const QPoint& pos);

    StationInfo m_info;
    ChannelSensorMap* m_map = nullptr;
    std::unique_ptr<ChannelOperations> m_ops;
    bool m_initialised = false;
    bool m_switching = false;

    CHoverBitmapButton* m_sensorButton;
    CAnimationLabel* m_animation;
    QTimer* m_tipTimer;
    QLineEdit* m_instrumentType;
    QLineEdit* m_mainFunction;
    QLineEdit* m_owner;
    QLineEdit* m_referenceReading;
    QLineEdit* m_serialNumber;
    QTabWidget* m_sheet;
    CPPOtherInfo* m_general;
    std::vector<StationPage*> m_channelPages;
    QPointer<StationPage> m_current;
};

// Shows the dialog on a station modally; true when it closed with "Close".
// The six values go back to the station whichever way it ended.
bool RunStationConfigurationDialog(SiteModel& station, QWidget* owner);

// Makes ISiteModel::ShowConfigurationDialog show this dialog, owned by the
// registered main window.
void InstallStationConfigurationDialog();

} // namespace marlog::station
