#pragma once
// CDownloadProgressDlg: the modeless window of a running download: an
// endless animation, the records and words read so far, the words again
// on a digit display, and "Stop", which pauses the download.
#include <QDialog>

class CDigitDisplay;
class QLabel;
class QPushButton;

inline constexpr int DownloadProgressDialogId = 121;

class CDownloadProgressDlg : public QDialog {
    Q_OBJECT
public:
    explicit CDownloadProgressDlg(QWidget* owner = nullptr);

    // Centres the window over its owner and shows it.
    void CenterAndShow();
    // Record field "%d", word field "%d", digit display "%06d" of the words.
    void ShowCounts(int records, int words);

    QLabel* RecordsField() const { return m_records; }
    QLabel* WordsField() const { return m_words; }
    CDigitDisplay* DigitDisplay() const { return m_digits; }
    QPushButton* StopButton() const { return m_stop; }

signals:
    // "Stop": the pause command for the active document's view.
    void stopRequested();

private:
    QLabel* m_records = nullptr;
    QLabel* m_words = nullptr;
    CDigitDisplay* m_digits = nullptr;
    QPushButton* m_stop = nullptr;
};
