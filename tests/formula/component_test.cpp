// FormulaEngine.FunctionParser through its interface, created by ProgID, and
// the plug-in module that offers it.
#include "formula/component/functionparser.h"
#include "platform/commodule.h"
#include "platform/registry.h"

#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QFileInfo>
#include <QJsonArray>
#include <QJsonObject>
#include <QPluginLoader>

namespace {

// Registers the engine's classes before each creation, so any test can build a parser on its own.
// Creation goes through the versioned ProgID. A failed creation is only recorded with EXPECT, so
// the returned pointer may be empty, and callers that go on to use it rely on that check.
ComPtr<IFunctionParser> NewParser()
{
    RegisterFormulaEngineClasses();
    ComPtr<IFunctionParser> parser;
    EXPECT_EQ(CreateComObject(QStringLiteral("FormulaEngine.FunctionParser.1"), parser), TRUE);
    return parser;
}

// Each field starts at a value the parser is not expected to report (-1, -1, "untouched"), so a
// test can tell that GetLastError really wrote all three out values.
struct LastError {
    std::int32_t line = -1;
    std::int32_t code = -1;
    QString message = QStringLiteral("untouched");
};

// Reads line, code and message in one call and checks that the call itself returned S_OK.
LastError ReadLastError(IFunctionParser* p)
{
    LastError e;
    EXPECT_EQ(p->GetLastError(&e.line, &e.code, &e.message), S_OK);
    return e;
}

TEST(FunctionParser, NewObject)
{
    auto p = NewParser();
    ASSERT_TRUE(p);
    const LastError e = ReadLastError(p.get());
    EXPECT_EQ(e.line, 0);
    EXPECT_EQ(e.code, 0);
    EXPECT_EQ(e.message, QString());
    // Starting at -1 shows that the 0.0 result was written by the call, not left over.
    double v = -1;
    EXPECT_EQ(p->CalculateFunctionValue(&v), S_OK);
    EXPECT_EQ(v, 0.0);
    QString text;
    EXPECT_EQ(p->GetFunction(&text), S_OK);
    EXPECT_EQ(text, QStringLiteral("\r\n\r\n"));
}

// The text is parsed once, and then each record only sets channel values and calculates. The
// result is the value of the last term, for example a = 2.5 and b = 4 give y = 6.5.
TEST(FunctionParser, RecordByRecord)
{
    auto p = NewParser();
    short error = -1;
    ASSERT_EQ(p->SetFunction(QStringLiteral(":a = CHANNEL(1,0); :b = CHANNEL(2,0); y = a + b;"), &error), S_OK);
    EXPECT_EQ(error, 0);
    EXPECT_EQ(ReadLastError(p.get()).message, QString());
    QString text;
    p->GetFunction(&text);
    EXPECT_EQ(text, QStringLiteral(":a = CHANNEL(1,0);\r\n:b = CHANNEL(2,0);\r\n\r\n\r\ny = a + b;\r\n"));

    // The third record adds 1e308 to 1e308, which overflows double, so the expected result is
    // +infinity rather than an error.
    const struct {
        double a, b, y;
    } records[] = {{2.5, 4, 6.5}, {1, -1, 0}, {1e308, 1e308, std::numeric_limits<double>::infinity()}};
    for (const auto& r : records) {
        short e1 = -1, e2 = -1;
        p->SetChannelValue(r.a, 1, &e1);
        p->SetChannelValue(r.b, 2, &e2);
        EXPECT_EQ(e1, 0);
        EXPECT_EQ(e2, 0);
        double v = 0;
        p->CalculateFunctionValue(&v);
        EXPECT_EQ(v, r.y);
    }
    // Channel 3 is not declared, so the out value is 1. The calculation afterwards still gives
    // infinity, which shows that a and b keep the values set for the last record.
    short e3 = -1;
    p->SetChannelValue(99, 3, &e3);
    EXPECT_EQ(e3, 1);
    double v = 0;
    p->CalculateFunctionValue(&v);
    EXPECT_EQ(v, std::numeric_limits<double>::infinity());
}

// Channels past the dense table go the slow way and must end the same as
// the others, as must the linear calibration's shortcut for a term with
// and without a name.
TEST(FunctionParser, EveryKindOfChannelReachesItsVariable)
{
    // The second case uses channel 70000, which lies past the dense table. The last case is a term
    // with no name before "=".
    const struct {
        const char* text;
        std::int32_t channel;
        double offset; // the value is offset + slope * channel value
        double slope;
    } cases[] = {
        {":x = CHANNEL(1,0); y = x * 2 + 1;", 1, 1, 2},
        {":w = CHANNEL(70000,0); y = w * 2 + 1;", 70000, 1, 2},
        {":x = CHANNEL(1,0); y = 0.5 + 0.25 * x;", 1, 0.5, 0.25},
        {":x = CHANNEL(1,0); = 0.5 + 0.25 * x;", 1, 0.5, 0.25},
    };
    // Each case gets a fresh parser, so declarations from one case cannot leak into the next.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        auto p = NewParser();
        short error = -1;
        ASSERT_EQ(p->SetFunction(QString::fromLatin1(c.text), &error), S_OK);
        ASSERT_EQ(error, 0);
        // Two channel values are tried, so one chance match cannot pass. In the first case x = 3
        // gives 1 + 2 * 3 = 7, then x = 4 gives 9.
        for (const double x : {3.0, 4.0}) {
            short set = -1;
            EXPECT_EQ(p->SetChannelValue(x, c.channel, &set), S_OK);
            EXPECT_EQ(set, 0);
            // channel + 1 is never declared in any case, so setting it reports 1 and must leave
            // the declared variable's value unchanged.
            short undeclared = -1;
            EXPECT_EQ(p->SetChannelValue(99, c.channel + 1, &undeclared), S_OK);
            EXPECT_EQ(undeclared, 1);
            double v = -1;
            EXPECT_EQ(p->CalculateFunctionValue(&v), S_OK);
            EXPECT_EQ(v, c.offset + c.slope * x);
        }
    }
}

