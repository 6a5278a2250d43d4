// Splitting a virtual template's formula into variables and body, the
// channel choices of a station, and the rebuilt formula.
#include "librarytestsupport.h"

#include "library/channelassignment.h"

using namespace librarytest;

namespace {

class ChannelAssignmentTest : public LibraryTest {};

// Each case pairs a formula with the variable names it should yield and the body left once every
// ":name = ...;" declaration is removed. Names keep their spacing, so ":a = VAL(1,0);" gives "a "
// and ":x=VAL(1,0);" gives "x"; a repeated name is listed twice.
TEST_F(ChannelAssignmentTest, SplitKeepsNamesAsWrittenAndDropsDeclarations)
{
    struct Case {
        const char* what;
        QString formula;
        QStringList variables;
        QString body;
    };
    // In "no semicolon" the declaration runs to the end of the text, so " rest" goes with it and
    // the body is "y = 1 ". In "body between declarations" the line breaks after each declaration
    // are dropped, leaving "q;\nz".
    const std::vector<Case> cases = {
        {"two declarations", QStringLiteral(":a = VAL(1,0);\r\n:b = VAL(2,0);\r\na+b"),
         {QStringLiteral("a "), QStringLiteral("b ")}, QStringLiteral("a+b")},
        {"same name twice", QStringLiteral(":x=VAL(1,0);:x=VAL(2,0);x"), {QStringLiteral("x"), QStringLiteral("x")},
         QStringLiteral("x")},
        {"no semicolon", QStringLiteral("y = 1 :a = VAL(1,0) rest"), {QStringLiteral("a ")}, QStringLiteral("y = 1 ")},
        {"no declarations", QStringLiteral("y = 2;"), {}, QStringLiteral("y = 2;")},
        {"body between declarations", QStringLiteral(":a=1;\nq;\n:b=2;\r\n\r\nz"), {QStringLiteral("a"), QStringLiteral("b")},
         QStringLiteral("q;\nz")},
    };
    for (const Case& c : cases) {
        const FormulaParts parts = SplitFormula(c.formula);
        EXPECT_EQ(parts.variables, c.variables) << c.what;
        EXPECT_EQ(parts.body, c.body) << c.what;
    }
}

TEST_F(ChannelAssignmentTest, RebuiltFormulaPutsTheLastVariableFirst)
{
    const FormulaParts parts = SplitFormula(QStringLiteral(":a = VAL(1,0);\r\n:b = VAL(2,0);\r\na+b"));
    // Worked example: a gets "03 - Speed" and b gets "05 - Dir". The rebuilt text lists b first as
    // ":b  = VAL(5 ,0);", then a with channel 3, each line ending "\n", and a blank line before
    // the body. With no variables only "\n" precedes the body.
    EXPECT_EQ(AssignedFormula(parts, {QStringLiteral("03 - Speed"), QStringLiteral("05 - Dir")}),
              QStringLiteral(":b  = VAL(5 ,0);\n:a  = VAL(3 ,0);\n\na+b"));
    EXPECT_EQ(AssignedFormula(SplitFormula(QStringLiteral("y = 2;")), {}), QStringLiteral("\ny = 2;"));
}

TEST_F(ChannelAssignmentTest, ChoicesComeFromTheStationsChannels)
{
    // The expected list starts with "00 - Not assigned", then one two-digit "NN - parameter" entry
    // per channel. A station left with no channels yields that first entry alone.
    ComPtr<ISiteModel> station = StationWithChannels(2);
    EXPECT_EQ(ChannelChoices(station.get()),
              (QStringList { QStringLiteral("00 - Not assigned"), QStringLiteral("01 - P1"), QStringLiteral("02 - P2") }));
    ComPtr<ISiteModel> empty = StationWithChannels(0);
    empty->RemoveChannel(1);
    EXPECT_EQ(ChannelChoices(empty.get()), QStringList { QStringLiteral("00 - Not assigned") });
}

TEST_F(ChannelAssignmentTest, FirstUnassignedVariableIsNamed)
{
    const QStringList variables { QStringLiteral("a "), QStringLiteral("b ") };
    // Only the first variable whose choice is "00 - Not assigned" is named, here "b " at position
    // 1. When every variable has a channel the result is std::nullopt.
    EXPECT_EQ(UnassignedMessage(variables, {QStringLiteral("01 - P1"), QStringLiteral("00 - Not assigned")}),
              QStringLiteral("Variable: \"b \" is not assigned!"));
    EXPECT_EQ(UnassignedMessage(variables, {QStringLiteral("01 - P1"), QStringLiteral("12 - X")}), std::nullopt);
    // The channel is the number before the first " - ", so a parameter that itself holds " - "
    // still gives 12.
    EXPECT_EQ(ChoiceChannel(QStringLiteral("12 - X - Y")), 12);
}

} // namespace
