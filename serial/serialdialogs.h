#pragma once
// The serial-port server's small windows: the erase status with its
// countdown, the self-check with its readings and passed mark, the about
// box and the (empty) property page.
#include <QDialog>
#include <QString>

class QLabel;
class QProgressBar;
class QPushButton;

// Counts the erase time down once a second and closes itself at the end.
class CEraseStatusDlg : public QDialog {
    Q_OBJECT
public:
    static constexpr int kTickMs = 1000;
    explicit CEraseStatusDlg(QWidget* parent = nullptr);

    void SetTotalSeconds(int seconds) { m_totalSeconds = seconds; }
    int TotalSeconds() const { return m_totalSeconds; }
    int ElapsedSeconds() const { return m_elapsedSeconds; }
    int ProgressValue() const;
    int ProgressMaximum() const;
    QString TimeText() const;
    bool TimerRunning() const { return m_timerId != -1; }

protected:
    void showEvent(QShowEvent* e) override;
    void timerEvent(QTimerEvent* e) override;

private:
    QProgressBar* m_progress;
    QLabel* m_timeText;
    int m_totalSeconds = 1;
    int m_elapsedSeconds = 0;
    int m_timerId = -1;
    bool m_initialised = false;
};

// Follows the unit's self-check up to the time limit; shows the passed mark
// when the unit's passing answer arrives.
class CSelfCheckDlg : public QDialog {
    Q_OBJECT
public:
    static constexpr int kTickMs = 1000;
    explicit CSelfCheckDlg(QWidget* parent = nullptr);

    void SetMaxSeconds(int seconds) { m_maxSeconds = seconds; }
    int MaxSeconds() const { return m_maxSeconds; }
    int ElapsedSeconds() const { return m_elapsedSeconds; }
    bool Passed() const { return m_passed; }
    // The readings text; shown when WM_SELFCHECK_LINE arrives.
    void SetReadingsText(const QString& text) { m_readings = text; }
    QString ShownReadings() const;
    bool CloseEnabled() const;
    bool PictureShown() const;
    int ProgressValue() const;
    QString TimeText() const;
    bool TimerRunning() const { return m_timerId != -1; }

protected:
    void showEvent(QShowEvent* e) override;
    void timerEvent(QTimerEvent* e) override;
    bool event(QEvent* e) override;

private:
    void stopTimer();

    QLabel* m_picture;
    QProgressBar* m_progress;
    QLabel* m_timeText;
    QLabel* m_readingsLine;
    QPushButton* m_close;
    QString m_readings;
    int m_maxSeconds = 1;
    int m_elapsedSeconds = 0;
    int m_timerId = -1;
    bool m_passed = false;
    bool m_initialised = false;
};

class CAboutDlg : public QDialog {
    Q_OBJECT
public:
    explicit CAboutDlg(QWidget* parent = nullptr);
    void SetBuildText(const QString& text);
    QString BuildText() const;

private:
    QLabel* m_build;
};

// The control's property page: no settings.
class CSerialBridgePropPage : public QWidget {
    Q_OBJECT
public:
    explicit CSerialBridgePropPage(QWidget* parent = nullptr);
};
