/*
 * Builds the About dialog as one vertical layout: a styled maker heading, the version label, a
 * credits scroller, a separator line, a wrapped legal notice, a link label and an OK button. The
 * scroller gets its text, speed, colour and backdrop before StartScrolling runs as the
 * constructor's last step. VersionLine and CreditsText are static, so the texts can be read
 * without building a dialog. VersionText reads back whatever the version label currently shows.
 */
#include "aboutdlg.h"

#include "mainframe/mainframe.h"
#include "marlogapp.h"

#include "listkit/widgets/controlid.h"
#include "listkit/widgets/creditsscroller.h"
#include "listkit/widgets/styledstatic.h"

#include <QDialogButtonBox>
#include <QFrame>
#include <QVBoxLayout>

QString CAboutDlg::VersionLine()
{
    // ProgramVersion is a narrow character string read as Latin-1, and ProgramBuild is written as
    // a plain decimal number.
    return QStringLiteral("Version ") + QLatin1String(CMarlogApp::ProgramVersion) + QStringLiteral(" - Build ")
        + QString::number(CMarlogApp::ProgramBuild);
}

// The tab and carriage-return markers stay in the text for the scroller to read. The '|' separator
// is not declared here: the constructor passes it to SetCredits, so both places must use the same
// character.
QString CAboutDlg::CreditsText()
{
    // Title line (tab), heading lines (carriage return), plain lines.
    return QStringLiteral(
        "Data Reading Program 7413\t||"
        "Copyright Tolvane Instruments|All rights reserved||||"
        "Programming\r||The Marlog team|||"
        "Instrument Protocols\r||Tolvane Instruments engineering|||"
        "Oceanographic Advice\r||The field service crew|||"
        "Testing\r||Everyone who went to sea with it|");
}

CAboutDlg::CAboutDlg(QWidget* parent) : QDialog(parent)
{
    setWindowTitle(QStringLiteral("About Data Reading Program 7413"));
    SetControlId(this, 100);
    auto* layout = new QVBoxLayout(this);

    auto* maker = new CStyledStatic(QStringLiteral("Tolvane Instruments"), this);
    // Each setter returns the label itself, which lets the whole style be applied in one chained
    // expression.
    maker->SetFontName(QStringLiteral("Liberation Sans")).SetFontSize(28).SetFontBold(true).SetFontItalic(true)
        .SetTextColor(QColor(0x00, 0x00, 0x80));
    layout->addWidget(maker);

    m_version = new CStyledStatic(VersionLine(), this);
    layout->addWidget(m_version);

    m_credits = new CCreditsScroller(this);
    // The scroller gets the id shared through the header; the dialog itself was tagged with 100
    // above.
    SetControlId(m_credits, CreditsControlId);
    m_credits->setMinimumSize(320, 160);
    // This separator must match the one used inside CreditsText, or the whole text arrives as a
    // single line.
    m_credits->SetCredits(CreditsText(), QLatin1Char('|'));
    m_credits->SetSpeed(2, 0);
    m_credits->SetColor(0, QColor(0x00, 0x00, 0xFF));
    m_credits->SetGreyBackdrop(true);
    m_credits->SetGradientMode(1);
    // Stretch factor 1 gives the scroller all extra height when the dialog grows. The other rows
    // keep their preferred height.
    layout->addWidget(m_credits, 1);

    auto* line = new QFrame(this);
    line->setFrameShape(QFrame::HLine);
    layout->addWidget(line);

    auto* notice = new CStyledStatic(
        QStringLiteral("This program is protected by copyright law. Copying or passing it on without the "
                       "permission of Tolvane Instruments is not allowed."),
        this);
    // Without wrapping, the long notice would widen the dialog to fit a single line.
    notice->setWordWrap(true);
    notice->SetFontName(QStringLiteral("Liberation Sans")).SetFontSize(10).SetFontBold(false).SetFontItalic(true)
        .SetTextColor(Qt::black);
    layout->addWidget(notice);

    m_link = new CStyledStatic(MakerHomePage, this);
    m_link->SetFontName(QStringLiteral("Liberation Sans")).SetFontSize(11).SetFontUnderline(true)
        .SetTextColor(QColor(0x00, 0x00, 0xFF));
    // Link mode and the pointing-hand cursor mark this label as clickable; its text is
    // MakerHomePage as given.
    m_link->SetLinkCursor(QCursor(Qt::PointingHandCursor)).SetLink(true);
    layout->addWidget(m_link);

    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok, this);
    // There is only an OK button, and it closes the dialog through accept.
    connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
    layout->addWidget(buttons);

    // Scrolling starts only after the text and every display setting are in place, so the first
    // frame already uses them.
    m_credits->StartScrolling();
}

QString CAboutDlg::VersionText() const
{
    // This matches VersionLine() as set in the constructor, unless something has changed the label
    // since.
    return m_version->text();
}
