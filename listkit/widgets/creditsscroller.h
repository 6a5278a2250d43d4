#pragma once
// A label that scrolls lines of text slowly upwards like film credits, over
// a plain or graded background. The last character of a line selects its
// look (see core/creditstext.h); a line ending in '^' names a picture
// (a resource path) that scrolls by instead.
#include "listkit/widgets/core/creditstext.h"

#include <QColor>
#include <QImage>
#include <QPixmap>
#include <QStringList>
#include <QWidget>

class QTimer;

class CCreditsScroller : public QWidget {
    Q_OBJECT
public:
    // Timer id of the original control; the period is the current speed.
    static constexpr int ScrollTimerId = 150;

    explicit CCreditsScroller(QWidget* parent = nullptr);

    bool SetCredits(const QString& text, QChar separator);
    // A nonzero period replaces that speed; the index becomes the current
    // speed. Indices outside 0..2 are refused (-1).
    int SetSpeed(int index, int periodMs);
    // Colours: 0 background, 1 title, 2 LF line, 3 heading, 4 plain.
    bool SetColor(int index, const QColor& colour);
    bool SetGradientMode(int mode);
    void SetGreyBackdrop(bool transparent);
    bool StartScrolling();
    void StopScrolling();

    bool IsScrolling() const;
    int CurrentPeriod() const { return m_speeds[m_speed]; }
    int Speed() const { return m_speed; }
    const QStringList& Lines() const { return m_lines; }
    QString CurrentLine() const { return m_currentLine; }
    int CurrentLineHeight() const { return m_lineHeight; }
    int ShownPixels() const { return m_shown; }
    int ColumnWidth() const { return m_columnWidth; }
    bool FirstPass() const { return m_firstPass; }
    QColor Colour(int index) const { return index >= 0 && index < 5 ? m_colours[index] : QColor(); }
    int GradientMode() const { return m_gradient; }
    const QImage& Image() const { return m_image; }

    // One scroll step, as the timer runs it.
    void Tick();

protected:
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    QFont fontFor(CreditsLineKind kind) const;
    QColor colourFor(CreditsLineKind kind) const;
    int heightFor(CreditsLineKind kind) const;
    void fillBackground(QPainter& p, const QRect& area) const;
    void ensureImage();
    void layStatic();

    QColor m_colours[5];
    int m_heights[4] = { 21, 19, 17, 15 };
    int m_speeds[3] = { 70, 40, 10 };
    int m_speed = 1;
    QStringList m_lines;
    int m_next = 0;
    QString m_currentLine;
    int m_tick = 1;
    int m_lineHeight = 15;
    int m_shown = 0;
    QPixmap m_picture;
    QRect m_pictureRect;
    bool m_firstPass = true;
    int m_gradient = 0;
    bool m_transparentPictures = false;
    int m_columnWidth = 0;
    QImage m_image;
    QTimer* m_timer = nullptr;
};
