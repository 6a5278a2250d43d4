#pragma once
// CDigitDisplay: a static control that shows a short text like an
// instrument's LED readout: lit segments bright green, unlit ones dark
// green on black, the glyph row scaled to the control and centred.
#include "listkit/digitdisplay/core/digitglyphs.h"

#include <QColor>
#include <QFrame>

#include <vector>

class CDigitDisplay : public QFrame {
    Q_OBJECT
public:
    explicit CDigitDisplay(QWidget* parent = nullptr);

    // Stores a different text (exact comparison) and repaints; the same
    // text again does nothing.
    void SetText(const QString& text);
    const QString& Text() const { return m_text; }

    QColor UnlitColor() const { return m_unlit; }
    QColor LitColor() const { return m_lit; }
    QColor BackgroundColor() const { return m_background; }
    // The glyphs as the next paint draws them.
    const std::vector<digitdisplay::Glyph>& Glyphs();
    bool NeedsRebuild() const { return m_rebuild; }
    // Paints since construction (for tests of the repaint rule).
    int PaintCount() const { return m_paints; }

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    void Rebuild();

    QString m_text = QStringLiteral("EMPTY");
    bool m_rebuild = true;
    std::vector<digitdisplay::Glyph> m_glyphs;
    QColor m_unlit = QColor(0, 52, 0);
    QColor m_lit = QColor(0, 255, 0);
    QColor m_background = QColor(0, 0, 0);
    int m_paints = 0;
};
