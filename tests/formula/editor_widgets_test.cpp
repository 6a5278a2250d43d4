// The formula editor's windows and its component, offscreen: colouring,
// the function library, the operator palette, the editor dialog's
// commands and ways out, the bitmap button, and FunctionEditor by ProgID.
#include "formula/component/functionparser.h"
#include "formula/editor/bitmappushbutton.h"
#include "formula/editor/editorlists.h"
#include "formula/editor/editorrules.h"
#include "formula/editor/functioneditor.h"
#include "formula/editor/functioneditordlg.h"
#include "formula/editor/insertoperatordlg.h"
#include "formula/editor/librarybar.h"
#include "formula/editor/textwindows.h"
#include "interfaces/ifunctioneditor.h"
#include "station/tlvsensor.h"
#include "platform/commodule.h"
#include "platform/comruntime.h"
#include "platform/ui/mainwindow.h"
#include "platform/ui/messagebox.h"
#include "platform/winmessages.h"

#include <QAbstractButton>
#include <QDir>
#include <QScopeGuard>
#include <QScrollBar>
#include <QApplication>
#include <QJsonArray>
#include <QJsonObject>
#include <QPluginLoader>
#include <QListWidget>
#include <QPushButton>
#include <QSignalSpy>
#include <QTest>
#include <QTextBlock>
#include <QTextEdit>

#include <climits>
#include <QTextLayout>
#include <QThread>
#include <QTimer>

#include <functional>
#include <memory>

using namespace marlog::formula::editor;
using marlog::ui::MessageBoxRecord;

namespace {

// Records the editor messages a window sends.
class MessageRecorder : public QObject {
public:
    // Each entry pairs the message number with its payload converted to a string, in the order the
    // messages arrived.
    QList<QPair<int, QString>> messages;

protected:
    // Catches window messages so a test can read what a window sent instead of letting another
    // window act on it.
    bool event(QEvent* event) override
    {
        // A window message is recorded and reported as handled. Any other event goes to QObject,
        // so timers and child events still work on the recorder.
        if (const WindowMessageEvent* m = WindowMessageEvent::from(event)) {
            messages.append({m->message(), m->payload().toString()});
            return true;
        }
        return QObject::event(event);
    }
};

// The colour the edit shows at a position of its text.
QColor ColourAt(const QTextEdit& edit, int position)
{
    // Syntax colouring is held in each block's layout as format ranges whose starts are relative
    // to the block. So the document position is turned into an offset within its block first: for
    // example, position 29 in a second block that starts at 24 is offset 5.
    const QTextBlock block = edit.document()->findBlock(position);
    const int offset = position - block.position();
    // Returns the foreground of the first range that covers the offset; a range that starts at 3
    // with length 2 covers offsets 3 and 4 only.
    for (const QTextLayout::FormatRange& range : block.layout()->formats()) {
        if (offset >= range.start && offset < range.start + range.length)
            return range.format.foreground().color();
    }
    // When no range covers the position, an empty QColor comes back rather than the edit's default
    // text colour.
    return QColor();
}

// The catalogue of the function parser component, as a client adds it.
void AddParserCatalogue(CMathFuncList* functions, COperatorList* operators)
{
    // Reads the parser's whole catalogue through its interface, the way a client of the editor
    // would, so the tests see the same functions and operators a real host passes in.
    ComPtr<IFunctionParser> parser;
    parser.attach(new marlog::formula::CFunctionParser);
    parser->AddRef();
    std::int32_t count = 0;
    // The function count is read once, and each index up to it fills category, usage and help for
    // one function.
    parser->GetNumOfSupportedMathFunc(&count);
    for (std::int32_t i = 0; i < count; ++i) {
        std::int32_t category = 0;
        QString usage, help;
        parser->GetMathFunc(i, &category, &usage, &help);
        // A null list is skipped, so a caller can ask for functions only or operators only; the
        // parser is still queried for both.
        if (functions)
            functions->Add(usage, category, help);
    }
    // The count variable is reused here for the operators; the functions have all been read by
    // now.
    parser->GetNumOfSupportedOperators(&count);
    for (std::int32_t i = 0; i < count; ++i) {
        QString op, help;
        parser->GetOperator(i, &op, &help);
        if (operators)
            operators->Add(op, help);
    }
}

// Returns the first visible top-level widget of type T, or null. Hidden widgets are skipped, so a
// dialog left over from an earlier modal run that is now closed is not found.
template <class T>
T* VisibleTopLevel()
{
    for (QWidget* w : QApplication::topLevelWidgets()) {
        if (auto* t = qobject_cast<T*>(w); t && t->isVisible())
            return t;
    }
    return nullptr;
}

// Runs `step` once the event loop of the next modal window turns.
void Later(std::function<void()> step)
{
    // A zero-delay timer only fires once an event loop runs. When the next call opens a modal
    // window, `step` therefore runs inside that window's own loop, while the window is up.
    QTimer::singleShot(0, qApp, std::move(step));
}

// Queues a click on the exit confirmation's Yes or Cancel button. It must be called before the
// action that opens the confirmation, because that confirmation blocks in its own loop.
void AnswerConfirm(bool yes)
{
    // A failing QVERIFY here only returns from the lambda and not from the test. The checks made
    // after the modal call then catch the failure.
    Later([yes] {
        CExitConfirmDlg* confirm = VisibleTopLevel<CExitConfirmDlg>();
        // Fails when no confirmation is showing, for example when the exit flow never reached the
        // question.
        QVERIFY(confirm);
        QTest::mouseClick(confirm->findChild<QPushButton*>(yes ? "yesButton" : "cancelButton"), Qt::LeftButton);
    });
}

// The expected colours are compared as QRgb values, so the alpha channel and the colour spec of a
// QColor do not affect the comparisons.
const QRgb kBlack = qRgb(0, 0, 0);
const QRgb kRed = qRgb(255, 0, 0);
const QRgb kOlive = qRgb(128, 128, 0);
const QRgb kBlue = qRgb(0, 0, 255);

} // namespace

// Each private slot is one test case run by QTest, and init and cleanup run around every one of
// them. Most cases build a real editor dialog and drive it from a Later step while the editor's
// modal call blocks.
class EditorWidgetsTest : public QObject {
    Q_OBJECT

private slots:
    void initTestCase()
    {
        // Registers the workbench classes, so CreateComObject can find the editor by its ProgID.
        RegisterFormulaWorkbenchClasses();
        // Save && Exit has the engine check the text.
        RegisterFormulaEngineClasses();
    }
    // A test about something else that saves a text the engine rejects
    // saves it as it stands; tests about the check answer for themselves.
    void init()
    {
        // A new responder is made before each test case and dropped in cleanup, so one case's
        // answers and records never carry over into the next.
        m_boxes = std::make_unique<marlog::ui::MessageBoxResponder>();
        m_boxes->setHandler([](const MessageBoxRecord&) { return IDNO; });
    }
    void cleanup() { m_boxes.reset(); }

