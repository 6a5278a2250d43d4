#pragma once
// The "Tip of the Day" dialog: one tip of the tip file per opening and per
// "Next Tip". Which tip comes next, and whether tips show at all, the
// program's profile answers through the chooser.
#include "listkit/widgets/core/tipofday.h"

#include <QDialog>

#include <functional>

class QCheckBox;
class QPushButton;

class CTipDialog : public QDialog {
    Q_OBJECT
public:
    // Picks the tip of `tipCount` and advances the profile.
    using TipChooser = std::function<TipChoice(int tipCount)>;

    // Reads "TipOfDay.tip" from dataFolder.
    CTipDialog(TipChooser chooser, const QString& dataFolder, QWidget* parent = nullptr);

    // The show-at-start-up flag: the check box when closed with "Close",
    // unchanged by Cancel / Escape; false after the early close (tips are
    // off in the profile).
    bool ShowAtStartup() const { return m_show; }
    const QStringList& Tips() const { return m_tips; }
    int CurrentTip() const { return m_current; }
    // The text shown now; empty when there are no tips.
    QString CurrentTipText() const;
    // True when the dialog closed itself at once ("Show" is 0).
    bool ClosedEarly() const { return m_closedEarly; }

    int exec() override;

    // Loads the tips again and asks the chooser once more ("Next Tip").
    void NextTip();
    // "Close": the check box becomes the show flag.
    void accept() override;

private:
    void loadTips();
    void paintTip(QWidget* area);
    bool eventFilter(QObject* watched, QEvent* event) override;

    TipChooser m_chooser;
    QString m_folder;
    QStringList m_tips;
    int m_current = 0;
    bool m_show = true;
    bool m_closedEarly = false;
    QWidget* m_tipArea = nullptr;
    QCheckBox* m_check = nullptr;
};
