// The wizard host dialog and its buttons on screen: page flow, button
// texts, data exchange, the caption strip's drawing and the two kinds of
// owner-drawn buttons.
#include "listkit/widgets/controlid.h"
#include "listkit/wizardhost/colorbitmapbutton.h"
#include "listkit/wizardhost/pagetitlebutton.h"
#include "listkit/wizardhost/wizardhostdlg.h"

#include <QApplication>
#include <QLineEdit>
#include <QPushButton>
#include <QSignalSpy>
#include <QTest>
#include <QTimer>
#include <QVBoxLayout>

namespace {

// A page with one edit; it refuses the text "bad".
class EditPage : public CWizardPage {
public:
    // The page's stored data: loaded into the edit when the page is shown and replaced only by a
    // save the page accepts.
    QString value;
    // Counts every save exchange, including refused ones, so a test can prove a page was never
    // asked to save.
    int saves = 0;
    // Stays null until the host creates the page's window and calls OnInitPage.
    QLineEdit* edit = nullptr;

protected:
    // Builds the page's contents on the window the host supplies; the edit is owned by that
    // window.
    void OnInitPage(QWidget* window) override
    {
        auto* layout = new QVBoxLayout(window);
        edit = new QLineEdit(window);
        layout->addWidget(edit);
    }
    // A load (save false) always succeeds. A save is counted first, then refused for "bad", which
    // leaves value as it was.
    bool DoDataExchange(bool save) override
    {
        if (!save) {
            edit->setText(value);
            return true;
        }
        ++saves;
        if (edit->text() == QLatin1String("bad"))
            return false;
        value = edit->text();
        return true;
    }
};

// The pages are declared before the dialog, so C++ destroys the dialog first while the pages it
// points to still exist.
struct ThreePageWizard {
    EditPage pages[3];
    CWizardHostDlg dlg;
    ThreePageWizard()
    {
        dlg.SetTitle(QStringLiteral("Download"));
        // The tab in this caption makes the strip draw a left and a right part.
        dlg.AddPage(QStringLiteral("Steps\tThe wizard will guide you through the steps"), &pages[0], 110);
        dlg.AddPage(QStringLiteral("Port"), &pages[1], 111);
        dlg.AddPage(QStringLiteral("Go"), &pages[2], 112);
    }
};

// grab() renders the widget even when it is not on screen, so the caption strip can be sampled
// without being shown.
QColor pixel(QWidget* w, int x, int y)
{
    return w->grab().toImage().pixelColor(x, y);
}

} // namespace

class WizardHostTest : public QObject {
    Q_OBJECT
private slots:
    void onePageOffersFinishAtOnce();
    void nextAndBackRelabelTheOkButton();
    void refusedDataKeepsThePage();
    void finishTakesEveryPageAndEndsAccepted();
    void cancelTakesNoData();
    void importLayoutUsesItsOwnIds();
    void captionStripDrawsGradientOrButtonFace();
    void colourButtonBitmapsAndLayout();
    void pushTitleButtonDraggedOffSendsNoClick();
    void inertTitleStripIgnoresTheMouse();
    void f1AsksForTheTemplatesHelpContext();
};

// F1 anywhere in the wizard (here in a page's edit) asks for context 7 and
// goes no further; a host without help ignores it.
void WizardHostTest::f1AsksForTheTemplatesHelpContext()
{
    // Context 7 checks that the signal carries the template's context. Context 0 checks that a
    // host without help sends nothing.
    for (const int context : { 7, 0 }) {
        EditPage page;
        WizardHostTemplate t;
        t.helpContext = context;
        CWizardHostDlg dlg(nullptr, t);
        dlg.AddPage(QStringLiteral("Only"), &page, 120);
        QSignalSpy help(&dlg, &CWizardHostDlg::HelpRequested);
        dlg.show();
        QVERIFY(QTest::qWaitForWindowExposed(&dlg));
        // The key goes to the page's edit, not the dialog, so the host must notice F1 from inside
        // a page.
        QTest::keyClick(page.edit, Qt::Key_F1);
        QCOMPARE(help.count(), context ? 1 : 0);
        if (context)
            QCOMPARE(help.first().first().toInt(), 7);
        // F1 must not close the dialog.
        QVERIFY(dlg.isVisible());
    }
}

