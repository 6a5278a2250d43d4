#pragma once
// A text label whose colour and font are set in code and which can act as
// a link: with SetLink(true) a left click opens its own text as a web or
// mail address (http, https and mailto only).
#include <QColor>
#include <QCursor>
#include <QLabel>

#include <optional>

class CStyledStatic : public QLabel {
    Q_OBJECT
public:
    explicit CStyledStatic(QWidget* parent = nullptr);
    explicit CStyledStatic(const QString& text, QWidget* parent = nullptr);

    CStyledStatic& SetTextColor(const QColor& colour);
    CStyledStatic& SetFontBold(bool bold);
    CStyledStatic& SetFontUnderline(bool underline);
    CStyledStatic& SetFontItalic(bool italic);
    // Character height in pixels (not points).
    CStyledStatic& SetFontSize(int pixels);
    // Face names are cut to 31 characters.
    CStyledStatic& SetFontName(const QString& name);
    CStyledStatic& SetLink(bool link);
    CStyledStatic& SetLinkCursor(const QCursor& cursor);

    QColor TextColor() const { return m_textColour; }
    bool IsLink() const { return m_link; }

signals:
    // After a click on a link: the address and whether it was opened.
    void linkClicked(const QString& address, bool opened);

protected:
    void mousePressEvent(QMouseEvent* event) override;

private:
    void rebuild();

    QColor m_textColour;
    QFont m_font;
    bool m_link = false;
    std::optional<QCursor> m_linkCursor;
};
