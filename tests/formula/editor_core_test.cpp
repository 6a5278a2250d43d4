// The formula editor's rules without windows: its lists, splitting and
// joining function texts, colouring classes, channel declarations, the
// variables list and the pane layout.
#include "formula/editor/editorlists.h"
#include "formula/editor/editorrules.h"
#include "formula/editor/functionparts.h"
#include "formula/editor/syntaxscan.h"

#include <gtest/gtest.h>

using namespace marlog::formula::editor;

namespace {

// Builds the 18 usage texts in the same order and with the same categories as the engine's
// catalogue, so index 10 is "pow( , )". The help is a single letter except for the entries whose
// help the tests compare.
CMathFuncList StandardCatalogue()
{
    const struct {
        const char* usage;
        int category;
        const char* help;
    } entries[] = {
        {"abs( )", 1, "abs(x) : The absolute value of x"}, {"acos( )", 3, "a"}, {"asin( )", 3, "a"},
        {"atan( )", 3, "a"}, {"cos( )", 3, "c"}, {"sin( )", 3, "s"}, {"tan( )", 3, "t"}, {"exp( )", 2, "e"},
        {"lg( )", 2, "l"}, {"ln( )", 2, "l"}, {"pow( , )", 1, "pow(x,y) : x raised to the power of y"},
        {"sqrt( )", 1, "sqrt(x) : square root of x"}, {"sinh( )", 4, "h"}, {"cosh( )", 4, "h"},
        {"tanh( )", 4, "h"}, {"asinh( )", 4, "h"}, {"acosh( )", 4, "h"}, {"atanh( )", 4, "h"},
    };
    CMathFuncList list;
    for (const auto& e : entries)
        list.Add(QString::fromLatin1(e.usage), e.category, QString::fromLatin1(e.help));
    return list;
}

} // namespace

// Channel numbers start at 1; 0 and negative numbers are ignored, and numbers above kMaxChannel
// are refused with false. Setting channel 3 fills channels 1 and 2 with "Empty", so Count is the
// highest number set. A number outside 1 to Count reads back as an empty string.
TEST(EditorLists, ChannelDescriptionsFillGapsWithEmpty)
{
    CChannelDescriptionList channels;
    channels.SetDescription(3, QStringLiteral("Temp"));
    channels.SetDescription(0, QStringLiteral("ignored"));
    channels.SetDescription(-2, QStringLiteral("ignored"));
    EXPECT_FALSE(channels.SetDescription(CChannelDescriptionList::kMaxChannel + 1, QStringLiteral("too far")));
    ASSERT_EQ(channels.Count(), 3);
    EXPECT_EQ(channels.Description(1), QStringLiteral("Empty"));
    EXPECT_EQ(channels.Description(2), QStringLiteral("Empty"));
    EXPECT_EQ(channels.Description(3), QStringLiteral("Temp"));
    EXPECT_EQ(channels.Description(4), QString());
    EXPECT_EQ(channels.Description(0), QString());
    // A later call replaces a gap; an empty description shows as "Empty".
    channels.SetDescription(1, QStringLiteral("Ref"));
    channels.SetDescription(3, QString());
    EXPECT_EQ(channels.Description(1), QStringLiteral("Ref"));
    EXPECT_EQ(channels.Description(3), QStringLiteral("Empty"));
}