    void declarationWindowColoursKeywordsAndNumbers()
    {
        // The text is set before Create, so colouring runs on text that is already in place rather
        // than on typed input.
        CDeclarationEdit edit;
        edit.SetText(QStringLiteral(":x = CHANNEL( 12 , 0 );\r\n:y = channel(3,0);"));
        edit.Create();
        const struct {
            int position;
            QRgb colour;
        } expected[] = {{0, kBlack}, {5, kOlive}, {11, kOlive}, {14, kRed}, {15, kRed}, {19, kRed}, {22, kBlack},
                        {24 + 5, kBlack}, {24 + 13, kRed}};
        // The second line is expected to start at position 24. The positions show three rules: the
        // keyword is olive only in capitals (lowercase channel stays black), digits are red, and
        // punctuation is black.
        for (const auto& e : expected)
            QCOMPARE(ColourAt(edit, e.position).rgb(), e.colour);
        // Checks that colouring changes only the colour and never the weight of keywords or
        // numbers.
        QVERIFY(!edit.KeywordStyle().bold && !edit.NumberStyle().bold);
    }

    void implementationWindowColoursAsTheUserTypes()
    {
        CMathFuncList functions;
        // The edit needs the function catalogue to know which names are functions: sqrt turns blue
        // because it is in the parser's list, and the variable f stays black.
        AddParserCatalogue(&functions, nullptr);
        CImplementationEdit edit;
        edit.SetCatalogue(&functions);
        edit.SetText(QStringLiteral("f=a1+2.5E-3;"));
        edit.Create();
        // The digit 1 inside the name a1 is part of a name, not a number, so it stays black.
        QCOMPARE(ColourAt(edit, 3).rgb(), kBlack); // the 1 of a1
        // Position 9 is the minus sign of the exponent. It is red because the whole literal
        // 2.5E-3, sign included, counts as one number.
        QCOMPARE(ColourAt(edit, 9).rgb(), kRed);   // inside 2.5E-3
        QTextCursor cursor = edit.textCursor();
        cursor.movePosition(QTextCursor::End);
        edit.setTextCursor(cursor);
        // Typing needs a shown window that has the focus. Otherwise the key events would not reach
        // the edit's own key handling, and the new line would not be coloured as the user types.
        edit.show();
        edit.setFocus();
        QTest::keyClick(&edit, Qt::Key_Return);
        QTest::keyClicks(&edit, "g=sqrt(f)");
        const int line2 = int(edit.document()->findBlockByNumber(1).position());
        QCOMPARE(ColourAt(edit, line2 + 2).rgb(), kBlue);
        QCOMPARE(ColourAt(edit, line2 + 7).rgb(), kBlack);
        // Colouring is not an edit: every undo step takes back typed text.
        while (edit.document()->isUndoAvailable()) {
            const QString before = edit.WholeText();
            edit.undo();
            QVERIFY(edit.WholeText() != before);
        }
        QCOMPARE(edit.WholeText(), QStringLiteral("f=a1+2.5E-3;"));
        // After the undos the number is red again, so the colouring follows the restored text.
        QCOMPARE(ColourAt(edit, 9).rgb(), kRed);
    }

    void tabInsertsATabAndKeepsTheFocus()
    {
        // A second focusable widget in the same window gives the Tab key somewhere to move the
        // focus. The test shows that the edit takes the key and does not pass it on.
        QWidget host;
        auto* edit = new CDeclarationEdit(&host);
        auto* other = new QPushButton(&host);
        edit->Create();
        host.show();
        // Focus only counts in the active window; without this call hasFocus would stay false in
        // an offscreen run.
        QApplication::setActiveWindow(&host);
        edit->setFocus();
        QTest::keyClick(edit, Qt::Key_Tab);
        QCOMPARE(edit->WholeText(), QStringLiteral("\t"));
        QVERIFY(edit->hasFocus());
        QVERIFY(!other->hasFocus());
    }

    void windowsKeepFinalTexts()
    {
        CDeclarationEdit declarations;
        declarations.Create();
        declarations.SetWholeText(QStringLiteral(":a = VAL(1,0)\r\n"));
        declarations.StoreText();
        // StoreText adds a ';' after the final line break when the declarations do not end with
        // one. The text read back differs from the text set by exactly that character.
        QCOMPARE(declarations.GetText(), QStringLiteral(":a = VAL(1,0)\r\n;"));
        MessageRecorder tab;
        declarations.SetMessageTarget(&tab);
        declarations.show();
        // A click in the text area sends the declaration help to the message target, and it does
        // so exactly once.
        QTest::mouseClick(declarations.viewport(), Qt::LeftButton);
        QCOMPARE(tab.messages.size(), 1);
        QCOMPARE(tab.messages[0].first, WM_EDITOR_DECLARATION_HELP);
        QCOMPARE(tab.messages[0].second, kDeclarationHelp);
    }