// Line counts statements, not text lines. For example, ":b CHANNEL(2,0);" is statement 2, and "c =
// (1 .);" is statement 3 of its text. The messages are compared character for character, as the
// engine returns them.
TEST(FunctionParser, FaultsWithLineCodeAndMessage)
{
    const struct {
        const char* text;
        std::int32_t line;
        std::int32_t code;
        const char* message;
    } cases[] = {
        {":a = CHANNEL(1,0); :b CHANNEL(2,0);", 2, 1, "Missing '=' in declaration"},
        {":a = CHANNEL(1,0); :b = CHANNEL(1,0);", 2, 38,
         "A channel was declared more than once with\r\nthe VAR or CHANNEL keyword"},
        {"a = 1; b = 2; c = (1 .);", 3, 15, "Error in paranthesis or function argument"},
        {"y = ();", 1, 26, "Error in paranthesis"},
        {"y = 1 / 0;", 1, 21, "Error, constant division by zero"},
        {"y = lg( );", 1, 7, "Unexpected end of function"},
        {"y = lg();", 1, 24, "Error in lg(..) function"},
        {"y = Lg(2);", 1, 10, "Requested function does not exist"},
        {"y = pow(1);", 1, 27, "Error in pow(..,..) function"},
        {"y = x;", 1, 14, "Error, requested variable does not exist"},
        {"y = 1; z;", 2, 5, "Missing '=' in function term"},
    };
    // One parser is reused for every case, so each failed SetFunction must overwrite the code and
    // message left by the one before.
    auto p = NewParser();
    for (const auto& c : cases) {
        short error = -1;
        p->SetFunction(QString::fromLatin1(c.text), &error);
        EXPECT_EQ(error, 1) << c.text;
        const LastError e = ReadLastError(p.get());
        EXPECT_EQ(e.line, c.line) << c.text;
        EXPECT_EQ(e.code, c.code) << c.text;
        EXPECT_EQ(e.message, QString::fromLatin1(c.message)) << c.text;
    }
    // A good text afterwards clears code and message.
    short error = -1;
    p->SetFunction(QStringLiteral("y = 1;"), &error);
    EXPECT_EQ(error, 0);
    const LastError e = ReadLastError(p.get());
    EXPECT_EQ(e.code, 0);
    EXPECT_EQ(e.message, QString());
}