// Count(-1) counts every entry, and any other value counts one category. Category 1 holds abs, pow
// and sqrt, giving 3, and category 4 holds the six hyperbolic functions. HelpFor needs the exact,
// case-sensitive usage text; anything else gets the fixed "No help available" message.
TEST(EditorLists, FunctionCatalogueCountsHelpAndIndex)
{
    CMathFuncList list = StandardCatalogue();
    EXPECT_EQ(list.Count(-1), 18);
    EXPECT_EQ(list.Count(1), 3);
    EXPECT_EQ(list.Count(4), 6);
    EXPECT_EQ(list.Count(7), 0);
    EXPECT_EQ(list.HelpFor(QStringLiteral("sqrt( )")), QStringLiteral("sqrt(x) : square root of x"));
    EXPECT_EQ(list.HelpFor(QStringLiteral("sqrt")), QStringLiteral("No help available on this function !"));
    EXPECT_EQ(list.HelpFor(QStringLiteral("SQRT( )")), QStringLiteral("No help available on this function !"));

    // The out values start at known values, so the loop below can show that an index out of range
    // returns an empty usage and writes neither help nor category.
    QString help = QStringLiteral("kept");
    std::int32_t category = 99;
    EXPECT_EQ(list.At(10, &help, &category), QStringLiteral("pow( , )"));
    EXPECT_EQ(category, 1);
    EXPECT_EQ(help, QStringLiteral("pow(x,y) : x raised to the power of y"));
    help = QStringLiteral("kept");
    category = 99;
    for (int index : {-1, 18}) {
        EXPECT_EQ(list.At(index, &help, &category), QString());
        EXPECT_EQ(help, QStringLiteral("kept"));
        EXPECT_EQ(category, 99);
    }
    // Adding twice lists twice.
    list.Add(QStringLiteral("abs( )"), 1, QStringLiteral("second"));
    EXPECT_EQ(list.Count(1), 4);
    EXPECT_EQ(list.HelpFor(QStringLiteral("abs( )")), QStringLiteral("abs(x) : The absolute value of x"));

    // The operator list follows the same rule: a missing index returns empty and leaves the help
    // as it was.
    COperatorList operators;
    operators.Add(QStringLiteral("*"), QStringLiteral("Multiplication"));
    help = QStringLiteral("kept");
    EXPECT_EQ(operators.At(1, &help), QString());
    EXPECT_EQ(help, QStringLiteral("kept"));
    EXPECT_EQ(operators.At(0, &help), QStringLiteral("*"));
    EXPECT_EQ(help, QStringLiteral("Multiplication"));
}

struct PartsCase {
    const char* text;
    const char* declarations;
    const char* implementation;
};

class FunctionPartsTest : public testing::TestWithParam<PartsCase> { };

// Each ":" statement goes to the declarations, wherever it stands, and gets ";" and "\r\n". The
// rest stays in order as the implementation, without the leading line ends; for example, "y=1;:x =
// VAL(1,0);z=y;" splits into ":x = VAL(1,0);\r\n" and "y=1;z=y;".
TEST_P(FunctionPartsTest, SplitsDeclarationsFromTerms)
{
    const PartsCase& c = GetParam();
    EXPECT_EQ(ExtractDeclarations(QString::fromLatin1(c.text)), QString::fromLatin1(c.declarations));
    EXPECT_EQ(ExtractImplementation(QString::fromLatin1(c.text)), QString::fromLatin1(c.implementation));
}

INSTANTIATE_TEST_SUITE_P(
    Texts, FunctionPartsTest,
    testing::Values(
        PartsCase {":a = CHANNEL( 1 , 0 );:b = VAL(2 ,0);\r\n\r\ny=a+b;",
                   ":a = CHANNEL( 1 , 0 );\r\n:b = VAL(2 ,0);\r\n", "y=a+b;"},
        PartsCase {"\r\n\r\nf=1;\r\ng=f*2;", "", "f=1;\r\ng=f*2;"},
        PartsCase {":x = CHANNEL(1,0)", ":x = CHANNEL(1,0);\r\n", ""},
        PartsCase {"y=1;:x = VAL(1,0);z=y;", ":x = VAL(1,0);\r\n", "y=1;z=y;"},
        PartsCase {"", "", ""}));