    void libraryListsChannelsAndFunctionsByCategory()
    {
        CChannelDescriptionList channels;
        channels.SetDescription(1, QStringLiteral("Ref"));
        channels.SetDescription(2, QStringLiteral("Temp"));
        CMathFuncList functions;
        AddParserCatalogue(&functions, nullptr);
        // A category with no list of its own: this entry must appear in none of the function
        // lists.
        functions.Add(QStringLiteral("odd( )"), 5, QStringLiteral("never shown"));
        MessageRecorder target;
        CFunctionLibraryBar bar;
        bar.SetChannelDescriptions(&channels);
        bar.SetFunctionCatalogue(&functions);
        bar.SetMessageTarget(&target);
        // Create builds the lists from the channel descriptions and the catalogue set above, so
        // both must be set before it is called.
        QVERIFY(bar.Create());
        // Collects the item texts of one of the bar's lists. List 0 holds channels and the later
        // lists hold functions by category.
        const auto texts = [&bar](int list) {
            QStringList lines;
            for (int i = 0; i < bar.List(list)->count(); ++i)
                lines << bar.List(list)->item(i)->text();
            return lines;
        };
        // Each channel line is its number, a colon and its description.
        QCOMPARE(texts(0), (QStringList {"1: Ref", "2: Temp"}));
        // Within a category the usages are sorted by name, whatever order the parser gives them
        // in.
        QCOMPARE(texts(1), (QStringList {"abs( )", "pow( , )", "sqrt( )"}));
        QCOMPARE(texts(2), (QStringList {"exp( )", "lg( )", "ln( )"}));
        QCOMPARE(texts(3).size(), 6);
        QCOMPARE(bar.itemText(0), QStringLiteral("Available Channels"));
        QCOMPARE(bar.itemText(4), QStringLiteral("Hyp"));
        const auto labels = bar.findChildren<QAbstractButton*>(QStringLiteral("qt_toolbox_toolboxbutton"));
        // The toolbox has five page buttons: the channel page and four function categories. That
        // is why category 5 never shows.
        QCOMPARE(labels.size(), 5);
        QCOMPARE(labels[0]->palette().color(QPalette::ButtonText).rgb(), kBlue);
        QCOMPARE(labels[3]->palette().color(QPalette::ButtonText).rgb(), qRgb(128, 0, 128));
        QCOMPARE(texts(4).size(), 6);

        // Selecting a row is enough to send help; the text is the category's introduction followed
        // by the function's help line.
        bar.List(1)->setCurrentRow(2);
        QCOMPARE(target.messages.last().first, WM_EDITOR_LIBRARY_HELP);
        QCOMPARE(target.messages.last().second, FunctionListIntroduction(1) + "sqrt(x) : square root of x");
        QVERIFY(FunctionListIntroduction(1).endsWith(" :\r\n\r\n"));

        // A double click inserts the usage of the row that is current in the given list, here sqrt
        // from the row selected above.
        bar.FunctionDoubleClicked(1);
        QCOMPARE(target.messages.last(), qMakePair(WM_EDITOR_INSERT_FUNCTION, QStringLiteral("sqrt( )")));

        // Channel 2: the suggested name is taken as it stands.
        bar.List(0)->setCurrentRow(1);
        QCOMPARE(target.messages.last(), qMakePair(WM_EDITOR_LIBRARY_HELP, kChannelListHelp));
        // The add-variable dialog is modal, so the step that accepts it is queued before the
        // double click that opens it.
        Later([] {
            auto* dialog = VisibleTopLevel<CAddChannelVariableDlg>();
            QVERIFY(dialog);
            QCOMPARE(dialog->windowTitle(), QStringLiteral("Add Variable [Channel 2: Temp]"));
            dialog->accept();
        });
        bar.ChannelDoubleClicked();
        // The variable name offered for channel 2 is its description followed by Ch, and the
        // declaration has the same spacing as the ones the bar builds elsewhere.
        QCOMPARE(target.messages.last(),
                 qMakePair(WM_EDITOR_INSERT_DECLARATION, QStringLiteral(":TempCh = CHANNEL( 2 , 0 );")));
        // Cancel inserts nothing.
        const qsizetype before = target.messages.size();
        // Cancelling must add no message; the count is compared with the count taken before the
        // double click.
        Later([] { VisibleTopLevel<CAddChannelVariableDlg>()->reject(); });
        bar.ChannelDoubleClicked();
        QCOMPARE(target.messages.size(), before);
    }

    void paletteInsertsKeysAndOperators()
    {
        COperatorList operators;
        AddParserCatalogue(nullptr, &operators);
        MessageRecorder target;
        // The palette sends its insertions to the object given at construction; the recorder
        // stands in for the editor window.
        CInsertOperatorDlg palette(&target);
        palette.SetOperators(&operators);
        QVERIFY(!palette.IsOpen());
        // The list is filled when the palette opens, so the operators are set before Open.
        palette.Open();
        QVERIFY(palette.IsOpen());
        QListWidget* list = palette.OperatorList();
        QCOMPARE(list->count(), 9);
        // Each operator line is indented with spaces before its symbol.
        QCOMPARE(list->item(0)->text(), QStringLiteral("     *"));
        QTest::mouseClick(palette.findChild<QPushButton*>("key215"), Qt::LeftButton);
        // Keys and list picks are mixed, and one row is picked twice. Every result goes out as an
        // insertion message, and the joined payloads must match in the order given.
        palette.PickLine(list->item(3));
        QTest::mouseClick(palette.findChild<QPushButton*>("key205"), Qt::LeftButton);
        palette.PickLine(list->item(4));
        palette.PickLine(list->item(4));
        palette.PickLine(nullptr);
        QTest::mouseClick(palette.findChild<QPushButton*>("key219"), Qt::LeftButton);
        QString inserted;
        // Every message must be an operator insertion; the payloads are then joined in the order
        // they were sent.
        for (const auto& m : target.messages) {
            QCOMPARE(m.first, WM_EDITOR_INSERT_OPERATOR);
            inserted += m.second;
        }
        QCOMPARE(inserted, QStringLiteral("E-3(( "));
        // A pick leaves no row selected, so picking the same row again still counts.
        QVERIFY(list->selectedItems().isEmpty());
        // The palette can be shut by its close button and by Escape, and it can be reopened after
        // either.
        QTest::mouseClick(palette.findChild<QPushButton*>("closeButton"), Qt::LeftButton);
        QVERIFY(!palette.IsOpen());
        palette.Open();
        QTest::keyClick(&palette, Qt::Key_Escape);
        QVERIFY(!palette.IsOpen());
    }

    void bitmapButtonFollowsTheMouse()
    {
        QWidget host;
        host.resize(200, 100);
        // The && in the caption stands for a single '&' shown on the button and not for an
        // accelerator.
        auto* button = new CBitmapPushButton(QStringLiteral("Save && Exit"), &host);
        button->setGeometry(10, 10, 100, 24);
        QVERIFY(button->SetBitmaps(219));
        // The call with 999 as the second picture fails, and the one after it succeeds, so the
        // button is given a working pair.
        QVERIFY(!button->SetBitmaps(219, 999));
        QVERIFY(button->SetBitmaps(219, 220));
        host.show();
        QVERIFY(QTest::qWaitForWindowExposed(&host));
        QSignalSpy clicks(button, &QPushButton::clicked);

        // A synthetic enter event makes the button hot without moving a real cursor, which an
        // offscreen run does not have.
        QEnterEvent enter(QPointF(5, 5), QPointF(5, 5), QPointF(15, 15));
        QApplication::sendEvent(button, &enter);
        QVERIFY(button->IsHot());
        QCOMPARE(button->FrameState(), CBitmapPushButton::Raised);
        QCOMPARE(button->CaptionColour().rgb(), kBlue);
        QCOMPARE(button->Caption(), QStringLiteral("Save & Exit"));
        QEvent leave(QEvent::Leave);
        QApplication::sendEvent(button, &leave);
        QCOMPARE(button->FrameState(), CBitmapPushButton::Flat);
        QVERIFY(!button->IsHot());

        // The press shows the sunken frame. The release at (150, 60) lies outside the 100 by 24
        // button, so no click is emitted; a press and release inside give exactly one.
        QTest::mousePress(button, Qt::LeftButton, {}, QPoint(5, 5));
        QCOMPARE(button->FrameState(), CBitmapPushButton::Sunken);
        QTest::mouseRelease(button, Qt::LeftButton, {}, QPoint(150, 60));
        QCOMPARE(clicks.count(), 0);
        QTest::mouseClick(button, Qt::LeftButton, {}, QPoint(5, 5));
        QCOMPARE(clicks.count(), 1);

        // Without a hot picture the normal one shows when hot.
        QVERIFY(button->SetBitmaps(219));
        QApplication::sendEvent(button, &enter);
        QCOMPARE(button->CurrentPicture().toImage(), QPixmap(EditorPictureForTest(219)).toImage());
    }