// Both objects use the same variable name and the same channel with different values. The results
// 10 * 2 = 20 and 20 + 2 = 22 show that no state is shared between the objects.
TEST(FunctionParser, ObjectsAreIndependent)
{
    auto p = NewParser();
    auto q = NewParser();
    short error = -1;
    p->SetFunction(QStringLiteral(":x = VAL(1,0); y = x * 2;"), &error);
    q->SetFunction(QStringLiteral(":x = VAL(1,0); y = x + 2;"), &error);
    p->SetChannelValue(10, 1, &error);
    q->SetChannelValue(20, 1, &error);
    double a = 0, b = 0;
    p->CalculateFunctionValue(&a);
    q->CalculateFunctionValue(&b);
    EXPECT_EQ(a, 20.0);
    EXPECT_EQ(b, 22.0);
}

// A name with "ä" is accepted in a declaration and comes back unchanged in the canonical text.
// Setting its channel succeeds, but using the name in a term fails with error 1.
TEST(FunctionParser, NonAsciiTextRoundTrips)
{
    auto p = NewParser();
    short error = -1;
    const QString text = QStringLiteral(":Wärme = CHANNEL(1,0); y = 1;");
    p->SetFunction(text, &error);
    EXPECT_EQ(error, 0);
    QString canonical;
    p->GetFunction(&canonical);
    EXPECT_EQ(canonical, QStringLiteral(":Wärme = CHANNEL(1,0);\r\n\r\n\r\ny = 1;\r\n"));
    // The name holds a character that is not a name character: it can be
    // set but not used.
    p->SetChannelValue(1, 1, &error);
    EXPECT_EQ(error, 0);
    p->SetFunction(QStringLiteral(":Wärme = CHANNEL(1,0); y = Wärme;"), &error);
    EXPECT_EQ(error, 1);
}

// The spot checks pin the index, category and help text of chosen entries. The loop below then
// checks every index up to the reported count.
TEST(FunctionParser, FunctionCatalogue)
{
    auto p = NewParser();
    std::int32_t count = 0;
    p->GetNumOfSupportedMathFunc(&count);
    EXPECT_EQ(count, 18);
    const struct {
        std::int32_t index;
        const char* usage;
        std::int32_t category;
        const char* help;
    } entries[] = {
        {0, "abs( )", 1, "abs(x) : The absolute value of x"},
        {1, "acos( )", 3, "acos(x) : arc cos of x, the returned value is in radians"},
        {7, "exp( )", 2, "exp(x) : e reaised to the power of x"},
        {10, "pow( , )", 1, "pow(x,y) : x raised to the power of y"},
        {11, "sqrt( )", 1, "sqrt(x) : square root of x"},
        {15, "asinh( )", 4, "asinh(x) : invers hyperbolic sin of x"},
        {17, "atanh( )", 4, "atanh(x) : invers hyperbolic tan of x"},
    };
    for (const auto& e : entries) {
        std::int32_t category = -1;
        QString usage, help;
        p->GetMathFunc(e.index, &category, &usage, &help);
        EXPECT_EQ(usage, QString::fromLatin1(e.usage));
        EXPECT_EQ(category, e.category);
        EXPECT_EQ(help, QString::fromLatin1(e.help));
    }
    // Every usage text names a function the language accepts.
    for (std::int32_t i = 0; i < count; ++i) {
        std::int32_t category = 0;
        QString usage, help;
        p->GetMathFunc(i, &category, &usage, &help);
        EXPECT_GE(category, 1);
        EXPECT_LE(category, 4);
        // The name is the usage text up to "(", so "pow( , )" gives "pow".
        const QString name = usage.left(usage.indexOf(QLatin1Char('(')));
        short error = -1;
        // The two arguments may not suit every function, so other faults are possible. Only code
        // 10, which the fault table pairs with "Requested function does not exist", is ruled out.
        p->SetFunction(QStringLiteral("y = %1(1, 1);").arg(name), &error);
        std::int32_t line = 0, code = 0;
        // A null message pointer is allowed here; GetLastError accepts null for each of its out
        // values.
        p->GetLastError(&line, &code, nullptr);
        EXPECT_NE(code, 10) << name.toStdString();
    }
    // Indexes outside 0 to 17 give fixed "Not Supported !" and "Not Available !" texts and leave
    // the category untouched at 77.
    for (std::int32_t bad : {18, -1, 1000}) {
        std::int32_t category = 77;
        QString usage, help;
        p->GetMathFunc(bad, &category, &usage, &help);
        EXPECT_EQ(usage, QStringLiteral("Not Supported !"));
        EXPECT_EQ(help, QStringLiteral("Not Available !"));
        EXPECT_EQ(category, 77);
    }
}

