/*
 * Tests the COM-style runtime: GUID text parsing and formatting, and creating a registered class
 * by ProgID through CreateComObject. Greeter implements ILoudGreeter, which names IGreeter as its
 * BaseInterface. Greeter counts its live instances in g_alive, so the test can see that every
 * reference was released when the ComPtr scope ends. A class must be registered before it can be
 * created, and once unregistered its ProgID creates nothing.
 */
#include "platform/comruntime.h"

#include <gtest/gtest.h>

namespace {

struct IGreeter : IUnknown {
    static constexpr IID iid = MakeGuid("{11111111-2222-3333-4444-555555555555}");
    virtual HRESULT Greet(int* out) = 0;
};

struct ILoudGreeter : IGreeter {
    using BaseInterface = IGreeter;
    static constexpr IID iid = MakeGuid("{11111111-2222-3333-4444-666666666666}");
    virtual HRESULT Shout(int* out) = 0;
};

// Goes back to zero only when every Greeter made in the test has been destroyed.
int g_alive = 0;

class Greeter : public ComObject<ILoudGreeter> {
public:
    Greeter() { ++g_alive; }
    ~Greeter() override { --g_alive; }
    HRESULT Greet(int* out) override { *out = 1; return S_OK; }
    HRESULT Shout(int* out) override { *out = 2; return S_OK; }
};

constexpr CLSID kGreeterClsid = MakeGuid("{ABCDEF01-2345-6789-ABCD-EF0123456789}");

TEST(ComRuntime, GuidTextRoundTrip)
{
    EXPECT_EQ(kGreeterClsid.toString(), QStringLiteral("{ABCDEF01-2345-6789-ABCD-EF0123456789}"));
    GUID parsed;
    // Lower-case hex parses to the same GUID, while toString gives upper case.
    ASSERT_TRUE(GUID::fromString(QStringLiteral("{abcdef01-2345-6789-abcd-ef0123456789}"), &parsed));
    EXPECT_EQ(parsed, kGreeterClsid);
    // Refused in turn: empty, one digit short, no braces, a non-hex letter, a sign in place of a
    // digit.
    for (const char* bad : {"", "{ABCDEF01-2345-6789-ABCD-EF012345678}", "ABCDEF01-2345-6789-ABCD-EF0123456789",
             "{ABCDEF01-2345-6789-ABCD-EF012345678G}", "{+BCDEF01-2345-6789-ABCD-EF0123456789}"})
        EXPECT_FALSE(GUID::fromString(QString::fromLatin1(bad), &parsed)) << bad;
}

TEST(ComRuntime, UnknownProgIdGivesFalseAndNull)
{
    // Starting non-null shows that a failed creation clears the pointer instead of leaving it
    // untouched.
    void* out = reinterpret_cast<void*>(0x1234);
    EXPECT_EQ(CreateComObject(QStringLiteral("No.Such.Class.1"), IGreeter::iid, &out), FALSE);
    EXPECT_EQ(out, nullptr);
}

TEST(ComRuntime, LinkedClassIsCreatedByProgIdAndReleased)
{
    marlog::com::RegisterComClass({QStringLiteral("Test.Greeter.1"), kGreeterClsid,
        &marlog::com::CreateInstanceOf<Greeter>});
    {
        ComPtr<IGreeter> greeter;
        ASSERT_EQ(CreateComObject(QStringLiteral("Test.Greeter.1"), greeter), TRUE);
        int v = 0;
        greeter->Greet(&v);
        EXPECT_EQ(v, 1);
        // Exactly one object came from the creation.
        EXPECT_EQ(g_alive, 1);
        // A derived interface answers for its base too.
        auto loud = greeter.as<ILoudGreeter>();
        ASSERT_TRUE(loud);
        ComPtr<IUnknown> a = greeter.as<IUnknown>();
        ComPtr<IUnknown> b = loud.as<IUnknown>();
        EXPECT_EQ(a.get(), b.get()) << "one identity per object";
        // An interface the object lacks: FALSE and NULL, nothing leaks.
        constexpr IID otherIid = MakeGuid("{99999999-2222-3333-4444-555555555555}");
        void* out = nullptr;
        EXPECT_EQ(CreateComObject(QStringLiteral("Test.Greeter.1"), otherIid, &out), FALSE);
        EXPECT_EQ(out, nullptr);
    }
    // Zero here also shows that the failed creation for otherIid destroyed the object it made.
    EXPECT_EQ(g_alive, 0);
    marlog::com::UnregisterComClass(kGreeterClsid);
    void* out = nullptr;
    // After unregistering, the ProgID no longer resolves.
    EXPECT_EQ(CreateComObject(QStringLiteral("Test.Greeter.1"), IGreeter::iid, &out), FALSE);
}

} // namespace
