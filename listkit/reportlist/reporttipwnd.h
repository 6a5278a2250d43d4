#pragma once
// A borderless pop-up that shows the whole text of a list cell whose text
// is clipped, right over the cell. It takes no input: clicks and keys reach
// the list below it, and the list hides it when the mouse leaves the cell.
#include <QFont>
#include <QPointer>
#include <QRect>
#include <QString>
#include <QWidget>

class CReportTipWnd : public QWidget {
    Q_OBJECT
public:
    CReportTipWnd();

    // Keeps the owner (the list) whose font and coordinates the tip uses.
    bool Create(QWidget* owner);
    // Shows the tip over `cell` (owner coordinates) when `text` does not fit
    // between the left margin and the cell's right edge. Returns whether the
    // tip is shown.
    bool ShowTip(const QRect& cell, const QString& text, int margin);
    // The owner-coordinate area in which the mouse may move without the tip
    // closing; empty while hidden.
    QRect HoverRect() const { return isVisible() ? m_hover : QRect(); }
    QString Text() const { return m_text; }
    void HideTip();

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    QPointer<QWidget> m_owner;
    QRect m_hover;
    QString m_text;
};