// The nine operators come back in a fixed order, and the expected table follows that order index
// by index.
TEST(FunctionParser, OperatorCatalogue)
{
    auto p = NewParser();
    std::int32_t count = 0;
    p->GetNumOfSupportedOperators(&count);
    EXPECT_EQ(count, 9);
    const char* const expected[][2] = {
        {"*", "Multiplication"},
        {"/", "Division"},
        {"+", "Addition"},
        {"-", "Subtraction"},
        {"(", "Left paranthesis. It has to be closed by a right paranthesis"},
        {")", "Right paranthesis. It has to be closed by a left paranthesis"},
        {",", "Used to separate function parameters"},
        {".", "Periode. Used in floating point numbers"},
        {";", "End of function term"},
    };
    for (std::int32_t i = 0; i < 9; ++i) {
        QString op, help;
        p->GetOperator(i, &op, &help);
        EXPECT_EQ(op, QString::fromLatin1(expected[i][0]));
        EXPECT_EQ(help, QString::fromLatin1(expected[i][1]));
    }
    // Index 9 and -1 are outside 0 to 8 and get the same fixed texts as an unknown function.
    for (std::int32_t bad : {9, -1}) {
        QString op, help;
        p->GetOperator(bad, &op, &help);
        EXPECT_EQ(op, QStringLiteral("Not Supported !"));
        EXPECT_EQ(help, QStringLiteral("Not Available !"));
    }
}

// Every call that must hand back a result refuses a null out pointer with E_POINTER. GetLastError
// instead treats each out value as optional and returns S_OK with all three null.
TEST(FunctionParser, NullOutPointersAreRefused)
{
    auto p = NewParser();
    EXPECT_EQ(p->SetFunction(QStringLiteral("y = 1;"), nullptr), E_POINTER);
    EXPECT_EQ(p->CalculateFunctionValue(nullptr), E_POINTER);
    EXPECT_EQ(p->GetFunction(nullptr), E_POINTER);
    EXPECT_EQ(p->SetChannelValue(1, 1, nullptr), E_POINTER);
    EXPECT_EQ(p->GetLastError(nullptr, nullptr, nullptr), S_OK);
}