    void componentStoresWhatTheClientGives()
    {
        ComPtr<IFunctionEditor> editor;
        QVERIFY(CreateComObject(QString::fromLatin1(FunctionEditorProgId), editor));
        // The cast to the implementation lets the test read the dialog and the stored channels,
        // which the interface does not expose.
        auto* impl = static_cast<CFunctionEditor*>(editor.get());
        // With no description set, the title shows empty brackets.
        QCOMPARE(impl->Dialog()->Title(), QStringLiteral("Function Editor V2.0 - [ ]"));
        editor->SetFunctionDescription(QStringLiteral("Speed"));
        QCOMPARE(impl->Dialog()->Title(), QStringLiteral("Function Editor V2.0 - [ Speed ]"));
        editor->AddChannelDescription(3, QStringLiteral("Temp"));
        // Channel 3 is added with channel 0 after it. The count of 3 below shows the list runs up
        // to the highest number given, and channel 2, never described, reads "Empty".
        editor->AddChannelDescription(0, QStringLiteral("no"));
        // A wild channel number is refused; the host keeps running.
        QCOMPARE(editor->AddChannelDescription(INT_MAX, QStringLiteral("wild")), E_INVALIDARG);
        QCOMPARE(impl->Channels().Count(), 3);
        QCOMPARE(impl->Channels().Description(2), QStringLiteral("Empty"));
        const QString invalid = QStringLiteral("y = ((;;");
        // The text is stored as given without being parsed, so even a text that does not compile
        // comes back unchanged.
        editor->SetFunction(invalid);
        QString back = QStringLiteral("not read");
        editor->GetFunction(&back);
        QCOMPARE(back, invalid);
    }

    void componentOffTheWindowThreadShowsNothing()
    {
        ComPtr<IFunctionEditor> editor;
        BOOL created = FALSE;
        // The component is created on a worker thread, not on the thread that owns the widgets.
        // There it makes no dialog, and Dialog() returns null.
        std::unique_ptr<QThread> worker(QThread::create([&editor, &created] {
            created = CreateComObject(QString::fromLatin1(FunctionEditorProgId), editor);
        }));
        worker->start();
        worker->wait();
        QVERIFY(created);
        QVERIFY(!static_cast<CFunctionEditor*>(editor.get())->Dialog());
        editor->SetFunction(QStringLiteral("y=1;"));
        // Nothing was shown, so nothing was saved.
        QCOMPARE(editor->RunEditor(1), S_FALSE);
        QString back;
        editor->GetFunction(&back);
        QCOMPARE(back, QStringLiteral("y=1;"));
    }

    // The help pane wraps its sentences at its width: no horizontal scroll
    // bar, no line wider than the pane, the pane inside the window above
    // the status bar, and the start text whole without scrolling, at the
    // template's size, in a small window and maximised (also at 200 % and
    // under a window manager, where ctest runs this case again).
    void helpPaneWrapsItsTextWhole_data()
    {
        // The fullScreen value goes straight to RunEditor, and 1 is expected to open the window
        // maximised.
        QTest::addColumn<int>("fullScreen");
        QTest::addColumn<QSize>("size");
        // 103 stands for the implementation window and 104 for the declaration window; the test
        // clicks whichever one is named.
        QTest::addColumn<int>("click"); // 0: none, else the window clicked
        // Only the start text in a window of the template's size or larger is required to fit
        // without a vertical scroll bar.
        QTest::addColumn<bool>("wholeWithoutScrolling");
        QTest::newRow("template size, start text") << 0 << QSize() << 0 << true;
        QTest::newRow("template size, implementation help") << 0 << QSize() << 103 << false;
        QTest::newRow("small, start text") << 0 << QSize(640, 430) << 0 << false;
        QTest::newRow("small, declaration help") << 0 << QSize(640, 430) << 104 << false;
        QTest::newRow("maximised, start text") << 1 << QSize() << 0 << true;
        QTest::newRow("maximised, implementation help") << 1 << QSize() << 103 << false;
    }

    void helpPaneWrapsItsTextWhole()
    {
        QFETCH(int, fullScreen);
        QFETCH(QSize, size);
        QFETCH(int, click);
        QFETCH(bool, wholeWithoutScrolling);
        ComPtr<IFunctionEditor> editor;
        QVERIFY(CreateComObject(QString::fromLatin1(FunctionEditorProgId), editor));
        auto* dialog = static_cast<CFunctionEditor*>(editor.get())->Dialog();
        editor->SetFunction(QStringLiteral(":TempCh = CHANNEL( 2 , 0 );\r\n\r\ny=TempCh*2;"));
        bool checked = false;
        // The checks run inside the editor's modal call. The scope guard accepts the dialog
        // however the step ends, even on an early return from a failed check, so RunEditor returns
        // instead of blocking.
        Later([&] {
            const auto finish = qScopeGuard([&] { dialog->accept(); });
            QVERIFY(QTest::qWaitForWindowExposed(dialog));
            if (fullScreen == 1)
                QTRY_VERIFY(dialog->isMaximized());
            if (size.isValid()) {
                dialog->resize(size);
                // A resize can be applied later under a window manager, so the check waits until
                // the size is reached.
                QTRY_COMPARE(dialog->size(), size);
            }
            QTextEdit* help = dialog->HelpBox();
            if (click == 103 || click == 104) {
                QWidget* window = click == 103 ? static_cast<QWidget*>(dialog->ImplementationEdit())
                                               : static_cast<QWidget*>(dialog->DeclarationEdit());
                QTest::mouseClick(static_cast<QAbstractScrollArea*>(window)->viewport(), Qt::LeftButton);
                // The help changes when a text window is clicked; only its start is compared,
                // because the rest differs between the two windows.
                QTRY_COMPARE(help->toPlainText().left(12), QStringLiteral("This is the "));
            } else {
                QCOMPARE(help->toPlainText(), kHelpStartText);
            }
            // Laid out for the window's present size.
            QTRY_COMPARE(help->geometry(), ComputeEditorLayout(dialog->OuterSize().width(),
                                                dialog->OuterSize().height()).helpText);
            QCoreApplication::processEvents();
            // A screenshot is saved for each data row. Its name holds the row's tag with spaces
            // and commas turned into dashes, the rounded device pixel ratio, and "-wm" when a
            // window manager is present.
            const QString shot = QStringLiteral(MARLOG_TEST_ARTIFACTS "/formula");
            QDir().mkpath(shot);
            const QString wm = QGuiApplication::platformName() == QLatin1String("xcb") ? QStringLiteral("-wm") : QString();
            dialog->grab().save(shot + QStringLiteral("/editor-%1@%2x%3.png")
                                           .arg(QString::fromLatin1(QTest::currentDataTag())
                                                    .replace(QStringLiteral(", "), QStringLiteral("-"))
                                                    .replace(QLatin1Char(' '), QLatin1Char('-')))
                                           .arg(qRound(qApp->devicePixelRatio()))
                                           .arg(wm));

            // No horizontal scroll bar is shown and none could scroll: the text wraps at the
            // pane's width.
            QVERIFY(!help->horizontalScrollBar()->isVisible());
            QCOMPARE(help->horizontalScrollBar()->maximum(), 0);
            const int room = help->viewport()->width();
            QVERIFY(room > 0);
            // Every wrapped line of every paragraph must fit in the viewport width. The extra half
            // pixel allows for fractional text widths.
            for (QTextBlock block = help->document()->begin(); block.isValid(); block = block.next()) {
                QTextLayout* layout = block.layout();
                for (int i = 0; i < layout->lineCount(); ++i)
                    QVERIFY2(layout->lineAt(i).naturalTextWidth() <= room + 0.5,
                        qPrintable(QStringLiteral("line %1 of \"%2\" is %3 wide in %4")
                                       .arg(i).arg(block.text().left(20)).arg(layout->lineAt(i).naturalTextWidth())
                                       .arg(room)));
            }
            // The pane lies inside the window, above the status bar.
            QVERIFY(dialog->rect().contains(help->geometry()));
            // The bottom 20 pixels of the window are left to the status bar, and the pane must end
            // above them.
            QVERIFY(help->geometry().bottom() < dialog->height() - 20);
            // A window of the template's size or larger shows it without
            // scrolling (a maximised window on a small screen may be smaller).
            if (wholeWithoutScrolling && dialog->width() >= 762 && dialog->height() >= 490)
                QCOMPARE(help->verticalScrollBar()->maximum(), 0);
            checked = true;
        });
        editor->RunEditor(fullScreen);
        // Fails when the queued step never got to its end. A failed check inside the step only
        // leaves the step.
        QVERIFY(checked);
    }