void WizardHostTest::onePageOffersFinishAtOnce()
{
    EditPage page;
    CWizardHostDlg dlg;
    // Before any page is added, there is no current page.
    QCOMPARE(dlg.GetCurrentPage(), -1);
    dlg.AddPage(QStringLiteral("Only"), &page, 120);
    QCOMPARE(page.Window(), nullptr); // created when the dialog starts
    dlg.show();
    QCOMPARE(dlg.windowTitle(), QStringLiteral("Wizard"));
    // With a single page, the first page is also the last, so Next reads Finish and Back is
    // disabled. The title falls back to "Wizard" because SetTitle was not called.
    QCOMPARE(dlg.NextButton()->text(), QStringLiteral("&Finish"));
    QVERIFY(!dlg.BackButton()->isEnabled());
    QCOMPARE(dlg.BackButton()->text(), QStringLiteral("<< &Back"));
    QCOMPARE(dlg.CancelButton()->text(), QStringLiteral("&Cancel"));
    QVERIFY(page.Window() && page.Window()->isVisible());
    // The page window fills the frame rectangle the host reserves for pages.
    QCOMPARE(page.Window()->geometry(), dlg.PageFrameRect());
    QCOMPARE(dlg.CaptionStrip()->text(), QStringLiteral("Only"));
}

void WizardHostTest::nextAndBackRelabelTheOkButton()
{
    ThreePageWizard w;
    w.dlg.show();
    QCOMPARE(w.dlg.windowTitle(), QStringLiteral("Download"));
    QCOMPARE(w.dlg.NextButton()->text(), QStringLiteral("&Next >>"));
    QCOMPARE(w.dlg.GetCurrentPage(), 0);
    // The strip keeps the whole text, tab included; the split happens only when it is drawn.
    QCOMPARE(w.dlg.CaptionStrip()->text(), QStringLiteral("Steps\tThe wizard will guide you through the steps"));
    QTest::mouseClick(w.dlg.NextButton(), Qt::LeftButton);
    QCOMPARE(w.dlg.GetCurrentPage(), 1);
    QCOMPARE(w.dlg.NextButton()->text(), QStringLiteral("&Next >>"));
    QVERIFY(w.dlg.BackButton()->isEnabled());
    // Leaving a page hides its window rather than destroying it.
    QVERIFY(!w.pages[0].Window()->isVisible());
    QTest::mouseClick(w.dlg.NextButton(), Qt::LeftButton);
    QCOMPARE(w.dlg.GetCurrentPage(), 2);
    QCOMPARE(w.dlg.NextButton()->text(), QStringLiteral("&Finish"));
    QCOMPARE(w.dlg.CaptionStrip()->text(), QStringLiteral("Go"));
    QTest::mouseClick(w.dlg.BackButton(), Qt::LeftButton);
    QCOMPARE(w.dlg.GetCurrentPage(), 1);
    QCOMPARE(w.dlg.NextButton()->text(), QStringLiteral("&Next >>"));
    QVERIFY(w.dlg.BackButton()->isEnabled());
    QTest::mouseClick(w.dlg.BackButton(), Qt::LeftButton);
    QCOMPARE(w.dlg.GetCurrentPage(), 0);
    QVERIFY(!w.dlg.BackButton()->isEnabled());
    // With three pages the valid indexes are 0 to 2, so index 3 is refused and the current page
    // stays the same.
    QVERIFY(!w.dlg.SetActivePage(3));
    QCOMPARE(w.dlg.GetCurrentPage(), 0);
}