// The engine's statement numbers, found again in the windows: line ends of
// either kind count, a bare ";" is a statement, and a number past the last
// statement finds nothing.
TEST(FunctionParts, LocateStatementFindsTheWindowAndLine)
{
    const struct {
        const char* declarations;
        const char* implementation;
        int statement;
        bool inDeclarations;
        std::optional<FunctionPlace> place;
    } cases[] = {
        {":a = VAL(1,0);\r\n:b = VAL(2,0);", "y = a;", 2, true, FunctionPlace {FunctionPane::Declarations, 2}},
        {":a = VAL(1,0);", "x = 1;\ny = 2;\rz = 3;", 3, false, FunctionPlace {FunctionPane::Implementation, 3}},
        {"", "x = 1;;\r\n:q", 2, false, FunctionPlace {FunctionPane::Implementation, 1}},
        {"", "x = 1;;\r\n:q", 1, true, FunctionPlace {FunctionPane::Implementation, 2}},
        {":a = VAL(1,0);", "y = a;", 2, false, std::nullopt},
        {":a = VAL(1,0);", "y = a;", 2, true, std::nullopt},
        {":a = VAL(1,0);", "y = a;", 0, false, std::nullopt},
    };
    for (const auto& c : cases) {
        const std::optional<FunctionPlace> place = LocateStatement(QString::fromLatin1(c.declarations),
            QString::fromLatin1(c.implementation), c.statement, c.inDeclarations);
        SCOPED_TRACE(std::string(c.implementation) + " #" + std::to_string(c.statement));
        ASSERT_EQ(place.has_value(), c.place.has_value());
        if (place) {
            EXPECT_EQ(place->pane, c.place->pane);
            EXPECT_EQ(place->line, c.place->line);
        }
    }
    EXPECT_EQ(FunctionPlaceText({FunctionPane::Declarations, 2}), QStringLiteral("Declaration window, line 2"));
    EXPECT_EQ(FunctionPlaceText({FunctionPane::Implementation, 1}), QStringLiteral("Implementation window, line 1"));
    // Codes 1 and 38 appear in the engine's fault table with declaration messages, so a fault with
    // these codes is looked up among the declarations.
    for (int code : {1, 2, 3, 38})
        EXPECT_TRUE(IsDeclarationFault(code)) << code;
    for (int code : {0, 5, 8, 14, 37})
        EXPECT_FALSE(IsDeclarationFault(code)) << code;
}

