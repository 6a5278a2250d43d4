#pragma once
// The "Incoming Raw Data Records" window: the records the control queues,
// newest on top, with pause, clear, print, copy and save. It only shows:
// the control's record queue is never touched. Closing posts
// WM_RECORDS_DIALOG_CLOSED to the control, which deletes the window.
#include "listkit/widgets/resizingdialog.h"

#include <QTreeWidget>

class CRawRecord;
class QCheckBox;
class QPainter;
class QPrinter;
class QPushButton;
class QStatusBar;

// The report list of the window, with its one-page printing.
class CRawDataListCtrl : public QTreeWidget {
    Q_OBJECT
public:
    explicit CRawDataListCtrl(QWidget* parent = nullptr);
    // The page range of a printout: always the single page 1.
    void PreparePrinting(int* fromPage, int* toPage) const;
    // Paints the header and the list as they stand on screen, scaled from
    // the screen's resolution to the device's.
    void PrintPage(QPainter* painter, int deviceDpiX, int deviceDpiY);
};

class CIncomingRecordsDialog : public CResizingDialog {
    Q_OBJECT
public:
    enum Id {
        IDD = 224,
        IDC_CLOSE = 1,
        IDC_LIST = 229,
        IDC_CLEAR = 231,
        IDC_PRINT = 239,
        IDC_PAUSE = 240,
        IDC_STATUS = 241,
    };
    static constexpr int kDateColumnWidth = 100;
    static constexpr int kValuesColumnWidth = 876;

    // control: the window that receives the closing message (not owned).
    explicit CIncomingRecordsDialog(QObject* control);

    void AddRecord(const CRawRecord& record);
    void OnReadingState(bool active, int port);
    void OnClearList();
    void OnPause();
    void OnPrint();
    void CopyToClipboard();
    void CopyToClipboardFifo();
    void SaveToFileFifo();
    // The saving step after the file was chosen; false (after the message)
    // when the file cannot be written.
    bool SaveFifoTo(const QString& path);

    bool IsPaused() const { return m_paused; }
    CRawDataListCtrl* List() const { return m_list; }
    QCheckBox* PauseBox() const { return m_pause; }
    QPushButton* PrintButton() const { return m_print; }
    QString StatusText() const;
    // The values column, newest first.
    QStringList Lines() const;

public slots:
    void accept() override;
    void reject() override;

protected:
    void closeEvent(QCloseEvent* e) override;
    void contextMenuEvent(QContextMenuEvent* e) override;

private:
    void postClosed();
    void copy(bool fifo);

    QObject* m_control;
    CRawDataListCtrl* m_list;
    QCheckBox* m_pause;
    QPushButton* m_print;
    QPushButton* m_clear;
    QPushButton* m_close;
    QStatusBar* m_status;
    bool m_paused = false;
};
