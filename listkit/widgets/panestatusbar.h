#pragma once
// A status bar with fixed panes in index order, each pane a label that the
// program sets by index. Pane widths fit their texts.
#include <QList>
#include <QStatusBar>

class QLabel;

class CPaneStatusBar : public QStatusBar {
    Q_OBJECT
public:
    struct Pane {
        int indicatorId;
        QString initialText;
    };
    explicit CPaneStatusBar(const QList<Pane>& panes, QWidget* parent = nullptr);

    int PaneCount() const { return int(m_labels.size()); }
    QString PaneText(int index) const;
    void SetPaneText(int index, const QString& text);
    int IndicatorId(int index) const;
    // The pane's rectangle in the status bar's co-ordinates; empty for an
    // index outside the panes.
    QRect PaneRect(int index) const;
    QLabel* PaneLabel(int index) const;

signals:
    void resized();

protected:
    void resizeEvent(QResizeEvent* event) override;

private:
    QList<QLabel*> m_labels;
    QList<int> m_ids;
};