// A ";" is added only to non-empty text whose last statement lacks one. It goes after a trailing
// line end, as in ":a = CHANNEL( 1 , 0 )\r\n;", and a text that already ends in ";\r\n" is kept as
// it is.
TEST(FunctionParts, FinalDeclarationTextEndsWithSemicolon)
{
    const struct {
        const char* stored;
        const char* final;
    } cases[] = {
        {"", ""},
        {":a = CHANNEL( 1 , 0 );", ":a = CHANNEL( 1 , 0 );"},
        {":a = CHANNEL( 1 , 0 );\r\n", ":a = CHANNEL( 1 , 0 );\r\n"},
        {":a = CHANNEL( 1 , 0 )\r\n", ":a = CHANNEL( 1 , 0 )\r\n;"},
        {"\r\n", "\r\n;"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(FinalDeclarationText(QString::fromLatin1(c.stored)), QString::fromLatin1(c.final)) << c.stored;
}

// JoinFunctionText puts "\r\n\r\n" after the declarations. The declarations already end in "\r\n",
// so the first pass yields three line ends. A second pass gives the same text again.
TEST(FunctionParts, RoundTripOfTheLibraryFormIsStable)
{
    const QString text = QStringLiteral(":TempCh = CHANNEL( 2 , 0 );\r\n\r\ny=TempCh*2;");
    const QString once = JoinFunctionText(FinalDeclarationText(ExtractDeclarations(text)), ExtractImplementation(text));
    EXPECT_EQ(once, QStringLiteral(":TempCh = CHANNEL( 2 , 0 );\r\n\r\n\r\ny=TempCh*2;"));
    const QString twice = JoinFunctionText(FinalDeclarationText(ExtractDeclarations(once)), ExtractImplementation(once));
    EXPECT_EQ(twice, once);
    EXPECT_EQ(JoinFunctionText(QString(), QStringLiteral("y=1;")), QStringLiteral("\r\n\r\ny=1;"));
}

// "\r\n" is put between two declarations only when the existing text is non-empty and does not
// already end with one. ToFunctionLineEnds turns a lone "\n" or "\r" into "\r\n" and leaves "\r\n"
// alone.
TEST(FunctionParts, AppendDeclarationBreaksLineOnlyBetweenDeclarations)
{
    const QString d1 = QStringLiteral(":aCh = CHANNEL( 1 , 0 );");
    const QString d2 = QStringLiteral(":bCh = CHANNEL( 2 , 0 );");
    EXPECT_EQ(AppendDeclaration(QString(), d1), d1);
    EXPECT_EQ(AppendDeclaration(d1, d2), d1 + QStringLiteral("\r\n") + d2);
    EXPECT_EQ(AppendDeclaration(d1 + QStringLiteral("\r\n"), d2), d1 + QStringLiteral("\r\n") + d2);
    EXPECT_EQ(ToFunctionLineEnds(QStringLiteral("a\nb\r\nc\rd")), QStringLiteral("a\r\nb\r\nc\r\nd"));
}

namespace {

// Any span that is neither a keyword nor a number is marked 's'. Characters outside every span
// stay '.'.
QString Classes(const QString& text, const QString& keywords)
{
    // One letter per character: k keyword, n number, s string, . plain.
    QString marks(text.size(), QLatin1Char('.'));
    for (const SyntaxSpan& span : ScanSyntax(text, keywords)) {
        const QChar mark = span.kind == SyntaxClass::Keyword ? QLatin1Char('k')
            : span.kind == SyntaxClass::Number               ? QLatin1Char('n')
                                                             : QLatin1Char('s');
        for (qsizetype i = span.start; i < span.start + span.length; ++i)
            marks[i] = mark;
    }
    return marks;
}

} // namespace

// Keywords match whole words and match case, so "channel", "Val", "sqrt2", "_sin" and "sin_" stay
// plain. A string runs from its quote to the closing quote or to the end of the line. A number
// stops at the first character that cannot continue it: "2e+" marks only "2", and "1.5.5" marks
// "1.5" and the last "5". Expected marks may be longer than the text and are cut to its length.
TEST(SyntaxScan, ClassifiesKeywordsNumbersAndStrings)
{
    const QString declare = kDeclarationKeywords;
    const QString implement = ImplementationKeywords(StandardCatalogue());
    const struct {
        const char* text;
        const QString& keywords;
        const char* marks;
    } cases[] = {
        {":x = CHANNEL( 12 , 0 );", declare, ".....kkkkkkk..nn...n..."},
        {":x = channel( 12 , 0 );", declare, "..............nn...n..."},
        {":x = Val(1,0); VAL", declare, ".........n.n...kkk"},
        {"f=a1+2.5E-3;", implement, ".....nnnnnn."},
        {"y=\"pow 3\"+pow(3);", implement, "..sssssss.kkk.n.."},
        {"y=\"open\r\nz=2e;", implement, "..sssss....n.."},
        {"y=3x+sqrt2+_sin+sin_;", implement, "..n...................."},
        {"y=1.5.5;", implement, "..nnn.n."},
        {"y=2e+;", implement, "..n..."},
    };
    for (const auto& c : cases) {
        const QString text = QString::fromLatin1(c.text);
        EXPECT_EQ(Classes(text, c.keywords), QString::fromLatin1(c.marks).left(text.size())) << c.text;
    }
}

// Each usage text is cut at "(", or taken whole when it has none, and the names are joined with
// single spaces, with one space added at the start and at the end.
TEST(SyntaxScan, ImplementationKeywordsNameEveryFunction)
{
    EXPECT_EQ(ImplementationKeywords(StandardCatalogue()),
              QStringLiteral(" abs acos asin atan cos sin tan exp lg ln pow sqrt sinh cosh tanh asinh acosh atanh "));
    CMathFuncList odd;
    odd.Add(QStringLiteral("noparen"), 1, QString());
    EXPECT_EQ(ImplementationKeywords(odd), QStringLiteral(" noparen "));
}

// The number is the text before the colon, or the whole line when there is no colon. The name is
// the rest with blanks and tabs removed, plus "Ch", so later colons stay, as in "ab:cCh". "4:X"
// yields only "Ch".
TEST(EditorRules, ChannelLinesSuggestVariables)
{
    EXPECT_EQ(ChannelLine(3, QStringLiteral("Temperature")), QStringLiteral("3: Temperature"));
    const struct {
        const char* line;
        const char* number;
        const char* name;
    } cases[] = {
        {"3: Water Temp", "3", "WaterTempCh"},
        {"2: Empty", "2", "EmptyCh"},
        {"12: a\tb:c", "12", "ab:cCh"},
        {"no colon", "no colon", "Ch"},
        {"4:X", "4", "Ch"},
    };
    for (const auto& c : cases) {
        const ChannelSuggestion s = SuggestChannelVariable(QString::fromLatin1(c.line));
        EXPECT_EQ(s.channelNumber, QString::fromLatin1(c.number)) << c.line;
        EXPECT_EQ(s.variableName, QString::fromLatin1(c.name)) << c.line;
    }
    // This is the spaced declaration form that the round-trip test shows staying stable through
    // split and join.
    EXPECT_EQ(ChannelDeclaration(QStringLiteral("TempCh"), QStringLiteral("2")),
              QStringLiteral(":TempCh = CHANNEL( 2 , 0 );"));
    EXPECT_EQ(EditorTitle(QStringLiteral("Speed")), QStringLiteral("Function Editor V2.0 - [ Speed ]"));
}

// Names are taken in order from before "=" in both windows. A name is left out when an earlier
// entry begins with it, ignoring case: "f" and "FONE" fall to "fOne", while "FONEX" stays. With
// "f" listed first, "fOne" is still added.
TEST(EditorRules, VariablesFromBothWindows)
{
    EXPECT_EQ(CollectVariableNames(QStringLiteral(":channelWindSpeed = CHANNEL( 1 , 0 );"),
                                   QStringLiteral("fOne=channelWindSpeed+4;\r\nfTwo=fOne+45E-1;")),
              (QStringList {QStringLiteral("channelWindSpeed"), QStringLiteral("fOne"), QStringLiteral("fTwo")}));
    // A name that an entry begins with is left out, whatever the case.
    EXPECT_EQ(CollectVariableNames(QString(), QStringLiteral("fOne=1;\r\nf=2;\r\nFONE=3;\r\nFONEX=4;")),
              (QStringList {QStringLiteral("fOne"), QStringLiteral("FONEX")}));
    EXPECT_EQ(CollectVariableNames(QString(), QStringLiteral("f=1;\r\nfOne=2;")),
              (QStringList {QStringLiteral("f"), QStringLiteral("fOne")}));
    // Scans stop at a name without "=", and after a term without ";".
    EXPECT_EQ(CollectVariableNames(QStringLiteral(":a = VAL(1,0);:b VAL"), QStringLiteral("x = 1\r\ny=2;")),
              (QStringList {QStringLiteral("a"), QStringLiteral("x")}));
}

// For an 820 by 595 window, the implementation pane and the help text both end at x = 805, fifteen
// short of the width. The lower panes end at y = 545, fifty short of the height, and the library
// pane keeps a width of 200.
TEST(EditorRules, LayoutFollowsTheWindowSize)
{
    const EditorLayout layout = ComputeEditorLayout(820, 595);
    EXPECT_EQ(layout.library, QRect(5, 45, 200, 370));
    EXPECT_EQ(layout.implementation, QRect(213, 45, 592, 370));
    EXPECT_EQ(layout.declaration, QRect(5, 420, 512, 125));
    EXPECT_EQ(layout.helpPicture, QRect(525, 420, 105, 16));
    EXPECT_EQ(layout.helpText, QRect(525, 438, 280, 107));
}