void WizardHostTest::refusedDataKeepsThePage()
{
    ThreePageWizard w;
    w.dlg.show();
    // This text makes the page's save fail, so Next must keep page 0.
    w.pages[0].edit->setText(QStringLiteral("bad"));
    QTest::mouseClick(w.dlg.NextButton(), Qt::LeftButton);
    QCOMPARE(w.dlg.GetCurrentPage(), 0);
    QVERIFY(w.pages[0].Window()->isVisible());
    QVERIFY(w.dlg.BackButton()->isEnabled()); // enabled all the same
    w.pages[0].edit->setText(QStringLiteral("good"));
    QTest::mouseClick(w.dlg.NextButton(), Qt::LeftButton);
    QCOMPARE(w.dlg.GetCurrentPage(), 1);
    // Only the accepted save copied the text into value.
    QCOMPARE(w.pages[0].value, QStringLiteral("good"));
}

void WizardHostTest::finishTakesEveryPageAndEndsAccepted()
{
    ThreePageWizard w;
    w.pages[2].value = QStringLiteral("preset");
    // A zero-delay timer fires once exec below has started its event loop, so these clicks drive
    // the modal dialog.
    QTimer::singleShot(0, &w.dlg, [&] {
        w.pages[0].edit->setText(QStringLiteral("a"));
        w.dlg.NextButton()->click();
        w.pages[1].edit->setText(QStringLiteral("b"));
        w.dlg.NextButton()->click();
        // Reaching the last page loaded its preset value into the edit.
        QCOMPARE(w.pages[2].edit->text(), QStringLiteral("preset"));
        // A page that went bad after it was left stops Finish there.
        w.pages[0].edit->setText(QStringLiteral("bad"));
        // Finish saves the pages again; page 0's refusal brings it back as the current page and
        // keeps the dialog open.
        w.dlg.NextButton()->click();
        QCOMPARE(w.dlg.GetCurrentPage(), 0);
        QVERIFY(w.dlg.isVisible());
        w.pages[0].edit->setText(QStringLiteral("c"));
        // The test jumps straight to the last page so that Finish is offered again.
        w.dlg.SetActivePage(2);
        w.dlg.NextButton()->click();
    });
    QCOMPARE(w.dlg.exec(), int(QDialog::Accepted));
    QCOMPARE(w.pages[0].value, QStringLiteral("c"));
    QCOMPARE(w.pages[1].value, QStringLiteral("b"));
    QCOMPARE(w.pages[2].value, QStringLiteral("preset"));
    // Once the dialog has ended, every page window has been destroyed.
    for (const EditPage& p : w.pages)
        QCOMPARE(p.Window(), nullptr);
}

void WizardHostTest::cancelTakesNoData()
{
    ThreePageWizard w;
    // Page 0 is saved on leaving; page 1 is left unsaved when Cancel is pressed.
    QTimer::singleShot(0, &w.dlg, [&] {
        w.pages[0].edit->setText(QStringLiteral("left"));
        w.dlg.NextButton()->click();
        w.pages[1].edit->setText(QStringLiteral("typed"));
        w.dlg.CancelButton()->click();
    });
    QCOMPARE(w.dlg.exec(), int(QDialog::Rejected));
    QCOMPARE(w.pages[0].value, QStringLiteral("left")); // taken when it was left
    QCOMPARE(w.pages[1].value, QString());
    // Cancel performed no save exchange at all on the current page.
    QCOMPARE(w.pages[1].saves, 0);
    // The page window is destroyed on cancel, as it is on finish.
    QCOMPARE(w.pages[1].Window(), nullptr);
}

