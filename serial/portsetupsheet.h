#pragma once
// The port set-up sheet: one page per free serial port, on which the user
// picks the device connected to the port and its line settings. Every
// choice takes effect at once; the sheet's only button is "Close".
#include <QDialog>
#include <QFont>
#include <QString>
#include <QWidget>

#include <functional>

class CSerialBridgeCtrl;
class QComboBox;
class QLabel;
class QPushButton;
class QTabWidget;
class QTreeWidget;

class CPPComSetup : public QWidget {
    Q_OBJECT
public:
    enum Id {
        IDD = 202,
        IDC_FLOW = 219,
        IDC_DEVICE = 220,
        IDC_BAUD = 221,
        IDC_PARITY = 223,
        IDC_STOPBITS = 225,
        IDC_DATABITS = 227,
        IDC_PICTURE = 232,
    };
    // Bitmap of a port that is "Not Used".
    static constexpr int kNotUsedBitmap = 222;

    CPPComSetup(CSerialBridgeCtrl* control, int port, QWidget* parent = nullptr);

    int Port() const { return m_port; }
    // Refills every box and the picture from the port's current device.
    void RefreshFromDevice();
    void OnSelEndOkDevice();
    void OnSelEndOkBaudRate();
    void OnSelEndOkDataBits();
    void OnSelEndOkFlowControl();
    void OnSelEndOkParity();
    void OnSelEndOkStopBits();

    QComboBox* Box(Id id) const;
    int PictureId() const { return m_pictureId; }
    const QString& PreviousDevice() const { return m_previousDevice; }

signals:
    // A choice on the page may have changed the port's device or opened or
    // closed the port.
    void PortSetUpChanged();

private:
    enum class Setting { BaudRate, DataBits, FlowControl, Parity, StopBits };
    void pickDevice();
    void changeSetting(Setting setting);
    void applySetting(Setting setting);
    // The port may not change now (its host says why, e.g. a download runs
    // on it): the reason is shown and true returned.
    bool refusedChange();
    // The fixed message, then the system's reason.
    void showOpenFailure(const QString& why);
    void showPicture(int bitmapId);

    CSerialBridgeCtrl* m_control;
    int m_port;
    QString m_previousDevice;
    int m_pictureId = kNotUsedBitmap;
    QLabel* m_picture;
    QComboBox* m_device;
    QComboBox* m_baudRate;
    QComboBox* m_dataBits;
    QComboBox* m_parity;
    QComboBox* m_stopBits;
    QComboBox* m_flowControl;
};

// The sheet: pages as tabs, one "Close" button, the engraved "SerialBridge"
// beside it.
class CPropertySheetEx2 : public QDialog {
    Q_OBJECT
public:
    CPropertySheetEx2(const QString& caption, QWidget* parent = nullptr);

    void AddPage(CPPComSetup* page, const QString& tabCaption);
    // The list of ports under the pages: COM name, device path and whether
    // it can be opened now (or why not).
    struct PortRow {
        QString name;
        QString path;
        QString state;
        QString advice; // what to do about it, shown under the list
    };
    void SetPortList(const QList<PortRow>& rows, bool mapFromEnvironment);
    // Where the list comes from: it is filled now and again after every
    // change a page makes.
    void SetPortListSource(std::function<QList<PortRow>()> rows, bool mapFromEnvironment);
    void RefreshPortList();
    QTreeWidget* PortList() const { return m_portList; }
    int PageCount() const;
    CPPComSetup* Page(int index) const;
    QTabWidget* Tabs() const { return m_tabs; }
    QPushButton* CloseButton() const { return m_close; }
    const QFont& CaptionFont() const { return m_captionFont; }

protected:
    void paintEvent(QPaintEvent* e) override;

private:
    // Rows as high as their wrapped texts, the list as high as its rows.
    void FitPortList();
    QTabWidget* m_tabs;
    QTreeWidget* m_portList;
    QLabel* m_mapNote;
    QPushButton* m_close;
    std::function<QList<PortRow>()> m_rows;
    bool m_mapFromEnvironment = false;
    QFont m_captionFont;
};

// A picture of the device with that bitmap id (any picture serves; the
// "Not Used" port has one of its own).
QPixmap DevicePicture(int bitmapId);