    void saveAndExitJoinsTheWindowsAndIsStable()
    {
        ComPtr<IFunctionEditor> editor;
        QVERIFY(CreateComObject(QString::fromLatin1(FunctionEditorProgId), editor));
        auto* dialog = static_cast<CFunctionEditor*>(editor.get())->Dialog();
        // The function is set before the run; the dialog then splits it into the declaration and
        // implementation windows.
        editor->SetFunction(QStringLiteral(":TempCh = CHANNEL( 2 , 0 );\r\n\r\ny=TempCh*2;"));
        bool maximized = true;
        Later([&] {
            // Read inside the run, because the window state only exists while the dialog is shown.
            maximized = dialog->isMaximized();
            QCOMPARE(dialog->windowTitle(), QStringLiteral("Function Editor V2.0 - [ ]"));
            // The panes follow the window's size.
            dialog->resize(820, 595);
            // Laid out from the outer size: the frame's height comes off the
            // strip the panes leave above the status bar.
            const QSize outer = dialog->OuterSize();
            QCOMPARE(outer, dialog->frameGeometry().size());
            const EditorLayout layout = ComputeEditorLayout(outer.width(), outer.height());
            // The text windows sit two levels below their panes, so the grandparent's geometry is
            // what the layout positions.
            const QRect declaration = dialog->DeclarationEdit()->parentWidget()->parentWidget()->geometry();
            // The strip is the height between the bottom of the declaration pane and the top of
            // the status bar. It should be 30 less the height the frame adds. For example, an
            // outer height 25 pixels above the client height gives a strip of 5, within one pixel
            // either way.
            const int strip = (dialog->height() - 20) - (declaration.y() + declaration.height());
            QVERIFY2(qAbs(strip - (30 - (outer.height() - dialog->height()))) <= 1, qPrintable(QString::number(strip)));
            QCOMPARE(dialog->LibraryBar()->parentWidget()->parentWidget()->geometry(), layout.library);
            QCOMPARE(dialog->ImplementationEdit()->parentWidget()->parentWidget()->geometry(), layout.implementation);
            QCOMPARE(dialog->HelpBox()->geometry(), layout.helpText);
            QCOMPARE(dialog->HelpBox()->toPlainText(), kHelpStartText);
            // Button 1 saves and exits, and it ends the modal run that RunEditor started.
            QTest::mouseClick(dialog->Button(1), Qt::LeftButton);
        });
        editor->RunEditor(0);
        // Run mode 0 opens the window normal and mode 1 opens it maximised.
        QVERIFY(!maximized);
        QString once;
        editor->GetFunction(&once);
        // Joining the windows on save puts three line breaks between the declarations and the
        // terms, where the given text had two.
        QCOMPARE(once, QStringLiteral(":TempCh = CHANNEL( 2 , 0 );\r\n\r\n\r\ny=TempCh*2;"));
        Later([&] {
            maximized = dialog->isMaximized();
            dialog->accept();
        });
        editor->RunEditor(1);
        QVERIFY(maximized);
        QString twice;
        editor->GetFunction(&twice);
        // Saving again without changes gives the same text, so saving does not keep adding line
        // breaks on each run.
        QCOMPARE(twice, once);
    }

