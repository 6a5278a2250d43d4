#pragma once
// The device dialogs of the raw data view: the KVB clock (it sets the
// reader's clock itself through the view's serial-port control) and the
// choice of one port among several.
#include <QDialog>
#include <QPointer>
#include <QStringList>

class CSerialBridge;
class QDateEdit;
class QLabel;
class QPushButton;
class QTimeEdit;
class QTreeWidget;

class CClockDlg : public QDialog {
    Q_OBJECT
public:
    explicit CClockDlg(QWidget* parent = nullptr);
    ~CClockDlg() override;

    QPointer<CSerialBridge> m_pSerialBridge;
    QString m_strPort;
    int m_nTimer = -1;

    // "Update KVB": the unit pickers' date and time to the reader, then
    // read back.
    void OnUpdateKVB();
    // "Use CPU Time": the computer's time to the reader, then read back.
    void OnUseCPUTime();

    QDateEdit* CpuDate() const { return m_cpuDate; }
    QTimeEdit* CpuTime() const { return m_cpuTime; }
    QDateEdit* UnitDate() const { return m_unitDate; }
    QTimeEdit* UnitTime() const { return m_unitTime; }
    QPushButton* UpdateButton() const { return m_update; }
    // Stands in the unit pickers' place while there is no reader time to
    // show: the clock was not read (no port) or the reader gave none.
    QLabel* NoUnitTimeLabel() const { return m_noUnitTime; }
    bool UnitTimeShown() const;

protected:
    void showEvent(QShowEvent* event) override;
    void timerEvent(QTimerEvent* event) override;

private:
    void ShowCpuTime();
    // Reads the reader's clock into the unit pickers; when the reader gives
    // no time the pickers show none and the user is told why (command: what
    // the user chose). Told at once, or from the event loop when `later`.
    void ReadUnitClock(const QString& command, bool later = false);
    void ShowUnitTime(const QDateTime& time);
    void ShowNoUnitTime(const QString& why);

    QDateEdit* m_cpuDate = nullptr;
    QTimeEdit* m_cpuTime = nullptr;
    QDateEdit* m_unitDate = nullptr;
    QTimeEdit* m_unitTime = nullptr;
    QLabel* m_noUnitTime = nullptr;
    QPushButton* m_update = nullptr;
    bool m_initialized = false;
};

class CSelectPortDlg : public QDialog {
    Q_OBJECT
public:
    explicit CSelectPortDlg(QWidget* parent = nullptr);

    QStringList m_astrPorts;
    QPointer<CSerialBridge> m_pSerialBridge;
    QString m_strPort;

    QTreeWidget* PortList() const { return m_list; }
    // OK: the selected port, or the first offered one.
    void accept() override;

protected:
    void showEvent(QShowEvent* event) override;

private:
    QTreeWidget* m_list = nullptr;
    bool m_initialized = false;
};