void WizardHostTest::importLayoutUsesItsOwnIds()
{
    // A template replaces the host's standard control ids with its own. Next and Cancel stay at 1
    // and 2 in both layouts, and the standard Back id does not exist in the template's dialog.
    WizardHostTemplate t;
    t.templateId = 102;
    t.backId = 1008;
    t.captionId = 1007;
    t.frameId = 1009;
    t.pictureId = 1011;
    CWizardHostDlg dlg(nullptr, t);
    QCOMPARE(FindControl(&dlg, 1008), dlg.BackButton());
    QCOMPARE(FindControl(&dlg, 1007), dlg.CaptionStrip());
    // The frame control exists but stays hidden; pages are placed over its rectangle.
    QVERIFY(FindControl(&dlg, 1009) && !FindControl(&dlg, 1009)->isVisible());
    QVERIFY(FindControl(&dlg, 1011));
    QCOMPARE(FindControl(&dlg, 1), dlg.NextButton());
    QCOMPARE(FindControl(&dlg, 2), dlg.CancelButton());
    QVERIFY(!FindControl(&dlg, 1077));
    // The default layout uses 1077 for Back and 1010 for the caption strip.
    CWizardHostDlg standard;
    QCOMPARE(FindControl(&standard, 1077), standard.BackButton());
    QCOMPARE(FindControl(&standard, 1010), standard.CaptionStrip());
}

void WizardHostTest::captionStripDrawsGradientOrButtonFace()
{
    CWizardCaptionButton strip;
    strip.resize(200, 18);
    // Without text, the strip paints the button face, not the gradient.
    QCOMPARE(pixel(&strip, 100, 17), strip.palette().color(QPalette::Button));
    strip.setText(QStringLiteral("Steps\tRight part"));
    // The colours match CaptionGradientColour at x 0, 100 and 199 of a 200-pixel width, sampled on
    // the bottom row, where no text is drawn.
    QCOMPARE(pixel(&strip, 0, 17), QColor(0, 128, 128));
    QCOMPARE(pixel(&strip, 100, 17), QColor(64, 64, 128));
    QCOMPARE(pixel(&strip, 199, 17), QColor(127, 0, 128));
    // White text near both ends.
    const QImage image = strip.grab().toImage();
    // Checks whether any white text pixel lies in columns x0 up to x1 on any of the 18 rows.
    auto whiteIn = [&](int x0, int x1) {
        for (int x = x0; x < x1; ++x)
            for (int y = 0; y < 18; ++y)
                if (image.pixelColor(x, y) == Qt::white)
                    return true;
        return false;
    };
    QVERIFY(whiteIn(2, 30));
    QVERIFY(whiteIn(150, 198));
    // The middle stays clear because the left part is drawn at the left end and the right part at
    // the right end.
    QVERIFY(!whiteIn(80, 110));
}

void WizardHostTest::colourButtonBitmapsAndLayout()
{
    CColorBitmapButton button;
    button.resize(120, 30);
    // A null image is refused, and the button stays in auto layout.
    QVERIFY(!button.SetBitmap(QImage(), 16, 16, qRgb(128, 128, 0)));
    QVERIFY(button.AutoLayout());
    QImage source(4, 4, QImage::Format_RGB32);
    source.fill(qRgb(128, 128, 0)); // the transparent colour
    source.setPixel(1, 1, qRgb(255, 0, 0));
    // The source is scaled by four to 16 x 16, so source pixel (1, 1) covers about (4..7, 4..7)
    // and (5, 5) reads red.
    QVERIFY(button.SetBitmap(source, 16, 16, qRgb(128, 128, 0)));
    QCOMPARE(button.NormalBitmap().size(), QSize(16, 16));
    // Pixels in the transparent colour become the button face in the normal bitmap and white in
    // the disabled one.
    QCOMPARE(button.NormalBitmap().toImage().pixelColor(0, 0), button.palette().color(QPalette::Button));
    QCOMPARE(button.DisabledBitmap().toImage().pixelColor(0, 0), QColor(Qt::white));
    QCOMPARE(button.NormalBitmap().toImage().pixelColor(5, 5), QColor(255, 0, 0));

    button.setText(QStringLiteral("&Open"));
    button.grab();
    // Auto layout puts the image 4 pixels from the left and centres it vertically: (30 - 16) / 2 =
    // 7. The text starts after the image plus an 8-pixel gap.
    QCOMPARE(button.LastImagePos(), QPoint(4, 7));
    QCOMPARE(button.LastTextPos().x(), 4 + 16 + 8);

    QCOMPARE(button.SetTextPos(-1, -1), QPoint(-1, -1));
    // Setting either position turns auto layout off; a -1 centres that axis.
    QCOMPARE(button.SetImagePos(5, -1), QPoint(-1, -1));
    QVERIFY(!button.AutoLayout());
    button.grab();
    QCOMPARE(button.LastImagePos(), QPoint(5, 7));
    const int textWidth = QFontMetrics(button.font()).horizontalAdvance(QStringLiteral("Open"));
    // The centred text width is measured without the ampersand, since that marks the mnemonic and
    // is not drawn.
    QCOMPARE(button.LastTextPos().x(), (120 - textWidth) / 2);
}