    void insertingDeclarationsTermsAndVariables()
    {
        ComPtr<IFunctionEditor> editor;
        QVERIFY(CreateComObject(QString::fromLatin1(FunctionEditorProgId), editor));
        CMathFuncList functions;
        COperatorList operators;
        AddParserCatalogue(&functions, &operators);
        // The editor only knows the functions a client gives it; here the whole parser catalogue
        // is passed on, entry by entry.
        for (const MathFuncEntry& e : functions.Entries())
            editor->AddSupportedMathFunc(e.usage, e.category, e.help);
        auto* dialog = static_cast<CFunctionEditor*>(editor.get())->Dialog();
        editor->SetFunction(QStringLiteral("fOne=channelWindSpeed+4;\r\nfTwo=fOne+45E-1;"));
        QStringList variables;
        Later([&] {
            // Messages go to the dialog through SendWindowMessage, the same way the library bar
            // and palette send them; the test then checks the result at once.
            const auto send = [dialog](int message, const QString& text) {
                SendWindowMessage(dialog, message, 0, 0, QVariant(text));
            };
            // Each inserted declaration is added to the end of the declaration window on a line of
            // its own, in the order sent.
            send(WM_EDITOR_INSERT_DECLARATION, QStringLiteral(":channelWindSpeed = CHANNEL( 1 , 0 );"));
            send(WM_EDITOR_INSERT_DECLARATION, QStringLiteral(":b = CHANNEL( 2 , 0 );"));
            // Insert at the end of the implementation, replacing nothing.
            QTextCursor cursor = dialog->ImplementationEdit()->textCursor();
            cursor.movePosition(QTextCursor::End);
            dialog->ImplementationEdit()->setTextCursor(cursor);
            send(WM_EDITOR_INSERT_FUNCTION, QStringLiteral("\r\ny=sqrt( )"));
            CVariablesBox* box = dialog->VariablesBox();
            // While popped up, the box lists the declared and assigned names in sorted order,
            // without its heading.
            box->showPopup();
            for (int i = 0; i < box->count(); ++i)
                variables << box->itemText(i);
            box->hidePopup();
            // Activating index 3 inserts that name, fTwo, at the cursor, straight after the
            // inserted sqrt.
            emit box->activated(3);
            // A second editor run while this one is open is refused.
            QString other = QStringLiteral("kept");
            CChannelDescriptionList noChannels;
            CMathFuncList noFunctions;
            COperatorList noOperators;
            // A nested modal run is refused. The text passed in is left untouched and the open
            // dialog keeps its windows.
            QCOMPARE(dialog->RunModal(other, noChannels, noFunctions, noOperators, 0), int(QDialog::Rejected));
            QCOMPARE(other, QStringLiteral("kept"));
            QVERIFY(dialog->ImplementationEdit());
            // This ';' is inserted only to be taken back by the undo below, so it does not appear
            // in the saved result.
            send(WM_EDITOR_INSERT_OPERATOR, QStringLiteral(";"));
            send(WM_EDITOR_IMPLEMENTATION_HELP, QStringLiteral("shown"));
            QCOMPARE(dialog->HelpBox()->toPlainText(), QStringLiteral("shown"));
            // Undo acts on the implementation window whatever has the focus.
            dialog->DeclarationEdit()->setFocus();
            // The focus is in the declaration window, yet button 218's undo takes back the last
            // implementation edit.
            QTest::mouseClick(dialog->Button(218), Qt::LeftButton);
            QCoreApplication::processEvents();
            // After the undo the box is back to its heading alone, with no names listed.
            QCOMPARE(box->count(), 1);
            QCOMPARE(box->currentText(), QStringLiteral("Variables"));
            dialog->accept();
        });
        editor->RunEditor(0);
        QCOMPARE(variables, (QStringList {"b", "channelWindSpeed", "fOne", "fTwo", "y"}));
        QString result;
        editor->GetFunction(&result);
        // The declarations come first, with a blank line before the original terms; the inserted
        // function and variable follow the last term.
        QCOMPARE(result, QStringLiteral(":channelWindSpeed = CHANNEL( 1 , 0 );\r\n:b = CHANNEL( 2 , 0 );\r\n\r\n"
                                        "fOne=channelWindSpeed+4;\r\nfTwo=fOne+45E-1;\r\ny=sqrt( )fTwo"));
        // The window is gone: messages to the dialog are ignored.
        SendWindowMessage(dialog, WM_EDITOR_INSERT_FUNCTION, 0, 0, QVariant(QStringLiteral("x")));
    }

    void exitAsksFirstAndKeepsTheText()
    {
        ComPtr<IFunctionEditor> editor;
        QVERIFY(CreateComObject(QString::fromLatin1(FunctionEditorProgId), editor));
        auto* dialog = static_cast<CFunctionEditor*>(editor.get())->Dialog();
        const QString text = QStringLiteral("\r\n\r\ny=1;");
        editor->SetFunction(text);
        marlog::ui::MessageBoxResponder responder;
        bool stillOpen = false;
        Later([&] {
            // The text is changed so that leaving without saving has something to lose.
            dialog->ImplementationEdit()->SetWholeText(QStringLiteral("changed=2;"));
            // Button 213 opens the operator palette and, pressed again, closes it.
            QTest::mouseClick(dialog->Button(213), Qt::LeftButton);
            QVERIFY(dialog->OperatorPalette()->IsOpen());
            // Button 2 starts the exit. With the palette open it stops at a message box asking to
            // close the operators first, under the module caption, since no program window is set.
            QTest::mouseClick(dialog->Button(2), Qt::LeftButton);
            QCOMPARE(responder.texts(), QStringList {kCloseOperatorsFirst});
            QCOMPARE(responder.boxes().first().caption, QStringLiteral("FormulaWorkbench"));
            QTest::mouseClick(dialog->Button(213), Qt::LeftButton);
            QVERIFY(!dialog->OperatorPalette()->IsOpen());
            // Cancel on the confirmation must leave the dialog open; the state is read right after
            // the click returns.
            AnswerConfirm(false);
            QTest::mouseClick(dialog->Button(2), Qt::LeftButton);
            stillOpen = dialog->isVisible();
            AnswerConfirm(true);
            // Escape on the dialog itself starts the same exit, this time confirmed with Yes.
            QTest::keyClick(dialog, Qt::Key_Escape);
        });
        // Left without saving: the editor says so.
        QCOMPARE(editor->RunEditor(0), S_FALSE);
        QVERIFY(stillOpen);
        // Only the palette warning went through the message box; the exit confirmation is a dialog
        // of its own.
        QCOMPARE(responder.boxes().size(), 1);
        QString back;
        editor->GetFunction(&back);
        // The edit made during the run is dropped, and the text set before it comes back
        // unchanged.
        QCOMPARE(back, text);
    }

