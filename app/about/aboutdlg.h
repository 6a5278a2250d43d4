#pragma once
// The About box: the maker's name, the version line, the credits scrolling
// by, a legal notice and the maker's web address as a link.
#include <QDialog>

class CCreditsScroller;
class CStyledStatic;

inline constexpr int CreditsControlId = 1055;

class CAboutDlg : public QDialog {
    Q_OBJECT
public:
    explicit CAboutDlg(QWidget* parent = nullptr);

    // "Version 1.00 - Build 87".
    static QString VersionLine();
    // The credits, lines separated by '|'.
    static QString CreditsText();

    CCreditsScroller* Credits() const { return m_credits; }
    CStyledStatic* Link() const { return m_link; }
    QString VersionText() const;

private:
    CCreditsScroller* m_credits = nullptr;
    CStyledStatic* m_link = nullptr;
    CStyledStatic* m_version = nullptr;
};