void WizardHostTest::pushTitleButtonDraggedOffSendsNoClick()
{
    CPageTitleButton button;
    button.SetTitle(QStringLiteral("Browse..."), Qt::black);
    // This button uses the push-button behaviour and draws a pressed look while held.
    button.SetStyle(2, CPageTitleButton::PushButton | CPageTitleButton::PressedLook);
    button.resize(90, 28);
    button.show();
    QVERIFY(QTest::qWaitForWindowExposed(&button));
    QSignalSpy clicks(&button, &QPushButton::clicked);

    QTest::mousePress(&button, Qt::LeftButton, {}, QPoint(40, 14));
    QVERIFY(button.IsPressed());
    const QImage pressed = button.grab().toImage();
    // The move is built by hand so that it reports the left button as still held while the pointer
    // leaves the button.
    QMouseEvent move(QEvent::MouseMove, QPointF(200, 14), button.mapToGlobal(QPointF(200, 14)), Qt::NoButton,
                     Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(&button, &move);
    QVERIFY(!button.IsPressed());
    QVERIFY(button.grab().toImage() != pressed); // redrawn unpressed
    // Releasing outside the button must not count as a click.
    QTest::mouseRelease(&button, Qt::LeftButton, {}, QPoint(200, 14));
    QCOMPARE(clicks.count(), 0);

    // A press and release inside still clicks, and the pressed state ends with the release.
    QTest::mouseClick(&button, Qt::LeftButton, {}, QPoint(40, 14));
    QCOMPARE(clicks.count(), 1);
    QVERIFY(!button.IsPressed());
}

void WizardHostTest::inertTitleStripIgnoresTheMouse()
{
    CPageTitleButton strip;
    strip.SetTitle(QStringLiteral("Station"), Qt::black);
    // An inert strip must ignore the press completely: no click, no down state and no change in
    // its drawing.
    strip.SetStyle(2, CPageTitleButton::Inert);
    strip.resize(200, 28);
    strip.show();
    QVERIFY(QTest::qWaitForWindowExposed(&strip));
    const QImage before = strip.grab().toImage();
    QSignalSpy clicks(&strip, &QPushButton::clicked);
    QTest::mouseClick(&strip, Qt::LeftButton, {}, QPoint(50, 14));
    QCOMPARE(clicks.count(), 0);
    QVERIFY(!strip.isDown());
    QCOMPARE(strip.grab().toImage(), before);

    CPageTitleButton title; // flags 2: an ordinary click
    title.SetStyle(2, 2);
    title.resize(200, 28);
    title.show();
    QSignalSpy titleClicks(&title, &QPushButton::clicked);
    QTest::mouseClick(&title, Qt::LeftButton, {}, QPoint(50, 14));
    QCOMPARE(titleClicks.count(), 1);
    QVERIFY(!title.IsPressed());
}

QTEST_MAIN(WizardHostTest)
#include "wizardhost_widget_test.moc"