    // Save && Exit on a text that does not compile tells where the user
    // finds the fault (the window and its line there) and the engine's
    // message, under the caption of the program the editor runs in (the
    // module's own without a program window), and offers to go back: Yes
    // keeps the editor open on the typed text, No saves it as it stands. A
    // text that compiles is taken without a word. Either way RunEditor
    // tells that the text was saved.
    void saveAndExitTellsAFunctionThatDoesNotCompile()
    {
        // The main window's title names the active document too: the box
        // takes the program's caption, not that title.
        QWidget program;
        // The window title adds the document name, so comparing the box caption with the program
        // caption shows the title is not used.
        program.setWindowTitle(QStringLiteral("Data Reading Program 7413 - [Untitled1]"));
        marlog::ui::SetMainWindow(&program);
        marlog::ui::SetProgramCaption(QStringLiteral("Data Reading Program 7413"));
        ComPtr<IFunctionEditor> editor;
        QVERIFY(CreateComObject(QString::fromLatin1(FunctionEditorProgId), editor));
        auto* dialog = static_cast<CFunctionEditor*>(editor.get())->Dialog();
        const QString declaration = QStringLiteral(":spd = CHANNEL( 2 , 0 );");
        editor->SetFunction(declaration + QStringLiteral("\r\n\r\ny = spd;"));
        marlog::ui::MessageBoxResponder responder;
        // Replaces the whole implementation text the way a user would: click, select all, type.
        const auto retype = [dialog](const char* text) {
            CImplementationEdit* edit = dialog->ImplementationEdit();
            QTest::mouseClick(edit->viewport(), Qt::LeftButton);
            QTest::keyClick(edit, Qt::Key_A, Qt::ControlModifier);
            QTest::keyClicks(edit, QString::fromLatin1(text));
        };
        bool stayed = false;
        Later([&] {
            retype(":spd * 0.0194384");
            // Yes keeps the editor open with the typed text, so the text is fixed in the same run.
            responder.answer(IDYES);
            QTest::mouseClick(dialog->Button(1), Qt::LeftButton);
            stayed = dialog->isVisible();
            QCOMPARE(dialog->ImplementationEdit()->WholeText(), QStringLiteral(":spd * 0.0194384"));
            retype("y = spd * 0.0194384;");
            // This text compiles, so the save goes through without a box.
            QTest::mouseClick(dialog->Button(1), Qt::LeftButton);
        });
        // S_OK means the text was saved. Only the second save gets that far, and only one box was
        // shown.
        QCOMPARE(editor->RunEditor(0), S_OK);
        QVERIFY(stayed);
        QCOMPARE(responder.boxes().size(), 1);
        const MessageBoxRecord& box = responder.boxes().front();
        QCOMPARE(box.text, QStringLiteral("The function does not compile.\nImplementation window, line 1: Missing '=' "
                                          "in declaration\n\n") + kGoBackToTheEditor);
        QCOMPARE(box.caption, QStringLiteral("Data Reading Program 7413"));
        // The box offers Yes and No with an exclamation icon, matching the go-back question at the
        // end of its text.
        QCOMPARE(box.style, MB_YESNO | MB_ICONEXCLAMATION);
        QString saved;
        editor->GetFunction(&saved);
        QCOMPARE(saved, declaration + QStringLiteral("\r\n\r\n\r\ny = spd * 0.0194384;"));

        // No: the text is saved as it stands.
        marlog::ui::SetMainWindow(nullptr);
        marlog::ui::SetProgramCaption(QString());
        responder.clear();
        Later([&] {
            retype(":spd * 0.0194384");
            responder.answer(IDNO);
            QTest::mouseClick(dialog->Button(1), Qt::LeftButton);
        });
        QCOMPARE(editor->RunEditor(0), S_OK);
        QCOMPARE(responder.boxes().size(), 1);
        QCOMPARE(responder.boxes().front().caption, QStringLiteral("FormulaWorkbench"));
        editor->GetFunction(&saved);
        // No saves the faulty text as it was typed, joined to the declarations like any other
        // save.
        QCOMPARE(saved, declaration + QStringLiteral("\r\n\r\n\r\n:spd * 0.0194384"));
    }

    // The place the fault box names is where the user sees the statement,
    // whichever way the formula engine counts it (declarations and function
    // terms apart, over the text of both windows).
    void faultsAreNamedByTheirWindowAndLine_data()
    {
        // Each row gives the two window texts and the place and message the fault box must name.
        QTest::addColumn<QString>("declarations");
        QTest::addColumn<QString>("implementation");
        QTest::addColumn<QString>("told");
        const QString a = QStringLiteral(":a = CHANNEL( 1 , 0 );");
        QTest::newRow("declaration typed in the implementation")
            << a << ":spd * 0.0194384" << "Implementation window, line 1: Missing '=' in declaration";
        // The missing '=' is in the second declaration, and it is named by that declaration's line
        // in the window.
        QTest::newRow("second declaration")
            << a + "\r\n:b CHANNEL( 2 , 0 );" << "y = a;" << "Declaration window, line 2: Missing '=' in declaration";
        QTest::newRow("channel declared twice")
            << a + "\r\n\r\n:b = CHANNEL( 1 , 0 );" << "y = a;"
            << "Declaration window, line 3: A channel was declared more than once with\r\nthe VAR or CHANNEL keyword";
        QTest::newRow("second term, after blank lines")
            << a << "x = a * 2;\r\n\r\n  y = q + 1;"
            << "Implementation window, line 3: Error, requested variable does not exist";
        QTest::newRow("term past a declaration inside a term")
            << a << "y = a :b = CHANNEL( 2 , 0 ); + b;\r\nz = y )"
            << "Implementation window, line 2: Error in function term";
        QTest::newRow("term in the declaration window")
            << a + "\r\nw = q;" << "y = a;" << "Declaration window, line 2: Error, requested variable does not exist";
        QTest::newRow("unknown function") << a << "y = foo(a);" << "Implementation window, line 1: Requested function does not exist";
        QTest::newRow("term without its '='") << a << "y = a;\r\ny" << "Implementation window, line 2: Missing '=' in function term";
        // A blank text computes nothing: the sensor and the tools take it
        // for no function, and so does the editor.
        QTest::newRow("empty") << "" << "" << "The function is empty.";
        QTest::newRow("blank lines only") << "" << "\r\n  \r\n" << "The function is empty.";
    }
    void faultsAreNamedByTheirWindowAndLine()
    {
        QFETCH(QString, declarations);
        QFETCH(QString, implementation);
        QFETCH(QString, told);
        // FunctionTextFault runs the check on the two window texts without a dialog and returns
        // the text the box would show.
        QCOMPARE(FunctionTextFault(declarations, implementation), QStringLiteral("The function does not compile.\n") + told);
    }

    void textWindowsKeepEscape()
    {
        ComPtr<IFunctionEditor> editor;
        QVERIFY(CreateComObject(QString::fromLatin1(FunctionEditorProgId), editor));
        auto* dialog = static_cast<CFunctionEditor*>(editor.get())->Dialog();
        editor->SetFunction(QStringLiteral(":a = CHANNEL( 1 , 0 );\r\n\r\ny=a;"));
        marlog::ui::MessageBoxResponder responder;
        QStringList openAfterEscape;
        Later([&] {
            // Both text windows go through the same steps; objectName tells them apart in the list
            // of those that passed.
            for (CSyntaxEdit* window : {static_cast<CSyntaxEdit*>(dialog->DeclarationEdit()),
                                        static_cast<CSyntaxEdit*>(dialog->ImplementationEdit())}) {
                window->setFocus();
                QTest::keyClicks(window, QStringLiteral("q"));
                // Were the exit flow to start, its confirmation would be
                // answered with Cancel and counted.
                bool confirmed = false;
                // Queued before Escape. If Escape started the exit, this step would find the
                // confirmation in its loop, reject it and note that it came up.
                QTimer::singleShot(0, qApp, [&confirmed] {
                    if (CExitConfirmDlg* confirm = VisibleTopLevel<CExitConfirmDlg>()) {
                        confirmed = true;
                        confirm->reject();
                    }
                });
                QTest::keyClick(window, Qt::Key_Escape);
                // Runs the queued step even when no confirmation opened, so the step does not
                // carry over into the next window's test.
                QCoreApplication::processEvents();
                // No confirmation came up, the dialog is open, the typing kept.
                if (!confirmed && dialog->isVisible() && window->toPlainText().contains(QLatin1Char('q')))
                    openAfterEscape << window->objectName();
            }
            dialog->accept();
        });
        editor->RunEditor(0);
        // Both windows must pass, and no message box may have been shown along the way.
        QCOMPARE(openAfterEscape.size(), 2);
        QVERIFY(responder.boxes().isEmpty());
        QString back;
        editor->GetFunction(&back);
        // Accepting at the end saves the typed characters, so Escape did not undo them.
        QVERIFY(back.contains(QLatin1Char('q')));
    }