// The plug-in's metadata must declare a component whose only ProgID is the versioned name, and
// every listed class must carry the parser's CLSID.
TEST(FormulaEngineModule, OffersTheParserClass)
{
    QPluginLoader loader(QStringLiteral(FORMULA_ENGINE_MODULE));
    const QJsonObject meta = loader.metaData().value(QStringLiteral("MetaData")).toObject();
    EXPECT_EQ(meta.value(QStringLiteral("Kind")).toString(), QStringLiteral("component"));
    QStringList progIds;
    for (const auto& c : meta.value(QStringLiteral("Classes")).toArray()) {
        progIds << c.toObject().value(QStringLiteral("ProgID")).toString();
        EXPECT_EQ(c.toObject().value(QStringLiteral("CLSID")).toString(), FunctionParserClsid.toString());
    }
    EXPECT_EQ(progIds, QStringList {QStringLiteral("FormulaEngine.FunctionParser.1")});

    auto* module = qobject_cast<IComModule*>(loader.instance());
    ASSERT_NE(module, nullptr) << loader.errorString().toStdString();
    ComPtr<IClassFactory> factory;
    // The factory is taken straight from the module, without going through any registration: 2 *
    // 21 gives 42.
    ASSERT_EQ(module->GetClassObject(FunctionParserClsid, IClassFactory::iid, factory.putVoid()), S_OK);
    ComPtr<IFunctionParser> parser;
    ASSERT_EQ(factory->CreateInstance(nullptr, IFunctionParser::iid, parser.putVoid()), S_OK);
    short error = -1;
    parser->SetFunction(QStringLiteral(":t = VAL(1,0); y = 2 * t;"), &error);
    EXPECT_EQ(error, 0);
    parser->SetChannelValue(21, 1, &error);
    double v = 0;
    parser->CalculateFunctionValue(&v);
    EXPECT_EQ(v, 42.0);

    // The out pointer starts non-null, so the test proves the module clears it when it refuses an
    // interface id passed as a class id.
    void* other = reinterpret_cast<void*>(1);
    EXPECT_EQ(module->GetClassObject(IFunctionParser::iid, IClassFactory::iid, &other), CLASS_E_CLASSNOTAVAILABLE);
    EXPECT_EQ(other, nullptr);
}

// Module registration needs a QCoreApplication. One is created only if none exists, and argc and
// argv are static because the application object keeps referring to them.
TEST(FormulaEngineModule, RegisteredModuleServesTheProgId)
{
    static int argc = 1;
    static char name[] = "test_formula_component";
    static char* argv[] = {name, nullptr};
    if (!QCoreApplication::instance())
        new QCoreApplication(argc, argv);
    // Only the module may answer, not the class linked into this test.
    marlog::com::UnregisterComClass(FunctionParserClsid);
    // Only the file name is passed to RegisterModule, not the full path.
    const QString file = QFileInfo(QStringLiteral(FORMULA_ENGINE_MODULE)).fileName();
    QString error;
    ASSERT_TRUE(marlog::com::RegisterModule(file, &error)) << error.toStdString();
    {
        ComPtr<IFunctionParser> parser;
        ASSERT_EQ(CreateComObject(QStringLiteral("FormulaEngine.FunctionParser.1"), parser), TRUE);
        short e = -1;
        parser->SetFunction(QStringLiteral(":a = CHANNEL(3,0); y = sqrt(a);"), &e);
        parser->SetChannelValue(81, 3, &e);
        double v = 0;
        parser->CalculateFunctionValue(&v);
        EXPECT_EQ(v, 9.0);
    }
    // The name without the version leads to the same class, and names its
    // current version.
    {
        ComPtr<IFunctionParser> parser;
        EXPECT_EQ(CreateComObject(QStringLiteral("FormulaEngine.FunctionParser"), parser), TRUE);
        RegistryKey curVer;
        ASSERT_TRUE(curVer.open(Hive::ClassesRoot, QStringLiteral("FormulaEngine.FunctionParser\\CurVer")));
        EXPECT_EQ(curVer.string(QString()).value_or(QString()), QStringLiteral("FormulaEngine.FunctionParser.1"));
    }
    // After the module is unregistered, neither the versioned nor the versionless name may create
    // an object.
    ASSERT_TRUE(marlog::com::UnregisterModule(file, &error)) << error.toStdString();
    for (const char* name : {"FormulaEngine.FunctionParser.1", "FormulaEngine.FunctionParser"}) {
        ComPtr<IFunctionParser> gone;
        EXPECT_EQ(CreateComObject(QString::fromLatin1(name), gone), FALSE) << name;
    }
}

} // namespace