    void moduleOffersTheEditorClass()
    {
        // Only the plugin's metadata is read at first. The instance is created further down, when
        // the module is asked for its class object.
        QPluginLoader loader(QStringLiteral(FORMULA_WORKBENCH_MODULE));
        const QJsonObject meta = loader.metaData().value(QStringLiteral("MetaData")).toObject();
        QCOMPARE(meta.value(QStringLiteral("Kind")).toString(), QStringLiteral("component"));
        const QJsonArray classes = meta.value(QStringLiteral("Classes")).toArray();
        // The module offers exactly one class, and its ProgID and CLSID must match the ones the
        // editor is registered under.
        QCOMPARE(classes.size(), 1);
        QCOMPARE(classes[0].toObject().value(QStringLiteral("ProgID")).toString(),
                 QStringLiteral("FunctionEditor.FunctionEditor.1"));
        QCOMPARE(classes[0].toObject().value(QStringLiteral("CLSID")).toString(), FunctionEditorClsid.toString());
        auto* module = qobject_cast<IComModule*>(loader.instance());
        QVERIFY2(module, qPrintable(loader.errorString()));
        ComPtr<IClassFactory> factory;
        QCOMPARE(module->GetClassObject(FunctionEditorClsid, IClassFactory::iid, factory.putVoid()), S_OK);
        ComPtr<IFunctionEditor> editor;
        // An editor made through the factory stores and returns a function like one made by
        // ProgID.
        QCOMPARE(factory->CreateInstance(nullptr, IFunctionEditor::iid, editor.putVoid()), S_OK);
        editor->SetFunction(QStringLiteral("y=1;"));
        QString back;
        editor->GetFunction(&back);
        QCOMPARE(back, QStringLiteral("y=1;"));
        // Asking with an interface id in place of the class id is refused with
        // CLASS_E_CLASSNOTAVAILABLE.
        QCOMPARE(module->GetClassObject(IFunctionEditor::iid, IClassFactory::iid, factory.putVoid()),
                 CLASS_E_CLASSNOTAVAILABLE);
    }

    void sensorEditsItsFormulaInTheEditor()
    {
        RegisterFormulaEngineClasses();
        const auto newSensor = [](const char* parameter) {
            ComPtr<ITLVSensor> sensor;
            sensor.attach(new marlog::station::TLVSensor);
            sensor->AddRef();
            // The second argument becomes the sensor's name. It shows up as the channel
            // description in the editor and, for the sum, in the title.
            sensor->SetSensorInfo(QStringLiteral("Type"), QString::fromLatin1(parameter), QStringLiteral("1"),
                                  QString(), FALSE);
            return sensor;
        };
        ComPtr<ITLVSensor> ref = newSensor("Ref");
        ComPtr<ITLVSensor> temp = newSensor("Temp");
        ComPtr<ITLVSensor> sum = newSensor("Sum");
        ChannelSensorMap candidates;
        // The candidates map channel numbers to sensors; the editor lists them as its channels.
        candidates.setAt(1, ref.get());
        candidates.setAt(2, temp.get());
        // An empty formula is set first, so the edit starts from nothing.
        sum->SetFunction(&candidates, QString());

        QStringList channelLines;
        QString title;
        Later([&] {
            auto* dialog = VisibleTopLevel<CFunctionEditorDlg>();
            QVERIFY(dialog);
            title = dialog->windowTitle();
            QListWidget* channels = dialog->LibraryBar()->List(0);
            for (int i = 0; i < channels->count(); ++i)
                channelLines << channels->item(i)->text();
            // The last function category has six entries, which shows the parser's catalogue
            // reached the editor.
            QCOMPARE(dialog->LibraryBar()->List(4)->count(), 6);
            channels->setCurrentRow(1);
            // Nested inside the editor's step: the add-variable dialog is queued before the double
            // click that opens it.
            Later([] { VisibleTopLevel<CAddChannelVariableDlg>()->accept(); });
            dialog->LibraryBar()->ChannelDoubleClicked();
            dialog->ImplementationEdit()->SetWholeText(QStringLiteral("y = TempCh * 2;"));
            dialog->accept();
        });
        BOOL valid = FALSE;
        QCOMPARE(sum->EditFunction(&valid), S_OK);
        // The saved formula compiles, so the sensor reports it valid.
        QCOMPARE(valid, TRUE);
        QCOMPARE(channelLines, (QStringList {"1: Ref", "2: Temp"}));
        QCOMPARE(title, QStringLiteral("Function Editor V2.0 - [ Sum ]"));
        QString formula;
        sum->GetFunction(&formula);
        QCOMPARE(formula, QStringLiteral(":TempCh = CHANNEL( 2 , 0 );\r\n\r\ny = TempCh * 2;"));
        ChannelSensorMap inputs;
        sum->GetInputSensors(&inputs);
        // Of the two candidates, only channel 2 is declared in the formula, and only it becomes an
        // input.
        QCOMPARE(inputs.count(), 1);
        QVERIFY(inputs.contains(2));

        // A faulty formula left unchanged reports invalid and keeps its text.
        sum->SetFunction(&candidates, QStringLiteral("y = ;;x"));
        Later([] {
            // The exit confirmation is queued before reject opens it, and Yes lets the dialog
            // close without saving.
            AnswerConfirm(true);
            VisibleTopLevel<CFunctionEditorDlg>()->reject();
        });
        // Left without saving: S_FALSE.
        QCOMPARE(sum->EditFunction(&valid), S_FALSE);
        QCOMPARE(valid, FALSE);
        sum->GetFunction(&formula);
        QCOMPARE(formula, QStringLiteral("y = ;;x"));
    }

private:
    // Returns the picture stored under the given number, so the test can compare it with what the
    // button shows.
    static QPixmap EditorPictureForTest(int id);
    std::unique_ptr<marlog::ui::MessageBoxResponder> m_boxes;
};

#include "formula/editor/editorpictures.h"

// Forwards to EditorPicture, whose header is included just above.
QPixmap EditorWidgetsTest::EditorPictureForTest(int id)
{
    return EditorPicture(id);
}

// QTEST_MAIN makes a QApplication and runs every private slot in order.
QTEST_MAIN(EditorWidgetsTest)
#include "editor_widgets_test.moc"
